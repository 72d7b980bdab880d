// The term-end viewpoint results worked out by hand on small classes: the computation behind the class's result
// table and the per-pupil evaluations of the viewpoint reports, side by side on the same fixtures.

#include "records/data/CDbTermEndPointEval.h"
#include "records/data/TermViewpointComputation.h"
#include "reports/class/achievement/CDbClassAchievement.h"
#include "store/XmlTableCursor.h"
#include "subjectdata/UnitDataCache.h"
#include "tests/classdata/FixtureClass.h"
#include "tests/records/data/RecordRows.h"
#include "tests/subjectdata/FreshUnitCachesTest.h"

#include <gtest/gtest.h>

#include <optional>

namespace tests {
namespace {

// What one result should be; nullopt: there is none.
struct Expected {
    int rate = 0;
    QString mark;
    int count = -1;     // -1: not checked
    QString opinion{};  // checked with opinions only; "*" not checked
};

struct Case {
    const char* name = "";
    QString units{};
    QString criteria{};
    QString scores{};
    QString overall{};
    QString thresholds{};
    QString tables{};
    QString absences{};
    int levels = 3;
    bool absence = true;
    int terms = 3;
    int pupil = 0;
    int subject = 30;
    int viewpoint = 302;
    int period = 1;
    bool opinions = false;
    // The class's result table keeps every subject: this case concerns the per-pupil evaluation only.
    bool evaluationOnly = false;
    std::optional<Expected> computed{};    // the class's result table
    std::optional<Expected> evaluation{};  // the per-pupil evaluation (rate truncated)
};

const QString kUnitK1 = u"K1"_qs;
const QString kUnitK2 = u"K2"_qs;
const QString kKnowledge = u"知識"_qs;
const QString kAttitude = u"関意態"_qs;

QString units() {
    return UnitRow(kUnitK1, 30, 11, 1, 4) + UnitRow(kUnitK2, 30, 12, 2, 5);
}
QString knowledge(const QString& unit, int rank = 1, int full = 50) {
    return CriteriaRow(unit, 302, rank, kKnowledge, 30, full);
}
QString attitudeRow(const QString& unit, std::array<int, 4> t = {80, 60, 40, 20}) {
    return CriteriaRow(unit, 301, 0, kAttitude, 30, 0, t);
}
QString thresholds(int viewpoint = 302, std::array<int, 4> t = {80, 60, 40, 20}) {
    QString out;
    for (const int term : {0, 1, 2, 3, 4, 5}) {
        out += TermViewpointRow(term, 30, viewpoint, t);
    }
    return out;
}
QString score(const QString& unit, int value, int rank = 1, int pupil = 0, int viewpoint = 302) {
    return ScoreRow(pupil, unit, viewpoint, rank, value, 30);
}
QString overall(const QString& unit, const QString& mark, int number) {
    return AttitudeOverallRow({0, unit, mark, number, true, number != -1});
}
QString sentences() {
    QString out;
    for (const int term : {1, 2, 3, 4, 5}) {
        for (const QString& mark : {u"A"_qs, u"B"_qs, u"C"_qs}) {
            out += TermSentenceRow(term, 30, 302, mark, u"期%1の%2"_qs.arg(term).arg(mark));
        }
    }
    return FixtureTable(u"標準期末所見文"_qs, out);
}

// K1's 言語 (part 2, 50) with 漢字 (part 3, 30) 18 and 言葉 (part 4, 20) left blank.
Case languageCase(const char* name, bool absence, const Expected& expected) {
    return {.name = name,
            .units = units(),
            .criteria = CriteriaRow(kUnitK1, 105, 2, u"言語"_qs, 30, 50) +
                        CriteriaRow(kUnitK1, 151, 3, u"漢字"_qs, 30, 30) +
                        CriteriaRow(kUnitK1, 152, 4, u"言葉"_qs, 30, 20),
            .scores = score(kUnitK1, 18, 2, 0, 105) + score(kUnitK1, 18, 3, 0, 151) + score(kUnitK1, -1, 4, 0, 152),
            .thresholds = thresholds(105),
            .absence = absence,
            .viewpoint = 105,
            .computed = expected,
            .evaluation = Expected{expected.rate, expected.mark}};
}

// K1 (term 1) at the weight given, 40 of 50; K2 (term 2) at 100, 20 of 50: 知識's year, of K2 alone.
Case weightCase(const char* name, int weight) {
    return {.name = name,
            .units = WithWeight(UnitRow(kUnitK1, 30, 11, 1, 4), weight) + UnitRow(kUnitK2, 30, 12, 2, 5),
            .criteria = knowledge(kUnitK1) + knowledge(kUnitK2),
            .scores = score(kUnitK1, 40) + score(kUnitK2, 20),
            .thresholds = thresholds(),
            .absence = false,
            .period = 0,
            .computed = Expected{40, u"C"_qs, 1},
            .evaluation = Expected{40, u"C"_qs}};
}

// The same class's term 1, whose one unit K1 weighs nothing: no unit counts, there is nothing to rate and no mark,
// on the sheets as in the per-pupil evaluation, whether absences count 0 or not.
Case weightlessTermCase(const char* name, int weight, bool absence) {
    Case c = weightCase(name, weight);
    c.absence = absence;
    c.period = 1;
    c.computed = std::nullopt;
    c.evaluation = std::nullopt;
    return c;
}

std::vector<Case> cases() {
    return {
        {.name = "a rate equal to a threshold earns its mark",
         .units = units(),
         .criteria = knowledge(kUnitK1),
         .scores = score(kUnitK1, 40),
         .thresholds = thresholds(),
         .computed = Expected{80, u"A"_qs, 1},
         .evaluation = Expected{80, u"A"_qs}},
        {.name = "three levels stop at C",
         .units = units(),
         .criteria = knowledge(kUnitK1),
         .scores = score(kUnitK1, 5),
         .thresholds = thresholds(),
         .computed = Expected{10, u"C"_qs},
         .evaluation = Expected{10, u"C"_qs}},
        {.name = "five levels go down to E",
         .units = units(),
         .criteria = knowledge(kUnitK1),
         .scores = score(kUnitK1, 5),
         .thresholds = thresholds(),
         .levels = 5,
         .computed = Expected{10, u"E"_qs},
         .evaluation = Expected{10, u"E"_qs}},
        // The rate printed beside the attitude's mark is the one the mark is earned by, never its 数値総評価.
        {.name = "an attitude C is worth half of B with three levels",
         .units = units(),
         .criteria = attitudeRow(kUnitK1, {80, 50, 40, 20}),
         .overall = overall(kUnitK1, u"C"_qs, 40),
         .thresholds = thresholds(301, {80, 30, 20, 10}),
         .viewpoint = 301,
         .computed = Expected{25, u"C"_qs, 1},
         .evaluation = Expected{25, u"C"_qs}},
        {.name = "a weight of 2 doubles points and full marks alike",
         .units = WithWeight(UnitRow(kUnitK1, 30, 11, 1, 4), 2),
         .criteria = knowledge(kUnitK1),
         .scores = score(kUnitK1, 30),
         .thresholds = thresholds(),
         .computed = Expected{60, u"B"_qs, 1},
         .evaluation = Expected{60, u"B"_qs}},
        {.name = "blanks do not count with the absence rule off",
         .units = units(),
         .criteria = knowledge(kUnitK1) + knowledge(kUnitK2),
         .scores = score(kUnitK1, 40) + score(kUnitK2, -1),
         .thresholds = thresholds(),
         .absence = false,
         .period = 0,
         .computed = Expected{80, u"A"_qs, 1},
         .evaluation = Expected{80, u"A"_qs}},
        // A unit the pupil neither sat nor is marked absent from is blanks only: no full marks, whatever 欠席の扱い
        // says. The year is K1's 40 of 50.
        {.name = "a unit not sat adds no full marks with the absence rule on",
         .units = units(),
         .criteria = knowledge(kUnitK1) + knowledge(kUnitK2),
         .scores = score(kUnitK1, 40) + score(kUnitK2, -1),
         .thresholds = thresholds(),
         .period = 0,
         .computed = Expected{80, u"A"_qs, 1},
         .evaluation = Expected{80, u"A"_qs}},
        // An absence the file keeps without score rows (単元別出欠 only) is an absence all the same.
        {.name = "an absence without score rows is 0 points with the absence rule on",
         .units = units(),
         .criteria = knowledge(kUnitK1) + knowledge(kUnitK2),
         .scores = score(kUnitK1, 40),
         .thresholds = thresholds(),
         .absences = AbsenceRow(0, kUnitK2, 30),
         .period = 0,
         .computed = Expected{40, u"C"_qs, 2},
         .evaluation = Expected{40, u"C"_qs}},
        {.name = "an absence without score rows is left out with the absence rule off",
         .units = units(),
         .criteria = knowledge(kUnitK1) + knowledge(kUnitK2),
         .scores = score(kUnitK1, 40),
         .thresholds = thresholds(),
         .absences = AbsenceRow(0, kUnitK2, 30),
         .absence = false,
         .period = 0,
         .computed = Expected{80, u"A"_qs, 1},
         .evaluation = Expected{80, u"A"_qs}},
        {.name = "only blanks give no result with the absence rule off",
         .units = units(),
         .criteria = knowledge(kUnitK1),
         .scores = score(kUnitK1, -1),
         .thresholds = thresholds(),
         .absence = false},
        // A test not yet entered is no 0, whatever 欠席の扱い says: a term of blanks only has no rate and no mark.
        {.name = "only blanks give no result with the absence rule on too",
         .units = units(),
         .criteria = knowledge(kUnitK1),
         .scores = score(kUnitK1, -1),
         .thresholds = thresholds()},
        // Blanks only count no unit, as with the absence rule off: no row, so no rate, mark or sentence.
        {.name = "only blanks with opinions: no row with the absence rule on",
         .units = units(),
         .criteria = knowledge(kUnitK1),
         .scores = score(kUnitK1, -1),
         .thresholds = thresholds(),
         .tables = sentences(),
         .opinions = true},
        // The year sums what its terms count: term 1 of blanks only has no figure and adds nothing to K2's 20 of 50.
        {.name = "a term of blanks only adds nothing to the year with the absence rule on",
         .units = units(),
         .criteria = knowledge(kUnitK1) + knowledge(kUnitK2),
         .scores = score(kUnitK1, -1) + score(kUnitK2, 20),
         .thresholds = thresholds(),
         .period = 0,
         .computed = Expected{40, u"C"_qs, 1},
         .evaluation = Expected{40, u"C"_qs}},
        // A test the file keeps no row of (a pupil who joined after it was entered, or left before) is not entered
        // as much as one of -1: a blank, not an absence, so K2 adds no full marks to the year of K1's 40 of 50.
        {.name = "a part without a row is a blank with the absence rule on",
         .units = units(),
         .criteria = knowledge(kUnitK1) + knowledge(kUnitK2),
         .scores = score(kUnitK1, 40),
         .thresholds = thresholds(),
         .period = 0,
         .computed = Expected{80, u"A"_qs, 1},
         .evaluation = Expected{80, u"A"_qs}},
        {.name = "a part without a row is left out with the absence rule off",
         .units = units(),
         .criteria = knowledge(kUnitK1) + knowledge(kUnitK2),
         .scores = score(kUnitK1, 40),
         .thresholds = thresholds(),
         .absence = false,
         .period = 0,
         .computed = Expected{80, u"A"_qs, 1},
         .evaluation = Expected{80, u"A"_qs}},
        // An absence marked as such is 0 points where absences count as 0: the term has its rate and mark.
        {.name = "a term absent is 0 points with the absence rule on",
         .units = units(),
         .criteria = knowledge(kUnitK1),
         .scores = score(kUnitK1, -1),
         .thresholds = thresholds(),
         .absences = AbsenceRow(0, kUnitK1, 30),
         .computed = Expected{0, u"C"_qs, 1},
         .evaluation = Expected{0, u"C"_qs}},
        {.name = "a term absent is left out with the absence rule off",
         .units = units(),
         .criteria = knowledge(kUnitK1),
         .scores = score(kUnitK1, -1),
         .thresholds = thresholds(),
         .absences = AbsenceRow(0, kUnitK1, 30),
         .absence = false},
        // A blank unit beside one sat in the same term: the pupil sat neither part of K1, so it adds nothing to
        // K3's 40 of 50.
        {.name = "a blank unit beside a unit sat adds nothing to the term with the absence rule on",
         .units = units() + UnitRow(u"K3"_qs, 30, 13, 1, 4),
         .criteria = knowledge(kUnitK1) + knowledge(u"K3"_qs),
         .scores = score(kUnitK1, -1) + score(u"K3"_qs, 40),
         .thresholds = thresholds(),
         .computed = Expected{80, u"A"_qs, 1},
         .evaluation = Expected{80, u"A"_qs}},
        {.name = "a real score in the unit turns its blanks into 0 points",
         .units = units(),
         .criteria = knowledge(kUnitK1) + CriteriaRow(kUnitK1, 303, 2, u"思考"_qs, 30, 50),
         .scores = score(kUnitK1, -1) + score(kUnitK1, 10, 2, 0, 303),
         .thresholds = thresholds(),
         .computed = Expected{0, u"C"_qs, 1},
         .evaluation = Expected{0, u"C"_qs}},
        {.name = "a real score in the unit turns its blanks into 0 points whatever the rows' order",
         .units = units(),
         .criteria = knowledge(kUnitK1) + CriteriaRow(kUnitK1, 303, 2, u"思考"_qs, 30, 50),
         .scores = score(kUnitK1, 10, 2, 0, 303) + score(kUnitK1, -1),
         .thresholds = thresholds(),
         .computed = Expected{0, u"C"_qs, 1},
         .evaluation = Expected{0, u"C"_qs}},
        // Nothing to rate: no rate and no mark, never a rate of 0 and the lowest mark, nor a division by nothing.
        {.name = "full marks of 0 leave nothing to rate",
         .units = units(),
         .criteria = knowledge(kUnitK1, 1, 0),
         .scores = score(kUnitK1, 5),
         .thresholds = thresholds()},
        {.name = "two columns of one viewpoint count the unit once",
         .units = units(),
         .criteria = knowledge(kUnitK1, 1, 20) + knowledge(kUnitK1, 2, 30),
         .scores = score(kUnitK1, 10) + score(kUnitK1, 15, 2),
         .thresholds = thresholds(),
         .computed = Expected{50, u"C"_qs, 1},
         .evaluation = Expected{50, u"C"_qs}},
        {.name = "the year sums the terms and speaks with the last term's sentence",
         .units = units(),
         .criteria = knowledge(kUnitK1) + knowledge(kUnitK2),
         .scores = score(kUnitK1, 40) + score(kUnitK2, 20),
         .thresholds = thresholds(),
         .tables = sentences(),
         .period = 0,
         .opinions = true,
         .computed = Expected{60, u"B"_qs, 2, u"期3のB"_qs},
         .evaluation = Expected{60, u"B"_qs}},
        {.name = "the year of a two-term class speaks with 後期's sentence",
         .units = units(),
         .criteria = knowledge(kUnitK1) + knowledge(kUnitK2),
         .scores = score(kUnitK1, 40) + score(kUnitK2, 20),
         .thresholds = thresholds(),
         .tables = sentences(),
         .terms = 2,
         .period = 0,
         .opinions = true,
         .computed = Expected{60, u"B"_qs, 2, u"期5のB"_qs},
         .evaluation = Expected{60, u"B"_qs}},
        {.name = "the pupil's own opinion comes before the standard sentence",
         .units = units(),
         .criteria = knowledge(kUnitK1),
         .scores = score(kUnitK1, 40),
         .thresholds = thresholds(),
         .tables = sentences() +
                   FixtureTable(u"個別期末所見文1例"_qs, PupilTermOpinionRow(0, 302, 1, u"よく考えました"_qs, 30)),
         .opinions = true,
         .computed = Expected{80, u"A"_qs, 1, u"よく考えました"_qs},
         .evaluation = Expected{80, u"A"_qs}},
        {.name = "no threshold row gives no mark, never A",
         .units = units(),
         .criteria = knowledge(kUnitK1),
         .scores = score(kUnitK1, 5),
         .thresholds = thresholds(303),
         .computed = Expected{10, u"-"_qs},
         .evaluation = Expected{10, u"-"_qs}},
        {.name = "the attitude's rate is the mean of its units' marks, whatever their 数値総評価",
         .units = units(),
         .criteria = attitudeRow(kUnitK1) + attitudeRow(kUnitK2),
         .overall = overall(kUnitK1, u"A"_qs, 90) + overall(kUnitK2, u"A"_qs, -1),
         .thresholds = thresholds(301),
         .viewpoint = 301,
         .period = 0,
         .computed = Expected{100, u"A"_qs, 2},
         .evaluation = Expected{100, u"A"_qs}},
        // Five levels: B is worth 60 and C 40, 50 %, C by 80/60/40/20; the mean of their 数値総評価, 63, would earn
        // B, and printed beside the C it read as a fault.
        {.name = "the attitude's mark and the rate beside it agree",
         .units = units(),
         .criteria = attitudeRow(kUnitK1) + attitudeRow(kUnitK2),
         .overall = overall(kUnitK1, u"B"_qs, 70) + overall(kUnitK2, u"C"_qs, 56),
         .thresholds = thresholds(301),
         .levels = 5,
         .viewpoint = 301,
         .period = 0,
         .computed = Expected{50, u"C"_qs, 2},
         .evaluation = Expected{50, u"C"_qs}},
        {.name = "subjects 15 and 35 have no evaluation",
         .units = UnitRow(kUnitK1, 15, 11, 1, 4),
         .criteria = CriteriaRow(kUnitK1, 302, 1, kKnowledge, 15, 50),
         .scores = ScoreRow(0, kUnitK1, 302, 1, 40, 15),
         .thresholds = TermViewpointRow(1, 15, 302),
         .subject = 15,
         .evaluationOnly = true},
        // 言語 (105) is the sum of 漢字 (30) and 言葉 (20) after it: with 言葉 blank and absences left out, 18 of 30 is
        // 60 %, B, not 18 of 50; with absences as 0 the blank is 0 of its 20.
        languageCase("a blank half of 言語 leaves its full marks out", false, Expected{60, u"B"_qs, 1}),
        languageCase("with absences as 0 a blank half is 0 of its full marks", true, Expected{36, u"C"_qs, 1}),
        // K1 (term 1) 40 of 50 at the odd weight, K2 (term 2) 20 of 50 at 100: the year is K2's 40 %, C.
        weightCase("a weight of 0 leaves its unit out of the year", 0),
        weightCase("a negative weight of another tool is not entered", -50),
        weightCase("a weight above 999 of another tool is not entered", 5000),
        weightlessTermCase("a term of a unit weighted 0 has no result", 0, false),
        weightlessTermCase("a term of a unit weighted 0 has no result with absences as 0", 0, true),
        weightlessTermCase("a term of a unit weighted above 999 has no result", 5000, true),
        {.name = "a transferred pupil has no results",
         .units = units(),
         .criteria = knowledge(kUnitK1),
         .scores = score(kUnitK1, 40, 1, 1),
         .thresholds = thresholds(),
         .pupil = 1},
        {.name = "a pupil without 得点入力順 has no results",
         .units = units(),
         .criteria = knowledge(kUnitK1),
         .scores = score(kUnitK1, 40, 1, 3),
         .thresholds = thresholds(),
         .pupil = 3},
    };
}

class TermViewpointCasesTest : public FreshUnitCachesTest {
protected:
    void check(const Case& c);
};

TEST_F(TermViewpointCasesTest, ByHand) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        check(c);
    }
}

