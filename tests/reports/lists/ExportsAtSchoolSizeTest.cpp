// The exports of the class reports of a class of 50 pupils, whose pages print on several sheets, and of a per-pupil
// report of the whole class, a page a pupil: the workbook and the CSV file hold every text of every output page in
// its row and column, and the clipboard copy holds the block it names, as the report control shows them.
#include "app/MainMenuIds.h"
#include "app/OtherMenuPages.h"
#include "platform/clipboard/Clipboard.h"
#include "platform/ui/Dialog.h"
#include "records/views/IndividualViewIds.h"
#include "reports/book/CReportBook.h"
#include "reports/book/CReportPage.h"
#include "reports/class/screens/ClsRepPointIds.h"
#include "reports/class/screens/ScoreListScreenIds.h"
#include "reports/class/screens/UnitTotalsIds.h"
#include "reports/engine/CExReport.h"
#include "reports/engine/CPrintPreviewDlg.h"
#include "support/screens/SupportScreenIds.h"
#include "tests/reports/engine/ExportFixture.h"
#include "tests/reports/engine/PdfTools.h"
#include "tests/reports/lists/SchoolSizeClass.h"
#include "tests/support/LegacyWorkbookReaders.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/TestOutput.h"

#include <QAbstractButton>
#include <QFile>
#include <QJsonArray>

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <optional>
#include <set>

