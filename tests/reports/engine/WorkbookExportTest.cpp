// The workbook writers: the sizes, lines and references they turn a book into, and workbooks that open in the
// office program with the book's texts, or no file at all when the export fails.
#include "gridloom/CGridloomBuilder.h"
#include "gridloom/GridloomMessages.h"
#include "platform/fs/TemporaryFiles.h"
#include "reports/book/ReportConstants.h"
#include "reports/engine/ReportExportTexts.h"
#include "reports/engine/WorkbookExportFormats.h"
#include "tests/gridloom/RecordingMessages.h"
#include "tests/reports/engine/ExportFixture.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/NoticeRecorder.h"
#include "tests/support/OfficeConversion.h"
#include "tests/support/TempFolder.h"

#include <QDir>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace reports;

namespace {

// The same three measures are converted in both modes. A column of 20 mm becomes 8 units in one
// mode and about 6.87 in the other.
TEST(WorkbookExportFormats, SizesFollowTheMode) {
    struct Case {
        int mode;
        int rowPoints;
        double columnUnits;
        int fontPoints;
    };
    // A 5 mm row, a 20 mm column and a slot of 10.5 points at 100 percent.
    for (const Case& c : {Case{kExportModePoints, 14, 8, 9}, Case{kExportModePixels, 18, 20 / 2.910416666666667, 10}}) {
        // The mode is printed with a failure because both cases run through the same lines.
        EXPECT_EQ(exportRowPoints(5, c.mode), c.rowPoints) << c.mode;
        EXPECT_DOUBLE_EQ(exportColumnUnits(20, c.mode), c.columnUnits) << c.mode;
        // The size is given in tenths of a point. In the points mode it is made a tenth smaller
        // and cut to whole points: 10.5 gives 9.45 and so 9. In the pixels mode 10.5 is just cut
        // to 10.
        EXPECT_EQ(exportFontPoints(105, 100, c.mode), c.fontPoints) << c.mode;
    }
    // 10.5 points at 150 percent are 15.75; a tenth less is 14.175, cut to 14.
    EXPECT_EQ(exportFontPoints(105, 150, kExportModePoints), 14) << "the face's size percent";
}

TEST(WorkbookExportFormats, LinesMapByTheirFirstStyleBit) {
    struct Case {
        int style;
        // A mask of style bits that are to be drawn as hairlines. With the medium bit in it, a
        // medium border comes out as a hairline.
        int hairlines;
        // nullopt means that no line is written at all.
        std::optional<ExportLine> line;
    };
    const ExportLine thin{1, 2}, dotted{-4118, 2}, twin{-4119, 2}, dashDotDot{5, 2}, medium{1, -4138}, hair{1, 1};
    // Several styles share a line: a thick border is written like a thin one, and a dashed one
    // like a dotted one. With two bits set the first decides, so thin with medium gives thin. A
    // style of 0, or a bit that has no line such as 0x200, gives none.
    const Case cases[] = {
        {kBorderThin, 0, thin},
        {kBorderDotted, 0, dotted},
        {kBorderThick, 0, thin},
        {kBorderThick2, 0, twin},
        {kBorderDashed, 0, dotted},
        {kBorderDashDot, 0, dashDotDot},
        {kBorderDashDotDot, 0, dashDotDot},
        {kBorderMedium, 0, medium},
        {kBorderHairline, 0, hair},
        {kBorderThin | kBorderMedium, 0, thin},
        {kBorderMedium, kBorderMedium, hair},
        {0, 0, std::nullopt},
        {0x200, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(exportBorderLine(c.style, c.hairlines), c.line) << c.style << " " << c.hairlines;
    }
}

TEST(WorkbookExportFormats, PicturesReferencesAndTexts) {
    // Millimetres to pixels at 2.5 pixels per point, cut to whole pixels: 30 mm are about 85.04
    // points or 212.6 pixels, so 212, and 10 mm are about 28.35 points or 70.9 pixels, so 70.
    EXPECT_EQ(exportPictureSize(30, 10), QSize(212, 70));
    struct Case {
        int column;
        int row;
        int limit;
        const char16_t* reference;
    };
    // Column and row count from 0, so row 9 is written as 10. The cases sit where the letters
    // grow: 25 is Z and 26 is AA, 701 is ZZ and 702 is AAA. An index equal to the limit still gets
    // a reference (256 gives IW), and the next one gets none.
    for (const Case& c : {Case{0, 0, 256, u"A1"}, Case{25, 9, 256, u"Z10"}, Case{26, 0, 256, u"AA1"},
                          Case{701, 1, 16384, u"ZZ2"}, Case{702, 0, 16384, u"AAA1"}, Case{255, 0, 256, u"IV1"},
                          Case{256, 0, 256, u"IW1"}, Case{257, 0, 256, nullptr}}) {
        const QString reference = CExReport::CellReference(c.column, c.row, c.limit);
        EXPECT_EQ(reference, c.reference ? QString::fromUtf16(c.reference) : QString()) << c.column;
        // A null QString compares equal to an empty one, so the line above could not tell them
        // apart. This one asks for null itself.
        EXPECT_EQ(reference.isNull(), c.reference == nullptr);
    }
    // Returns go whether or not a line feed follows, as the one at the end of the text shows.
    EXPECT_EQ(withoutCarriageReturns(u"一行目\r\n二行目\r"_qs), u"一行目\n二行目"_qs);
}

// A class report of two output pages: a merged bold title, a heading row, a text of two lines, a graph over a
// merged block of 3 columns of 10 mm by 2 rows of 5 mm, and a second page one column wider than the first.
struct ExportedBook : tests::ReportFixture {
    // The base has built the report, and the owner member has been attached to it, before this
    // body runs. The cells set here are the ones the tests look up by row and column, so a change
    // here has to be followed there.
    ExportedBook() : ReportFixture(2) {
        // Slot 1 is 140 tenths of a point, so 14 points, and bold. The title cell uses it, and the
        // test reads it back as 12 points bold after the points mode has made it smaller.
        report->book()->SetFontSlot(1, 140, kSlotBold);
        for (int p = 0; p < 2; ++p) {
            // Both pages get four columns of 10 mm, but the texts of page 0 reach just the third.
            // The fourth is used by page 1.
            for (int c = 0; c < 4; ++c) {
                report->book()->SetColumnWidth(p, c, 10);
            }
            for (int r = 0; r < 5; ++r) {
                report->book()->SetRowHeight(p, r, 5);
            }
        }
        report->book()->SetSheetName(0, u"一組"_qs);
        report->book()->SetSheetName(1, u"二組"_qs);
        report->book()->SetCellText(0, 0, 0, u"通知表"_qs);
        report->book()->SetCellFont(1, 0, 0, 0, 0);
        report->book()->MergeCells(0, 0, 0, 3, 1);
        report->book()->SetCellBorder(0, 0, 0, kSideBottom, kBorderThin);
        const QStringList headings{u"名前"_qs, u"国語"_qs, u"算数"_qs};
        for (int c = 0; c < 3; ++c) {
            report->book()->SetCellText(0, c, 1, headings[c]);
            report->book()->SetCellBorder(0, c, 1, kSideTop | kSideBottom | kSideLeft | kSideRight, kBorderThin);
        }
        // Holds a return and a line feed, so the exports can show that the return is dropped and
        // the line break kept.
        report->book()->SetCellText(0, 0, 2, u"一郎\r\n二行目"_qs);
        report->book()->SetCellText(0, 1, 2, u"5"_qs);
        report->book()->SetCellText(0, 2, 2, u"「良い」と\"評価\""_qs);
        // 3 columns of 10 mm by 2 rows of 5 mm make a block of 30 by 10 mm, which is the source of
        // the 212 by 70 pixels the graph is expected to be drawn at.
        report->book()->MergeCells(0, 0, 3, 3, 2);
        report->book()->AddCellGraph(0, 0, 3, 7, nullptr);
        report->book()->SetCellText(1, 0, 0, u"二枚目"_qs);
        report->book()->SetCellText(1, 3, 1, u"右端"_qs);
        report->book()->AddOutputPage(0);
        report->book()->AddOutputPage(1);
    }

    // A member of the derived struct, so it is built after the report it refers to and destroyed
    // before it. Tests reach through it to refuse pages and to see which graphs were drawn.
    tests::ExportOwner owner{*report};
};

// Where the program's rule puts this run's temporary files, and how often it was asked.
QString g_runTemporaryFiles;
// The rule is installed as a plain function pointer and cannot carry state, so the folder and the
// count live in globals. SetUp resets both, as they outlast a single test.
int g_ruleAsked = 0;
QString runTemporaryFiles() {
    ++g_ruleAsked;
    return g_runTemporaryFiles;
}

struct WorkbookExport : testing::Test {
    // If the office program is missing, the assertion fails here and googletest skips the test's
    // body.
    void SetUp() override {
        ASSERT_FALSE(tests::requiredTool(u"soffice"_qs).isEmpty());
        // The pictures and the conversion work among the run's temporary files, as the program's rule says, and
        // never in the system's temporary folder.
        g_runTemporaryFiles = temp.path();
        g_ruleAsked = 0;
        // Two rules are installed because the platform code and the workbook builder each keep
        // their own.
        platform::fs::installTemporaryFolderRule(&runTemporaryFiles);
        gridloom::installTemporaryFolderRule(&runTemporaryFiles);
        m_oldTemp = qgetenv("TMPDIR");
        // Points the system's temporary folder at an empty one of the fixture's own, so that a
        // file put there against the rule can be found.
        qputenv("TMPDIR", system.path().toUtf8());
    }
    void TearDown() override {
        // The environment and both rules belong to the process, not to the fixture. They are
        // undone here because the folders they point to go away with the fixture.
        qputenv("TMPDIR", m_oldTemp);
        platform::fs::installTemporaryFolderRule(nullptr);
        gridloom::installTemporaryFolderRule(nullptr);
    }
    // Hidden entries and subfolders count too, so a leftover picture folder is noticed as well as
    // a leftover file.
    bool isEmpty(const tests::TempFolder& folder) const {
        return QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty();
    }

    // The sheets as the office program saves them as CSV, read by Python's csv module.
    std::vector<std::vector<QStringList>> sheetsAsCsv(const QString& path) {
        // Yields one CSV file per sheet, so the length of the result is the number of sheets, and
        // index 0 is the book's first page.
        const QStringList files = tests::convertWithOffice(path, tests::kCsvPerSheetFilter, output);
        std::vector<std::vector<QStringList>> sheets;
        for (const QString& file : files) {
            sheets.push_back(tests::readWithPythonCsv(file));
        }
        return sheets;
    }

    tests::TempFolder folder;
    tests::TempFolder temp;
    tests::TempFolder system;
    tests::NoticeRecorder notices;
    tests::ProgressRecorder progress;
    // Not a TempFolder: a workbook written here by an earlier run may still be there, which is why
    // the tests remove the target before exporting.
    const QString output = tests::testOutputFolder(QStringLiteral("reports_engine"));
    QByteArray m_oldTemp;
};

// The result is looked at in two ways: as CSV made by the office program for the texts, and
// through the builder for what CSV cannot hold, such as merges, fonts and borders.
TEST_F(WorkbookExport, EveryPageBecomesItsOwnSheetWithItsOwnColumns) {
    ExportedBook book;
    const QString path = output + QStringLiteral("/class-report.xls");
    QFile::remove(path);
    ASSERT_EQ(book.report->ExportXls(path, kExportModePoints), 1) << notices.texts().join(u'\n').toStdString();
    EXPECT_TRUE(notices.texts().isEmpty());
    // One graph was drawn, at the size of its merged block.
    EXPECT_EQ(book.owner.graphs, (std::vector<QRect>{QRect(0, 0, 212, 70)}));
    // The chart's text at its printed size on the picture's 2.5 pixels per point.
    EXPECT_EQ(book.owner.graphFontHeights, (std::vector<int>{140 / 4})) << "slot 1 of 14 points";
    EXPECT_GE(g_ruleAsked, 1) << "the pictures asked where the run's temporary files go";
    // Has to be checked before the conversion below, which works among the same temporary files.
    EXPECT_TRUE(isEmpty(temp)) << "the pictures and their folder are gone";
    EXPECT_TRUE(isEmpty(system));
    EXPECT_TRUE(progress.steps().contains(u"100 エクセルファイルを出力しました。"_qs))
        << progress.steps().join(u'\n').toStdString();

    const auto sheets = sheetsAsCsv(path);
    ASSERT_EQ(sheets.size(), 2u);
    // The title stands in the first of its three merged cells and the other two read as empty. The
    // return in 一郎's text is gone and its line feed is still there.
    const std::vector<QStringList> first{{u"通知表"_qs, {}, {}},
                                         {u"名前"_qs, u"国語"_qs, u"算数"_qs},
                                         {u"一郎\n二行目"_qs, u"5"_qs, u"「良い」と\"評価\""_qs}};
    // Compared with "at least", because the rows under the graph may or may not appear in the CSV.
    // Just the three rows with texts are checked, each over its first three columns.
    ASSERT_GE(sheets[0].size(), first.size());
    for (size_t r = 0; r < first.size(); ++r) {
        EXPECT_EQ(sheets[0][r].mid(0, 3), first[r]) << r;
    }
    ASSERT_GE(sheets[1].size(), 2u);
    EXPECT_EQ(sheets[1][0].value(0), u"二枚目"_qs);
    EXPECT_EQ(sheets[1][1].value(3), u"右端"_qs) << "the second page writes its fourth column";

    gridloom::CGridloomBuilder reader(path);
    ASSERT_EQ(reader.GetSheetCount(), 2u);
    QString name;
    // The builder counts sheets from 1, so sheet 1 is page 0 of the book.
    reader.SelectSheet(1u);
    reader.GetSheetName(name, 31);
    EXPECT_EQ(name, u"一組"_qs);
    // Sized by the caller before reading: 5 rows of 3 columns, the part of page 0 that holds
    // something.
    std::vector<std::vector<gridloom::ExcelCell>> block(5, std::vector<gridloom::ExcelCell>(3));
    ASSERT_TRUE(reader.GetExcelData(5, 3, block));
    EXPECT_TRUE(block[0][0].mergeOrigin);
    EXPECT_EQ(block[0][0].mergeColumns, 3);
    EXPECT_EQ(block[0][0].font.style, u"太字"_qs);
    // 14 points less a tenth are 12.6, cut to 12.
    EXPECT_EQ(block[0][0].font.size, 12) << "14 points written a tenth smaller in mode 0";
    EXPECT_EQ(block[1][1].borders[0].lineStyle, 1);
    EXPECT_EQ(block[0][0].rowHeight, 14);
    EXPECT_TRUE(block[3][0].mergeOrigin);
    // The graph's block begins at row 3 and keeps its two rows merged in the file.
    EXPECT_EQ(block[3][0].mergeRows, 2);
    reader.SelectSheet(2u);
    reader.GetSheetName(name, 31);
    EXPECT_EQ(name, u"二組"_qs);
}

// The same book through the second .xls writer, which must give the same texts and the same order
// of sheets. Page 1 again has to keep its fourth column.
TEST_F(WorkbookExport, EveryPageFormattedOnASheetOfItsOwn) {
    ExportedBook book;
    const QString path = output + QStringLiteral("/class-report-by-sheet.xls");
    QFile::remove(path);
    ASSERT_EQ(book.report->ExportXlsBySheet(path), 1) << notices.texts().join(u'\n').toStdString();
    const auto sheets = sheetsAsCsv(path);
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[0][2].value(0), u"一郎\r\n二行目"_qs.remove(u'\r')) << "the office program keeps the line feed";
    EXPECT_EQ(sheets[1][1].value(3), u"右端"_qs);
}

TEST_F(WorkbookExport, PagesBeyond256ColumnsAreRefusedAndWriteNothing) {
    // Both .xls writers: the one that writes each page on a sheet of its own used to cut the page at column 256,
    // save the rest and report success.
    const QString path = folder.file(u"wide.xls"_qs);
    for (const bool bySheet : {false, true}) {
        SCOPED_TRACE(bySheet ? "by sheet" : "templated");
        ExportedBook book;
        // Index 256 is the 257th column, one more than fits. It is on the second page, so the
        // first page, which would fit, may not be saved on its own either.
        book.report->book()->SetCellText(1, 256, 1, u"257列目"_qs);
        // The recorder belongs to the test and not to the loop, so in the second round it already
        // holds the first round's message.
        const qsizetype before = notices.texts().size();
        EXPECT_EQ(bySheet ? book.report->ExportXlsBySheet(path) : book.report->ExportXls(path, kExportModePoints), 0);
        EXPECT_EQ(notices.texts().mid(before), QStringList{QString::fromUtf16(kTooManyColumnsXls)});
        EXPECT_FALSE(QFile::exists(path));
    }

    // 256 columns fit.
    tests::ReportFixture wide;
    tests::ExportOwner owner(*wide.report);
    // Index 255 is the 256th column and the last that fits, so together with the pages above the
    // limit is checked on both sides.
    wide.report->book()->SetCellText(0, 255, 0, u"256列目"_qs);
    wide.report->book()->AddOutputPage(0);
    ASSERT_EQ(wide.report->ExportXls(path, kExportModePoints), 1);
    const auto sheets = sheetsAsCsv(path);
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0][0].value(255), u"256列目"_qs);
}

