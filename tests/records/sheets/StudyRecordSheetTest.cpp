// The study record sheet filled into a book with no window, worked out by hand, then printed to PDF and saved as a
// workbook and CSV, each read back.
//
// A five-level class of three terms. 国語 has saved marks of pupil 0 (102: term 1 B, term 2 "Z", year A) and
// therefore shows none of its computed ones; 算数 has none saved and shows the computed marks (302: term 1 A, year
// A; 303: term 1 C, year C).

#include "classcontext/CClassContext.h"
#include "records/data/CDbIndividualRecord.h"
#include "records/sheets/CReportIndRepStudyRec.h"
#include "records/sheets/PupilSheetOwner.h"
#include "reports/book/CReportBook.h"
#include "reports/book/CReportCell.h"
#include "reports/book/CReportPage.h"
#include "reports/book/ReportOwner.h"
#include "reports/engine/BookPrinter.h"
#include "reports/engine/WorkbookExportFormats.h"
#include "tests/classdata/FixtureClass.h"
#include "tests/records/data/RecordRows.h"
#include "tests/reports/engine/ExportFixture.h"
#include "tests/reports/engine/PdfTools.h"
#include "tests/reports/engine/ReportFixture.h"
#include "tests/support/NoticeRecorder.h"
#include "tests/support/OfficeConversion.h"
#include "tests/support/PaperTexts.h"
#include "tests/support/TestOutput.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

namespace tests {
namespace {

using records::CReportIndRepStudyRec;

// Fills the study record sheet into a book held in memory and reads its cells back by column and
// row, so the expected marks can be compared with no window open. open() builds the class, its
// saved marks and the computed results, then the sheet; BuildPage() has to follow before a cell is
// read. The helpers read the sheet's current page, so they follow the last page built. The last
// test binds the same book to a printer and sends it through the PDF, workbook and CSV outputs.
constexpr int kLanguage = 10;
constexpr int kStudyRecordSheetMaths = 30;
const QString kSuite = u"records_sheets"_qs;

// Both answers come from one set, so the count cannot disagree with the subjects that are ticked.
struct StudyTicks : records::PupilSheetOwner {
    std::set<int> codes{kLanguage, kStudyRecordSheetMaths};
    bool IsSubjectSelected(int code) const override { return codes.contains(code); }
    int CountSelectedSubjects() const override { return static_cast<int>(codes.size()); }
};

// Passes the printer's request for a page on to the sheet. The pointer is not owned: open() sets
// it, and it has to be set before pages are queued or printed.
struct StudyPages : reports::ReportOwner {
    CReportIndRepStudyRec* sheet = nullptr;
    int BuildReportPage(int page) override {
        sheet->BuildPage(page);
        return 0;
    }
};

struct StudyHost final : reports::ReportHost {
    int PrintCopies() const override { return 1; }
    int CurrentSheet() const override { return 0; }
};

// Sets just the four fields these tests need. The pupil is not among them, because the result
// map's outer key already names the pupil. Period 0 is the year, 1 and up are the terms.
records::_stIndPointResult computed(int subject, int viewpoint, int period, const char16_t* mark) {
    records::_stIndPointResult r;
    r.subjectCode = subject;
    r.viewpointCode = viewpoint;
    r.period = period;
    r.mark = QString::fromUtf16(mark);
    return r;
}

class StudyRecordSheetTest : public OpenClassTest {
protected:
    // The printer was given plain pointers to the pages, the host and the book, so it is detached
    // first; m_host, declared last, would otherwise be destroyed while m_paper still pointed at
    // it. The sheet was made from the open class, so it goes before the base class closes that
    // class.
    void TearDown() override {
        m_paper.SetOwner(nullptr);
        m_paper.SetHost(nullptr);
        m_paper.SetBook(nullptr, reports::kPageView, reports::kPortrait);
        sheet.reset();
        OpenClassTest::TearDown();
    }