// The class reports read a unit's weight as the term-end computation does: one outside 0 to 999, written by another
// tool, is not entered, and the unit leaves the totals. K1 40 of 50 at the odd weight, K2 20 of 50: 知識's year is
// K2's 20 of 50, 40 %, and the unit K1 keeps its own 80 %.
TEST_F(TermViewpointCasesTest, TheClassReportsReadAnOddWeightAsTheTermEndComputationDoes) {
    for (const int weight : {0, -50, 5000}) {
        SCOPED_TRACE(weight);
        const Case odd = weightCase("", weight);
        FixtureClassOptions o;
        o.unitsMarkedEntered = true;
        o.extraUnitRows = odd.units;
        o.extraCriteriaRows = odd.criteria;
        o.extraViewpointKindRows = ViewpointKindRow(302, kKnowledge, 30);
        o.unitScoreRows = odd.scores;
        o.termViewpointRows = odd.thresholds;
        o.termSubjectRows = TermSubjectRow(0, 30) + TermSubjectRow(1, 30) + TermSubjectRow(2, 30);
        openClass(o);
        subjectdata::ClearUnitDataCaches();
        reports::CDbClassAchievement cache(false, context.get());
        cache.PrepareForClassReport();
        const int row = cache.ownClass().FindPupilById(0);
        ASSERT_GE(row, 0);
        const reports::AchievementCalculator& c = cache.ownClass().calculator(row);
        const int year = c.FindViewpointTermResult(30, 0, 302);
        ASSERT_GE(year, 0);
        EXPECT_EQ(static_cast<int>(c.viewpointResults()[static_cast<size_t>(year)].rate), 40);
        const int subject = c.FindSubjectResult(30);
        ASSERT_GE(subject, 0);
        EXPECT_EQ(static_cast<int>(c.yearResults()[static_cast<size_t>(subject)].rate), 40);
        const int unit = c.FindUnitResult(30, 1, kUnitK1);
        ASSERT_GE(unit, 0);
        EXPECT_EQ(static_cast<int>(c.unitResults()[static_cast<size_t>(unit)].rate), 80);
        subjectdata::ClearUnitDataCaches();
    }
}

