// Every kind of workbook the report definitions export, written as .xls and read back by xlrd, Gnumeric and
// LibreOffice: the same values, merges, fonts, borders and column widths as the engine's model of it, which the
// same export written as .xlsx gives.
#include "classcontext/CClassContext.h"
#include "common/CConfig.h"
#include "evaluation/CGuideRepEvaluationMgr.h"
#include "platform/paint/PaintContext.h"
#include "platform/spreadsheet/SheetGeometry.h"
#include "platform/spreadsheet/WorkbookFile.h"
#include "platform/spreadsheet/XlsxReader.h"
#include "reports/book/ReportOwner.h"
#include "reports/class/achievement/CDbClassAchievement.h"
#include "reports/class/beans/CClsRepScoreBean.h"
#include "reports/class/definitions/CReportClsScore.h"
#include "reports/engine/BookPrinter.h"
#include "reports/engine/CExReport.h"
#include "reports/engine/WorkbookExportFormats.h"
#include "support/FormatArchives.h"
#include "support/reports/CReportClsScoreSS.h"
#include "support/reports/FormatTables.h"
#include "tests/support/FullClass.h"
#include "tests/support/LegacyWorkbookReaders.h"
#include "tests/support/NoticeRecorder.h"
#include "tests/support/TestOutput.h"

#include <QFile>
#include <QJsonArray>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace platform::spreadsheet;

