// The guidance record screen on the program's frame: the sheet with its grades, the switch between five and three
// grade levels, the threshold panel that regrades the shown sheet, the grade editor it opens, and a class of the
// second grade, which has no grades.
//
// 算数 of the fixture class, whose 教科種類 has no 英語 (50): 知識 40 of 50 (A) and 思考 25 of 50 (C) in term 1
// and the year, three evaluation levels: year points 3 + 1 over 2 = 2.0 → 3.33 on five grade levels (grade 3 with
// minimums 1.5, 2.5, 3.5, 4.5) and 2.0 on three (grade 2 with minimums 1.5, 2.5).

#include "app/CMainFrame.h"
#include "classcontext/CClassContext.h"
#include "classdata/CTermViewpointResults.h"
#include "evalscreens/CEvlRangeDlg3.h"
#include "evalscreens/CEvlRangeDlg5.h"
#include "evaluation/CGuideRepEvaluationMgr.h"
#include "platform/ui/ControlClasses.h"
#include "program/ProgramScreens.h"
#include "records/data/TermViewpointComputation.h"
#include "records/views/CGuideReport.h"
#include "records/views/GuideRecordIds.h"
#include "reports/book/CReportBook.h"
#include "reports/book/CReportCell.h"
#include "reports/book/CReportPage.h"
#include "reports/class/screens/CClsRepScoreEvlSet.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreFaults.h"
#include "subjectdata/UnitDataCache.h"
#include "tests/classdata/FixtureClass.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/OpenScreenInFrame.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestOutput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace tests {
namespace {

using namespace records::views;
using namespace records::views::guiderecord;

// The fixture rows and the subject selection in openClass both use this number, so the subject put
// on the sheet is the one that has marks.
constexpr int kMaths = 30;
const QString K1 = u"K1"_qs;
const QString kSuite = u"records_views"_qs;
// Row on the sheet's current page where the tests read the subject's name (column 1) and its grade
// (column 8). It holds while 算数 is the one subject selected, as openClass arranges; selecting more
// subjects could move it.
constexpr int kFirstGradeRow = 7;

// A test calls openClass first, then open, and only then press or checked, because those two go
// through the screen that open fills in.
class GuideRecordScreenTest : public ClassFixtureTest {
protected:
    void SetUp() override {
        ClassFixtureTest::SetUp();
        // The registration outlives a single test, so the check keeps a second SetUp in the same
        // process from registering the class again.
        if (!platform::ui::isControlClassRegistered(u"EXREPORT"_qs)) {
            platform::ui::registerControlClass(u"EXREPORT"_qs, platform::ui::createPlaceholderWindow);
        }
        // Cleared here and again in TearDown, so that units cached from one test's class are not
        // taken for those of the next, which uses the same unit key K1.
        subjectdata::ClearUnitDataCaches();
        records::InstallTermViewpointComputation();
        program::RegisterProgramScreens();
    }
    // Takes things down in the reverse order of their making: the screen before the frame it was
    // opened in, then the frame's services, and the base fixture last.
    void TearDown() override {
        screen.reset();
        frame.reset();
        ForgetProgramFrameServices();
        // An empty computation replaces the one SetUp installed, so tests of other fixtures do not
        // run with it.
        classdata::InstallTermViewpointComputation({});
        subjectdata::ClearUnitDataCaches();
        ClassFixtureTest::TearDown();
    }

