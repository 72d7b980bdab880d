// The opinion list's outputs on the program's frame: the workbook read back by LibreOffice and imported again,
// the table with the pupils' codes, and the print through the preview.

#include "app/CMainFrame.h"
#include "app/CMainView.h"
#include "platform/print/PdfPrinterSystem.h"
#include "platform/print/PrinterSystem.h"
#include "reports/engine/CPrintPreviewDlg.h"
#include "reports/engine/PrintPreviewIds.h"
#include "support/BoilerplateSelection.h"
#include "support/screens/CSclSupOpinion.h"
#include "support/screens/SupportScreenIds.h"
#include "support/screens/SupportScreenTexts.h"
#include "tests/reports/engine/ExportFixture.h"
#include "tests/reports/engine/PdfTools.h"
#include "tests/schoolsupport/SupportScreenFrame.h"
#include "tests/support/OfficeConversion.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestOutput.h"

#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace support::screens {
namespace {

using namespace opinion;

// Presses the opinion list's own buttons on a program frame and checks what leaves the program:
// workbooks turned into CSV, and a PDF written by the installed printer system. The fixture opens
// a class of four, gives two pupils an opinion and saves, and each fixture test takes one output
// from that state. The tests for large classes build their own frame and prompter, since they need
// other class sizes. Answers to file and message questions are queued before the button that asks
// for them is pressed, and unused answers fail the fixture's tests.
const QString kSuite = u"school_support"_qs;

// Members are destroyed in reverse order of declaration, so the prompter, the print folder and the
// printer system outlive the frame even if TearDown has not released it.
class OpinionOutputs : public testing::Test {
protected:
    // When an ASSERT fails here, GoogleTest skips the test body but still runs TearDown, which
    // therefore has to cope with a null screen and with a printer system that was not yet
    // installed.
    void SetUp() override {
        // The first option is the number of pupils, so the grid has rows 0 to 3.
        m_class = std::make_unique<tests::SupportScreenFrame>(tests::SupportClassOptions{4, 3, false});
        ASSERT_TRUE(m_class->error().isEmpty()) << m_class->error().toStdString();
        m_screen = m_class->openOpinionList();
        ASSERT_NE(m_screen, nullptr);
        // The printer system is passed by address, so m_printers has to live until TearDown
        // installs nullptr.
        platform::print::installPrinterSystem(&m_printers);
        // Opinions with line breaks and pasted codes, saved.
        const QString opinion = QString::fromUtf16(kOpinionColumn);
        // PasteSentences takes no cell of its own, so the target is selected first.
        m_screen->grid().SetCellSelection(opinion, 0, 1, true);
        // Both sentences land in the first pupil's opinion, joined by a line break, and the codes
        // 1001 and 1002 fill his first two code columns.
        m_screen->PasteSentences({{1, 1001, u"進んで発言しました。"_qs}, {2, 1002, u"友達の話をよく聞きました。"_qs}});
        // Grid row 2 is the third pupil. His text has CR LF on screen, while the converted CSV is
        // expected to show a bare LF.
        m_screen->grid().SetCellText(opinion, 2, u"一行目\r\n二行目"_qs, false, true);
        press(opinion::kSaveButton);
    }
    // The unused answers are counted last, after the frame is gone, so that questions asked while
    // it closes are included. An answer left over means that an expected question was never asked.
    void TearDown() override {
        platform::print::installPrinterSystem(nullptr);
        m_screen = nullptr;
        m_class.reset();
        EXPECT_TRUE(m_prompts.allAnswersUsed());
    }
    // An ASSERT in a helper leaves only the helper, and the calling test runs on. Tests that
    // depend on the effect of a press therefore check it themselves, for example with
    // QFile::exists.
    void press(int id) const {
        ASSERT_TRUE(tests::PressButton(*m_screen, id)) << id;
        tests::SettleEvents();
    }
    // The originals lie in temporary folders that vanish with the fixture, so a copy is kept for
    // looking at. QFile::copy does not overwrite, hence the removal first. Neither result is
    // checked, so a failed copy does not fail the test.
    void keep(const QString& file, const QString& name) const {
        const QString kept = tests::testOutputFolder(kSuite) + u'/' + name;
        QFile::remove(kept);
        QFile::copy(file, kept);
    }

