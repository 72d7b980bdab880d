// The screens that show the moral sheets, on the program's frame: the per-pupil sheet printed through the print
// dialog (a sheet of paper per pupil, a job per copy), the class analysis's two pages, and the portfolio's sentence
// editor and materials list; a picture of each is kept.

#include "app/CMainFrame.h"
#include "app/OtherMenuPages.h"
#include "app/ScreenProtocol.h"
#include "classcontext/CClassContext.h"
#include "classdata/DisplayTables.h"
#include "controls/grid/CExGrid.h"
#include "controls/grid/GridMessages.h"
#include "moral/MoralAnalysis.h"
#include "moral/MoralSentenceRule.h"
#include "moral/MoralSharedState.h"
#include "moral/reports/CReportMoralPersonal.h"
#include "moral/screens/CEditMoralEval.h"
#include "moral/screens/CMoralReportClass.h"
#include "moral/screens/CMoralReportPersonal.h"
#include "moral/screens/CMoralReportPersonalPrintSetupDlg.h"
#include "moral/screens/CMoralTextBook.h"
#include "moral/screens/MoralPortfolio.h"
#include "moral/screens/MoralScreenIds.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Prompts.h"
#include "reports/book/CReportBook.h"
#include "reports/engine/CExReport.h"
#include "tests/moral/screens/MoralScreenFrame.h"
#include "tests/reports/engine/PdfTools.h"
#include "tests/reports/engine/ReportFixture.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedPrompter.h"

#include <QAbstractButton>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace moral::screens {
namespace {

class MoralSheetScreens : public testing::Test {
protected:
    void open(int button) {
        m_class = std::make_unique<tests::MoralScreenFrame>(4, 0);
        ASSERT_TRUE(m_class->error().isEmpty()) << m_class->error().toStdString();
        m_screen = m_class->open(button);
        ASSERT_NE(m_screen, nullptr);
    }
    void TearDown() override {
        m_screen = nullptr;
        m_class.reset();
        EXPECT_TRUE(m_prompts.allAnswersUsed());
        EXPECT_TRUE(m_dialogs.allAnswersUsed());
    }
    void press(platform::ui::Dialog& dialog, int id) const {
        ASSERT_TRUE(tests::PressButton(dialog, id)) << id;
        tests::SettleEvents();
    }