    void open(int terms) {
        FixtureClassOptions o;
        o.evaluationLevels = 5;
        o.termDivision = terms;
        // Of 国語 only 102 gets saved marks, while 101 has wording alone. That shows whether one
        // saved viewpoint hides the computed marks of the whole subject.
        o.extraTables =
            FixtureTable(u"評価の観点"_qs,
                         WordingRow(3, 101, kLanguage, u"関意態"_qs, u"国語に関心をもち進んで話す"_qs) +
                             WordingRow(3, 102, kLanguage, u"話・聞"_qs, u"相手に伝わるように話す"_qs) +
                             WordingRow(3, 302, kStudyRecordSheetMaths, u"知識"_qs, u"計算のしかたを理解している"_qs) +
                             WordingRow(3, 303, kStudyRecordSheetMaths, u"思考"_qs, u"考え方を説明できる"_qs)) +
            FixtureTable(u"学習の記録評価"_qs, EvalRow(0, 102, 1, u"B"_qs, kLanguage) +
                                                   EvalRow(0, 102, 2, u"Z"_qs, kLanguage) +
                                                   EvalRow(0, 102, 0, u"A"_qs, kLanguage));
        openClass(o);
        records::CDbIndividualRecord service;
        // Keyed by pupil, then by viewpoint, with one entry a period. The computed A of 101 is
        // there to be hidden: if it came through, its row would read "1:1 / ".
        auto results = std::make_shared<records::PupilPointResultMap>();
        (*results)[0][101] = {computed(kLanguage, 101, 1, u"A")};
        (*results)[0][302] = {computed(kStudyRecordSheetMaths, 302, 1, u"A"),
                              computed(kStudyRecordSheetMaths, 302, 0, u"A")};
        (*results)[0][303] = {computed(kStudyRecordSheetMaths, 303, 1, u"C"),
                              computed(kStudyRecordSheetMaths, 303, 0, u"C")};
        sheet = std::make_unique<CReportIndRepStudyRec>(book, reports::ReportSourceOf(*context), nullptr, ticks);
        sheet->SetLists(service.LoadViewpointWording(*context, false), service.LoadStudyEvaluations(*context));
        sheet->SetResults(results);
        pages.sheet = sheet.get();
    }
    // A missing page or cell reads as an empty text, so a comparison with an expected text fails
    // instead of crashing.
    QString text(int column, int row) const {
        const reports::CReportPage* page = book.pageAt(sheet->currentPage());
        const reports::CReportCell* cell = page ? page->cellAt(column, row) : nullptr;
        return cell ? cell->text : QString();
    }
    const reports::CReportCell* cellAt(int column, int row) const {
        const reports::CReportPage* page = book.pageAt(sheet->currentPage());
        return page ? page->cellAt(column, row) : nullptr;
    }
    // The columns of a row that hold "○" (levels) and the year mark.
    QString marks(int viewpoint) const {
        const int row = sheet->viewpointRows().at(viewpoint);
        // Collects "term:level" pairs, then the year mark after a slash. A term 1 B and a year A
        // give "1:2 / A", and a row with nothing gives " / ". Each circle found is listed, so a
        // stray second one in a term breaks the comparison too.
        QStringList circles;
        for (int t = 1; t <= sheet->terms(); ++t) {
            for (int level = 1; level <= sheet->levels(); ++level) {
                if (text(sheet->levelColumn(t, level), row) == u"○"_qs) {
                    circles << u"%1:%2"_qs.arg(t).arg(level);
                }
            }
        }
        return circles.join(u' ') + u" / "_qs + text(sheet->yearColumn(), row);
    }
    QString outputPath(const QString& name) const { return testOutputFolder(kSuite) + u'/' + name; }
    // The book's orientation is read at this call, so the sheet must have been made by then.
    void bindPaper() {
        m_paper.SetOwner(&pages);
        m_paper.SetHost(&m_host);
        m_paper.SetBook(&book, reports::kPageView, book.orientation);
    }