    tests::ScriptedPrompter m_prompts;
    // Declared before m_printers, whose initializer reads this folder's path.
    QTemporaryDir m_printFolder;
    platform::print::PdfPrinterSystem m_printers{m_printFolder.path()};
    QTemporaryDir m_files;
    std::unique_ptr<tests::SupportScreenFrame> m_class;
    // Not owned here: it comes from m_class and is cleared before the frame is reset.
    CSclSupOpinion* m_screen = nullptr;
};

TEST_F(OpinionOutputs, TheWorkbookIsReadByLibreOfficeAndImportedAgain) {
    const QString path = m_files.filePath(u"opinions.xls"_qs);
    m_prompts.answerFile(path);
    press(opinion::kWorkbookButton);
    // The name is the one the program proposed in its file question. The file itself goes to the
    // queued path.
    EXPECT_EQ(m_prompts.fileQuestions().back().fileName, u"児童所見一覧表(4年1組)_１学期.xls"_qs);
    ASSERT_TRUE(QFile::exists(path));
    keep(path, u"opinions.xls"_qs);
    // The filter gives one CSV per sheet, so a single result means a workbook of one sheet.
    const QStringList sheets = tests::convertWithOffice(path, tests::kCsvPerSheetFilter, m_files.filePath(u"csv"_qs));
    ASSERT_EQ(sheets.size(), 1);
    // LibreOffice puts the sheet's name into the CSV's file name when it exports sheets
    // separately, so the path shows how the sheet is called.
    EXPECT_TRUE(sheets.front().contains(u"所見"_qs)) << sheets.front().toStdString();
    const std::vector<QStringList> rows = tests::readWithPythonCsv(sheets.front());
    // Three rows of headings and four pupils make seven. More are allowed, as only the first seven
    // matter here.
    ASSERT_GE(rows.size(), 7u);
    EXPECT_EQ(rows[0].value(0), u"児童所見一覧表"_qs);
    EXPECT_EQ(rows[0].value(2), u"4年　1組　１学期"_qs);
    EXPECT_EQ(rows[2].value(0), u"氏名"_qs);
    EXPECT_EQ(rows[3].value(0), u"1"_qs);
    // Index 3 is the first pupil, below the three heading rows. Column 0 holds the number, column
    // 2 the opinion and the codes start at column 3.
    EXPECT_EQ(rows[3].value(2), u"進んで発言しました。\n友達の話をよく聞きました。"_qs);
    EXPECT_EQ(rows[3].value(3), u"1001"_qs);
    EXPECT_EQ(rows[3].value(4), u"1002"_qs);
    // An unused code slot is written as an empty cell, not as 0.
    EXPECT_TRUE(rows[3].value(5).isEmpty());
    // Grid row 2 plus three heading rows gives index 5.
    EXPECT_EQ(rows[5].value(2), u"一行目\n二行目"_qs);

    // The list's own workbook comes back unchanged: nothing becomes edited.
    m_prompts.answerMessage(platform::ui::IDOK).answerFile(path);
    // The import asks one message and one file question, and both answers are already queued.
    press(opinion::kImportButton);
    EXPECT_FALSE(m_screen->IsEdited());
    // The cell held a bare LF in the CSV, so the import has to restore CR LF for the text to equal
    // the one on screen.
    EXPECT_EQ(m_screen->grid().GetCellText(QString::fromUtf16(kOpinionColumn), 2), u"一行目\r\n二行目"_qs);
}

TEST_F(OpinionOutputs, TheTableWithCodesNamesEveryPupilByHisSchoolCode) {
    const QString path = m_files.filePath(u"ids.xls"_qs);
    m_prompts.answerFile(path);
    press(opinion::kIdWorkbookButton);
    EXPECT_EQ(m_prompts.fileQuestions().back().fileName, u"所見_4年1組_１学期_所見.xls"_qs);
    ASSERT_TRUE(QFile::exists(path));
    keep(path, u"opinion_ids.xls"_qs);
    const QStringList sheets = tests::convertWithOffice(path, tests::kCsvPerSheetFilter, m_files.filePath(u"csv"_qs));
    ASSERT_EQ(sheets.size(), 1);
    const std::vector<QStringList> rows = tests::readWithPythonCsv(sheets.front());
    // One heading row and four pupils.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], (QStringList{u"生徒管理コード"_qs, u"学年"_qs, u"組"_qs, u"番号"_qs, u"氏名"_qs, u"所見"_qs}));
    // The code is made with the class and not known in advance, so only its presence is checked.
    EXPECT_FALSE(rows[1].value(0).isEmpty());
    EXPECT_EQ(rows[1].mid(1, 3), (QStringList{u"4年"_qs, u"1組"_qs, u"1"_qs}));
    // This table has a single heading row, so the third pupil is at index 3, not 5 as in the list
    // workbook.
    EXPECT_EQ(rows[3].value(5), u"一行目\n二行目"_qs);
}

TEST_F(OpinionOutputs, ThePrintShowsTheTitleTheClassAndTheOpinions) {
    press(opinion::kPrintButton);
    // The preview is a panel of the main view. The cast gives null if the button opened nothing or
    // another panel.
    auto* preview = dynamic_cast<reports::CPrintPreviewDlg*>(m_class->frame().mainView()->previewPanel());
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview->isVisible(); }, 5000));
    // The page count and the print button are read only after these timers have stopped. Each gets
    // up to five seconds.
    for (const int id : {12, 13, 14}) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !preview->isTimerActive(id); }, 5000)) << "timer " << id;
    }
    EXPECT_EQ(preview->lastPagination(), 1) << "four pupils on one sheet";
    EXPECT_TRUE(preview->item(reports::preview::kPrintButton)->isEnabled()) << "印刷 can be pressed";
    tests::keepSupportPicture(*preview, u"opinion_list_preview"_qs);
    // The count is taken before printing, so the check below sees exactly the one job added by
    // OnPrint.
    const size_t before = m_printers.jobFiles().size();
    preview->OnPrint();
    preview->OnClose();
    tests::SettleEvents();
    ASSERT_EQ(m_printers.jobFiles().size(), before + 1);
    const QString pdf = m_printers.jobFiles().back();
    keep(pdf, u"opinion_list.pdf"_qs);
    const QString text = tests::pdfText(pdf);
    // The text tool gives full-width spaces as plain ones.
    for (const QString& expected : {u"児童所見一覧表"_qs, u"4年 1組 １学期"_qs, u"進んで発言しました。"_qs,
                                    u"二行目"_qs, u"1001"_qs, u"所見No"_qs}) {
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.left(800).toStdString();
    }
}

