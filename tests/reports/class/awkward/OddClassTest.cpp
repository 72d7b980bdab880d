// The class reports of a class the teacher left in an odd state: a subject tested with his own tests only, which
// the screens open on, and the subject chosen on a report that leaves that subject out, as the next screen finds it.

#include "app/CMainFrame.h"
#include "app/OtherMenuPages.h"
#include "classcontext/CClassContext.h"
#include "platform/ui/Dialog.h"
#include "reports/book/CReportBook.h"
#include "reports/book/CReportPage.h"
#include "reports/class/definitions/CReportClsPoint.h"
#include "reports/class/definitions/CReportClsRepDistribution.h"
#include "reports/class/definitions/CReportClsUnit.h"
#include "reports/class/screens/CClsRepDistribution.h"
#include "reports/class/screens/CClsRepPoint.h"
#include "reports/class/screens/CClsRepUnit.h"
#include "reports/class/screens/ClsRepPointIds.h"
#include "reports/class/screens/DistributionScreenIds.h"
#include "reports/class/screens/GradeListIds.h"
#include "reports/class/screens/ScoreListScreenIds.h"
#include "reports/class/screens/UnitTotalsIds.h"
#include "tests/reports/class/awkward/TallyLayouts.h"

#include <QComboBox>

namespace tests::awkward {
namespace {

using namespace reports::classscreens;

class OddClassTest : public AwkwardFrameTest {
protected:
    // The tallies open on the first term with every column, points, attendance order.
    void keepOptions() {
        classcontext::ScreenSettingValues& v = context().screen().values;
        const PointOptions o;
        v.SetNumber(classcontext::kRowClassReportPeriod, 1);
        v.SetFlag(classcontext::kRowPointAttitude, o.attitude);
        v.SetNumber(classcontext::kRowPointScoreDisplay, o.display);
        v.SetNumber(classcontext::kRowPointOrder, o.order);
        v.SetFlag(classcontext::kRowPointUnitScores, o.units);
        v.SetFlag(classcontext::kRowPointTotals, o.totals);
        v.SetFlag(classcontext::kRowPointRates, o.rates);
        v.SetFlag(classcontext::kRowPointMarks, o.marks);
        v.SetFlag(classcontext::kRowPointViewpointsOnTop, true);
        v.SetFlag(classcontext::kRowUnitAttitude, o.attitude);
        v.SetNumber(classcontext::kRowUnitScoreDisplay, o.display);
        v.SetNumber(classcontext::kRowUnitOrder, o.order);
    }
    // The subject the context names by its code, and the one its position names: one subject for every screen.
    std::pair<int, int> currentSubject() const {
        const classcontext::ClassScreenSettings& s = context().screen();
        const int position = s.currentSubjectPosition();
        const int byPosition = position >= 0 && position < static_cast<int>(s.classSubjects.size())
                                   ? s.classSubjects[static_cast<size_t>(position)].subjectCode
                                   : -1;
        return {s.currentSubjectCode, byPosition};
    }
    // A subject of the class listed after the own-tests subject: the reports that leave that subject out list this
    // one at another place than the class's list does.
    int subjectAfterOwnTests() const {
        const std::vector<classcontext::SubjectInfo>& subjects = context().screen().classSubjects;
        bool passed = false;
        for (const classcontext::SubjectInfo& s : subjects) {
            if (passed && hand->templateTests(s.subjectCode) &&
                std::find(hand->subjects().begin(), hand->subjects().end(), s.subjectCode) != hand->subjects().end()) {
                return s.subjectCode;
            }
            passed = passed || s.subjectCode == GetParam().ownTestsSubject;
        }
        return 0;
    }
    // The subject the teacher works on, as the score screens choose it: by its code and its place alike.
    void workOn(int subject) {
        chooseSubjectAndTerm(subject, 0);
        ASSERT_TRUE(context().SelectSubject(subject));
        context().GetHeaderTexts();
    }
    // Every text of the distribution's page.
    static QString pageText(const reports::CReportPage& page) {
        QStringList texts;
        for (const QStringList& row : PageTable(page)) {
            texts << row.join(u'|');
        }
        return texts.join(u'\n');
    }
};

class LeftTermTest : public OddClassTest {};

TEST_P(OddClassTest, TheTalliesOpenOnASubjectOfTheTeachersOwnTestsWithItsFigures) {
    const int own = GetParam().ownTestsSubject;
    ASSERT_FALSE(hand->templateTests(own)) << "the class has its own tests in " << own;
    const int first = hand->termCodes().front();
    keepOptions();

    workOn(own);
    auto* point = dynamic_cast<CClsRepPoint*>(openClassReport(clspoint::kPageButton));
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->itemAs<QComboBox>(clspoint::kSubjectList)->currentText(), hand->subjectName(own));
    EXPECT_FALSE(point->item(clspoint::kAttitudeCheck)->isEnabled()) << "no attitude in the teacher's own tests";
    ExpectPupilsDown(PageTable(*point->definition()->book()->GetPage(0)),
                     ViewpointTotalsByHand(*hand, own, first, PointOptions{}), u"観点別得点集計表"_qs, u"screen"_qs,
                     hand->subjectName(own) + u" own tests"_qs);
    EXPECT_EQ(currentSubject(), std::pair(own, own));