    tests::InstalledPdfPrinter m_printer;
    tests::ScriptedPrompter m_prompts;
    tests::ScriptedDialogs m_dialogs;
    std::unique_ptr<tests::MoralScreenFrame> m_class;
    platform::ui::Dialog* m_screen = nullptr;
};

TEST_F(MoralSheetScreens, EveryPupilsSheetIsPrintedOnItsOwnPaperOnceForEachCopy) {
    open(app::kMoralPersonalReport);
    auto* screen = dynamic_cast<CMoralReportPersonal*>(m_screen);
    ASSERT_NE(screen, nullptr);
    // The survey's banner stands beside 個人票 at the head of the sheet, as on paper.
    const reports::CReportPage* shownPage = screen->sheet()->book()->pageAt(0);
    ASSERT_NE(shownPage, nullptr);
    const reports::CReportCell* banner = shownPage->cellAt(1, 0);
    ASSERT_TRUE(banner && banner->object);
    const QImage bannerFile(classdata::MoralImagePath(u"heartcheckTitle.jpg"_qs));
    ASSERT_FALSE(bannerFile.isNull());
    EXPECT_EQ(banner->object->picture.size(), bannerFile.size());
    tests::keepPicture(*screen, u"personal-sheet"_qs);
    const int shown = screen->selector().currentPupilId();

    m_printer.system.OnChoosePrinter([](const platform::print::PrinterSetup& setup, int) {
        return platform::print::PrinterChoice{setup, 2};
    });
    m_dialogs.answer(personalprint::kTemplate, [this](platform::ui::Dialog& d) {
        auto& dialog = dynamic_cast<CMoralReportPersonalPrintSetupDlg&>(d);
        tests::keepPicture(dialog, u"personal-print-setup"_qs);
        press(dialog, personalprint::kChosenPupils);
        dialog.grid().ClearSelection();
        tests::SettleEvents();
        dialog.send(controls::WM_EXGRID_CELLDESELECTED);
        EXPECT_FALSE(dialog.item(personalprint::kPrint)->isEnabled()) << "no pupil chosen";
        press(dialog, personalprint::kEveryPupil);
        press(dialog, personalprint::kPrinterSetup);
        EXPECT_EQ(dialog.copies(), 2);
        press(dialog, personalprint::kPrint);
        EXPECT_EQ(dialog.chosenPupils().size(), 11u);
        return platform::ui::IDOK;
    });
    press(*screen, personal::kPrint);
    ASSERT_EQ(m_printer.system.jobFiles().size(), 2u) << "a job per copy";
    for (const QString& job : m_printer.system.jobFiles()) {
        EXPECT_EQ(tests::pdfPageCount(job), 11);
    }
    const QString text = tests::pdfText(m_printer.system.jobFiles().front());
    const auto& roster = m_class->frame().ClassContext().roster();
    EXPECT_TRUE(text.contains(roster.FindByAttendanceNo(11).name.section(u'　', 0, 0))) << text.toStdString();
    tests::keepOutput(m_printer.system.jobFiles().front(), u"moral-personal-sheets.pdf"_qs);
    EXPECT_EQ(screen->selector().currentPupilId(), shown) << "the sheet on screen is the pupil's again";
}

TEST_F(MoralSheetScreens, TheAnalysisOpensAgainOnThePageLeft) {
    open(app::kMoralClassReport);
    auto* screen = dynamic_cast<CMoralReportClass*>(m_screen);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->shownPage(), kMoralGraphPage);
    tests::keepPicture(*screen, u"analysis-graph"_qs);
    press(*screen, analysis::kToggle);
    EXPECT_EQ(screen->shownPage(), kMoralListPage);
    tests::keepPicture(*screen, u"analysis-list"_qs);
    EXPECT_EQ(screen->send(app::WM_SCREEN_MAYCLOSE), app::kScreenMayClose);
    classcontext::CClassContext& context = m_class->frame().ClassContext();
    EXPECT_EQ(context.screen().values.Number(classcontext::kRowMoralAnalysisPage), kMoralListPage)
        << "kept with the class's screen settings";
    EXPECT_EQ(context.ScreenSettingText(classcontext::kRowMoralAnalysisPage), u"1"_qs);

    m_dialogs.answer(analysisprint::kTemplate, [this](platform::ui::Dialog& dialog) {
        tests::keepPicture(dialog, u"analysis-print-setting"_qs);
        press(dialog, analysisprint::kGraph);
        EXPECT_FALSE(dialog.item(analysisprint::kPrint)->isEnabled()) << "neither page ticked";
        press(dialog, analysisprint::kGraph);
        press(dialog, analysisprint::kList);
        press(dialog, analysisprint::kPrint);
        return platform::ui::IDOK;
    });
    press(*screen, analysis::kPrint);
    ASSERT_EQ(m_printer.system.jobFiles().size(), 1u);
    EXPECT_EQ(tests::pdfPageCount(m_printer.system.jobFiles().front()), 2) << "both pages, graph first";
    EXPECT_EQ(screen->shownPage(), kMoralListPage);
}