// A class may hold more pupils than a sheet of 46 rows: the list it writes for 47 pupils comes back whole, the last
// pupil's opinion with it.
TEST(OpinionListOfALargeClass, ReadsBackTheWorkbookItWrote) {
    // The last pupil is in grid row 46 and, below three heading rows, in workbook row 50.
    constexpr int kPupils = 47;
    tests::ScriptedPrompter prompts;
    tests::SupportScreenFrame large(tests::SupportClassOptions{kPupils, 3, false});
    ASSERT_TRUE(large.error().isEmpty()) << large.error().toStdString();
    CSclSupOpinion* screen = large.openOpinionList();
    ASSERT_NE(screen, nullptr);
    const QString opinion = QString::fromUtf16(kOpinionColumn);
    ASSERT_EQ(screen->grid().GetRowCount(), kPupils);
    screen->grid().SetCellText(opinion, kPupils - 1, u"最後の児童の所見です。"_qs, false, true);
    ASSERT_TRUE(tests::PressButton(*screen, opinion::kSaveButton));

    QTemporaryDir files;
    const QString path = files.filePath(u"large.xls"_qs);
    prompts.answerFile(path);
    ASSERT_TRUE(tests::PressButton(*screen, opinion::kWorkbookButton));
    ASSERT_TRUE(QFile::exists(path));

    // The teacher's text on screen is replaced by the workbook's.
    screen->grid().SetCellText(opinion, kPupils - 1, u"書き換えた"_qs, false, true);
    // The cell now differs from the file, so finding the old text afterwards proves that the
    // import wrote it and did not merely leave the cell alone.
    prompts.answerMessage(platform::ui::IDOK).answerFile(path);
    ASSERT_TRUE(tests::PressButton(*screen, opinion::kImportButton));
    // One message is the confirmation answered with OK. A refused import would add a second, and
    // its text is printed with the failure.
    EXPECT_EQ(prompts.messages().size(), 1u) << prompts.messageTexts().join(u'|').toStdString();
    EXPECT_EQ(screen->grid().GetCellText(opinion, kPupils - 1), u"最後の児童の所見です。"_qs);
    EXPECT_TRUE(prompts.allAnswersUsed());
}