    workOn(own);
    auto* units = dynamic_cast<CClsRepUnit*>(openClassReport(app::kClassUnitReportButton));
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(units->itemAs<QComboBox>(unittotals::kSubjectList)->currentText(), hand->subjectName(own));
    ExpectPupilsDown(PageTable(*units->definition()->book()->GetPage(0)),
                     UnitTotalsByHand(*hand, own, first, PointOptions{}), u"単元別得点集計表"_qs, u"screen"_qs,
                     hand->subjectName(own) + u" own tests"_qs);
    EXPECT_EQ(currentSubject(), std::pair(own, own));
}

// The distribution lists the subjects of the textbooks' tests only. A subject chosen there is the current subject
// of every screen after it, by its code and by its place in the class's list alike.
TEST_P(OddClassTest, TheSubjectChosenOnTheDistributionIsTheNextScreensSubject) {
    const int later = subjectAfterOwnTests();
    ASSERT_NE(later, 0);
    keepOptions();
    workOn(kJapaneseCode);
    platform::ui::Dialog* distribution = openClassReport(app::kDistributionReport);
    ASSERT_NE(distribution, nullptr);
    auto* subjects = distribution->itemAs<QComboBox>(distribution::kSubjectCombo);
    ASSERT_NE(subjects, nullptr);
    EXPECT_EQ(subjects->findText(hand->subjectName(GetParam().ownTestsSubject)), -1);
    const int item = subjects->findText(hand->subjectName(later));
    ASSERT_GE(item, 0);
    choose(*distribution, distribution::kSubjectCombo, item);
    EXPECT_EQ(currentSubject(), std::pair(later, later)) << "while the distribution is shown";

    auto* point = dynamic_cast<CClsRepPoint*>(openClassReport(clspoint::kPageButton));
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->itemAs<QComboBox>(clspoint::kSubjectList)->currentText(), hand->subjectName(later));
    EXPECT_EQ(currentSubject(), std::pair(later, later));
}

// Opened while the current subject is one it leaves out, the distribution shows its first subject, its heading names
// that one, and the class's current subject stays the teacher's, the same to every screen that follows.
TEST_P(OddClassTest, TheDistributionOpenedOnASubjectItLeavesOutKeepsTheTeachersSubject) {
    const int own = GetParam().ownTestsSubject;
    keepOptions();
    workOn(own);
    auto* distribution = dynamic_cast<CClsRepDistribution*>(openClassReport(app::kDistributionReport));
    ASSERT_NE(distribution, nullptr);
    auto* subjects = distribution->itemAs<QComboBox>(distribution::kSubjectCombo);
    ASSERT_NE(subjects, nullptr);
    ASSERT_GT(subjects->count(), 0);
    const QString shown = subjects->currentText();
    EXPECT_EQ(shown, subjects->itemText(0));
    const QString page = pageText(*distribution->definition()->book()->pageAt(0));
    EXPECT_TRUE(page.contains(u'【' + shown + u'】')) << page.toStdString();
    EXPECT_EQ(currentSubject(), std::pair(own, own));

    auto* point = dynamic_cast<CClsRepPoint*>(openClassReport(clspoint::kPageButton));
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->itemAs<QComboBox>(clspoint::kSubjectList)->currentText(), hand->subjectName(own));
    EXPECT_EQ(currentSubject(), std::pair(own, own));
}

// The class divides its year into two halves now and kept 3学期 of its three terms as the current term: each
// report opens on 前期 with its figures, and the next one finds 前期 too.
TEST_P(LeftTermTest, EachReportOpensOnTheFirstHalfWhenTheTermKeptIsGone) {
    const int first = hand->termCodes().front();
    ASSERT_EQ(hand->terms(), 2);
    struct Screen {
        const char* name;
        int button;  // 0: the class score list of the school-support page
        int termList;
    };
    const Screen screens[] = {{"unit totals", app::kClassUnitReportButton, unittotals::kTermList},
                              {"distribution", app::kDistributionReport, distribution::kTermCombo},
                              {"grade list", app::kGradeListReport, gradelist::kTermList},
                              {"score list", 0, scorelist::kPeriodCombo}};
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        context().screen().values.SetNumber(classcontext::kRowClassReportPeriod, 1);
        workOn(kJapaneseCode);
        context().screen().setCurrentTermPosition(2);
        context().GetHeaderTexts();
        platform::ui::Dialog* screen = s.button == 0 ? openScoreList() : openClassReport(s.button);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->itemAs<QComboBox>(s.termList)->currentText(), hand->termName(first));
        EXPECT_EQ(context().screen().currentTermPosition(), 0);
        if (auto* units = dynamic_cast<CClsRepUnit*>(screen)) {
            ExpectPupilsDown(PageTable(*units->definition()->book()->GetPage(0)),
                             UnitTotalsByHand(*hand, kJapaneseCode, first, PointOptions{}), u"単元別得点集計表"_qs,
                             u"screen"_qs, u"国語 after the term division changed"_qs);
        }
    }
}

const Variant kOddVariants[] = {kVariants[4]};
INSTANTIATE_TEST_SUITE_P(Awkward, OddClassTest, testing::ValuesIn(kOddVariants), VariantName);

const Variant kTwoHalves[] = {kVariants[2], kVariants[3]};
INSTANTIATE_TEST_SUITE_P(Awkward, LeftTermTest, testing::ValuesIn(kTwoHalves), VariantName);

}  // namespace
}  // namespace tests::awkward
