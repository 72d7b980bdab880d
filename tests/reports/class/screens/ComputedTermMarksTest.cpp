// The term-end marks the program computes, on the class-report screens that show them: the score list's year
// attitude mark, the grade editor's marks and the score distribution by viewpoint, over a class worked out by hand.
//
// 算数, three terms, three levels, term-end thresholds A 80 and B 60 in every period:
//   知識, 50 points in K1 (term 1) and in K2 (term 2)
//     pupil 0: 40 → 80 A, 20 → 40 C, the year 60 of 100 → B
//     pupil 2: 25 → 50 C, 45 → 90 A, the year 70 of 100 → B
//   関意態, each unit's attitude row at A 80, B 60: A is worth 100, B 60, C half of B
//     pupil 0: K1 A, K2 B → term 1 A, term 2 B, the year (100 + 60) / 2 = 80 → A
//     pupil 2: K1 C, K2 B → term 1 C, term 2 B, the year (30 + 60) / 2 = 45 → C

#include "app/CMainFrame.h"
#include "app/FrameResources.h"
#include "app/PrintPreviewPanel.h"
#include "app/ScreenRegistry.h"
#include "classcontext/CClassContext.h"
#include "classdata/CTermViewpointResults.h"
#include "controls/grid/CExGrid.h"
#include "platform/ui/ControlClasses.h"
#include "platform/ui/Notifications.h"
#include "program/ProgramScreens.h"
#include "records/data/TermViewpointComputation.h"
#include "reports/class/beans/CClsRepDistBean.h"
#include "reports/class/definitions/CReportClsRepDistribution.h"
#include "reports/class/definitions/CReportClsScore.h"
#include "reports/class/screens/CClsRepDistribution.h"
#include "reports/class/screens/CClsRepScore.h"
#include "reports/class/screens/CClsRepScoreEvlSet.h"
#include "reports/class/screens/DistributionScreenIds.h"
#include "reports/class/screens/GradeEditorIds.h"
#include "reports/class/screens/ScoreListScreenIds.h"
#include "subjectdata/UnitDataCache.h"
#include "tests/app/menu/GridDriving.h"
#include "tests/classdata/FixtureClass.h"
#include "tests/support/OpenScreenInFrame.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedPrompter.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace tests {
namespace {

using namespace reports::classscreens;

// The one subject code that the fixture's rows carry, SetUp selects and the test looks up on each
// screen.
constexpr int kMaths = 30;
constexpr int kOwnerTemplate = 9903;
const QString K1 = u"K1"_qs;
const QString K2 = u"K2"_qs;

// Only pupils 0 and 2 get scores and attitude marks. Pupil 0 falls from A to C in 知識 while pupil 2
// rises from C to A, so swapped terms or pupils would show in the expected marks.
FixtureClassOptions byHandClass() {
    FixtureClassOptions o;
    o.unitsMarkedEntered = true;
    o.extraUnitRows = UnitRow(K1, kMaths, 11, 1, 4) + UnitRow(K2, kMaths, 12, 2, 5);
    // The second value, 60, also sets what the lower marks are worth: B counts 60 and C half of
    // that, 30.
    const std::array<int, 4> attitude = {80, 60, 40, 20};
    // 知識 has 50 full marks in each unit, so 40 points make 80 percent. The 関意態 rows have 0 full
    // marks and add nothing to any score; their marks come from the overall rows below.
    o.extraCriteriaRows = CriteriaRow(K1, 302, 1, u"知識"_qs, kMaths, 50) +
                          CriteriaRow(K2, 302, 1, u"知識"_qs, kMaths, 50) +
                          CriteriaRow(K1, 301, 0, u"関意態"_qs, kMaths, 0, attitude) +
                          CriteriaRow(K2, 301, 0, u"関意態"_qs, kMaths, 0, attitude);
    o.extraViewpointKindRows = ViewpointKindRow(302, u"知識"_qs, kMaths);
    // Period 0 is the year, 1 to 3 are the terms. Each needs a row for both viewpoints, eight in
    // all, since the screens show year marks beside the term marks.
    for (const int term : {0, 1, 2, 3}) {
        for (const int viewpoint : {301, 302}) {
            o.termViewpointRows += TermViewpointRow(term, kMaths, viewpoint);
        }
    }
    o.unitScoreRows = ScoreRow(0, K1, 302, 1, 40, kMaths) + ScoreRow(0, K2, 302, 1, 20, kMaths) +
                      ScoreRow(2, K1, 302, 1, 25, kMaths) + ScoreRow(2, K2, 302, 1, 45, kMaths);
    // Holds the last three fields the same in each row, so that only pupil, unit and mark differ.
    const auto overall = [](int pupil, const QString& unit, const QString& mark) {
        return AttitudeOverallRow({pupil, unit, mark, -1, true, false});
    };
    o.overallRows =
        overall(0, K1, u"A"_qs) + overall(0, K2, u"B"_qs) + overall(2, K1, u"C"_qs) + overall(2, K2, u"B"_qs);
    // The class's display marks, and the tables the score list and the grade editor read.
    o.extraTables =
        FixtureTable(u"学級集計得点表示"_qs,
                     u"<R_学級集計得点表示><A>◎</A><B>○</B><C>△</C><D>▲</D><E>×</E></R_学級集計得点表示>\n"_qs) +
        FixtureTable(u"指導要録評価段階"_qs, GuideLevelRow(3, {u"1.5"_qs, u"2.5"_qs, {}, {}}, true)) +
        FixtureTable(u"指導要録評定"_qs, {}) + FixtureTable(u"校務支援連携教科"_qs, {}) +
        FixtureTable(u"校務支援連携観点"_qs, {});
    return o;
}

class ComputedTermMarksTest : public ClassFixtureTest {
protected:
    void SetUp() override {
        ClassFixtureTest::SetUp();
        // TearDown leaves the control class registered, so the check keeps a second test in the
        // same process from registering it again.
        if (!platform::ui::isControlClassRegistered(u"EXREPORT"_qs)) {
            platform::ui::registerControlClass(u"EXREPORT"_qs, platform::ui::createPlaceholderWindow);
        }
        // What the program's start does; the frame of the tests does not.
        records::InstallTermViewpointComputation();
        // Cleared before the class is opened and again in TearDown, so that units cached from one
        // test's class never answer for another's.
        subjectdata::ClearUnitDataCaches();
        program::RegisterProgramScreens();
        classArchive = writeFixtureClass(byHandClass());
        frame = MakeProgramFrame();
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(OpenClassInFrame(*frame, classArchive));
        // The grade editor is not told a subject later; it is expected to open on the one selected
        // here.
        ASSERT_TRUE(frame->ClassContext().SelectSubject(kMaths));
        frame->resize(app::kClientWidth, app::kClientHeight + 24);
        frame->show();
    }
    // GoogleTest runs this even when an assertion stopped SetUp, so frame and screen may still be
    // null, which reset() accepts. The screen goes before the frame it was opened in, and the
    // empty factory and computation then undo what was installed for the whole process.
    void TearDown() override {
        screen.reset();
        frame.reset();
        ForgetProgramFrameServices();
        app::InstallPrintPreviewFactory({});
        classdata::InstallTermViewpointComputation({});
        subjectdata::ClearUnitDataCaches();
        ClassFixtureTest::TearDown();
    }