namespace {

// Names the output folder that both exports and Gnumeric's converted copies go to, so each
// workbook of the suite needs a base name of its own.
const QString kSuite = QStringLiteral("xls_export");
// The output format's sheets: of 44, nine are the fifth grade's.
constexpr int kSupportSheets = 44;
// The page count schoolSupport() expects from BuildFromFormat. It goes with the grade 5 set in
// FullClass, so a change of grade there changes this number too.
constexpr int kGradeFiveSheets = 9;

// Builds the pages it is asked for and draws a chart as a filled block.
struct BuiltPages final : reports::ReportOwner {
    // Answers 0 for any page unless replaced, which suits books whose cells are filled before the
    // export. scoreList() puts its own function here.
    std::function<int(int)> build = [](int) { return 0; };
    int BuildReportPage(int page) override { return build(page); }
    void DrawReportGraph(const reports::ReportGraphDrawRequest& request) override {
        // The block stays two units inside the chart's rectangle on each side: a request of 100 by
        // 50 is filled as 96 by 46.
        request.context->painter().fillRect(request.rect.adjusted(2, 2, -2, -2), Qt::darkGreen);
    }
};

// The two files written from one book. Both paths are empty when the workbook could not be
// prepared, which the test checks before it reads anything.
struct Export {
    QString xls;
    QString xlsx;
};

// The class and its output format, made once for the suite.
struct FullClass {
    // Declared before the context so that it is destroyed after it: the class folder still stands
    // while the context that opened an archive in it is torn down.
    tests::FullClassFolder folder;
    classcontext::CClassContext context;
    QString format;
    // Empty when the class is ready. Whoever calls fullClass() has to look here before using the
    // context or the format, since the constructor reports a failure in no other way.
    QString error;
    FullClass() {
        tests::FullClassOptions options;
        options.grade = 5;
        // Each step runs only if the one before it gave a result, so a folder that failed leads to
        // an empty `made`, then to an empty `archive`, and both end in the error branch below.
        const std::optional<tests::FullClassContents> made = folder.ok() ? folder.MakeClass(options) : std::nullopt;
        const std::optional<QString> archive =
            made ? support::CreateFormatArchive(common::GetConfig().dataPaths().formatFolder) : std::nullopt;
        if (!made || !folder.OpenClass(context, made->archive) || !archive) {
            // The folder's own message is preferred. The fixed text covers a failure the folder
            // has no message for, so `error` is not left empty on this path.
            error = folder.lastError().isEmpty() ? u"the class could not be made"_qs : folder.lastError();
            return;
        }
        format = *archive;
    }
};

// Made at the first call, so a run of the class report or unit list alone does not build it. A
// failed attempt is not repeated: later callers get the same object with the same error. The cases
// that use it share its context and format archive.
FullClass& fullClass() {
    static FullClass made;
    return made;
}

// Selects the printer call in exportBoth(): Templated runs ExportXls, BySheet runs
// ExportXlsBySheet and List runs ExportListWorkbook.
enum class Writer { Templated, BySheet, List };

// Writes the printer's book both ways, as the save dialog's name decides.
Export exportBoth(reports::BookPrinter& printer, const QString& name, Writer writer) {
    // The two paths differ in their suffix alone, and the suffix is all that tells the printer
    // which format to write.
    Export paths{tests::testOutputFolder(kSuite) + u'/' + name + u".xls"_qs,
                 tests::testOutputFolder(kSuite) + u'/' + name + u".xlsx"_qs};
    for (const QString& path : {paths.xls, paths.xlsx}) {
        // A file left by an earlier run would otherwise be read back as this run's result if the
        // export failed without writing.
        QFile::remove(path);
        const int written = writer == Writer::BySheet ? printer.ExportXlsBySheet(path)
                            : writer == Writer::List  ? printer.ExportListWorkbook(path)
                                                      : printer.ExportXls(path, reports::kExportModePoints);
        // GoogleTest's fatal assertions need a function that returns void, so a failed export is
        // recorded here and the paths are returned all the same.
        EXPECT_EQ(written, 1) << path.toStdString();
    }
    return paths;
}

// The pupils of the class report whose names hold a character outside the Basic Multilingual Plane.
const std::map<int, QString> kKichiPupils{{4, u"𠮷田 翔太"_qs}, {16, u"𠮷川 葵"_qs}, {28, u"住𠮷 大翔"_qs}};

// A class report of 45 pupils by 12 columns: a merged title, ruled headings and rows, a chart below. With `kichi`,
// three pupils' names hold 𠮷 and the page's name is long enough to be cut where a 𠮷 stands.
Export classReportOf(const QString& name, bool kichi) {
    reports::CReportBook book;
    reports::CExReport report;
    BuiltPages owner;
    report.SetOwner(&owner);
    report.SetBook(&book, reports::kSheetView, reports::kLandscape);
    // With `kichi` the name has 30 UTF-16 units before the 𠮷, which takes units 31 and 32 as a
    // surrogate pair. A sheet name in Excel holds 31, so a cut by units alone would keep half a
    // character.
    book.InsertPage(0,
                    kichi ? u"5年1組 成績一覧（1学期・国語算数理科社会・所見付き）の住"_qs + u"𠮷"_qs : u"成績一覧"_qs);
    book.SetFontSlot(0, 90, 0);
    book.SetFontSlot(1, 140, reports::kSlotBold);
    book.SetColumnWidth(0, 0, 30);
    for (int c = 1; c < 12; ++c) {
        book.SetColumnWidth(0, c, 11);
    }
    book.SetCellText(0, 0, 0, u"児童成績一覧表（5年1組）"_qs);
    // The first argument is the font slot: the title at column 0, row 0 gets slot 1, the bold one
    // set above.
    book.SetCellFont(1, 0, 0, 0, 0);
    // The last two arguments are a size, 12 columns by 1 row, so the title spans the full width of
    // the table.
    book.MergeCells(0, 0, 0, 12, 1);
    for (int c = 0; c < 12; ++c) {
        book.SetCellText(0, c, 1, c == 0 ? u"氏名"_qs : QStringLiteral("単元%1").arg(c));
        book.SetCellBorder(0, c, 1, reports::kSideTop | reports::kSideBottom, reports::kBorderThick2);
    }
    // Rows 0 and 1 hold the title and headings, so pupil `r` stands in row r + 2 and the 45 pupils
    // fill rows 2 to 46.
    for (int r = 0; r < 45; ++r) {
        book.SetRowHeight(0, r + 2, 5);
        // The map is keyed by the zero-based `r`: key 4 replaces the name that would read 児童5. The
        // lookup is made for the plain report too, but its result is then ignored.
        const auto special = kKichiPupils.find(r);
        book.SetCellText(
            0, 0, r + 2,
            kichi && special != kKichiPupils.end() ? special->second : QStringLiteral("児童%1").arg(r + 1));
        for (int c = 1; c < 12; ++c) {
            // Spreads marks over 0 to 100 without random numbers, so each run writes the same
            // book. For r = 10 and c = 8 the sum is 70 + 104 = 174, which leaves 73.
            book.SetCellText(0, c, r + 2, QString::number((r * 7 + c * 13) % 101));
            // Odd columns are ruled thin and even ones dotted, so the readers have to tell two
            // kinds of line apart and not just find that there is one.
            book.SetCellBorder(0, c, r + 2, reports::kSideLeft | reports::kSideRight | reports::kSideBottom,
                               c % 2 ? reports::kBorderThin : reports::kBorderDotted);
        }
    }
    // Six columns by four rows, one blank row below the last pupil in row 46. The chart is placed
    // on the first cell of this block.
    book.MergeCells(0, 0, 48, 6, 4);
    book.AddCellGraph(0, 0, 48, 1, nullptr);
    book.AddOutputPage(0);
    reports::BookPrinter& printer = report;
    const Export paths = exportBoth(printer, name, Writer::Templated);
    // Takes the book away from the report before the locals are destroyed, which happens in
    // reverse order of declaration: owner, report, book.
    report.SetBook(nullptr, reports::kSheetView, reports::kLandscape);
    return paths;
}

Export classReport() {
    return classReportOf(u"class_report"_qs, false);
}

Export classReportWithKichiPupils() {
    return classReportOf(u"class_report_kichi"_qs, true);
}

// The unit list of two subjects: a fixed title row and a ruled body of wrapped texts, a sheet per subject.
Export unitList() {
    reports::CReportBook book;
    reports::BookPrinter printer;
    BuiltPages owner;
    printer.SetOwner(&owner);
    printer.SetBook(&book, reports::kPageView, reports::kPortrait);
    book.SetFontSlot(0, 110, 0);
    book.SetFontSlot(2, 100, 0);
    book.SetFontSlot(4, 90, 0);
    const QStringList subjects{u"国語"_qs, u"算数"_qs};
    for (int p = 0; p < subjects.size(); ++p) {
        book.InsertPage(p, subjects[p]);
        for (int c = 0; c < 7; ++c) {
            // The last column holds a whole sentence and is made more than four times as wide as
            // the others.
            book.SetColumnWidth(p, c, c == 6 ? 80 : 18);
        }
        book.SetCellText(p, 0, 0, u"単元一覧"_qs);
        book.SetCellText(p, 2, 0, u"5年1組 "_qs + subjects[p]);
        const QStringList headings{u"期"_qs,   u"単元番号"_qs, u"単元名"_qs, u"観点"_qs,
                                   u"配点"_qs, u"基準"_qs,     u"所見文"_qs};
        // Row 1 stays empty between title and headings. Column 5 gets a heading but no body text,
        // so the list also has a column of cells without values.
        for (int c = 0; c < headings.size(); ++c) {
            book.SetCellText(p, c, 2, headings[c]);
        }
        // Rows 3 to 14 give twelve units, numbered r - 2. The first column is 1 for rows 3 to 5, 2
        // for rows 6 to 11 and 3 for rows 12 to 14. The points run 40, 10, 20, 30 and then repeat.
        for (int r = 3; r < 15; ++r) {
            book.SetRowHeight(p, r, 12);
            book.SetCellText(p, 0, r, QString::number(1 + r / 6));
            book.SetCellText(p, 1, r, QString::number(r - 2));
            book.SetCellText(p, 2, r, QStringLiteral("%1の単元%2").arg(subjects[p]).arg(r - 2));
            book.SetCellText(p, 3, r, u"知識・技能"_qs);
            book.SetCellText(p, 4, r, QString::number(10 * (r % 4 + 1)));
            book.SetCellText(p, 6, r, u"学習した内容を理解し、自分の言葉で説明することができた。"_qs);
            book.SetCellFont(4, p, 6, r, 0);
        }
        book.AddOutputPage(p);
    }
    const Export paths = exportBoth(printer, u"unit_list"_qs, Writer::List);
    printer.SetBook(nullptr, reports::kPageView, reports::kPortrait);
    return paths;
}

// The class score list of a full class, as its screen exports it.
Export scoreList() {
    FullClass& c = fullClass();
    if (!c.error.isEmpty()) {
        // Records why there is no workbook. The empty Export returned next makes the test stop at
        // its check of the path.
        ADD_FAILURE() << c.error.toStdString();
        return {};
    }
    reports::CDbClassAchievement cache(false, &c.context);
    cache.PrepareForClassReport();
    reports::CExReport control;
    reports::CReportBook book;
    evaluation::CGuideRepEvaluationMgr manager(&c.context);
    // The definition writes to the local `book`, the one exported below. `control` is given no
    // book here, so the page inserted through control.book() is a separate call on the control's
    // side.
    reports::classdefinitions::CReportClsScore definition(book, reports::ReportSourceOf(c.context), &control, &manager);
    reports::CClsRepScoreBean bean(c.context);
    control.book()->InsertPage(0);
    bean.SetAchievementCache(&cache);
    // The bean writes into the definition's own layout, rows and flags. That sets the order: the
    // output is set, then Init and Build fill it, and only then can BuildPage lay out the page.
    bean.SetOutput(&definition.layout(), &definition.rows(), &definition.flags());
    bean.Init(&manager);
    bean.Build(manager);
    BuiltPages owner;
    EXPECT_EQ(definition.BuildPage(0), 0);
    // Page 0 was built just above, so the owner answers 0, the value BuildPage gave, without
    // building it again. Another page number gets 1.
    owner.build = [&](int page) { return page == 0 ? 0 : 1; };
    reports::BookPrinter printer;
    printer.SetOwner(&owner);
    printer.SetBook(&book, reports::kPageView, reports::kPortrait);
    book.AddOutputPage(0);
    const Export paths = exportBoth(printer, u"score_list"_qs, Writer::Templated);
    printer.SetBook(nullptr, reports::kPageView, reports::kPortrait);
    return paths;
}

// The school-support workbook: the output format's sheets filled for the class, a sheet per page.
Export schoolSupport() {
    FullClass& c = fullClass();
    if (!c.error.isEmpty()) {
        ADD_FAILURE() << c.error.toStdString();
        return {};
    }
    std::vector<reports::TemplateSheet> sheets;
    for (int s = 0; s < kSupportSheets; ++s) {
        // All the sheets get the same five rows: a title, the headings, and one row of
        // placeholders between a start and an end mark. Sheets that differ only by position are
        // enough to count which ones are taken for the class.
        const QStringList rows[] = {
            {u"$タイトル$"_qs, u"$年組担任$"_qs},
            {u"番号"_qs, u"氏名"_qs, u"関意態"_qs, u"評定"_qs},
            {u"$LoopVertStart$"_qs},
            {u"$番号$"_qs, u"$氏名$"_qs, u"$算数_関意態$"_qs, u"$算数_評定$"_qs},
            {u"$LoopVertEnd$"_qs},
        };
        reports::TemplateSheet sheet;
        for (const QStringList& texts : rows) {
            // Each row has four cells even where it has fewer texts. The remaining cells keep
            // their default values, so the sheet stays rectangular.
            std::vector<reports::ExcelCell> row(4);
            for (int col = 0; col < texts.size(); ++col) {
                row[static_cast<size_t>(col)].value = texts[col];
                // Gives widths of 10, 14, 18 and 22, so that columns swapped or shifted on the way
                // would show in the width comparison.
                row[static_cast<size_t>(col)].columnWidth = 10 + col * 4;
                row[static_cast<size_t>(col)].rowHeight = 18;
            }
            sheet.push_back(std::move(row));
        }
        sheets.push_back(std::move(sheet));
    }
    // The sheets go into the format archive that fullClass() shares, and must be there before
    // BuildFromFormat reads them from the same path.
    if (!support::WriteFormatSheets(c.format, u"全教科"_qs, sheets)) {
        ADD_FAILURE() << "the output format was not written";
        return {};
    }
    reports::CDbClassAchievement cache(false, &c.context);
    cache.PrepareForClassReport();
    reports::CReportBook book;
    evaluation::CGuideRepEvaluationMgr manager(&c.context);
    support::CReportClsScoreSS definition(book, reports::ReportSourceOf(c.context));
    reports::CClsRepScoreBean bean(c.context);
    bean.SetAchievementCache(&cache);
    bean.SetOutput(&definition.layout(), &definition.rows(), &definition.flags());
    bean.Init(&manager);
    bean.Build(manager);
    // Reads what the bean put into the definition, so it has to follow Build. The number returned
    // drives the loop that lists the pages for output.
    const int pages = definition.BuildFromFormat(c.format);
    EXPECT_EQ(pages, kGradeFiveSheets);
    for (int page = 0; page < pages; ++page) {
        book.AddOutputPage(page);
    }
    BuiltPages owner;
    reports::BookPrinter printer;
    printer.SetOwner(&owner);
    printer.SetBook(&book, reports::kPageView, reports::kPortrait);
    const Export paths = exportBoth(printer, u"school_support"_qs, Writer::BySheet);
    printer.SetBook(nullptr, reports::kPageView, reports::kPortrait);
    return paths;
}

// A file that cannot be opened gives an empty array, which then fails the test's check for the
// leading PK bytes.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The text a reader gives a cell of the model: numbers as the model writes them.
QString expectedText(const Cell& cell) {
    // compareWithWorkbook() formats the read cell with the same function, so a number is compared
    // in its written form and not by its bits.
    return valueText(cell);
}

void compareWithXlrd(const Workbook& model, const QJsonObject& read, const std::string& name) {
    const QJsonArray sheets = read[u"sheets"_qs].toArray();
    // A fatal assertion leaves this function alone: the test goes on to the Gnumeric and
    // LibreOffice comparisons. It also keeps the loop below from pairing sheets that do not
    // correspond.
    ASSERT_EQ(sheets.size(), model.sheetCount()) << name;
    const QJsonArray xfs = read[u"xfs"_qs].toArray();
    for (int s = 0; s < model.sheetCount(); ++s) {
        const Sheet& sheet = model.sheet(s);
        const QJsonObject readSheet = sheets[s].toObject();
        const std::string where = name + " sheet " + sheet.name().toStdString();
        EXPECT_EQ(readSheet[u"name"_qs].toString(), sheet.name()) << where;
        std::map<std::pair<int, int>, QJsonObject> cells;
        for (const QJsonValue cell : readSheet[u"cells"_qs].toArray()) {
            // xlrd counts rows and columns from 0 and the model from 1, so r = 0, c = 2 is stored
            // under {1, 3}, the cell C1.
            cells[{cell[u"r"_qs].toInt() + 1, cell[u"c"_qs].toInt() + 1}] = cell.toObject();
        }
        int compared = 0;
        for (const auto& [row, line] : sheet.cellRows()) {
            for (const ColumnCell& placed : line) {
                const std::string at = where + " " + cellReference(row, placed.column).toStdString();
                // A cell with neither value nor style leaves nothing to compare. An empty cell
                // with a style is kept, since it may carry a border or lie in a merged area.
                if (!placed.cell.holdsValue() && placed.cell.style == 0) {
                    continue;
                }
                const auto found = cells.find({row, placed.column});
                ASSERT_NE(found, cells.end()) << at;
                const QJsonObject& cell = found->second;
                if (placed.cell.kind == Cell::Kind::Number) {
                    EXPECT_EQ(cell[u"value"_qs].toDouble(), placed.cell.number) << at;
                } else if (placed.cell.kind == Cell::Kind::Text) {
                    EXPECT_EQ(cell[u"value"_qs].toString(), placed.cell.text) << at;
                }
                const CellStyle& style = model.styles().at(placed.cell.style);
                // A cell names its format by an index into the workbook's single list, which is
                // where the font and borders are found.
                const QJsonObject xf = xfs[cell[u"xf"_qs].toInt()].toObject();
                EXPECT_EQ(xf[u"font"_qs][u"name"_qs].toString(), style.font.name) << at;
                EXPECT_EQ(xf[u"font"_qs][u"points"_qs].toDouble(), style.font.size) << at;
                EXPECT_EQ(xf[u"font"_qs][u"bold"_qs].toBool(), style.font.bold) << at;
                const std::pair<const char16_t*, BorderSide> sides[] = {{u"top", BorderSide::Top},
                                                                        {u"bottom", BorderSide::Bottom},
                                                                        {u"left", BorderSide::Left},
                                                                        {u"right", BorderSide::Right}};
                for (const auto& [side, which] : sides) {
                    // The first element of a border entry is its line code. It is compared with
                    // the enum's number, so the values of BorderLine have to agree with the codes
                    // xlrd reports.
                    EXPECT_EQ(xf[u"borders"_qs][QString::fromUtf16(side)][0].toInt(),
                              static_cast<int>(style.border(which).line))
                        << at << " " << QString::fromUtf16(side).toStdString();
                }
                ++compared;
            }
        }
        // Without this, a sheet whose model holds nothing would pass with no cell looked at.
        EXPECT_GT(compared, 0) << where;
        QJsonArray merges;
        for (const CellRange& area : sheet.merges()) {
            // xlrd gives ranges from 0 with the end left out, the model from 1 with the end
            // included. Only the starts change: A1:L1 becomes rows 0 to 1 and columns 0 to 12.
            merges.append(QJsonArray{area.top - 1, area.bottom, area.left - 1, area.right});
        }
        QJsonArray readMerges = readSheet[u"merges"_qs].toArray();
        EXPECT_EQ(readMerges.size(), merges.size()) << where;
        // Equal counts and a search for each range make the order of the merges irrelevant.
        for (const QJsonValue merge : merges) {
            EXPECT_TRUE(readMerges.contains(merge)) << where;
        }
        for (const auto& [column, format] : sheet.columnRuns()) {
            // An .xls sheet has 256 columns and stores widths in 1/256 of a character, so a width
            // of 11 is expected as 2816. Columns without a set width are passed over.
            if (format.width && column <= 256) {
                EXPECT_EQ(readSheet[u"widths"_qs][QString::number(column - 1)].toInt(),
                          std::lround(*format.width * 256))
                    << where << " column " << column;
            }
        }
    }
}

// The line drawn on a side of a cell: its own, or else its neighbour's on the same edge. LibreOffice keeps one line
// per edge and gives it to both cells.
BorderLine edgeLine(const Workbook& book, const Sheet& sheet, int row, int column, BorderSide side) {
    const BorderLine own = book.styles().at(sheet.styleAt(row, column)).border(side).line;
    const bool vertical = side == BorderSide::Top || side == BorderSide::Bottom;
    // Top and left look one cell back, bottom and right one cell on. For the right side of row 3,
    // column 2 the neighbour is row 3, column 3, and the side asked of it is its left.
    const int step = side == BorderSide::Top || side == BorderSide::Left ? -1 : 1;
    const int otherRow = vertical ? row + step : row;
    const int otherColumn = vertical ? column : column + step;
    // The cell's own line wins over the neighbour's. Rows and columns start at 1, so the top of
    // row 1 and the left of column 1 have no neighbour to ask.
    if (own != BorderLine::None || otherRow < 1 || otherColumn < 1) {
        return own;
    }
    const BorderSide opposite = vertical ? (step < 0 ? BorderSide::Bottom : BorderSide::Top)
                                         : (step < 0 ? BorderSide::Right : BorderSide::Left);
    return book.styles().at(sheet.styleAt(otherRow, otherColumn)).border(opposite).line;
}

// The edge lies inside a merged area, where no line shows.
bool innerEdge(const Sheet& sheet, int row, int column, BorderSide side) {
    const std::optional<CellRange> area = sheet.mergeAt(row, column);
    if (!area) {
        return false;
    }
    // In a title merged over A1:L1, the right side of A1 is inside the area and its left side is
    // not. For L1 it is the reverse.
    switch (side) {
        case BorderSide::Top:
            return row > area->top;
        case BorderSide::Bottom:
            return row < area->bottom;
        case BorderSide::Left:
            return column > area->left;
        default:
            return column < area->right;
    }
}

// LibreOffice takes a Japanese face it does not have for Japanese text only, and its .xlsx names the face it gives
// Latin text: the faces are compared where the reader names them as it read them.
void compareWithWorkbook(const Workbook& model, const Workbook& read, const std::string& name, bool faces) {
    ASSERT_EQ(read.sheetCount(), model.sheetCount()) << name;
    for (int s = 0; s < model.sheetCount(); ++s) {
        const Sheet& sheet = model.sheet(s);
        const Sheet& back = read.sheet(s);
        const std::string where = name + " sheet " + sheet.name().toStdString();
        EXPECT_EQ(back.name(), sheet.name()) << where;
        for (const auto& [row, line] : sheet.cellRows()) {
            for (const ColumnCell& placed : line) {
                const std::string at = where + " " + cellReference(row, placed.column).toStdString();
                // Only a cell with a value has to be found in the read sheet. An empty one with a
                // style is compared through styleAt() below.
                if (placed.cell.holdsValue()) {
                    const Cell* cell = back.find(row, placed.column);
                    ASSERT_NE(cell, nullptr) << at;
                    EXPECT_EQ(valueText(*cell), expectedText(placed.cell)) << at;
                }
                if (!placed.cell.holdsValue() && placed.cell.style == 0) {
                    continue;
                }
                const CellStyle& style = model.styles().at(placed.cell.style);
                // Style numbers belong to each workbook's own table and may differ between the
                // two, so the styles are looked up and compared by content.
                const CellStyle& readStyle = read.styles().at(back.styleAt(row, placed.column));
                if (faces) {
                    EXPECT_EQ(readStyle.font.name, style.font.name) << at;
                }
                EXPECT_EQ(readStyle.font.size, style.font.size) << at;
                EXPECT_EQ(readStyle.font.bold, style.font.bold) << at;
                for (const BorderSide side :
                     {BorderSide::Top, BorderSide::Bottom, BorderSide::Left, BorderSide::Right}) {
                    if (innerEdge(sheet, row, placed.column, side)) {
                        continue;
                    }
                    // Both workbooks go through edgeLine(), so a line set on one of two adjoining
                    // cells matches the same line reported on the other.
                    EXPECT_EQ(edgeLine(read, back, row, placed.column, side),
                              edgeLine(model, sheet, row, placed.column, side))
                        << at << " side " << int(side);
                }
            }
        }
        std::vector<CellRange> merges = sheet.merges();
        std::vector<CellRange> readMerges = back.merges();
        // Readers may list merges in another order. Sorting both by corner lets the vectors be
        // compared whole, which also catches an extra or a doubled range.
        const auto order = [](const CellRange& a, const CellRange& b) {
            return std::tie(a.top, a.left, a.bottom, a.right) < std::tie(b.top, b.left, b.bottom, b.right);
        };
        std::sort(merges.begin(), merges.end(), order);
        std::sort(readMerges.begin(), readMerges.end(), order);
        EXPECT_EQ(readMerges, merges) << where;
        // Gnumeric measures a character by a face it has in place of the missing Japanese one: its widths keep
        // their proportions.
        const double scale = faces ? columnWidthPoints(back, 1) / columnWidthPoints(sheet, 1) : 1.0;
        const CellRange used = sheet.usedRange();
        for (int column = 1; column <= used.right; ++column) {
            // Widths may differ by one point. If the first column has 180 points and is read as
            // 198, the scale is 1.1 and a column of 60 points must come back between 65 and 67.
            // The first column then agrees by construction, so with `faces` it is the proportions
            // that are tested.
            EXPECT_NEAR(columnWidthPoints(back, column), columnWidthPoints(sheet, column) * scale, 1.0)
                << where << " column " << column;
        }
        // Only the number of pictures is compared, not their place or content.
        EXPECT_EQ(back.pictures().size(), sheet.pictures().size()) << where;
    }
}

// `make` is called inside the test and not when the cases are registered, so filtering to one case
// writes that workbook alone.
struct Case {
    const char* name;
    std::function<Export()> make;
};

// GoogleTest finds this by the type's namespace and shows the name in its messages, where it would
// otherwise print the bytes of the struct.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class ReportWorkbooks : public testing::TestWithParam<Case> {};

}  // namespace

