// A stored score above its part's full marks (the 満点 lowered after the scores were entered, an update of the masters
// that kept a changed unit's scores, a file from elsewhere) is no score: the unit report and the class reports read
// it as a blank, as the second computation does, with 欠席の扱い on and off, while a score at or below the full marks
// counts as it stands.

#include "classcontext/CClassContext.h"
#include "records/data/CDbPersonalUnitReport.h"
#include "reports/class/achievement/CDbClassAchievement.h"
#include "subjectdata/UnitDataCache.h"
#include "tests/classdata/FixtureClass.h"
#include "tests/records/data/CountedUnitScores.h"
#include "tests/records/data/RecordRows.h"
#include "tests/subjectdata/FreshUnitCachesTest.h"
#include "tests/support/TeacherGradebook.h"

#include <gtest/gtest.h>

#include <optional>

namespace tests::score_above_full_marks {
namespace {

constexpr int kPeriod = 3;
constexpr int kMaths = 30;
constexpr int kKnowledge = 302;

// C1 (weight 100) 知識 20 + 思考 30, C2 (weight 50) 知識 25 + 思考 25, scored as tests/records/data/CountedUnitScores.h
// says; pupil 0's C1 知識 holds `knowledge` instead of 18.
FixtureClassOptions classWithKnowledge(int knowledge, bool absentAsZero) {
    FixtureClassOptions o;
    o.unitsMarkedEntered = true;
    o.absentCountsAsZero = absentAsZero;
    o.rosterRows = PupilRow(0, 1, u"1"_qs, u"青木"_qs, false) + PupilRow(1, 2, u"2"_qs, u"石田"_qs, false) +
                   PupilRow(2, 3, u"3"_qs, u"上野"_qs, false) + PupilRow(3, 4, u"4"_qs, u"江口"_qs, false) +
                   PupilRow(4, 5, u"5"_qs, u"大野"_qs, true);
    o.extraViewpointKindRows =
        ViewpointKindRow(kKnowledge, u"知識"_qs, kMaths) + ViewpointKindRow(303, u"思考"_qs, kMaths);
    o.extraUnitRows = WithWeight(UnitRow(u"C1"_qs, kMaths, 20, kPeriod, 5), 100) +
                      WithWeight(UnitRow(u"C2"_qs, kMaths, 21, kPeriod, 5), 50);
    o.extraCriteriaRows = CriteriaRow(u"C1"_qs, kKnowledge, 1, u"知識"_qs, kMaths, 20, {80, 60, 0, 0}, 0) +
                          CriteriaRow(u"C1"_qs, 303, 2, u"思考"_qs, kMaths, 30, {80, 60, 0, 0}, 0) +
                          CriteriaRow(u"C2"_qs, kKnowledge, 1, u"知識"_qs, kMaths, 25, {80, 60, 0, 0}, 0) +
                          CriteriaRow(u"C2"_qs, 303, 2, u"思考"_qs, kMaths, 25, {80, 60, 0, 0}, 0);
    o.termSubjectRows = TermSubjectRow(kPeriod, kMaths);
    o.termViewpointRows = TermViewpointRow(kPeriod, kMaths, kKnowledge) + TermViewpointRow(kPeriod, kMaths, 303);
    SetCountedUnitScores(o, kMaths, 3, 4);
    o.unitScoreRows.replace(ScoreRow(0, u"C1"_qs, kKnowledge, 1, 18, kMaths),
                            ScoreRow(0, u"C1"_qs, kKnowledge, 1, knowledge, kMaths));
    return o;
}

const records::_stUnitReportSubject* mathsOf(const records::CDbPersonalUnitReport& report) {
    for (const records::_stUnitReportSubject& s : report.subjects()) {
        if (s.subjectCode == kMaths) {
            return &s;
        }
    }
    return nullptr;
}

class ScoreAboveFullMarksTest : public FreshUnitCachesTest {};

// 青木's C1 知識 (満点 20) stored above, at and below its full marks. What the teacher reads of C1 for him: 思考 21
// alone when 知識 is above (a blank beside it), else both parts; with C2's 1750 of 2500 his 学期平均 is, with
// absences as 0, over both units' full marks (7500): 3850 is 51 %, 5850 78 %, 5750 76 %; without, over his entered
// parts: 3850 of 5500 is 70 %.
TEST_F(ScoreAboveFullMarksTest, AScoreAboveItsPartsFullMarksIsABlankOnEveryReport) {
    const struct {
        const char* name;
        int knowledge;
        int c1Score;    // 青木's C1, weighted, in hundredths
        int c1Entered;  // the full marks of his entered C1 parts, weighted, in hundredths
        int totalAbsentAsZero, totalEnteredOnly;
    } cases[] = {
        {"above", 25, 2100, 3000, 51, 70},
        {"at", 20, 4100, 5000, 78, 78},
        {"below", 19, 4000, 5000, 76, 76},
    };
    for (const bool absentAsZero : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (absentAsZero ? ", absences count 0" : ", absences left out"));
            openClass(classWithKnowledge(c.knowledge, absentAsZero));
            ASSERT_EQ(context->applicationState().absentCountsAsZero, absentAsZero);
            const TeacherGradebook hand(context->archivePath());
            ASSERT_TRUE(hand.ok());
            const std::optional<TeacherGradebook::UnitLine> line = hand.unitLine(0, u"C1"_qs);
            ASSERT_TRUE(line && line->score);
            ASSERT_EQ(*line->score, c.c1Score);
            ASSERT_EQ(line->enteredFullMarks, c.c1Entered);

            // 単元別個人診断表: 青木's C1 line, his 学期平均 and each unit's 学級平均.
            subjectdata::ClearUnitDataCaches();
            records::CDbPersonalUnitReport report(context.get());
            ASSERT_EQ(report.LoadUnits(kPeriod, nullptr, true), 1);
            ASSERT_EQ(report.LoadShownPupil(nullptr, kPeriod, 0), 1);
            const records::_stUnitReportSubject* maths = mathsOf(report);
            ASSERT_NE(maths, nullptr);
            const records::_stUnitReportUnit* c1 = report.FindUnit(kMaths, u"C1"_qs);
            ASSERT_NE(c1, nullptr);
            EXPECT_EQ(c1->score, c.c1Score);
            EXPECT_EQ(c1->enteredFullMarks, c.c1Entered);
            const records::UnitReportTotal total = records::PupilSubjectTotal(*maths, absentAsZero);
            ASSERT_TRUE(total.rated);
            EXPECT_EQ(total.Percent(), absentAsZero ? c.totalAbsentAsZero : c.totalEnteredOnly);
            for (const QString& code : {u"C1"_qs, u"C2"_qs}) {
                const records::_stUnitReportUnit* unit = report.FindUnit(kMaths, code);
                const std::optional<HandMean> mean = hand.classUnit(code);
                ASSERT_TRUE(unit && unit->hasClassAverage && mean) << code.toStdString();
                EXPECT_EQ(unit->classAveragePercent, mean->percentage.Percent()) << code.toStdString();
            }

            // The class reports (学級成績一覧, the grade's totals): C1's mean and the term's class figure.
            reports::CDbClassAchievement achievement(absentAsZero, context.get());
            achievement.PrepareForClassReport();
            const reports::CClsRepAchievementBean& own_class = achievement.ownClass();
            const reports::_stClassResults& results = own_class.results();
            std::optional<double> c1Percentage;
            for (const reports::_stClassUnitResult& u : results.unitResults) {
                if (u.unitCode == u"C1"_qs) {
                    c1Percentage = u.percentage;
                }
            }
            const std::optional<HandMean> c1Mean = hand.classUnit(u"C1"_qs);
            ASSERT_TRUE(c1Percentage && c1Mean);
            EXPECT_EQ(static_cast<int>(*c1Percentage), c1Mean->percentage.Percent());
            const int term = own_class.FindTermResult(kMaths, kPeriod);
            const std::optional<HandMean> termMean = hand.classTerm(kMaths, kPeriod);
            ASSERT_TRUE(term >= 0 && termMean);
            const reports::_stClassTermResult& shown = results.termResults[static_cast<size_t>(term)];
            EXPECT_EQ(shown.counted, termMean->counted);
            EXPECT_EQ(static_cast<int>(shown.percentage), termMean->percentage.Percent());
            EXPECT_EQ(static_cast<int>(shown.mean / 100.0), static_cast<int>((termMean->mean / 100).Whole()));
        }
    }
}

}  // namespace
}  // namespace tests::score_above_full_marks