    // The order of these members matters, as they are destroyed from the last to the first: the
    // sheet goes before the book, ticks and pages it works with, and the printer object before the
    // installed PDF printer.
    reports::CReportBook book;
    StudyTicks ticks;
    StudyPages pages;
    std::unique_ptr<CReportIndRepStudyRec> sheet;
    InstalledPdfPrinter m_printer;
    reports::BookPrinter m_paper;
    StudyHost m_host;
};

TEST_F(StudyRecordSheetTest, SavedMarksHideTheSubjectsComputedOnes) {
    open(3);
    sheet->BuildPage(0);
    EXPECT_EQ(text(0, 0), u"学習のきろく"_qs);
    EXPECT_EQ(cellAt(0, 0)->mergeColumns, 4) << "a title of 6 characters spans (6 - 3) / 3 + 3 columns";
    EXPECT_TRUE(text(0, 1).startsWith(u"3年1組1番 "_qs)) << text(0, 1).toStdString();
    EXPECT_EQ(sheet->columnCount(), 25) << "ten columns before the levels, 3 × 5 levels, the year";
    // Row 3 holds the headings of the terms and the year, row 4 the wording of each level, and the
    // body begins in row 5 with the subject's name in column 0.
    EXPECT_EQ(text(sheet->yearColumn(), 3), u"年間評価"_qs);
    EXPECT_EQ(text(sheet->levelColumn(1, 1), 4), u"とてもよくできた"_qs);
    EXPECT_EQ(text(0, 5), u"国語"_qs);
    EXPECT_EQ(text(1, sheet->viewpointRows().at(302)), u"計算のしかたを理解している"_qs);

    EXPECT_EQ(marks(101), u" / "_qs) << "国語 has saved marks: none of its computed ones";
    EXPECT_EQ(marks(102), u"1:2 / A"_qs) << "term 2's \"Z\" shows nothing";
    EXPECT_EQ(cellAt(sheet->yearColumn(), sheet->viewpointRows().at(102))->textColour, 0x0000FFu);
    EXPECT_EQ(marks(302), u"1:1 / A"_qs);
    // The letters fill the levels from the left: A the first, B the second, C the third. The C of
    // term 1 therefore gives "1:3" although the class has five levels.
    EXPECT_EQ(marks(303), u"1:3 / C"_qs);
    // 303 is the last viewpoint in the fixture, so the legend is found from its row. A viewpoint
    // added after it would have to take its place here.
    const int legendRow = sheet->viewpointRows().at(303) + 2;
    EXPECT_TRUE(text(0, legendRow).startsWith(u"年間評価 A=とてもよくできた"_qs));

    // The title is taken up when a page is built, so it is cleared before BuildPage(1). Page 1 is
    // the second pupil, for whom the result map has no entry.
    context->applicationState().studyRecordTitle.clear();
    sheet->BuildPage(1);
    EXPECT_EQ(text(0, 0), u"学習の記録"_qs) << "no title of the class's own";
    EXPECT_EQ(marks(302), u" / "_qs) << "another pupil";
}

// The slots' styles are the engine's style bits (normal 0, bold 1, the sheet's second face bit 2), the title and the
// pupil line keep to the printed sheet's left and right edges and the legend stands below the body at the right.
TEST_F(StudyRecordSheetTest, FontsHeaderPositionsAndPageLimitsAsTheEngineReadsThem) {
    open(3);
    sheet->BuildPage(0);
    // The nine styles are compared as one list, so a failure shows every slot at once. Slot 1
    // alone has the second face bit; slots 2, 7 and 8 are bold.
    std::vector<int> styles;
    for (int slot = 0; slot <= 8; ++slot) {
        styles.push_back(book.fontSlots[static_cast<size_t>(slot)].style);
    }
    EXPECT_EQ(styles, (std::vector<int>{0, 2, 1, 0, 0, 0, 0, 1, 1}));
    const int legendRow = sheet->viewpointRows().at(303) + 2;
    // All three cells are addressed in column 0, so it is these flags and not the column that tell
    // their places on paper apart.
    EXPECT_EQ(cellAt(0, 0)->floatFlags, 9);
    EXPECT_EQ(cellAt(0, 1)->floatFlags, 10);
    EXPECT_EQ(cellAt(0, legendRow)->floatFlags, 6);
    const reports::CReportPage& page = *book.pageAt(0);
    EXPECT_EQ(page.lastBodyColumn, sheet->columnCount());
    EXPECT_EQ(page.lastBodyRow, sheet->lastRow());
}

TEST_F(StudyRecordSheetTest, TwoTermsOfFiveLevels) {
    open(2);
    sheet->BuildPage(0);
    // Columns count from 0: the second term takes 14 to 18 and the year 19, the last of 20.
    EXPECT_EQ(sheet->columnCount(), 20);
    EXPECT_EQ(sheet->levelColumn(2, 1), 14);
    EXPECT_EQ(sheet->levelColumn(2, 5), 18);
    EXPECT_EQ(sheet->yearColumn(), 19);
    EXPECT_EQ(text(sheet->levelColumn(2, 1), 3), u"後期"_qs);
}

TEST_F(StudyRecordSheetTest, PrintedSavedAsAWorkbookAndAsCsv) {
    open(3);
    // Page numbers are pupil indexes, so pages 0 and 2 are the pupils numbered 1 and 3. Leaving
    // out page 1 shows that the chosen pages are printed and not simply the first two.
    book.ClearOutputPages();
    book.AddOutputPage(0);
    book.AddOutputPage(2);
    sheet->BuildPage(0);

    bindPaper();
    ASSERT_TRUE(QueueOutputPages(m_paper, pages));
    // Made before the job, because PaperFaults() looks afterwards at what was gathered during
    // printing.
    PaperTexts paper;
    ASSERT_EQ(m_paper.PrintJob(), 1);
    const QStringList faults = PaperFaults(paper);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    const QString pdf = m_printer.system.jobFiles().back();
    // At full size a pupil's three terms take two sheets side by side; every sheet carries its pupil's heading.
    const int printedSheets = pdfPageCount(pdf);
    // Two pupils at two sheets each: sheets 1 and 2 belong to number 1, sheets 3 and 4 to number
    // 3.
    EXPECT_EQ(printedSheets, 4);
    for (int s = 1; s <= printedSheets; ++s) {
        const QString sheetText =
            runTool(u"pdftotext"_qs, {u"-f"_qs, QString::number(s), u"-l"_qs, QString::number(s), pdf, u"-"_qs});
        EXPECT_TRUE(sheetText.contains(u"学習のきろく"_qs)) << "sheet " << s << " is blank";
        EXPECT_TRUE(sheetText.contains(s <= 2 ? u"1番"_qs : u"3番"_qs)) << sheetText.toStdString();
    }
    // QFile::copy() does not overwrite, so a file left by an earlier run has to go first.
    QFile::remove(outputPath(u"study-record.pdf"_qs));
    QFile::copy(pdf, outputPath(u"study-record.pdf"_qs));
    runTool(u"pdftoppm"_qs, {u"-r"_qs, u"80"_qs, u"-png"_qs, pdf, outputPath(u"study-record"_qs)});
    const QString printed = pdfText(pdf);
    EXPECT_TRUE(printed.contains(u"学習のきろく"_qs)) << printed.toStdString();
    EXPECT_TRUE(printed.contains(u"計算のしかたを理解している"_qs));
    EXPECT_TRUE(printed.contains(u"A=とてもよくできた"_qs));

    NoticeRecorder notices;
    const QString workbook = outputPath(u"学習のきろく(3年1組).xls"_qs);
    // Removed first, so that a workbook from an earlier run cannot pass for this one.
    QFile::remove(workbook);
    ASSERT_EQ(m_paper.ExportXls(workbook, reports::kExportModePoints), 1) << notices.texts().join(u'\n').toStdString();
    QTemporaryDir csvFolder;
    const QStringList read = convertWithOffice(workbook, kCsvPerSheetFilter, csvFolder.path());
    // Stops the test here if the conversion gave no files, since read.front() needs one.
    ASSERT_EQ(read.size(), 2) << "a sheet per output page";
    const std::vector<QStringList> rows = readWithPythonCsv(read.front());
    ASSERT_GT(rows.size(), 8u);
    EXPECT_EQ(rows[0].value(0), u"学習のきろく"_qs);
    // The sheet's row number is used directly as the index of the CSV row, so the export must
    // neither drop nor add a row above it.
    EXPECT_EQ(rows[static_cast<size_t>(sheet->viewpointRows().at(302))].value(1), u"計算のしかたを理解している"_qs);

    const QString csv = outputPath(u"学習のきろく(3年1組).csv"_qs);
    QFile::remove(csv);
    ASSERT_EQ(m_paper.ExportCsv(csv), 1);
    const std::vector<QStringList> csvRows = readWithPythonCsv(csv);
    ASSERT_GT(csvRows.size(), 8u);
    EXPECT_EQ(csvRows[0].value(0), u"学習のきろく"_qs);
}

}  // namespace
}  // namespace tests