namespace tests {
namespace {

using Cells = std::map<std::pair<int, int>, QString>;  // (row, column) → text

// The texts a page shows: every used cell that is not covered by a merge and holds a text.
Cells PageCells(const reports::CReportPage& page) {
    Cells cells;
    for (int r = 0; r < static_cast<int>(page.rows.size()); ++r) {
        const auto& row = page.rows[static_cast<size_t>(r)];
        for (int c = 0; c < static_cast<int>(row.size()); ++c) {
            const reports::CReportCell* cell = row[static_cast<size_t>(c)].get();
            if (cell && cell->used && !cell->isCovered() && !cell->object && !cell->text.isEmpty()) {
                cells[{r, c}] = cell->text;
            }
        }
    }
    return cells;
}

// The report control of the screen that holds a book.
reports::CExReport* ReportOf(platform::ui::Dialog& screen) {
    for (QWidget* child : screen.findChildren<QWidget*>()) {
        if (auto* report = dynamic_cast<reports::CExReport*>(child); report && report->book()) {
            return report;
        }
    }
    return nullptr;
}

// A workbook value as a text: numbers as the shortest decimal, texts as they are.
QString ValueText(const QJsonValue& value) {
    return value.isDouble() ? QString::number(value.toDouble(), 'g', 15) : value.toString();
}

// The same figure or the same text: "85" and 85 are one.
// A line break is a line feed in the workbook and a carriage return and line feed in the CSV file and the page.
bool SameText(const QString& shown, const QString& writtenText) {
    QString expected = shown;
    expected.remove(u'\r');
    QString written = writtenText;
    written.remove(u'\r');
    if (expected == written) {
        return true;
    }
    bool a = false;
    bool b = false;
    const double x = expected.toDouble(&a);
    const double y = written.toDouble(&b);
    return a && b && x == y;
}

// The differences between what a page shows and a table of written cells, at most a few named.
QStringList Differences(const Cells& shown, const Cells& written, int firstRow = 0, int firstColumn = 0) {
    QStringList differences;
    for (const auto& [place, text] : shown) {
        if (place.first < firstRow || place.second < firstColumn) {
            continue;
        }
        const auto found = written.find({place.first - firstRow, place.second - firstColumn});
        const QString got = found == written.end() ? QString() : found->second;
        if (!SameText(text, got)) {
            differences << QStringLiteral("(%1,%2) %3 → %4").arg(place.first).arg(place.second).arg(text, got);
        }
    }
    return differences;
}

// The rows of a page that hold a floating cell: the CSV and clipboard texts leave their empty cells out.
std::vector<bool> FloatingRows(const reports::CReportPage& page) {
    std::vector<bool> floating(page.rows.size(), false);
    for (size_t r = 0; r < page.rows.size(); ++r) {
        for (const auto& cell : page.rows[r]) {
            floating[r] = floating[r] || (cell && cell->floatFlags != 0);
        }
    }
    return floating;
}

struct ExportRow {
    const char* name;
    int page;
    int button;
    int preview;
    int workbook;
    int csv;
    // The per-pupil screens print every pupil of the range.
    bool wholeClass = false;
};

const ExportRow kExports[] = {
    {"ViewpointTotals", app::kClassReportPage, app::kClassPointReport, reports::classscreens::clspoint::kPreviewButton,
     reports::classscreens::clspoint::kWorkbookButton, reports::classscreens::clspoint::kCsvButton},
    {"UnitTotals", app::kClassReportPage, app::kClassUnitReportButton,
     reports::classscreens::unittotals::kPreviewButton, reports::classscreens::unittotals::kWorkbookButton,
     reports::classscreens::unittotals::kCsvButton},
    {"ScoreList", app::kSchoolSupportPage, support::screens::page::kScoreListButton,
     reports::classscreens::scorelist::kPreview, reports::classscreens::scorelist::kWorkbook,
     reports::classscreens::scorelist::kCsv},
    {"StudyRecords", app::kPersonReportPage, 1011, records::views::kPreviewButton, records::views::kWorkbookButton,
     records::views::kCsvButton, true},
    {"UnitDiagnoses", app::kPersonReportPage, 1167, records::views::kPreviewButton, records::views::kWorkbookButton,
     records::views::kCsvButton, true},
    {"MiniCards", app::kPersonReportPage, 1013, records::views::kPreviewButton, records::views::kWorkbookButton,
     records::views::kCsvButton, true},
    {"GuidanceRecords", app::kPersonReportPage, 1610, records::views::kPreviewButton, records::views::kWorkbookButton,
     records::views::kCsvButton, true},
};

class ExportsAtSchoolSize : public testing::TestWithParam<ExportRow> {};

void PrintTo(const ExportRow& row, std::ostream* out) {
    *out << row.name;
}

TEST_P(ExportsAtSchoolSize, TheFilesHoldEveryTextOfEveryPage) {
    const ExportRow& row = GetParam();
    FullClassOptions options;
    options.grade = 6;
    options.pupils = 50;
    SchoolSizeClass school(options);
    ASSERT_TRUE(school.error().isEmpty()) << school.error().toStdString();
    platform::ui::Dialog* screen = school.Open(row.page, row.button);
    ASSERT_NE(screen, nullptr);
    if (row.wholeClass) {
        ASSERT_TRUE(PressButton(*screen, records::views::kRangeRadio));
    }
    reports::CExReport* report = ReportOf(*screen);
    ASSERT_NE(report, nullptr);

    const QString base = testOutputFolder(kListReportsSuite) + u"/export-"_qs + QString::fromUtf8(row.name);
    const QString workbook = base + u".xls"_qs;
    const QString csv = base + u".csv"_qs;
    QFile::remove(workbook);
    QFile::remove(csv);
    school.prompts().answerFile(workbook);
    ASSERT_TRUE(PressButton(*screen, row.workbook));
    SettleEvents();
    school.prompts().answerFile(csv);
    ASSERT_TRUE(PressButton(*screen, row.csv));
    SettleEvents();
    ASSERT_TRUE(QFile::exists(workbook));
    ASSERT_TRUE(QFile::exists(csv));

    const reports::CReportBook& book = *report->book();
    const std::vector<int> outputs = book.outputPages;
    ASSERT_FALSE(outputs.empty());
    if (row.wholeClass) {
        EXPECT_EQ(outputs.size(), 50u) << "a page a pupil";
    }

    // The workbook: a sheet an output page, every text in its cell.
    const QJsonObject read = readWithXlrd(workbook);
    const QJsonArray sheets = read.value(u"sheets"_qs).toArray();
    ASSERT_EQ(sheets.size(), static_cast<qsizetype>(outputs.size()));
    // The CSV file: the pages' rows one after another, four lines of separators after each.
    const std::vector<QStringList> lines = readWithPythonCsv(csv);
    size_t line = 0;
    int compared = 0;
    for (size_t k = 0; k < outputs.size(); ++k) {
        SCOPED_TRACE(k);
        const reports::CReportPage* page = book.pageAt(outputs[k]);
        ASSERT_NE(page, nullptr);
        const Cells shown = PageCells(*page);
        compared += static_cast<int>(shown.size());

        const QJsonObject sheet = sheets.at(static_cast<qsizetype>(k)).toObject();
        EXPECT_EQ(sheet.value(u"name"_qs).toString(), page->sheetName);
        Cells inWorkbook;
        for (const QJsonValue cell : sheet.value(u"cells"_qs).toArray()) {
            const QJsonObject c = cell.toObject();
            inWorkbook[{c.value(u"r"_qs).toInt(), c.value(u"c"_qs).toInt()}] = ValueText(c.value(u"value"_qs));
        }
        // Its merged blocks are the page's.
        std::set<std::array<int, 4>> pageMerges;
        for (int r = 0; r <= page->lastUsedRow; ++r) {
            for (int c = 0; c <= page->lastUsedColumn; ++c) {
                const reports::CReportCell* cell = page->cellAt(c, r);
                if (cell && cell->isAnchor && (cell->mergeColumns > 1 || cell->mergeRows > 1)) {
                    pageMerges.insert({r, r + cell->mergeRows, c, c + cell->mergeColumns});
                }
            }
        }
        std::set<std::array<int, 4>> sheetMerges;
        for (const QJsonValue merge : sheet.value(u"merges"_qs).toArray()) {
            const QJsonArray m = merge.toArray();
            sheetMerges.insert({m.at(0).toInt(), m.at(1).toInt(), m.at(2).toInt(), m.at(3).toInt()});
        }
        EXPECT_EQ(sheetMerges, pageMerges) << "the merged blocks of the sheet";
        const QStringList workbookDifferences = Differences(shown, inWorkbook);
        EXPECT_TRUE(workbookDifferences.isEmpty())
            << workbookDifferences.size() << " of " << shown.size()
            << " texts differ in the workbook: " << workbookDifferences.mid(0, 12).join(u" | "_qs).toStdString();

        const std::vector<bool> floating = FloatingRows(*page);
        Cells inCsv;
        for (int r = 0; r <= page->lastUsedRow && line < lines.size(); ++r, ++line) {
            if (static_cast<size_t>(r) < floating.size() && floating[static_cast<size_t>(r)]) {
                continue;
            }
            for (int c = 0; c < lines[line].size(); ++c) {
                if (!lines[line][c].isEmpty()) {
                    inCsv[{r, c}] = lines[line][c];
                }
            }
        }
        // Four lines of separators only end the page.
        for (int separator = 0; separator < 4; ++separator, ++line) {
            ASSERT_LT(line, lines.size());
            EXPECT_TRUE(lines[line].join(QString()).isEmpty()) << "line " << line;
        }
        Cells shownInCsv;
        for (const auto& [place, text] : shown) {
            if (static_cast<size_t>(place.first) >= floating.size() || !floating[static_cast<size_t>(place.first)]) {
                shownInCsv[place] = text;
            }
        }
        const QStringList csvDifferences = Differences(shownInCsv, inCsv);
        EXPECT_TRUE(csvDifferences.isEmpty())
            << csvDifferences.size() << " of " << shownInCsv.size()
            << " texts differ in the CSV file: " << csvDifferences.mid(0, 12).join(u" | "_qs).toStdString();
    }
    // The paper: every text of the page the preview paginates on a printed sheet (its titles, its block, its tail rows
    // or its floating cells), and none cut by the paper.
    ASSERT_TRUE(PressButton(*screen, row.preview));
    reports::CPrintPreviewDlg* preview = school.ShownPreview();
    ASSERT_NE(preview, nullptr);
    PaperTexts paper;
    preview->OnPrint();
    const std::vector<reports::ReportSheetSlice> slices = book.printedSheets;
    preview->OnClose();
    SettleEvents();
    ASSERT_FALSE(paper.sheets().empty());
    const QString pdf = school.printer().system.jobFiles().back();
    QFile::remove(base + u".pdf"_qs);
    QFile::copy(pdf, base + u".pdf"_qs);
    runTool(u"pdftoppm"_qs, {u"-r"_qs, u"40"_qs, u"-l"_qs, u"4"_qs, u"-png"_qs, pdf, base});
    const QStringList faults = PaperFaults(paper);
    EXPECT_TRUE(faults.isEmpty()) << faults.mid(0, 12).join(u'\n').toStdString();
    const reports::CReportPage* first = book.pageAt(outputs.front());
    ASSERT_NE(first, nullptr);
    const auto printed = [&](int r, int c) {
        if (slices.empty()) {
            return true;
        }
        const bool tail = first->tailRows > 0 && r >= first->lastUsedRow - first->tailRows;
        // A floating cell of the first three or the last six rows is drawn on every sheet.
        const reports::CReportCell* cell = first->cellAt(c, r);
        if (cell && cell->floatFlags != 0 && (r <= 2 || r >= first->lastUsedRow - 5)) {
            return true;
        }
        for (const reports::ReportSheetSlice& s : slices) {
            const bool rowOn = r < first->titleRows || (r >= s.firstRow && r < s.endRow) || tail;
            const bool columnOn = c < first->titleColumns || (c >= s.firstColumn && c < s.endColumn);
            if (rowOn && columnOn) {
                return true;
            }
        }
        return false;
    };
    QStringList offPaper;
    for (const auto& [place, text] : PageCells(*first)) {
        if (!printed(place.first, place.second)) {
            offPaper << QStringLiteral("(%1,%2) %3").arg(place.first).arg(place.second).arg(text);
        }
    }
    EXPECT_TRUE(offPaper.isEmpty()) << offPaper.size()
                                    << " texts on no sheet: " << offPaper.mid(0, 12).join(u" | "_qs).toStdString();
    std::cout << "[ exports ] " << row.name << ": " << outputs.size() << " pages, " << compared
              << " texts compared in the workbook and the CSV file\n";
}

// A clipboard text as a spreadsheet pastes it: tab-separated cells, quoted ones with their doubled quotes undone,
// rows ended by a carriage return and a line feed.
std::vector<QStringList> ParseClipboard(const QString& text) {
    std::vector<QStringList> rows(1);
    QString cell;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (quoted) {
            if (ch == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                cell += u'"';
                ++i;
            } else if (ch == u'"') {
                quoted = false;
            } else {
                cell += ch;
            }
        } else if (ch == u'"') {
            quoted = true;
        } else if (ch == u'\t') {
            rows.back() << cell;
            cell.clear();
        } else if (ch == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            rows.back() << cell;
            cell.clear();
            rows.emplace_back();
            ++i;
        } else {
            cell += ch;
        }
    }
    if (rows.back().isEmpty() && cell.isEmpty()) {
        rows.pop_back();
    }
    return rows;
}

// The score list's three copies: the whole list, the figures only, the names with the figures; each copy holds its
// block of the page in its rows and columns.
TEST(ScoreListCopiesAtSchoolSize, TheClipboardHoldsTheBlockEachButtonNames) {
    FullClassOptions options;
    options.grade = 6;
    options.pupils = 50;
    SchoolSizeClass school(options);
    ASSERT_TRUE(school.error().isEmpty()) << school.error().toStdString();
    platform::ui::Dialog* screen = school.Open(app::kSchoolSupportPage, support::screens::page::kScoreListButton);
    ASSERT_NE(screen, nullptr);
    reports::CExReport* report = ReportOf(*screen);
    ASSERT_NE(report, nullptr);
    namespace list = reports::classscreens::scorelist;
    auto* onTop = screen->itemAs<QAbstractButton>(list::kViewpointsOnTop);
    ASSERT_NE(onTop, nullptr);
    for (const bool viewpointsOnTop : {true, false}) {
        SCOPED_TRACE(viewpointsOnTop ? "viewpoints across the top" : "pupils across the top");
        if (onTop->isChecked() != viewpointsOnTop) {
            ASSERT_TRUE(PressButton(*screen, list::kViewpointsOnTop));
            SettleEvents();
        }
        // The block each button names, from this column and row to the page's last: the names stand in column 1
        // down the rows, or in row 3 across the columns.
        const struct {
            int button;
            int column;
            int row;
        } copies[] = {{list::kCopyAll, 0, 2},
                      {list::kCopyData, 2, 4},
                      {list::kCopyNamesAndData, viewpointsOnTop ? 1 : 2, viewpointsOnTop ? 4 : 3}};
        for (const auto& copy : copies) {
            SCOPED_TRACE(copy.button);
            ASSERT_TRUE(platform::clipboard::setText(u"before"_qs));
            school.prompts().answerMessage(platform::ui::IDOK);
            ASSERT_TRUE(PressButton(*screen, copy.button));
            SettleEvents();
            const std::optional<QString> copied = platform::clipboard::text();
            ASSERT_TRUE(copied.has_value());
            const reports::CReportPage* page = report->book()->pageAt(0);
            ASSERT_NE(page, nullptr);
            const std::vector<bool> floating = FloatingRows(*page);
            const std::vector<QStringList> rows = ParseClipboard(*copied);
            EXPECT_EQ(static_cast<int>(rows.size()), page->lastUsedRow - copy.row + 1);
            Cells pasted;
            for (size_t r = 0; r < rows.size(); ++r) {
                for (int c = 0; c < rows[r].size(); ++c) {
                    if (!rows[r][c].isEmpty()) {
                        pasted[{static_cast<int>(r), c}] = rows[r][c];
                    }
                }
            }
            Cells shown;
            for (const auto& [place, text] : PageCells(*page)) {
                if (place.first >= copy.row && place.second >= copy.column &&
                    !floating[static_cast<size_t>(place.first)]) {
                    shown[place] = text;
                }
            }
            ASSERT_FALSE(shown.empty());
            const QStringList differences = Differences(shown, pasted, copy.row, copy.column);
            EXPECT_TRUE(differences.isEmpty())
                << differences.size() << " of " << shown.size()
                << " texts differ: " << differences.mid(0, 12).join(u" | "_qs).toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ClassReports, ExportsAtSchoolSize, testing::ValuesIn(kExports),
                         [](const testing::TestParamInfo<ExportRow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tests