    // A screen of the class-report page in the main view, as the page opens it.
    template <typename Screen>
    Screen& openInView(int id) {
        // The member screen owns the dialog, so the returned reference holds only until screen is
        // reset or another screen is opened into it.
        auto* made = OpenScreenInFrame<Screen>(*frame, id, owner, screen);
        EXPECT_NE(made, nullptr);
        return *made;
    }
    // Setting the index in code does not stand for a user's choice, so the screen is sent the
    // selection change itself. A failed assertion leaves only this helper, not the calling test.
    void choose(int id, int index) {
        auto* combo = screen->itemAs<QComboBox>(id);
        ASSERT_NE(combo, nullptr) << id;
        ASSERT_GE(index, 0) << id;
        combo->setCurrentIndex(index);
        screen->notifyCommand(id, platform::ui::CBN_SELCHANGE);
    }
    // Gives -1 both for a missing combo box and for a text not in its list; choose() rejects that
    // index.
    int itemOf(int id, const QString& text) const {
        auto* combo = screen->itemAs<QComboBox>(id);
        return combo ? combo->findText(text) : -1;
    }

    ScriptedPrompter prompts;
    std::unique_ptr<app::CMainFrame> frame;
    platform::ui::Dialog owner{kOwnerTemplate, platform::ui::WindowKind::Screen};
    // Declared after owner and therefore destroyed before it, as the dialog is made with owner as
    // its parent.
    std::unique_ptr<platform::ui::Dialog> screen;
};

TEST_F(ComputedTermMarksTest, TheScreensShowTheMarksWorkedOutByHand) {
    {
        SCOPED_TRACE("the score list: the year's attitude mark in the class's display marks");
        CClsRepScore& list = openInView<CClsRepScore>(scorelist::kTemplate);
        ASSERT_NE(list.definition(), nullptr);
        const reports::ScoreListLayout& layout = list.definition()->layout();
        const auto maths = std::find_if(layout.subjects.begin(), layout.subjects.end(),
                                        [](const reports::SupportLinkSubject& s) { return s.code == kMaths; });
        ASSERT_NE(maths, layout.subjects.end());
        // The rows hold their subjects in the layout's order, so this position also serves as the
        // index into row.subjects.
        const auto subject = static_cast<size_t>(maths - layout.subjects.begin());
        // The loop below reads only the first cell of the last period, the year, so 関意態 has to be
        // the first viewpoint.
        ASSERT_EQ(maths->viewpoints.front().name, u"関意態"_qs);
        QStringList year;
        for (const reports::ClsRepChildRow& row : list.definition()->rows().rows) {
            year << u"%1 %2"_qs.arg(row.pupil.pupilId).arg(row.subjects.at(subject).periods.back().cells.front().text);
        }
        // Pupil 0's 80 lies exactly on the A threshold and still earns A, shown as ◎; pupil 2's 45
        // is C, shown as △. The full list also proves that no other pupil has a row.
        EXPECT_EQ(year, (QStringList{u"0 ◎"_qs, u"2 △"_qs}));
        screen.reset();
    }
    {
        SCOPED_TRACE("the grade editor: every term's marks and the year's");
        // Made by template number through the registry, which needs RegisterProgramScreens to have
        // run; the cast checks that the number leads to the grade editor.
        std::unique_ptr<platform::ui::Dialog> made = app::MakeScreen(gradeedit::kTemplate, owner);
        auto* editor = dynamic_cast<CClsRepScoreEvlSet*>(made.get());
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(editor->create());
        editor->show();
        ASSERT_EQ(editor->subjectCode(), kMaths);
        ASSERT_EQ(editor->currentPupilId(), 0);
        // Each row reads viewpoint, then terms 1 to 3. The third term has no unit, hence the dash.
        // The year grid keeps the same row order, so its A belongs to 関意態 and its B to 知識, where
        // 60 of 100 just reaches the threshold.
        EXPECT_EQ(GridRows(editor->viewpointGrid()), (QStringList{u"関意態|A|B|-"_qs, u"知識|A|C|-"_qs}));
        EXPECT_EQ(GridRows(editor->yearViewpointGrid()), (QStringList{u"A"_qs, u"B"_qs}));
        QTest::mouseClick(editor->itemAs<QAbstractButton>(gradeedit::kNextButton), Qt::LeftButton);
        // The next pupil is the next one listed, id 2, not the next number.
        ASSERT_EQ(editor->currentPupilId(), 2);
        EXPECT_EQ(GridRows(editor->viewpointGrid()), (QStringList{u"関意態|C|B|-"_qs, u"知識|C|A|-"_qs}));
        EXPECT_EQ(GridRows(editor->yearViewpointGrid()), (QStringList{u"C"_qs, u"B"_qs}));
    }
    {
        SCOPED_TRACE("the distribution of 知識 in the first term: each pupil at his rate, counted by his mark");
        CClsRepDistribution& chart = openInView<CClsRepDistribution>(distribution::kTemplate);
        ASSERT_NE(chart.bean(), nullptr);
        const auto& subjects = chart.bean()->subjects();
        const auto maths = std::find_if(subjects.begin(), subjects.end(),
                                        [](const reports::_stRepSubject& s) { return s.code == kMaths; });
        ASSERT_NE(maths, subjects.end());
        // The combo box lists the subjects in the bean's order, so the position found there is the
        // index to choose.
        choose(distribution::kSubjectCombo, static_cast<int>(maths - subjects.begin()));
        // The viewpoint is looked up by name in the list as it stands once the subject is chosen.
        choose(distribution::kViewpointCombo, itemOf(distribution::kViewpointCombo, u"知識"_qs));
        choose(distribution::kTermCombo, 0);
        ASSERT_NE(chart.definition(), nullptr);
        QStringList placed;
        for (const reports::_stDistPupil& p : chart.definition()->pupils()) {
            placed << u"%1 %2"_qs.arg(p.pupilId).arg(p.rate);
        }
        placed.sort();
        // These rates belong to term 1 alone: term 2 would give 40 and 90, the year 60 and 70.
        // Sorting beforehand keeps the order of placement out of the comparison.
        EXPECT_EQ(placed, (QStringList{u"0 80"_qs, u"2 50"_qs}));
        // Counts run from the highest mark down: 80 is an A and 50, below 60, a C. With three
        // levels the last two places stay 0.
        EXPECT_EQ(chart.definition()->counts(), (std::array<int, 5>{1, 0, 1, 0, 0}));
    }
    // Covers all three screens: none of them may have put up a message on the way.
    EXPECT_TRUE(prompts.messages().empty());
}

}  // namespace
}  // namespace tests
