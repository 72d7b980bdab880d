// With absences counted as 0, the unit report rates a pupil's 学期平均/総合 over the units he sat or is marked absent
// from, and its class figures count every such pupil: a test given before a pupil joined, or not marked for him yet,
// stays out of both, while an absence recorded with no score row counts 0. Checked on a small class a teacher works
// out on paper, one pupil per shape, and against the second computation (tests/support/TeacherGradebook) on the
// generated classes with 欠席の扱い on.

#include "classcontext/CClassContext.h"
#include "records/data/CDbPersonalUnitReport.h"
#include "records/data/CDbTermEndPointEval.h"
#include "subjectdata/UnitDataCache.h"
#include "tests/classdata/FixtureClass.h"
#include "tests/records/data/CountedUnitScores.h"
#include "tests/records/data/RecordRows.h"
#include "tests/subjectdata/FreshUnitCachesTest.h"
#include "tests/support/FigureTable.h"
#include "tests/support/FullClass.h"
#include "tests/support/TeacherGradebook.h"

#include <gtest/gtest.h>

#include <iostream>
#include <optional>

namespace tests {
namespace {

constexpr int kPeriod = 3;  // the fixture's third term holds only the units below
constexpr int kMaths = 30;

// Two 算数 units: C1 (weight 100) 知識 20 + 思考 30, C2 (weight 50) 知識 25 + 思考 25. Pupil 0 sat both; pupil 1 joined
// after C1 (no row of it); pupil 2's C1 is not marked yet (rows of -1, not absent); pupil 3 is marked absent from C1
// and has no row of it; pupil 4 left the class, absent from C1 too.
FixtureClassOptions countedUnitsClass() {
    FixtureClassOptions o;
    o.unitsMarkedEntered = true;
    o.rosterRows = PupilRow(0, 1, u"1"_qs, u"青木"_qs, false) + PupilRow(1, 2, u"2"_qs, u"石田"_qs, false) +
                   PupilRow(2, 3, u"3"_qs, u"上野"_qs, false) + PupilRow(3, 4, u"4"_qs, u"江口"_qs, false) +
                   PupilRow(4, 5, u"5"_qs, u"大野"_qs, true);
    o.extraViewpointKindRows = ViewpointKindRow(302, u"知識"_qs, kMaths) + ViewpointKindRow(303, u"思考"_qs, kMaths);
    o.extraUnitRows = WithWeight(UnitRow(u"C1"_qs, kMaths, 20, kPeriod, 5), 100) +
                      WithWeight(UnitRow(u"C2"_qs, kMaths, 21, kPeriod, 5), 50);
    o.extraCriteriaRows = CriteriaRow(u"C1"_qs, 302, 1, u"知識"_qs, kMaths, 20, {80, 60, 0, 0}, 0) +
                          CriteriaRow(u"C1"_qs, 303, 2, u"思考"_qs, kMaths, 30, {80, 60, 0, 0}, 0) +
                          CriteriaRow(u"C2"_qs, 302, 1, u"知識"_qs, kMaths, 25, {80, 60, 0, 0}, 0) +
                          CriteriaRow(u"C2"_qs, 303, 2, u"思考"_qs, kMaths, 25, {80, 60, 0, 0}, 0);
    SetCountedUnitScores(o, kMaths, 3, 4);
    return o;
}

class UnitReportCountedUnitsTest : public FreshUnitCachesTest {};

const records::_stUnitReportSubject& mathsOf(const records::CDbPersonalUnitReport& report) {
    for (const records::_stUnitReportSubject& s : report.subjects()) {
        if (s.subjectCode == kMaths) {
            return s;
        }
    }
    static const records::_stUnitReportSubject none;
    return none;
}

// The figures in hundredths (points times the weight): C1 weighs 5000, C2 2500.
//   pupil 0: 3900 + 1750 = 5650 of 7500, 75 %;
//   pupil 1: 2000 of C2's 2500 only, 80 % (C1 was given before he came);
//   pupil 2: 1000 of 2500, 40 % (C1 not marked for him);
//   pupil 3: 0 + 2250 of 7500, 30 % (absent from C1: 0 of its full marks).
// Class: C1 counts pupils 0 and 3, 39 of 100, 39 %; C2 140 of 200, 70 %; the subject 10900 of 20000, 54 %. Without
// absences as 0 every pupil is rated over his entered parts and the class rate is the mean of the pupils' rates
// (75.3 + 80 + 40 + 90) / 4, 71 %; C1's average is pupil 0's own 78 %.
void expectTheTeachersFigures(classcontext::CClassContext& context) {
    const struct {
        bool absentAsZero;
        int totals[4];
        int c1Average, c2Average, classRate;
    } cases[] = {
        {true, {75, 80, 40, 30}, 39, 70, 54},
        {false, {75, 80, 40, 90}, 78, 70, 71},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.absentAsZero ? "absences count 0" : "absences left out");
        context.applicationState().absentCountsAsZero = c.absentAsZero;
        for (int pupil = 0; pupil < 4; ++pupil) {
            SCOPED_TRACE(testing::Message() << "pupil " << pupil);
            subjectdata::ClearUnitDataCaches();
            records::CDbPersonalUnitReport report(&context);
            ASSERT_EQ(report.LoadUnits(kPeriod, nullptr, true), 1);
            ASSERT_EQ(report.LoadShownPupil(nullptr, kPeriod, pupil), 1);
            const records::_stUnitReportSubject& maths = mathsOf(report);
            ASSERT_EQ(maths.subjectCode, kMaths);
            const records::UnitReportTotal total = records::PupilSubjectTotal(maths, c.absentAsZero);
            ASSERT_TRUE(total.rated);
            EXPECT_EQ(total.Percent(), c.totals[pupil]);
            // The 配点 of the total line stays the sum of the lines above it.
            EXPECT_EQ(maths.fullMarksTotal, 7500);
            const records::_stUnitReportUnit* c1 = report.FindUnit(kMaths, u"C1"_qs);
            const records::_stUnitReportUnit* c2 = report.FindUnit(kMaths, u"C2"_qs);
            ASSERT_TRUE(c1 && c2 && c1->hasClassAverage && c2->hasClassAverage);
            EXPECT_EQ(c1->classAveragePercent, c.c1Average);
            EXPECT_EQ(c2->classAveragePercent, c.c2Average);
            EXPECT_EQ(c.absentAsZero ? maths.rateByTotals : maths.rateByPupils, c.classRate);
        }
    }
}

TEST_F(UnitReportCountedUnitsTest, EachShapeOfAMissingUnitCountsAsATeacherCountsIt) {
    openClass(countedUnitsClass());
    expectTheTeachersFigures(*context);
}

// A part whose 単元観点評価 row is stored twice (an older file, a hand edit) is one part: its full marks and its
// scores count once, by the first row, and every figure stays the teacher's.
TEST_F(UnitReportCountedUnitsTest, APartDefinedTwiceCountsOnce) {
    FixtureClassOptions o = countedUnitsClass();
    o.extraCriteriaRows += CriteriaRow(u"C1"_qs, 302, 1, u"知識"_qs, kMaths, 20, {80, 60, 0, 0}, 0) +
                           CriteriaRow(u"C2"_qs, 303, 2, u"思考"_qs, kMaths, 40, {80, 60, 0, 0}, 0);
    openClass(o);
    expectTheTeachersFigures(*context);
}

// A score stored twice (the same pupil, unit and part; an older file, a hand edit) counts once, by its first row,
// whatever the second holds: a second score, a second blank, or a score behind a first row not marked yet.
TEST_F(UnitReportCountedUnitsTest, AScoreStoredTwiceCountsOnceByItsFirstRow) {
    FixtureClassOptions o = countedUnitsClass();
    o.unitScoreRows += ScoreRow(0, u"C1"_qs, 302, 1, 2, kMaths) + ScoreRow(1, u"C2"_qs, 303, 2, -1, kMaths) +
                       ScoreRow(2, u"C1"_qs, 302, 1, 20, kMaths) + ScoreRow(2, u"C1"_qs, 303, 2, 30, kMaths) +
                       ScoreRow(3, u"C2"_qs, 302, 1, 25, kMaths);
    openClass(o);
    expectTheTeachersFigures(*context);
}

// A pupil marked absent from every unit of the term has a total of 0 % with absences as 0 (an absence is no blank),
// and none without.
TEST_F(UnitReportCountedUnitsTest, ATermOfAbsencesOnlyRatesZeroOnlyWhereAbsencesCount) {
    FixtureClassOptions o = countedUnitsClass();
    o.absenceRows = o.absenceRows.value_or(QString()) + AbsenceRow(2, u"C1"_qs, kMaths) +
                    AbsenceRow(1, u"C1"_qs, kMaths) + AbsenceRow(3, u"C2"_qs, kMaths);
    QString rows = o.unitScoreRows;
    rows.remove(ScoreRow(3, u"C2"_qs, 302, 1, 25, kMaths));
    rows.remove(ScoreRow(3, u"C2"_qs, 303, 2, 20, kMaths));
    o.unitScoreRows = rows;
    openClass(o);
    for (const bool absentAsZero : {true, false}) {
        SCOPED_TRACE(absentAsZero ? "absences count 0" : "absences left out");
        context->applicationState().absentCountsAsZero = absentAsZero;
        subjectdata::ClearUnitDataCaches();
        records::CDbPersonalUnitReport report(context.get());
        ASSERT_EQ(report.LoadUnits(kPeriod, nullptr, true), 1);
        ASSERT_EQ(report.LoadShownPupil(nullptr, kPeriod, 3), 1);
        const records::UnitReportTotal total = records::PupilSubjectTotal(mathsOf(report), absentAsZero);
        EXPECT_EQ(total.rated, absentAsZero);
        if (absentAsZero) {
            EXPECT_EQ(total.fullMarks, 7500);
            EXPECT_EQ(total.Percent(), 0);
        }
    }
}

// The viewpoint sheets' class average of 知識 (absences as 0: the class's points over the full marks its pupils were
// rated on, as the class reports rate it) counts the pupils of the class only: 江藤 left it, and his absence from C1,
// still in the file, brings no 0 of C1's full marks into it. In hundredths: 青木 (1800 + 1000) / (2000 + 1250), 伊藤
// C2 only 1100 / 1250, 上田 C2 only 500 / 1250, 大野 (0 + 1250) / 3250; 5650 / 9000, 62.7 %.
TEST_F(UnitReportCountedUnitsTest, TheViewpointClassMeanLeavesAPupilWhoLeftOut) {
    FixtureClassOptions o = countedUnitsClass();
    o.termViewpointRows = TermViewpointRow(kPeriod, kMaths, 302) + TermViewpointRow(kPeriod, kMaths, 303);
    openClass(o);
    context->applicationState().absentCountsAsZero = true;
    records::CDbTermEndPointEval eval(context.get());
    records::EvaluationRequest request;
    request.wholeClass = true;
    request.subjectCode = kMaths;
    request.termFilter = kPeriod;
    std::optional<records::_stPointEvalResult> knowledge;
    for (const records::_stPointEvalResult& r : eval.ComputeEvaluations(request)) {
        if (r.viewpointCode == 302 && r.termCode == kPeriod) {
            knowledge = r;
        }
    }
    ASSERT_TRUE(knowledge.has_value());
    EXPECT_EQ(static_cast<int>(knowledge->rate), 62);
}

// Every generated class with 欠席の扱い on: each pupil's 学期平均/総合 rate, each unit's 学級平均 and each subject's
// class rate on the unit report equal the second computation's.
class GeneratedUnitReportTest : public testing::TestWithParam<quint64> {
protected:
    static FullClassFolder& folder() {
        static FullClassFolder made;
        made.Use();
        return made;
    }
    void TearDown() override { subjectdata::ClearUnitDataCaches(); }
};

TEST_P(GeneratedUnitReportTest, TheTotalsAndClassFiguresAreTheTeachersWithAbsencesAsZero) {
    ASSERT_TRUE(folder().ok()) << folder().lastError().toStdString();
    FullClassOptions options = GeneratedClass(GetParam());
    options.absentCountsAsZero = true;
    static int classes = 0;
    options.className = u"Z"_qs + QString::number(++classes);
    const auto contents = folder().MakeClass(options);
    ASSERT_TRUE(contents) << folder().lastError().toStdString();
    classcontext::CClassContext context;
    ASSERT_TRUE(folder().OpenClass(context, contents->archive));
    ASSERT_TRUE(context.applicationState().absentCountsAsZero);
    const TeacherGradebook hand(contents->archive);
    ASSERT_TRUE(hand.ok());
    ASSERT_TRUE(hand.absentCountsAsZero());

    int compared = 0;
    const FigureBlock figures(kFigureSuite, u"単元別個人診断表 (欠席を0点)"_qs, QString::number(GetParam()), compared);
    for (const int term : hand.termCodes()) {
        bool classChecked = false;
        for (const TeacherGradebook::Pupil& pupil : hand.activePupils()) {
            SCOPED_TRACE(testing::Message() << "term " << term << " pupil " << pupil.number);
            subjectdata::ClearUnitDataCaches();
            records::CDbPersonalUnitReport report(&context);
            ASSERT_EQ(report.LoadUnits(term, nullptr, true), 1);
            ASSERT_EQ(report.LoadShownPupil(nullptr, term, pupil.id), 1);
            for (const records::_stUnitReportSubject& subject : report.subjects()) {
                if (subject.subjectCode == -1) {
                    break;
                }
                SCOPED_TRACE(testing::Message() << "subject " << subject.subjectCode);
                const std::optional<HandRate> own = hand.termResult(pupil.id, subject.subjectCode, term);
                const records::UnitReportTotal total = records::PupilSubjectTotal(subject, true);
                if (own && own->score >= 0 && own->fullMarks > 0) {
                    EXPECT_TRUE(total.rated);
                    EXPECT_EQ(total.fullMarks, own->fullMarks);
                    EXPECT_EQ(total.Percent(), own->percent());
                    ++compared;
                }
                if (classChecked) {
                    continue;
                }
                bool anyAverage = false;
                for (const records::_stUnitReportUnit& unit : subject.units) {
                    if (!unit.scored) {
                        continue;
                    }
                    SCOPED_TRACE(unit.unitCode.toStdString());
                    const std::optional<HandMean> mean = hand.classUnit(unit.unitCode);
                    EXPECT_EQ(unit.hasClassAverage, mean.has_value());
                    if (mean && unit.hasClassAverage) {
                        EXPECT_EQ(unit.classAveragePercent, mean->percentage.Percent());
                        ++compared;
                    }
                    anyAverage = anyAverage || (unit.weight != 0 && unit.hasClassAverage);
                }
                const std::optional<HandMean> classTerm = hand.classTerm(subject.subjectCode, term);
                if (anyAverage && subject.fullMarksTotal > 0 && classTerm) {
                    EXPECT_EQ(subject.rateByTotals, classTerm->percentage.Percent());
                    ++compared;
                }
            }
            classChecked = true;
        }
    }
    std::cout << "[ unit report, absences 0 ] seed " << GetParam() << ": " << compared << " figures compared\n";
}

INSTANTIATE_TEST_SUITE_P(Seeds, GeneratedUnitReportTest, testing::ValuesIn(FigureSeeds()),
                         [](const testing::TestParamInfo<quint64>& info) { return std::to_string(info.param); });

}  // namespace
}  // namespace tests
