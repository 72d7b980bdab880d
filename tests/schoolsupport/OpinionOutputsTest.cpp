// The opinion list's outputs on the program's frame: the workbook read back by LibreOffice and imported again,
// the table with the pupils' codes, and the print through the preview.

#include "app/CMainFrame.h"
#include "app/CMainView.h"
#include "platform/print/PdfPrinterSystem.h"
#include "platform/print/PrinterSystem.h"
#include "reports/engine/CPrintPreviewDlg.h"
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
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace support::screens {
namespace {

using namespace opinion;

const QString kSuite = u"school_support"_qs;

class OpinionOutputs : public testing::Test {
protected:
    void SetUp() override {
        m_class = std::make_unique<tests::SupportScreenFrame>(tests::SupportClassOptions{4, 3, false});
        ASSERT_TRUE(m_class->error().isEmpty()) << m_class->error().toStdString();
        m_screen = m_class->openOpinionList();
        ASSERT_NE(m_screen, nullptr);
        platform::print::installPrinterSystem(&m_printers);
        // Opinions with line breaks and pasted codes, saved.
        const QString opinion = QString::fromUtf16(kOpinionColumn);
        m_screen->grid().SetCellSelection(opinion, 0, 1, true);
        m_screen->PasteSentences({{1, 1001, u"進んで発言しました。"_qs}, {2, 1002, u"友達の話をよく聞きました。"_qs}});
        m_screen->grid().SetCellText(opinion, 2, u"一行目\r\n二行目"_qs, false, true);
        press(opinion::kSaveButton);
    }
    void TearDown() override {
        platform::print::installPrinterSystem(nullptr);
        m_screen = nullptr;
        m_class.reset();
        EXPECT_TRUE(m_prompts.allAnswersUsed());
    }
    void press(int id) const {
        ASSERT_TRUE(tests::PressButton(*m_screen, id)) << id;
        tests::SettleEvents();
    }
    void keep(const QString& file, const QString& name) const {
        const QString kept = tests::testOutputFolder(kSuite) + u'/' + name;
        QFile::remove(kept);
        QFile::copy(file, kept);
    }

    tests::ScriptedPrompter m_prompts;
    QTemporaryDir m_printFolder;
    platform::print::PdfPrinterSystem m_printers{m_printFolder.path()};
    QTemporaryDir m_files;
    std::unique_ptr<tests::SupportScreenFrame> m_class;
    CSclSupOpinion* m_screen = nullptr;
};

TEST_F(OpinionOutputs, TheWorkbookIsReadByLibreOfficeAndImportedAgain) {
    const QString path = m_files.filePath(u"opinions.xls"_qs);
    m_prompts.answerFile(path);
    press(opinion::kWorkbookButton);
    EXPECT_EQ(m_prompts.fileQuestions().back().fileName, u"児童所見一覧表(4年1組)_１学期.xls"_qs);
    ASSERT_TRUE(QFile::exists(path));
    keep(path, u"opinions.xls"_qs);
    const QStringList sheets = tests::convertWithOffice(path, tests::kCsvPerSheetFilter, m_files.filePath(u"csv"_qs));
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_TRUE(sheets.front().contains(u"所見"_qs)) << sheets.front().toStdString();
    const std::vector<QStringList> rows = tests::readWithPythonCsv(sheets.front());
    ASSERT_GE(rows.size(), 7u);
    EXPECT_EQ(rows[0].value(0), u"児童所見一覧表"_qs);
    EXPECT_EQ(rows[0].value(2), u"4年　1組　１学期"_qs);
    EXPECT_EQ(rows[2].value(0), u"氏名"_qs);
    EXPECT_EQ(rows[3].value(0), u"1"_qs);
    EXPECT_EQ(rows[3].value(2), u"進んで発言しました。\n友達の話をよく聞きました。"_qs);
    EXPECT_EQ(rows[3].value(3), u"1001"_qs);
    EXPECT_EQ(rows[3].value(4), u"1002"_qs);
    EXPECT_TRUE(rows[3].value(5).isEmpty());
    EXPECT_EQ(rows[5].value(2), u"一行目\n二行目"_qs);

    // The list's own workbook comes back unchanged: nothing becomes edited.
    m_prompts.answerMessage(platform::ui::IDOK).answerFile(path);
    press(opinion::kImportButton);
    EXPECT_FALSE(m_screen->IsEdited());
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
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0], (QStringList{u"生徒管理コード"_qs, u"学年"_qs, u"組"_qs, u"番号"_qs, u"氏名"_qs, u"所見"_qs}));
    EXPECT_FALSE(rows[1].value(0).isEmpty());
    EXPECT_EQ(rows[1].mid(1, 3), (QStringList{u"4年"_qs, u"1組"_qs, u"1"_qs}));
    EXPECT_EQ(rows[3].value(5), u"一行目\n二行目"_qs);
}

TEST_F(OpinionOutputs, ThePrintShowsTheTitleTheClassAndTheOpinions) {
    press(opinion::kPrintButton);
    auto* preview = dynamic_cast<reports::CPrintPreviewDlg*>(m_class->frame().mainView()->previewPanel());
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview->isVisible(); }, 5000));
    tests::keepSupportPicture(*preview, u"opinion_list_preview"_qs);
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
    prompts.answerMessage(platform::ui::IDOK).answerFile(path);
    ASSERT_TRUE(tests::PressButton(*screen, opinion::kImportButton));
    EXPECT_EQ(prompts.messages().size(), 1u) << prompts.messageTexts().join(u'|').toStdString();
    EXPECT_EQ(screen->grid().GetCellText(opinion, kPupils - 1), u"最後の児童の所見です。"_qs);
    EXPECT_TRUE(prompts.allAnswersUsed());
}

}  // namespace
}  // namespace support::screens
