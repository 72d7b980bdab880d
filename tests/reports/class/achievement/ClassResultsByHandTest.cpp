// A class's results over its pupils, every one of them worked out a second time from the class's tables by the
// teacher's rules, on a class where absences fall where nothing is rated.

#include "classcontext/CClassContext.h"
#include "reports/class/achievement/CDbClassAchievement.h"
#include "tests/support/FullClass.h"
#include "tests/support/TeacherGradebook.h"

#include <gtest/gtest.h>

namespace tests::class_results_by_hand {
namespace {

using namespace reports;

constexpr int kArithmetic = 30;
constexpr int kScience = 40;

// The awkward class with, beside its own absences: 算数's second term weighted 0 with a pupil absent from its first
// unit; 理科 weighted 0 in every term with a pupil absent from its first unit; a pupil absent from the 算数 unit
// evaluated before its test is scored. None of the three is rated, so none may make a class figure.
FullClassOptions absencesWhereNothingIsRated(bool absentCountsAsZero) {
    FullClassOptions o = AwkwardClass(3, 3, absentCountsAsZero, false);
    o.className = absentCountsAsZero ? u"Z"_qs : u"L"_qs;
    o.termWeights = {{{kArithmetic, 1}, 0}, {{kScience, 0}, 0}, {{kScience, 1}, 0}, {{kScience, 2}, 0}};
    o.absences.push_back({2, {kArithmetic, 1, 0}});
    o.absences.push_back({4, {kScience, 0, 0}});
    o.absences.push_back({3, {kArithmetic, -1, -1}});
    return o;
}

// What a class figure prints: its count, mean points (whole) and percentage (whole); empty when it prints nothing.
QString printed(int counted, int mean, int percent) {
    return u"%1 pupils, %2 points, %3 %"_qs.arg(counted).arg(mean).arg(percent);
}
QString printed(const std::optional<HandMean>& m, bool withCount = true) {
    return m ? printed(withCount ? m->counted : -1, static_cast<int>((m->mean / 100).Whole()), m->percentage.Percent())
             : QString();
}
template <typename Result>
QString printed(const std::vector<Result>& results, int index) {
    if (index < 0) {
        return {};
    }
    const Result& r = results[static_cast<size_t>(index)];
    return printed(r.counted, static_cast<int>(r.mean / 100.0), static_cast<int>(r.percentage));
}

class ClassResultsByHandTest : public testing::TestWithParam<bool> {};

TEST_P(ClassResultsByHandTest, EveryClassFigureIsTheMeanOfThePupilsWithSomethingRated) {
    FullClassFolder folder;
    ASSERT_TRUE(folder.ok()) << folder.lastError().toStdString();
    const std::optional<FullClassContents> made = folder.MakeClass(absencesWhereNothingIsRated(GetParam()));
    ASSERT_TRUE(made) << folder.lastError().toStdString();
    const TeacherGradebook hand(made->archive);
    ASSERT_TRUE(hand.ok());
    classcontext::CClassContext context;
    ASSERT_TRUE(folder.OpenClass(context, made->archive)) << folder.lastError().toStdString();
    CDbClassAchievement cache(GetParam(), &context);
    cache.PrepareForClassReport();
    const CClsRepAchievementBean& own = cache.ownClass();
    const _stClassResults& r = own.results();

    // The class holds the shapes it is made for.
    ASSERT_EQ(made->absenceUnits.size(), 5u);
    for (const QString& code : {made->absenceUnits[2], made->absenceUnits[3]}) {
        ASSERT_NE(hand.unit(code), nullptr);
        EXPECT_EQ(hand.unit(code)->weight, 0) << code.toStdString();
    }
    ASSERT_NE(hand.unit(made->absenceUnits[4]), nullptr);
    EXPECT_FALSE(hand.unit(made->absenceUnits[4])->scored);

    int compared = 0;
    int printedNothing = 0;
    const auto expectSame = [&](const QString& shown, const QString& byHand, const QString& what) {
        EXPECT_EQ(shown, byHand) << what.toStdString();
        ++compared;
        printedNothing += byHand.isEmpty();
    };
    for (const int subject : hand.subjects()) {
        std::vector<int> periods = hand.termCodes();
        periods.push_back(0);
        for (const int term : periods) {
            const QString where = u"subject %1 term %2"_qs.arg(subject).arg(term);
            if (term == 0) {
                expectSame(printed(r.subjectResults, own.FindSubjectResult(subject)), printed(hand.classYear(subject)),
                           where);
            } else {
                expectSame(printed(r.termResults, own.FindTermResult(subject, term)),
                           printed(hand.classTerm(subject, term)), where);
            }
            for (const auto& [viewpoint, name] : hand.viewpoints(subject)) {
                expectSame(printed(r.viewpointResults, own.FindViewpointResult(subject, term, viewpoint)),
                           printed(hand.classViewpoint(subject, term, viewpoint)),
                           where + u" viewpoint "_qs + QString::number(viewpoint));
            }
            if (term == 0) {
                continue;
            }
            for (const TeacherGradebook::Unit* unit : hand.units(subject, term)) {
                QString shown;
                for (const _stClassUnitResult& u : r.unitResults) {
                    if (u.unitCode == unit->code) {
                        shown = printed(-1, static_cast<int>(u.mean / 100.0), static_cast<int>(u.percentage));
                    }
                }
                expectSame(shown, printed(hand.classUnit(unit->code), false), where + u" unit "_qs + unit->code);
            }
        }
    }
    EXPECT_GT(compared, 100);
    // 理科's terms and year, 算数's second term and the unit evaluated only print nothing at the least.
    EXPECT_GE(printedNothing, 6);
}

INSTANTIATE_TEST_SUITE_P(Absences, ClassResultsByHandTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "CountedAsZero" : "LeftOut";
                         });

}  // namespace
}  // namespace tests::class_results_by_hand