// The sheet's width is the file's: the same pages a name ending in .xls refuses past column 256 are written whole
// under a name ending in .xlsx, to the page's last column (past ZZ), by each of the writers a screen may call.
TEST_F(WorkbookExport, APageWiderThanAnXlsSheetIsWrittenWholeAsXlsx) {
    struct Writer {
        const char* name;
        // Gives the three export methods one signature, so each goes through the same widths and
        // file types. They return 1 for success and 0 for failure.
        std::function<int(BookPrinter&, const QString&)> write;
    };
    const Writer writers[] = {
        {"templated", [](BookPrinter& r, const QString& p) { return r.ExportXls(p, kExportModePoints); }},
        {"by sheet", [](BookPrinter& r, const QString& p) { return r.ExportXlsBySheet(p); }},
        {"list", [](BookPrinter& r, const QString& p) { return r.ExportListWorkbook(p); }},
    };
    // The same 257 columns are tried under both extensions, so the difference in outcome can come
    // from the file name alone.
    const struct {
        int columns;
        const char* suffix;
        bool written;
    } cases[] = {{256, "xls", true}, {257, "xls", false}, {257, "xlsx", true}, {kReportColumns, "xlsx", true}};
    struct Written {
        std::string trace;
        int columns;
    };
    // Runs parallel to paths: both grow together in the loop, so index k means the same workbook
    // in written, in paths and in the converter's result.
    std::vector<Written> written;
    QStringList paths;
    for (const Writer& writer : writers) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << writer.name << ", " << c.columns << " columns as ." << c.suffix);
            tests::ReportFixture wide;
            tests::ExportOwner owner(*wide.report);
            const QString last = u"%1列目"_qs.arg(c.columns);
            wide.report->book()->SetCellText(0, 0, 0, u"左端"_qs);
            // Just the first and the last cell of the row are filled, and the last holds its own
            // column number. If the sheet were cut or shifted, that text would be missing from its
            // place.
            wide.report->book()->SetCellText(0, c.columns - 1, 0, last);
            wide.report->book()->AddOutputPage(0);
            // The writer's index, the width and the extension are all in the name, so the 12 runs
            // do not overwrite each other before they are converted together.
            const QString path = folder.file(u"wide_%1_%2_%3.%4"_qs.arg(&writer - writers)
                                                 .arg(c.columns)
                                                 .arg(QString::fromLatin1(c.suffix))
                                                 .arg(QString::fromLatin1(c.suffix)));
            QFile::remove(path);
            const qsizetype before = notices.texts().size();
            EXPECT_EQ(writer.write(*wide.report, path), c.written ? 1 : 0);
            EXPECT_EQ(notices.texts().mid(before),
                      c.written ? QStringList() : QStringList{QString::fromUtf16(kTooManyColumnsXls)});
            // An assertion, because the path is handed to the converter below, which needs the
            // file to be there.
            ASSERT_EQ(QFile::exists(path), c.written);
            if (c.written) {
                written.push_back(
                    {std::string(writer.name) + ", " + std::to_string(c.columns) + " ." + c.suffix, c.columns});
                paths << path;
            }
        }
    }
    // Read apart from the program, in one run of the office converter.
    const std::vector<QStringList> converted = tests::convertWithOffice(paths, tests::kCsvPerSheetFilter, output);
    ASSERT_EQ(converted.size(), written.size());
    for (size_t k = 0; k < written.size(); ++k) {
        SCOPED_TRACE(written[k].trace);
        ASSERT_EQ(converted[k].size(), 1);
        const std::vector<QStringList> rows = tests::readWithPythonCsv(converted[k].front());
        ASSERT_FALSE(rows.empty());
        // The row has to be exactly as long as the page is wide, so columns added at the end would
        // be noticed as well as missing ones.
        EXPECT_EQ(rows[0].size(), written[k].columns);
        EXPECT_EQ(rows[0].value(0), u"左端"_qs);
        EXPECT_EQ(rows[0].value(written[k].columns - 1), u"%1列目"_qs.arg(written[k].columns));
    }
}

