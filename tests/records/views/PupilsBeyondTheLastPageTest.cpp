// The per-pupil screens that keep each pupil's data once loaded: a pupil numbered above the 99 pages (a roster may
// hold one) is shown with his own figures on the last page, and pupil 99 after him with his, never one from or into
// the other's data.
//
// 算数, unit K1 of term 1, 知識 out of 50: 青木 (99) scored 40 (80 %), 伊藤 (100) scored 25 (50 %).

#include "classcontext/CClassContext.h"
#include "records/data/TermViewpointComputation.h"
#include "records/views/CViewINDUnitTBL.h"
#include "records/views/CViewINDVPointTBL.h"
#include "records/views/IndRepMiniReport.h"
#include "records/views/MiniReportIds.h"
#include "records/views/UnitDiagnosisIds.h"
#include "records/views/ViewpointDiagnosisIds.h"
#include "reports/book/CReportBook.h"
#include "reports/engine/CExReport.h"
#include "tests/records/data/RecordRows.h"
#include "tests/records/views/PupilScreenFixture.h"
#include "tests/support/ProgramFrame.h"

#include <QTest>

#include <gtest/gtest.h>

namespace tests {
namespace {

using namespace records::views;

constexpr int kBeyondMaths = 30;
const QString kBeyondUnit = u"K1"_qs;
constexpr int kLastPagePupil = 0;  // numbered 99
constexpr int kBeyondPupil = 1;    // numbered 100

// Both pupils have a score in the same unit and viewpoint, so the rate is what tells their pages
// apart: 40 of 50 gives 80, 25 of 50 gives 50.
FixtureClassOptions beyondClass() {
    FixtureClassOptions o;
    o.unitsMarkedEntered = true;
    o.rosterRows = PupilRow(kLastPagePupil, 99, u"1"_qs, u"青木"_qs, false) +
                   PupilRow(kBeyondPupil, 100, u"2"_qs, u"伊藤"_qs, false);
    o.extraUnitRows = UnitRow(kBeyondUnit, kBeyondMaths, 11, 1, 4);
    // Viewpoint code 302 ties the criteria, kind, term and score rows together; changing it in one
    // place means changing it in all of them.
    o.extraCriteriaRows = CriteriaRow(kBeyondUnit, 302, 1, u"知識"_qs, kBeyondMaths, 50);
    o.extraViewpointKindRows = ViewpointKindRow(302, u"知識"_qs, kBeyondMaths);
    // One row for term 1 and one for period 0, the whole year.
    o.termViewpointRows = TermViewpointRow(1, kBeyondMaths, 302) + TermViewpointRow(0, kBeyondMaths, 302);
    o.unitScoreRows = ScoreRow(kLastPagePupil, kBeyondUnit, 302, 1, 40, kBeyondMaths) +
                      ScoreRow(kBeyondPupil, kBeyondUnit, 302, 1, 25, kBeyondMaths);
    return o;
}

// One screen to test. The templateId and selection must belong to the same screen, because the
// chosen subjects are kept per selection and 算数 would otherwise be chosen for another screen.
struct BeyondScreen {
    const char* name;
    int templateId;
    int selection;
};

class PupilsBeyondTheLastPageTest : public PupilScreenTest, public testing::WithParamInterface<BeyondScreen> {
protected:
    void SetUp() override {
        SetUpScreen(beyondClass(), GetParam().selection, kBeyondMaths);
        // Follows SetUpScreen and stays installed for the whole test, as the screens are opened
        // later, in the test body.
        records::InstallTermViewpointComputation();
    }
    void TearDown() override {
        // The base goes first, so the screen and frame are destroyed while the computation is
        // still installed; only then is it emptied.
        PupilScreenTest::TearDown();
        classdata::InstallTermViewpointComputation({});
    }
    void typeAndEnter(CViewIndBase& view, const QString& text) {
        view.selector().numberEdit().setText(text);
        QTest::keyClick(&view.selector().numberEdit(), Qt::Key_Return);
        SettleEvents();
    }
};

// The order matters: 100 and 99 share the last page, index 98, so going from one to the other
// changes the pupil but not the page. Data kept by page alone would leave 伊藤's 50 standing where
// 青木's 80 belongs.
TEST_P(PupilsBeyondTheLastPageTest, PupilsOneHundredAndNinetyNineAreShownWithTheirOwnFigures) {
    classcontext::ScreenSettingValues& values = frame->ClassContext().screen().values;
    values.SetNumber(classcontext::kRowIndividualPointPeriod, 1);
    // Replaces the place 0 that SetUpScreen stored. The setting holds the pupil's place, not his
    // number: place 1 makes the screen open on number 100 with nothing typed.
    values.SetNumber(classcontext::kRowCurrentPupil, kBeyondPupil);

    auto& view = dynamic_cast<CViewIndBase&>(openScreen(GetParam().templateId));
    // The shown page's texts: the pupil's own rate there, the other's not.
    const auto expectRate = [&](const QString& own, const QString& other, const char* who) {
        // Book and page are looked up afresh in each call, so no pointer from before the pupil
        // change is used.
        const reports::CReportBook* book = view.report()->book();
        ASSERT_NE(book, nullptr);
        // Uses the book's current page, as number minus one would give index 99 for pupil 100,
        // past the last index, 98.
        const reports::CReportPage* page = book->pageAt(book->currentPage);
        ASSERT_NE(page, nullptr);
        const QStringList shown = texts(*page);
        EXPECT_TRUE(shown.contains(own)) << who << ": " << shown.join(u'|').toStdString();
        // Compares whole cells, so "50" is not found inside a longer text such as "150".
        EXPECT_FALSE(shown.contains(other)) << who << ": " << shown.join(u'|').toStdString();
    };
    // Stops the test on a wrong pupil, since the rates below would then be checked against the
    // wrong person.
    ASSERT_EQ(view.shownNumber(), 100);
    expectRate(u"50"_qs, u"80"_qs, "伊藤 (100)");
    typeAndEnter(view, u"99"_qs);
    ASSERT_EQ(view.shownNumber(), 99);
    expectRate(u"80"_qs, u"50"_qs, "青木 (99)");
}

// The names become part of the test names, where gtest accepts only ASCII letters, digits and
// underscores, and they must differ from each other.
INSTANTIATE_TEST_SUITE_P(
    CachingScreens, PupilsBeyondTheLastPageTest,
    testing::Values(BeyondScreen{"UnitDiagnosis", unitdiagnosis::kTemplate, classcontext::kUnitDiagnosisSelection},
                    BeyondScreen{"ViewpointDiagnosis", viewpointdiagnosis::kTemplate,
                                 classcontext::kViewpointDiagnosisSelection},
                    BeyondScreen{"MiniReportCard", minireport::kTemplate, classcontext::kMiniReportSelection}),
    [](const testing::TestParamInfo<BeyondScreen>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tests