// A score stored outside what a test can give (below 0, above the largest full marks), written by another tool, is
// not entered for the term-end computation and the class reports alike: K1's stored score leaves 知識's year with
// K2's 20 of 50, 40 % C, and K1 has no rate of its own.
TEST_F(TermViewpointCasesTest, AScoreStoredOutsideItsRangeIsNotEntered) {
    for (const int stored : {-5, -100, 5000}) {
        SCOPED_TRACE(stored);
        Case odd = weightCase("a score outside its range", 100);
        odd.scores = score(kUnitK1, stored) + score(kUnitK2, 20);
        check(odd);
        FixtureClassOptions o;
        o.unitsMarkedEntered = true;
        o.extraUnitRows = odd.units;
        o.extraCriteriaRows = odd.criteria;
        o.extraViewpointKindRows = ViewpointKindRow(302, kKnowledge, 30);
        o.unitScoreRows = odd.scores;
        o.termViewpointRows = odd.thresholds;
        o.termSubjectRows = TermSubjectRow(0, 30) + TermSubjectRow(1, 30) + TermSubjectRow(2, 30);
        openClass(o);
        subjectdata::ClearUnitDataCaches();
        reports::CDbClassAchievement cache(false, context.get());
        cache.PrepareForClassReport();
        const int row = cache.ownClass().FindPupilById(0);
        ASSERT_GE(row, 0);
        const reports::AchievementCalculator& c = cache.ownClass().calculator(row);
        const int year = c.FindViewpointTermResult(30, 0, 302);
        ASSERT_GE(year, 0);
        EXPECT_EQ(static_cast<int>(c.viewpointResults()[static_cast<size_t>(year)].rate), 40);
        const int unit = c.FindUnitResult(30, 1, kUnitK1);
        EXPECT_TRUE(unit < 0 || c.unitResults()[static_cast<size_t>(unit)].score < 0) << "K1 has no figure";
        subjectdata::ClearUnitDataCaches();
    }
}