// A class of 50, the most the roster takes: the printed list and the table with codes hold every pupil's opinion
// once, in attendance order, and no printed page is left with its headings only.
TEST(OpinionListOfALargeClass, PrintsAndExportsEveryPupilOnce) {
    constexpr int kPupils = 50;
    tests::ScriptedPrompter prompts;
    QTemporaryDir printFolder;
    platform::print::PdfPrinterSystem printers{printFolder.path()};
    platform::print::installPrinterSystem(&printers);
    tests::SupportScreenFrame large(tests::SupportClassOptions{kPupils, 3, false});
    ASSERT_TRUE(large.error().isEmpty()) << large.error().toStdString();
    CSclSupOpinion* screen = large.openOpinionList();
    ASSERT_NE(screen, nullptr);
    const QString column = QString::fromUtf16(kOpinionColumn);
    ASSERT_EQ(screen->grid().GetRowCount(), kPupils);
    // Each pupil's opinion names his attendance number, so that the paper can be read back by it.
    const auto opinionOf = [](int number) { return u"所見%1番"_qs.arg(number, 2, 10, QChar(u'0')); };
    // The number comes from the entry rather than from the row index. It is padded to two digits,
    // so 5 gives 所見05番, which the page check's pattern of two digits can match.
    for (int row = 0; row < kPupils; ++row) {
        screen->grid().SetCellText(
            column, row, opinionOf(screen->opinions().entries[static_cast<size_t>(row)].attendanceNo), false, true);
    }
    ASSERT_TRUE(tests::PressButton(*screen, opinion::kSaveButton));
    tests::SettleEvents();

    ASSERT_TRUE(tests::PressButton(*screen, opinion::kPrintButton));
    auto* preview = dynamic_cast<reports::CPrintPreviewDlg*>(large.frame().mainView()->previewPanel());
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview->isVisible(); }, 5000));
    // As opened (102 %), then at a smaller print zoom typed into the preview: the paper follows the zoom shown.
    int sheetsBefore = 0;
    // The empty string stands for the zoom the preview opened with. Both passes use the same
    // preview, so the second starts from the state the first left.
    for (const QString& zoom : {QString(), u"60"_qs}) {
        SCOPED_TRACE(zoom.isEmpty() ? "as opened" : zoom.toStdString());
        if (!zoom.isEmpty()) {
            auto* edit = preview->itemAs<QLineEdit>(reports::preview::kPrintZoomEdit);
            ASSERT_NE(edit, nullptr);
            // Typing without clearing would add to the number shown, so 102 would not become 60.
            edit->selectAll();
            edit->del();
            QTest::keyClicks(edit, zoom);
        }
        // The preview lays the sheet out on pages once its timers ran.
        for (const int id : {12, 13, 14}) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !preview->isTimerActive(id); }, 5000)) << "timer " << id;
        }
        // What the teacher sees: a sheet count, and 印刷 to press.
        const int sheets = preview->lastPagination();
        EXPECT_GT(sheets, 1);
        EXPECT_TRUE(preview->item(reports::preview::kPrintButton)->isEnabled());
        if (zoom.isEmpty()) {
            EXPECT_EQ(preview->printZoom(), 102);
            tests::keepSupportPicture(*preview, u"opinion_list_50_preview"_qs);
        } else {
            EXPECT_EQ(preview->printZoom(), zoom.toInt());
            // Only the second pass reaches this, when sheetsBefore holds the count at 102 %.
            EXPECT_LT(sheets, sheetsBefore) << "more pupils on a sheet";
        }
        sheetsBefore = sheets;
        const size_t jobs = printers.jobFiles().size();
        preview->OnPrint();
        tests::SettleEvents();
        ASSERT_EQ(printers.jobFiles().size(), jobs + 1);
        const QString pdf = printers.jobFiles().back();
        // Each zoom keeps its own file: opinion_list_50.pdf as opened and opinion_list_50_60.pdf
        // at 60.
        const QString kept = tests::testOutputFolder(kSuite) +
                             u"/opinion_list_50%1.pdf"_qs.arg(zoom.isEmpty() ? QString() : u"_"_qs + zoom);
        QFile::remove(kept);
        QFile::copy(pdf, kept);
        EXPECT_EQ(tests::pdfPageCount(pdf), sheets);
        const QString text = tests::pdfText(pdf);
        // Starting at -1 lets a first match at position 0 pass, while an opinion that is not
        // found, also -1, fails.
        qsizetype last = -1;
        for (int number = 1; number <= kPupils; ++number) {
            const QString opinion = opinionOf(number);
            // A count of one catches both a pupil lost at a page break and one printed on two
            // pages.
            EXPECT_EQ(text.count(opinion), 1) << opinion.toStdString();
            const qsizetype at = text.indexOf(opinion);
            EXPECT_GT(at, last) << opinion.toStdString() << " out of attendance order";
            // The furthest position is kept, so a missing opinion (-1) does not lower the mark for
            // the pupils after it.
            last = std::max(last, at);
        }
        // The text tool ends pages with a form feed. Skipping empty parts drops the piece after
        // the last one.
        const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
        for (qsizetype page = 0; page < pages.size(); ++page) {
            if (pages[page].trimmed().isEmpty()) {
                continue;
            }
            EXPECT_TRUE(QRegularExpression(u"所見\\d\\d番"_qs).match(pages[page]).hasMatch())
                << "page " << page + 1 << " holds no pupil";
        }
    }
    preview->OnClose();
    tests::SettleEvents();

    QTemporaryDir files;
    const QString path = files.filePath(u"ids.xls"_qs);
    prompts.answerFile(path);
    ASSERT_TRUE(tests::PressButton(*screen, opinion::kIdWorkbookButton));
    ASSERT_TRUE(QFile::exists(path));
    const QStringList sheets = tests::convertWithOffice(path, tests::kCsvPerSheetFilter, files.filePath(u"csv"_qs));
    ASSERT_EQ(sheets.size(), 1);
    const std::vector<QStringList> rows = tests::readWithPythonCsv(sheets.front());
    // One heading row comes first, so the pupil with number n is expected at index n.
    ASSERT_EQ(rows.size(), static_cast<size_t>(kPupils + 1));
    for (int number = 1; number <= kPupils; ++number) {
        EXPECT_EQ(rows[static_cast<size_t>(number)].value(3), QString::number(number));
        EXPECT_EQ(rows[static_cast<size_t>(number)].value(5), opinionOf(number));
    }
    platform::print::installPrinterSystem(nullptr);
}

}  // namespace
}  // namespace support::screens