TEST_P(ReportWorkbooks, ReadBackAsTheEngineWroteThem) {
    // Made before the export, so that a notice raised while the workbook is being written is
    // caught and fails the test.
    tests::NoticeRecorder notices;
    const Case& c = GetParam();
    const Export paths = c.make();
    ASSERT_FALSE(paths.xls.isEmpty());
    EXPECT_TRUE(notices.texts().isEmpty()) << notices.texts().join(u'\n').toStdString();
    // The teacher's choice of name decides the format: the same export under an .xlsx name is an .xlsx.
    EXPECT_TRUE(readFile(paths.xlsx).startsWith("PK\x03\x04"));
    const auto model = readXlsx(readFile(paths.xlsx));
    ASSERT_TRUE(model) << "the .xlsx export is the engine's model";

    compareWithXlrd(*model, tests::readWithXlrd(paths.xls), std::string(c.name) + " (xlrd)");
    // Gnumeric turns the .xls into an .xlsx, which the same readXlsx() then reads, so both sides
    // of the comparison are Workbook objects.
    const QString gnumeric = tests::convertWithGnumeric(paths.xls, tests::testOutputFolder(kSuite));
    ASSERT_FALSE(gnumeric.isEmpty());
    const auto byGnumeric = readXlsx(readFile(gnumeric));
    ASSERT_TRUE(byGnumeric);
    compareWithWorkbook(*model, *byGnumeric, std::string(c.name) + " (gnumeric)", true);
    const LoadOutcome byOffice = loadWorkbookFile(paths.xls);
    ASSERT_TRUE(byOffice.workbook) << int(byOffice.problem);
    compareWithWorkbook(*model, *byOffice.workbook, std::string(c.name) + " (libreoffice)", false);
}

// The last argument makes the case name part of the test's name. GoogleTest therefore needs these
// names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Definitions, ReportWorkbooks,
                         testing::Values(Case{"class_report", classReport},
                                         Case{"class_report_with_kichi_pupils", classReportWithKichiPupils},
                                         Case{"unit_list", unitList}, Case{"score_list", scoreList},
                                         Case{"school_support", schoolSupport}),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