// Goes through a page that cannot be built, an export without an office program, a target that
// cannot be created and an empty output list, in that order, on one book and one file. Each step
// starts from what the step before it left in the file and in the notices.
TEST_F(WorkbookExport, AFailedExportLeavesTheOldFileAsItWas) {
    ExportedBook book;
    const QString path = folder.write(u"old.xls"_qs, "the old workbook");
    QByteArray old = folder.read(u"old.xls"_qs);

    // Page 1 is the second output page, so the writer has already dealt with page 0 when it fails.
    book.owner.refused = {1};
    EXPECT_EQ(book.report->ExportXls(path, kExportModePoints), 0) << "a page that is not built";
    EXPECT_EQ(notices.texts(), QStringList{QString::fromUtf16(kWorkbookErrorMessage)}) << "one message";
    // The steps below need both pages again.
    book.owner.refused.clear();

    {
        tests::RecordingMessages builderMessages;
        // Whether the missing converter has been reported is remembered between calls. Without
        // this reset an earlier report could keep the message back, and the check for no messages
        // would prove nothing.
        gridloom::resetConverterNotice();
        // A path that does not exist, so an attempt to start the converter would have to fail.
        gridloom::setConverterProgram(folder.file(u"no-office/soffice"_qs));
        EXPECT_EQ(book.report->ExportXls(path, kExportModePoints), 1) << "an .xls needs no office program";
        // The setting outlasts this block, and later steps and tests must not inherit the missing
        // program.
        gridloom::setConverterProgram({});
        gridloom::resetConverterNotice();
        EXPECT_TRUE(builderMessages.shown.isEmpty()) << builderMessages.shown.join(u'\n').toStdString();
    }
    EXPECT_EQ(notices.texts().size(), 1);
    EXPECT_NE(folder.read(u"old.xls"_qs), old);
    // The successful export has replaced the file, so its new bytes are what the next failure has
    // to leave alone.
    old = folder.read(u"old.xls"_qs);

    // Uses the file old.xls as if it were a folder, so nothing can be created below it.
    const QString intoFile = folder.file(u"old.xls/report.xls"_qs);
    EXPECT_EQ(book.report->ExportXls(intoFile, kExportModePoints), 0) << "a folder that cannot take files";
    EXPECT_EQ(notices.texts().last(), QString::fromUtf16(kCannotWriteMessage));
    EXPECT_EQ(folder.read(u"old.xls"_qs), old);

    // Covers the failed exports above as well as the good one: none may leave its pictures behind.
    // It comes before the conversions below, which use the same folder.
    EXPECT_TRUE(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());

    // A range that holds no page is no failure: a workbook whose sheet holds nothing, and no message.
    book.report->book()->ClearOutputPages();
    const qsizetype told = notices.texts().size();
    for (const bool bySheet : {false, true}) {
        EXPECT_EQ(bySheet ? book.report->ExportXlsBySheet(path) : book.report->ExportXls(path, kExportModePoints), 1);
        const auto sheets = sheetsAsCsv(path);
        // One sheet even without pages, for both writers.
        ASSERT_EQ(sheets.size(), 1u) << bySheet;
        for (const QStringList& row : sheets[0]) {
            EXPECT_TRUE(row.join(QString()).isEmpty()) << row.join(u',').toStdString();
        }
    }
    EXPECT_EQ(notices.texts().size(), told);
}