TEST_F(MoralSheetScreens, TheEditorSavesAPupilsSentenceAndTheListShowsTheMaterials) {
    open(app::kMoralPortfolio);
    auto* portfolio = dynamic_cast<MoralPortfolio*>(m_screen);
    ASSERT_NE(portfolio, nullptr);
    press(*portfolio, portfolio::kShowMaterials);
    ASSERT_NE(portfolio->materialsWindow(), nullptr);
    EXPECT_EQ(portfolio->materialsWindow()->grid().GetRowCount(), 35);
    tests::keepPicture(*portfolio->materialsWindow(), u"materials"_qs);

    portfolio->grid().SetCurrentCell(portfolio->grid().GetCell(1, 2), false);
    m_dialogs.answer(editor::kTemplate, [this](platform::ui::Dialog& dialog) {
        auto* edit = dialog.itemAs<QPlainTextEdit>(editor::kShortEdit);
        edit->setPlainText(u"一行目\n二行目"_qs);
        press(dialog, editor::kShortLock);
        EXPECT_FALSE(dialog.item(editor::kShortRegenerate)->isEnabled());
        tests::keepPicture(dialog, u"sentence-editor"_qs);
        press(dialog, editor::kSaveAndClose);
        return platform::ui::IDOK;
    });
    press(*portfolio, portfolio::kEditSentences);
    const MoralEvaluationRecord& third = portfolio->evaluations().terms.front()[2];
    EXPECT_EQ(third.sentence1, u"一行目\n二行目"_qs);
    EXPECT_TRUE(third.lock1);
}

TEST_F(MoralSheetScreens, TheEditorHoldsASentenceToWhatItsRowKeeps) {
    open(app::kMoralPortfolio);
    auto* portfolio = dynamic_cast<MoralPortfolio*>(m_screen);
    ASSERT_NE(portfolio, nullptr);
    const QString pasted = QString(600, u'あ');
    const QString twoLines = QString(300, u'い') + u'\n' + QString(300, u'う');
    QString shown;
    m_dialogs.answer(editor::kTemplate, [&](platform::ui::Dialog& dialog) {
        auto* edit = dialog.itemAs<QPlainTextEdit>(editor::kShortEdit);
        edit->setFocus();
        edit->insertPlainText(pasted);
        EXPECT_EQ(edit->toPlainText(), pasted.left(kMoralSentenceLength)) << "the paste stops where the row does";
        edit->clear();
        edit->insertPlainText(twoLines);
        EXPECT_EQ(edit->toPlainText().size(), kMoralSentenceLength) << "a line break is one unit, as it is kept";
        edit->moveCursor(QTextCursor::End);
        QTest::keyClicks(edit, u"x"_qs);
        EXPECT_FALSE(edit->toPlainText().endsWith(u'x')) << "typing beyond it is refused";
        shown = edit->toPlainText();
        press(dialog, editor::kSaveAndClose);
        return platform::ui::IDOK;
    });
    press(*portfolio, portfolio::kEditSentences);
    EXPECT_EQ(portfolio->evaluations().terms.front()[0].sentence1, shown) << "saved as the teacher saw it";

    // A regenerated sentence longer than the row keeps is held too, and the teacher is told.
    MoralSentenceRule rule;
    MoralSentenceTemplate longTemplate;
    longTemplate.grades.fill(true);
    longTemplate.keyA = longTemplate.keyB = longTemplate.keyC = 4;
    longTemplate.shortSentence = QString(kMoralSentenceLength + 40, u'か');
    rule.SetMasters(4, {}, {longTemplate}, {}, 0);
    MoralEvaluationSet set = portfolio->evaluations();
    MoralEvaluationRecord& first = set.terms.front()[0];
    first.markA = first.markB = first.markC = 4;
    first.lock1 = false;
    CEditMoralEval editorDialog(0, 0, set, rule);
    ASSERT_TRUE(editorDialog.create());
    m_prompts.answerMessage();
    press(editorDialog, editor::kShortRegenerate);
    EXPECT_EQ(editorDialog.itemText(editor::kShortEdit), longTemplate.shortSentence.left(kMoralSentenceLength));
    ASSERT_EQ(m_prompts.messages().size(), 1u);
    EXPECT_EQ(m_prompts.messages().back().text,
              u"自動作成した所見文が512文字を超えたため，512文字までを入れました。"_qs);
}

}  // namespace
}  // namespace moral::screens