void TermViewpointCasesTest::check(const Case& c) {
    {
        FixtureClassOptions o;
        o.unitsMarkedEntered = true;
        o.extraUnitRows = c.units;
        o.extraCriteriaRows = c.criteria;
        o.extraViewpointKindRows = ViewpointKindRow(302, kKnowledge, 30) + ViewpointKindRow(303, u"思考"_qs, 30);
        o.unitScoreRows = c.scores;
        o.overallRows = c.overall;
        o.termViewpointRows = c.thresholds;
        o.extraTables = c.tables;
        o.absenceRows = c.absences;
        o.evaluationLevels = c.levels;
        openClass(o);
        subjectdata::ClearUnitDataCaches();
        context->applicationState().absentCountsAsZero = c.absence;
        context->screen().classSetting.termDivision = c.terms;
        const int period = c.period == 0 || c.terms == 3 ? c.period : c.period + 3;

        store::XmlTableCursor cursor;
        ASSERT_TRUE(cursor.Open(context->archivePath(), u"class.xml"_qs));
        std::optional<records::_stIndTermPointResult> row;
        for (const auto& r : records::ComputeTermViewpointResults(*context, cursor, c.opinions)) {
            if (r.pupilId == c.pupil && r.subjectCode == c.subject && r.viewpointCode == c.viewpoint &&
                r.period == period) {
                EXPECT_FALSE(row) << "one row per pupil, subject, viewpoint and period";
                row = r;
            }
        }
        ASSERT_EQ(row.has_value() && !c.evaluationOnly, c.computed.has_value());
        if (row && c.computed) {
            EXPECT_EQ(row->rate, c.computed->rate);
            EXPECT_EQ(row->mark, c.computed->mark);
            if (c.computed->count != -1) {
                EXPECT_EQ(row->count, c.computed->count);
            }
            if (c.opinions) {
                EXPECT_EQ(row->opinion, c.computed->opinion);
            }
        }

        records::CDbTermEndPointEval eval(context.get());
        records::EvaluationRequest request;
        request.pupilId = c.pupil;
        request.wholeYear = period == 0;
        request.subjectCode = c.subject;
        request.termFilter = period;
        std::optional<records::_stPointEvalResult> result;
        for (const auto& r : eval.ComputeEvaluations(request)) {
            if (r.viewpointCode == c.viewpoint && r.termCode == period) {
                result = r;
            }
        }
        ASSERT_EQ(result.has_value(), c.evaluation.has_value());
        if (result) {
            EXPECT_EQ(static_cast<int>(result->rate), c.evaluation->rate);
            EXPECT_EQ(result->mark, c.evaluation->mark);
        }
    }
}

}  // namespace
}  // namespace tests