// A year comparison of two pages: three heading rows over six columns, two data rows, the last column too.
TEST_F(WorkbookExport, TheYearComparisonIsAnXlsxOfRuledHeadingsAndDataRows) {
    tests::ReportFixture book(2);
    tests::ExportOwner owner(*book.report);
    for (int p = 0; p < 2; ++p) {
        book.report->book()->SetSheetName(p, QStringLiteral("%1年度").arg(2024 + p));
        book.report->book()->SetCellText(p, 0, 2, u"番号"_qs);
        book.report->book()->SetCellText(p, 6, 0, u"年度比較"_qs);
        for (int r = 3; r < 5; ++r) {
            for (int c = 0; c < 7; ++c) {
                // Each text names its row and column and ends in a return and a line feed: row 4,
                // column 6 holds "4-6\r\n" and is expected back as "4-6\n".
                book.report->book()->SetCellText(p, c, r, QStringLiteral("%1-%2\r\n").arg(r).arg(c));
            }
        }
        book.report->book()->AddOutputPage(p);
    }
    const QString path = output + QStringLiteral("/years-by-sheet.xlsx");
    QFile::remove(path);
    ASSERT_EQ(book.report->ExportXlsx(path), 1) << notices.texts().join(u'\n').toStdString();

    gridloom::CGridloomBuilder reader(path);
    ASSERT_EQ(reader.GetSheetCount(), 2u);
    QString name;
    // Sheet 2 is page 1 of the book, which was named 2025年度.
    reader.SelectSheet(2u);
    reader.GetSheetName(name, 31);
    EXPECT_EQ(name, u"2025年度"_qs);
    // 3 heading rows and 2 data rows by 7 columns.
    std::vector<std::vector<gridloom::ExcelCell>> block(5, std::vector<gridloom::ExcelCell>(7));
    ASSERT_TRUE(reader.GetExcelData(5, 7, block));
    EXPECT_EQ(block[0][6].value, u"年度比較"_qs);
    EXPECT_EQ(block[4][6].value, u"4-6\n"_qs) << "carriage returns removed";
    // Column index 5 is the sixth, and border 0 is its top line. No text was set in this cell, so
    // the line comes from the writer's ruling.
    EXPECT_EQ(block[0][5].borders[0].lineStyle, 1) << "the headings' top line from the sixth column";
    EXPECT_EQ(block[4][6].borders[1].lineStyle, 1) << "the last column's data rows are ruled";
    EXPECT_EQ(block[4][6].borders[3].lineStyle, 1);
    // In the data rows the first column stands left and the last one centred.
    EXPECT_EQ(block[3][0].alignment.horizontal, int(gridloom::EAlignment::Left));
    EXPECT_EQ(block[3][6].alignment.horizontal, int(gridloom::EAlignment::Center));

    const auto sheets = sheetsAsCsv(path);
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[0][2].value(0), u"番号"_qs);
    // The line feed at the end of the text survives inside the quoted CSV field.
    EXPECT_EQ(sheets[0][3].value(6), u"3-6\n"_qs);
}