    // Writes a class archive, opens it in a new frame and selects pupil 0 and 算数. The grade is a
    // parameter because a class of the second grade has no grades to show; the other tests use the
    // third.
    void openClass(int grade = 3) {
        FixtureClassOptions o;
        o.grade = grade;
        o.unitsMarkedEntered = true;
        o.extraUnitRows = UnitRow(K1, kMaths, 11, 1, 4);
        // Two criteria of the unit, one for each viewpoint, with 50 marks each. Their ids 302 and
        // 303 come back in the viewpoint kinds, the scores and the term rows below, and have to
        // match there.
        o.extraCriteriaRows =
            CriteriaRow(K1, 302, 1, u"知識"_qs, kMaths, 50) + CriteriaRow(K1, 303, 2, u"思考"_qs, kMaths, 50);
        o.extraViewpointKindRows =
            ViewpointKindRow(302, u"知識"_qs, kMaths) + ViewpointKindRow(303, u"思考"_qs, kMaths);
        // Only pupil 0 gets marks: 40 of 50 is 80 percent and gives A, 25 of 50 is 50 percent and
        // gives C.
        o.unitScoreRows = ScoreRow(0, K1, 302, 1, 40, kMaths) + ScoreRow(0, K1, 303, 2, 25, kMaths);
        // Period 1 is the first term and 0 the whole year; the grade comes from the year.
        for (const int period : {1, 0}) {
            o.termViewpointRows += TermViewpointRow(period, kMaths, 302) + TermViewpointRow(period, kMaths, 303);
        }
        // Pupils 0 and 2 have grades set by hand, of another subject.
        o.extraTables = FixtureTable(u"指導要録評価段階"_qs,
                                     GuideLevelRow(3, {u"1.5"_qs, u"2.5"_qs, u"0.0"_qs, u"0.0"_qs}, false) +
                                         GuideLevelRow(5, {u"1.5"_qs, u"2.5"_qs, u"3.5"_qs, u"4.5"_qs}, true)) +
                        FixtureTable(u"指導要録評定"_qs, GuideGradeRow(10, 0, 0, 4) + GuideGradeRow(10, 2, 0, 2));
        // The options are read here, so whatever the class is to contain has to be set above this
        // line.
        classArchive = writeFixtureClass(o);
        frame = MakeProgramFrame();
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(OpenClassInFrame(*frame, classArchive));
        classcontext::CClassContext& context = frame->ClassContext();
        // Nothing is out on another computer, so the levels can be changed.
        for (auto& state : context.takeOutStates()) {
            state.outside = false;
        }
        // Pupil 0 is the one with marks, and the one the grade editor is expected to open on.
        context.screen().values.SetNumber(classcontext::kRowCurrentPupil, 0);
        // Goes through the whole selection rather than setting one entry, so that other subjects
        // selected beforehand are switched off and 算数 takes the first place on the sheet.
        for (int i = 0; i < classcontext::kSubjectSelections; ++i) {
            context.screen().values.SetSubjectSelected(classcontext::kGuideRecordSelection, i,
                                                       classcontext::kSelectionSubjects[i] == kMaths);
        }
        frame->resize(app::kClientWidth, app::kClientHeight + 24);
        // A widget counts as visible only when its parents are shown, so the later isVisible
        // checks depend on this.
        frame->show();
    }
    CGuideReport& open() {
        auto* view = OpenScreenInFrame<CGuideReport>(*frame, guiderecord::kTemplate, owner, screen);
        EXPECT_NE(view, nullptr);
        return *view;
    }
    // Reads from the page now shown. A missing page or cell gives a null string, which compares
    // equal to an empty one, so an expected empty text is met by a blank cell and by no cell
    // alike.
    QString text(const CGuideReport& view, int column, int row) const {
        const reports::CReportPage* page = view.sheet()->book()->pageAt(view.sheet()->currentPage());
        const reports::CReportCell* cell = page ? page->cellAt(column, row) : nullptr;
        return cell ? cell->text : QString();
    }
    // Returns nothing because ASSERT_NE can only be used in a void function. Answers to messages
    // the click brings up must be queued before the call, since the click is handled before it
    // returns.
    void press(int id) const {
        auto* button = screen->itemAs<QAbstractButton>(id);
        ASSERT_NE(button, nullptr) << id;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    bool checked(int id) const { return screen->itemAs<QAbstractButton>(id)->isChecked(); }
    // What the archive holds now, as a manager that reads it afresh sees it.
    int archivedGradeCount() const {
        // Drops the copy of class.xml held in memory, so the fresh manager reads what was really
        // saved and not what the screen's own manager still holds.
        store::MyXmlRWApp::ReleaseXML(classArchive, u"class.xml"_qs);
        evaluation::CGuideRepEvaluationMgr fresh(&frame->ClassContext());
        fresh.LoadGrades();
        fresh.LoadLevels();
        // Counts the hand-set grades of all pupils together. The fixture writes two, so 2 means
        // untouched and 0 means cleared.
        return static_cast<int>(fresh.grades().size());
    }
    // The fixture marks the row of five levels as the one in use, so this gives 5 until a switch
    // to three has been saved.
    int archivedLevels() const {
        store::MyXmlRWApp::ReleaseXML(classArchive, u"class.xml"_qs);
        evaluation::CGuideRepEvaluationMgr fresh(&frame->ClassContext());
        fresh.LoadLevels();
        return fresh.GetSelectedLevels();
    }

    ScriptedPrompter prompts;
    std::unique_ptr<app::CMainFrame> frame;
    // Declared before screen, so it is destroyed after it.
    platform::ui::Dialog owner{guiderecord::kTemplate, platform::ui::WindowKind::Screen};
    std::unique_ptr<platform::ui::Dialog> screen;
};

// The grade follows from the fixture: A and C give 3 + 1 points, 2.0 on average, which is 3.33 on
// five levels (2.0 × 5 / 3). That lies from 2.5 up to 3.5, hence grade 3.
TEST_F(GuideRecordScreenTest, TheSheetWithItsGradeAndThePanelOfTheLevelsInUse) {
    openClass();
    CGuideReport& view = open();
    EXPECT_EQ(text(view, 1, kFirstGradeRow), u"算　数"_qs) << "shown although 教科種類 has no 英語";
    EXPECT_EQ(text(view, 7, view.sheet()->viewpointRows().at(302)), u"A"_qs);
    EXPECT_EQ(text(view, 7, view.sheet()->viewpointRows().at(303)), u"C"_qs);
    EXPECT_EQ(text(view, 8, kFirstGradeRow), u"3"_qs);
    EXPECT_TRUE(checked(guiderecord::kFiveLevelsRadio));
    // The panel's class tells which levels it serves: CEvlRangeDlg5 for five, CEvlRangeDlg3 for
    // three.
    EXPECT_NE(dynamic_cast<evalscreens::CEvlRangeDlg5*>(view.panel()), nullptr);
    EXPECT_TRUE(view.item(guiderecord::kManualGradesButton)->isEnabled());
    saveTestPicture(view.grab().toImage(), kSuite, u"guide-record-screen"_qs);
}

// Plays the switch three ways in one run: refused, pressed on the levels already in use, and
// accepted. The message count carries over from step to step.
TEST_F(GuideRecordScreenTest, SwitchingTheLevelsAsksAndClearsEveryPupilsGrades) {
    openClass();
    CGuideReport& view = open();
    prompts.answerMessage(platform::ui::IDNO);
    press(guiderecord::kThreeLevelsRadio);
    // An assertion that stops the test, because the next line reads the first message.
    ASSERT_EQ(prompts.messages().size(), 1u);
    // With No as the default, confirming without choosing leaves the hand-set grades in place.
    EXPECT_EQ(prompts.messages()[0].defaultButton, platform::ui::IDNO);
    EXPECT_TRUE(checked(guiderecord::kFiveLevelsRadio)) << "No changes nothing";
    EXPECT_FALSE(checked(guiderecord::kThreeLevelsRadio));
    EXPECT_NE(dynamic_cast<evalscreens::CEvlRangeDlg5*>(view.panel()), nullptr);
    // The refusal is checked in the archive as well as on the screen: both hand-set grades are
    // still saved.
    EXPECT_EQ(archivedGradeCount(), 2);

    // No answer is queued for this press. The count of 1 is still the message from the refused
    // switch.
    press(guiderecord::kFiveLevelsRadio);
    EXPECT_EQ(prompts.messages().size(), 1u) << "the levels in use ask nothing";

    prompts.answerMessage(platform::ui::IDYES);
    press(guiderecord::kThreeLevelsRadio);
    EXPECT_TRUE(checked(guiderecord::kThreeLevelsRadio));
    EXPECT_NE(dynamic_cast<evalscreens::CEvlRangeDlg3*>(view.panel()), nullptr);
    // On three levels the average of 2.0 is used as it is: from 1.5 up to 2.5 is grade 2.
    EXPECT_EQ(text(view, 8, kFirstGradeRow), u"2"_qs);
    EXPECT_EQ(archivedGradeCount(), 0) << "every pupil's grades set by hand are gone";
    EXPECT_EQ(archivedLevels(), 3);
}

// With minimums 1, 2, 3 and 3.3 the unchanged 3.33 reaches the highest one and becomes grade 5,
// where the class's own 4.5 had left it at 3.
TEST_F(GuideRecordScreenTest, AThresholdTypedInThePanelRegradesTheShownSheet) {
    openClass();
    CGuideReport& view = open();
    const std::vector<std::pair<int, QString>> minimums = {{evalscreens::CEvlRangeDlgBase::kMinimum2Edit, u"1"_qs},
                                                           {evalscreens::CEvlRangeDlgBase::kMinimum3Edit, u"2"_qs},
                                                           {evalscreens::CEvlRangeDlgBase::kMinimum4Edit, u"3"_qs},
                                                           {evalscreens::CEvlRangeDlgBase::kMinimum5Edit, u"3.3"_qs}};
    for (const auto& [id, value] : minimums) {
        view.panel()->itemAs<QLineEdit>(id)->setText(value);
    }
    prompts.answerMessage(platform::ui::IDYES);
    // Setting the texts alone regrades nothing that the test relies on; the button asks first, and
    // the Yes queued above lets it go on.
    QTest::mouseClick(view.panel()->itemAs<QAbstractButton>(evalscreens::CEvlRangeDlgBase::kRecalculateButton),
                      Qt::LeftButton);
    EXPECT_EQ(text(view, 8, kFirstGradeRow), u"5"_qs) << "3.33 from 3.3 on";
    // Recalculating drops the grades set by hand too, though they belong to another subject.
    EXPECT_EQ(archivedGradeCount(), 0);
}

// The minimums typed key by key: Esc leaves them typed and asks nothing; Enter in a minimum recalculates as 再計算
// does, asking first. The panel stays on its screen either way.
TEST_F(GuideRecordScreenTest, EnterInAMinimumRecalculatesAndEscKeepsWhatWasTyped) {
    openClass();
    CGuideReport& view = open();
    // Without an active window QApplication::focusWidget() gives null, and the keys below would
    // have no target.
    QApplication::setActiveWindow(frame.get());
    const std::vector<std::pair<int, QString>> minimums = {{evalscreens::CEvlRangeDlgBase::kMinimum2Edit, u"1"_qs},
                                                           {evalscreens::CEvlRangeDlgBase::kMinimum3Edit, u"2"_qs},
                                                           {evalscreens::CEvlRangeDlgBase::kMinimum4Edit, u"3"_qs},
                                                           {evalscreens::CEvlRangeDlgBase::kMinimum5Edit, u"3.3"_qs}};
    for (const auto& [id, value] : minimums) {
        auto* edit = view.panel()->itemAs<QLineEdit>(id);
        edit->setFocus();
        // Selects the present text so that the typed minimum replaces it and is not added to it.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, value);
    }
    // The loop ended in the edit for minimum 5, so Esc arrives there.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(view.panel()->isVisible());
    EXPECT_TRUE(prompts.messages().empty()) << "Esc asks nothing";
    // The typed text and the applied threshold differ at this point: the edit says 3.3 while the
    // sheet is still graded on 4.5.
    EXPECT_EQ(view.panel()->itemText(evalscreens::CEvlRangeDlgBase::kMinimum5Edit), u"3.3"_qs);
    EXPECT_EQ(text(view, 8, kFirstGradeRow), u"3"_qs) << "nothing applied";

    prompts.answerMessage(platform::ui::IDYES);
    // Enter goes to whichever widget has the focus, so this makes sure Esc has not moved it away
    // from the minimum.
    ASSERT_EQ(QApplication::focusWidget(), view.panel()->item(evalscreens::CEvlRangeDlgBase::kMinimum5Edit));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(prompts.messages().size(), 1u) << "Enter asks as 再計算 does";
    EXPECT_TRUE(view.panel()->isVisible());
    EXPECT_TRUE(view.isVisible());
    EXPECT_EQ(text(view, 8, kFirstGradeRow), u"5"_qs) << "3.33 from 3.3 on";
    EXPECT_EQ(archivedGradeCount(), 0);
}

// Thresholds whose save the store refuses are not kept: the class's own are read back and the sheet graded on them.
TEST_F(GuideRecordScreenTest, ThresholdsWhoseSaveFailsNeitherStayNorGrade) {
    openClass();
    CGuideReport& view = open();
    for (const auto& [id, value] : {std::pair{evalscreens::CEvlRangeDlgBase::kMinimum2Edit, u"1"_qs},
                                    std::pair{evalscreens::CEvlRangeDlgBase::kMinimum3Edit, u"2"_qs},
                                    std::pair{evalscreens::CEvlRangeDlgBase::kMinimum4Edit, u"3"_qs},
                                    std::pair{evalscreens::CEvlRangeDlgBase::kMinimum5Edit, u"3.3"_qs}}) {
        view.panel()->itemAs<QLineEdit>(id)->setText(value);
    }
    {
        // Only saves of this archive's class.xml fail, and only until the block ends, so the
        // checks after it work on a store that behaves normally.
        const store::ScopedStoreFault fault(Failing({store::StoreWrite::Save, classArchive, u"class.xml"_qs}));
        // Two answers in the order they are needed: Yes to the question before recalculating, then
        // one for the message about the failed save.
        prompts.answerMessage(platform::ui::IDYES).answerMessage();
        QTest::mouseClick(view.panel()->itemAs<QAbstractButton>(evalscreens::CEvlRangeDlgBase::kRecalculateButton),
                          Qt::LeftButton);
    }
    EXPECT_EQ(prompts.messages().size(), 2u) << "the failed save is told";
    EXPECT_EQ(text(view, 8, kFirstGradeRow), u"3"_qs) << "3.33 graded on the class's 3.5 and 4.5, not on 3.3";
    // Looks at the manager the screen itself works with; the archive is checked separately below.
    // Both have to hold the class's own values.
    const evaluation::_stGuideLevel held = view.grades().GetLevel(5);
    EXPECT_EQ(held.minimum5, 4.5);
    EXPECT_EQ(held.minimum4, 3.5);
    EXPECT_EQ(view.grades().grades().size(), 2u) << "the grades set by hand are back";
    EXPECT_EQ(archivedGradeCount(), 2);

    // Another page of the sheet grades on the class's thresholds too.
    ASSERT_TRUE(PressButton(view, records::views::kNextButton));
    // Next and then back ends on the page shown first, so the same row is read again. Had 3.3
    // stayed in use, it would show 5.
    ASSERT_TRUE(PressButton(view, records::views::kPrevButton));
    EXPECT_EQ(text(view, 8, kFirstGradeRow), u"3"_qs);
}

TEST_F(GuideRecordScreenTest, TheGradeEditorOpensOnTheShownPupil) {
    openClass();
    open();
    ScriptedDialogs dialogs;
    // Starts at a number that is no pupil's, so the check at the end fails if the dialog never
    // opened.
    int shownPupil = -1;
    // Must be set before the button is pressed: the function runs during the click, while the
    // editor is open, and is the only chance to ask it for its pupil.
    dialogs.answer(guiderecord::kGradeEditor, [&](platform::ui::Dialog& dialog) {
        auto* editor = dynamic_cast<reports::classscreens::CClsRepScoreEvlSet*>(&dialog);
        EXPECT_NE(editor, nullptr);
        shownPupil = editor ? editor->currentPupilId() : -1;
        return 1;
    });
    press(guiderecord::kManualGradesButton);
    // Comparing the whole list also shows that the editor opened once and no other dialog did.
    EXPECT_EQ(dialogs.shown(), std::vector<int>{guiderecord::kGradeEditor});
    EXPECT_EQ(shownPupil, 0);
}

// The viewpoint marks are still worked out for this class, while the grade and the controls that
// would change it are out of use.
TEST_F(GuideRecordScreenTest, ASecondGradeClassShowsMarksWithoutGrades) {
    openClass(2);
    CGuideReport& view = open();
    for (const int id :
         {guiderecord::kThreeLevelsRadio, guiderecord::kFiveLevelsRadio, guiderecord::kManualGradesButton}) {
        EXPECT_FALSE(view.item(id)->isEnabled()) << id;
    }
    // The threshold panel is present here as well, but its minimums cannot be edited.
    EXPECT_FALSE(view.panel()->item(evalscreens::CEvlRangeDlgBase::kMinimum2Edit)->isEnabled());
    EXPECT_EQ(text(view, 7, view.sheet()->viewpointRows().at(302)), u"A"_qs);
    EXPECT_EQ(text(view, 8, kFirstGradeRow), QString()) << "a diagonal, no grade";
}

}  // namespace
}  // namespace tests