// The unit list: one sheet per page, the title cells white on red whatever the book says.
TEST_F(WorkbookExport, TheUnitListHasItsFixedTitleAndBody) {
    tests::ReportFixture book(1);
    tests::ExportOwner owner(*book.report);
    // The slots are in tenths of a point, so these are 10 and 9 points. Slot 4 is given to the
    // body cell in column 2 of row 3 below.
    book.report->book()->SetFontSlot(2, 100, 0);
    book.report->book()->SetFontSlot(4, 90, 0);
    book.report->book()->SetSheetName(0, u"国語"_qs);
    book.report->book()->SetCellText(0, 0, 0, u"単元一覧"_qs);
    book.report->book()->SetCellText(0, 2, 0, u"1年1組"_qs);
    const QStringList headings{u"単元"_qs, u"観点"_qs, u"文章"_qs};
    for (int c = 0; c < 3; ++c) {
        book.report->book()->SetCellText(0, c, 2, headings[c]);
        book.report->book()->SetCellText(0, c, 3, QStringLiteral("本文%1").arg(c));
    }
    book.report->book()->SetCellFont(4, 0, 2, 3, 0);
    book.report->book()->AddOutputPage(0);
    const QString path = output + QStringLiteral("/unit-list.xls");
    QFile::remove(path);
    ASSERT_EQ(book.report->ExportListWorkbook(path), 1) << notices.texts().join(u'\n').toStdString();
    const auto sheets = sheetsAsCsv(path);
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0][0].value(0), u"単元一覧"_qs);
    // The whole row is compared, so a fourth column in the sheet would fail here.
    EXPECT_EQ(sheets[0][2], headings);
    EXPECT_EQ(sheets[0][3].value(2), u"本文2"_qs);

    gridloom::CGridloomBuilder reader(path);
    reader.SelectSheet(1u);
    std::vector<std::vector<gridloom::ExcelCell>> block(1, std::vector<gridloom::ExcelCell>(7));
    ASSERT_TRUE(reader.GetExcelData(1, 7, block));
    // The red part is in the lowest byte, so 0x0000FF is red and not blue.
    EXPECT_EQ(block[0][0].interiorColour, 0x0000FF);
    EXPECT_EQ(block[0][0].fontColour, 0xFFFFFF);
    // The book merges nothing in this test, so the merged title is the writer's own.
    EXPECT_TRUE(block[0][0].mergeOrigin);

    // Widens the book that was just exported to 257 columns. Its pages and fonts stay the same, so
    // the refusal below can come from the width alone.
    book.report->book()->SetCellText(0, 256, 3, u"257列目"_qs);
    EXPECT_EQ(book.report->ExportListWorkbook(folder.file(u"wide.xls"_qs)), 0);
    EXPECT_EQ(notices.texts().last(), QString::fromUtf16(kTooManyColumnsXls));
    EXPECT_FALSE(QFile::exists(folder.file(u"wide.xls"_qs)));
}

}  // namespace
