// The per-pupil data services worked out by hand: the unit report's weighted scores and class values, the
// composed opinions, the expected-score rates, the guidance subject lists and the saving of term-end opinions.

#include "classdata/CTermViewpointResults.h"
#include "records/data/CDbIndividualRecord.h"
#include "records/data/CDbPersonalUnitReport.h"
#include "records/data/CDbTermEndPointEval.h"
#include "records/data/CIndRepTermEndOpinion.h"
#include "store/ClassXml.h"
#include "store/StoreFaults.h"
#include "store/StoreMessages.h"
#include "store/XmlTableCursor.h"
#include "subjectdata/UnitDataCache.h"
#include "tests/classdata/FixtureClass.h"
#include "tests/records/data/RecordRows.h"
#include "tests/subjectdata/FreshUnitCachesTest.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/NoticeRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>

namespace tests {
namespace {

const QString K1 = u"K1"_qs;
const QString K2 = u"K2"_qs;

// Tests take the options of unitClass(), change what they need, open the class and only then build
// a report on its context.
class RecordServicesTest : public FreshUnitCachesTest {
protected:
    // A class of 算数 units K1 (term 1) and K2 (term 1), both entered.
    FixtureClassOptions unitClass() {
        FixtureClassOptions o;
        o.unitsMarkedEntered = true;
        // A test that assigns extraUnitRows replaces both units and has to name them again, while
        // += on the viewpoint kinds keeps 知識 and 思考.
        o.extraUnitRows = UnitRow(K1, 30, 11, 1, 4) + UnitRow(K2, 30, 12, 1, 4);
        o.extraViewpointKindRows = ViewpointKindRow(302, u"知識"_qs, 30) + ViewpointKindRow(303, u"思考"_qs, 30);
        return o;
    }

    // Loads the units of term 1 first, then the pupil's figures for them. `first` is a report
    // already loaded for another pupil, whose class values the new one takes over. The
    // expectations in here do not end the test when they fail, so callers assert on the returned
    // pointer before they read from it.
    const records::_stUnitReportUnit* loadUnit(records::CDbPersonalUnitReport& report, int pupil, const QString& unit,
                                               const records::CDbPersonalUnitReport* first = nullptr) {
        EXPECT_EQ(report.LoadUnits(1, first, true), 1);
        EXPECT_EQ(report.LoadShownPupil(first, 1, pupil), 1);
        return report.FindUnit(30, unit);
    }
};

// A score times its unit's weight in percent is already a whole number of hundredths, so nothing
// has to be rounded: K1 gives (10 + 15) × 100 = 2500 of (20 + 30) × 100 = 5000, K2 gives 7 × 50 =
// 350 of 10 × 50 = 500.
TEST_F(RecordServicesTest, UnitReportWeightsScoresExactlyInHundredths) {
    FixtureClassOptions o = unitClass();
    o.extraUnitRows = UnitRow(K1, 30, 11, 1, 4) + WithWeight(UnitRow(K2, 30, 12, 1, 4), 50);
    o.extraCriteriaRows = CriteriaRow(K1, 302, 1, u"知識"_qs, 30, 20) + CriteriaRow(K1, 303, 2, u"思考"_qs, 30, 30) +
                          CriteriaRow(K2, 302, 1, u"知識"_qs, 30, 10);
    o.unitScoreRows =
        ScoreRow(0, K1, 302, 1, 10, 30) + ScoreRow(0, K1, 303, 2, 15, 30) + ScoreRow(0, K2, 302, 1, 7, 30);
    openClass(o);

    records::CDbPersonalUnitReport report(context.get());
    const records::_stUnitReportUnit* k1 = loadUnit(report, 0, K1);
    ASSERT_TRUE(k1);
    // The weighted figures in hundredths: 25 and 50 at weight 100.
    EXPECT_EQ(k1->score, 2500);
    EXPECT_EQ(k1->enteredFullMarks, 5000);
    EXPECT_TRUE(k1->hasScore);
    // The criteria rows above name no limits, so this is the A limit that CriteriaRow fills in by
    // itself.
    EXPECT_EQ(k1->thresholdA, 80);
    const records::_stUnitReportUnit* k2 = report.FindUnit(30, K2);
    ASSERT_TRUE(k2);
    EXPECT_EQ(k2->score, 350) << "7 at weight 50 is 3.5, never cut to 3";
    EXPECT_EQ(k2->enteredFullMarks, 500);
    EXPECT_EQ(k2->fullMarks, 500) << "the unit's weighted full marks";
}

TEST_F(RecordServicesTest, TenSubjectsTakeTenSlots) {
    openClass(unitClass());
    // Eleven subjects on top of the fixture's own are more than the report has slots for. They are
    // added before the report is made, because its constructor already fills the slots; no load
    // runs in this test.
    for (int code = 1; code <= 11; ++code) {
        context->gradeSubjects().push_back({1, 100 + code, u"教科%1"_qs.arg(code), true, 0});
    }
    records::CDbPersonalUnitReport report(context.get());
    int used = 0;
    for (const records::_stUnitReportSubject& s : report.subjects()) {
        // A slot without a subject holds -1, so the comparison adds 1 for each slot in use.
        used += s.subjectCode != -1;
    }
    EXPECT_EQ(used, records::kUnitReportSubjects);
    EXPECT_EQ(report.subjects().back().subjectCode != -1, true) << "the tenth subject keeps its slot";
}

// With the rule on, the average is one of weighted points: pupil 0 has 30 % of 100 = 30, the
// absent pupil 2 has 0, and (30 + 0) / 2 = 15. With it off, the average is one of rates over the
// pupils who are not absent, here pupil 0 alone with 100 of 193, about 51.8.
TEST_F(RecordServicesTest, ClassAveragesFollowTheAbsenceRule) {
    FixtureClassOptions o = unitClass();
    // 57.9 weighted: full marks 193 at weight 30.
    o.extraUnitRows = WithWeight(UnitRow(K1, 30, 11, 1, 4), 30);
    o.extraCriteriaRows = CriteriaRow(K1, 302, 1, u"知識"_qs, 30, 193, {80, 60, 40, 20}, 0);
    o.unitScoreRows = ScoreRow(0, K1, 302, 1, 100, 30) + ScoreRow(2, K1, 302, 1, -1, 30);
    // A score row of -1 alone would only mean "not marked yet"; the absence row makes pupil 2 a
    // case for the rule.
    o.absenceRows = AbsenceRow(2, K1, 30);
    openClass(o);

    struct Rule {
        bool absentCountsAsZero;
        double average;
    };
    // On: pupil 2 counts with 0 points of the weighted 30; off: he is left out of the rate of pupil 0 alone.
    for (const Rule& rule : {Rule{true, 15.0}, Rule{false, 100.0 / 193.0 * 100.0}}) {
        SCOPED_TRACE(rule.absentCountsAsZero);
        // The class is the same in both passes, so figures kept from the first rule could be
        // served again under the second. The caches are emptied and the rule is set before the
        // next report is made.
        subjectdata::ClearUnitDataCaches();
        context->applicationState().absentCountsAsZero = rule.absentCountsAsZero;
        records::CDbPersonalUnitReport report(context.get());
        const records::_stUnitReportUnit* k1 = loadUnit(report, 0, K1);
        ASSERT_TRUE(k1);
        EXPECT_TRUE(k1->hasClassAverage);
        EXPECT_NEAR(k1->classAverage, rule.average, 0.001);
        EXPECT_EQ(k1->fullMarks, 5790) << "57.9 in hundredths, never cut to 57";
    }
}

// Zero full marks must neither drop a pupil from the average nor lead to a division by zero: pupil
// 0 counts with a rate of 0, pupil 2 with 25 of 50 = 50.
TEST_F(RecordServicesTest, APupilWhoseFullMarksAreZeroCountsWithRateZero) {
    FixtureClassOptions o = unitClass();
    o.extraCriteriaRows = CriteriaRow(K1, 302, 1, u"知識"_qs, 30, 0) + CriteriaRow(K1, 303, 2, u"思考"_qs, 30, 50);
    // Pupil 0 has a score (0) only where there are no full marks; pupil 2 has 25 of 50.
    o.unitScoreRows = ScoreRow(0, K1, 302, 1, 0, 30) + ScoreRow(2, K1, 303, 2, 25, 30);
    openClass(o);
    // Off, so that the class average is one of rates; with the rule on it would be one of weighted
    // points, as in the test before.
    context->applicationState().absentCountsAsZero = false;
    records::CDbPersonalUnitReport report(context.get());
    // Only pupil 2 is loaded, but the class values checked below cover both pupils.
    const records::_stUnitReportUnit* k1 = loadUnit(report, 2, K1);
    ASSERT_TRUE(k1);
    EXPECT_TRUE(k1->hasClassAverage);
    EXPECT_EQ(k1->classAverage, 25.0) << "(0 + 50) / 2";
    // The subject is looked up by its code, since its slot depends on which subjects the fixture
    // has.
    const auto maths = std::find_if(report.subjects().begin(), report.subjects().end(),
                                    [](const records::_stUnitReportSubject& s) { return s.subjectCode == 30; });
    ASSERT_NE(maths, report.subjects().end());
    EXPECT_EQ(maths->rateByPupils, 25) << "(0 + 50) / 2";
}

TEST_F(RecordServicesTest, ASecondPupilIsServedFromTheCachesAndTheFirstPupilsClassValues) {
    FixtureClassOptions o = unitClass();
    o.extraCriteriaRows = CriteriaRow(K1, 302, 1, u"知識"_qs, 30, 50);
    o.unitScoreRows = ScoreRow(0, K1, 302, 1, 40, 30) + ScoreRow(2, K1, 302, 1, 20, 30);
    openClass(o);
    records::CDbPersonalUnitReport first(context.get());
    // Loading the first pupil also fills the caches with the rows of the others, pupil 2's among
    // them, which the second report relies on.
    ASSERT_TRUE(loadUnit(first, 0, K1));

    // An unsaved change of the loaded document is not read again: the second pupil's rows come from the cache.
    store::XmlTableCursor c;
    ASSERT_TRUE(c.Open(context->archivePath(), u"class.xml"_qs));
    // The empty condition deletes all score rows from the loaded document. A report that read them
    // again would find nothing for pupil 2, so his 20 × 100 = 2000 can only come from the cache.
    ASSERT_TRUE(c.Delete(store::classxml::kUnitScoreTable, {}));
    records::CDbPersonalUnitReport second(context.get());
    const records::_stUnitReportUnit* k1 = loadUnit(second, 2, K1, &first);
    ASSERT_TRUE(k1);
    EXPECT_EQ(k1->score, 2000);
    EXPECT_EQ(k1->classAverage, first.FindUnit(30, K1)->classAverage);
    EXPECT_TRUE(second.referenceLoaded);
}

TEST_F(RecordServicesTest, TheTwoExampleOpinionJoinsTheFirstTwoSentences) {
    FixtureClassOptions o = unitClass();
    o.extraCriteriaRows = CriteriaRow(K1, 302, 1, u"知識"_qs, 30, 50) + CriteriaRow(K1, 303, 2, u"思考"_qs, 30, 50);
    // 45 of 50 is 90 %, an A, and 20 of 50 is 40 %, a C: the two marks for which the sentences
    // below are written.
    o.unitScoreRows = ScoreRow(0, K1, 302, 1, 45, 30) + ScoreRow(0, K1, 303, 2, 20, 30);
    // A standard sentence belongs to a unit, a viewpoint and a mark, so it speaks only for a pupil
    // who earned that letter in that viewpoint.
    const auto sentence = [](int viewpoint, int rank, const QString& mark, const QString& text) {
        return RecordRow(u"標準単元所見文"_qs, {{u"単元コード"_qs, K1}},
                         {{u"単元コード"_qs, K1},
                          {u"観点コード"_qs, QString::number(viewpoint)},
                          {u"ランク"_qs, QString::number(rank)},
                          {u"評価区分"_qs, mark},
                          {u"所見"_qs, text}});
    };
    // A stored one-example opinion stays; the two-example text is composed: the A of 知識 before the C of 思考.
    o.extraTables =
        FixtureTable(u"標準単元所見文"_qs,
                     sentence(303, 2, u"C"_qs, u"思考はC"_qs) + sentence(302, 1, u"A"_qs, u"知識はA"_qs)) +
        FixtureTable(u"個別単元所見文1例"_qs,
                     RecordRow(u"個別単元所見文1例"_qs, {{u"児童管理番号"_qs, u"0"_qs}, {u"単元コード"_qs, K1}},
                               {{u"児童管理番号"_qs, u"0"_qs},
                                {u"単元コード"_qs, K1},
                                {u"所見"_qs, u"手書き"_qs},
                                {u"ロックフラグ"_qs, u"1"_qs}}));
    openClass(o);
    records::CDbPersonalUnitReport report(context.get());
    const records::_stUnitReportUnit* k1 = loadUnit(report, 0, K1);
    ASSERT_TRUE(k1);
    EXPECT_EQ(k1->oneExample, u"手書き"_qs);
    EXPECT_TRUE(k1->oneExampleLocked);
    // The table holds the sentence for the C first, so this order comes from composing the text
    // and not from the order of the rows.
    EXPECT_EQ(k1->twoExamples, u"知識はA\r\n思考はC"_qs);
}

TEST_F(RecordServicesTest, StandardTermOpinionTakesTheTwoBestViewpoints) {
    const auto kind = [](int code, const QString& name, int subject) { return ViewpointKindRow(code, name, subject); };
    FixtureClassOptions o = unitClass();
    o.extraViewpointKindRows = kind(302, u"知識"_qs, 30) + kind(303, u"思考"_qs, 30) + kind(304, u"技能"_qs, 30) +
                               kind(105, u"言語"_qs, 10) + kind(151, u"漢字"_qs, 10) + kind(152, u"言葉"_qs, 10);
    QString sentences;
    // No sentences are stored for term 5, so an opinion for it can only be made of those of term
    // 4. 算数 has sentences for the mark A only and 国語 for B only, which leaves the B of 302 in term
    // 2 without one.
    for (const int term : {1, 2, 4}) {
        for (const int v : {302, 303, 304}) {
            sentences += TermSentenceRow(term, 30, v, u"A"_qs, u"%1-%2"_qs.arg(term).arg(v));
        }
        for (const int v : {105, 151, 152}) {
            sentences += TermSentenceRow(term, 10, v, u"B"_qs, u"%1-%2"_qs.arg(term).arg(v));
        }
    }
    o.extraTables = FixtureTable(u"標準期末所見文"_qs, sentences);
    openClass(o);

    const auto result = [](int subject, int term, int viewpoint, int score, const QString& mark) {
        // The full marks are 100, so the rate equals the score and the scores below can be read as
        // percent.
        return classdata::TermViewpointRecord{0, viewpoint, term, subject, 1, score, 100, double(score), mark};
    };
    // 301 has the highest rate, 100, and would lead the opinion if attitude were not left out. 303
    // and 304 tie at 90, which keeps 302 with its 70 out of the best two. In term 2 the better
    // viewpoint, 302, is the one whose mark has no sentence.
    std::vector<classdata::TermViewpointRecord> results = {
        result(30, 1, 302, 70, u"A"_qs),  result(30, 1, 303, 90, u"A"_qs), result(30, 1, 304, 90, u"A"_qs),
        result(30, 1, 301, 100, u"A"_qs), result(30, 5, 302, 80, u"A"_qs), result(10, 1, 105, 80, u"B"_qs),
        result(10, 1, 151, 90, u"B"_qs),  result(10, 1, 152, 70, u"B"_qs), result(30, 2, 302, 90, u"B"_qs),
        result(30, 2, 303, 80, u"A"_qs)};
    // Feeds the table these rows instead of computed ones. The lambda refers to the local vector,
    // so it is installed only around Load() and replaced by an empty function right after, before
    // the vector goes away.
    classdata::InstallTermViewpointComputation(
        [&](const classcontext::CClassContext&, store::XmlTableCursor&) { return results; });
    classdata::CTermViewpointResults table;
    table.Load(context.get());
    classdata::InstallTermViewpointComputation({});

    records::CIndRepTermEndOpinion opinions(*context);
    // The opinions are built on the rates and marks in the table, so the table is loaded before
    // this call.
    opinions.Load(&table);
    struct Case {
        const char* name;
        int subject;
        int term;
        bool merged;
        QString expected;
    };
    const Case cases[] = {
        {"best two, the earlier kind first at a tie, attitude left out", 30, 1, false, u"1-303\r\n1-304"_qs},
        {"後期 speaks with 前期's sentences; one viewpoint keeps its line break", 30, 5, false, u"4-302\r\n"_qs},
        {"merged: 言語, never 漢字 or 言葉", 10, 1, true, u"1-105\r\n"_qs},
        {"apart: 漢字 and 言葉, never 言語", 10, 1, false, u"1-151\r\n1-152"_qs},
        {"the best viewpoint's mark has no sentence: the second alone, no line break", 30, 2, false, u"2-303"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Changed after Load(), so GetOpinion has to follow the setting at the time of the call:
        // merged, 105 speaks alone; apart, 151 with 90 comes before 152 with 70.
        context->applicationState().languageAndKanji = c.merged;
        // Starts as true, so the false expected below must have been written by GetOpinion and is
        // not left over.
        bool locked = true;
        EXPECT_EQ(opinions.GetOpinion(0, c.term, c.subject, &locked), c.expected);
        EXPECT_FALSE(locked);
    }
}

TEST_F(RecordServicesTest, ExpectedScoreRatesWeighEachUnit) {
    FixtureClassOptions o = unitClass();
    // With these weights K1 brings 80 of 100 and K2 70 of 100, together 150 of 200 = 75 %. Without
    // them it would be 110 of 150, 73 %.
    o.extraUnitRows = WithWeight(UnitRow(K1, 30, 11, 1, 4), 2) + WithWeight(UnitRow(K2, 30, 12, 1, 4), 1);
    o.extraCriteriaRows = CriteriaRow(K1, 302, 1, u"知識"_qs, 30, 50, {80, 60, 40, 20}, 40) +
                          CriteriaRow(K2, 302, 1, u"知識"_qs, 30, 100, {80, 60, 40, 20}, 70);
    openClass(o);
    // A missing record would let the loop end without a single check, so the find itself is
    // asserted afterwards.
    bool found = false;
    for (const records::_stIndExpectedRate& r : records::LoadExpectedScoreRates(*context)) {
        if (r.subjectCode == 30 && r.viewpointCode == 302 && r.period == 1) {
            EXPECT_EQ(r.rate, 75) << "(2 × 40 + 70) × 100 / (2 × 50 + 100)";
            found = true;
        }
    }
    EXPECT_TRUE(found);
}

// A viewpoint whose only unit of the term weighs 0, or whose parts carry no 満点, has no expected rate to mark (not
// 0 %); one tested in a weighted and a weight-0 unit has the weighted unit's rate alone.
TEST_F(RecordServicesTest, ExpectedScoreRatesNeedFullMarksThatCount) {
    FixtureClassOptions o = unitClass();
    o.extraUnitRows = UnitRow(K1, 30, 11, 1, 4) + WithWeight(UnitRow(K2, 30, 12, 1, 4), 0);
    o.extraViewpointKindRows += ViewpointKindRow(304, u"技能"_qs, 30) + ViewpointKindRow(305, u"資料"_qs, 30);
    // Only K1's 40 of 50 counts for 302, which is 80 %; if K2's 10 of 50 counted as much, it would
    // be 50 of 100.
    o.extraCriteriaRows = CriteriaRow(K1, 302, 1, u"知識"_qs, 30, 50, {80, 60, 40, 20}, 40) +
                          CriteriaRow(K1, 305, 2, u"資料"_qs, 30, 0, {80, 60, 40, 20}, 0) +
                          CriteriaRow(K2, 302, 1, u"知識"_qs, 30, 50, {80, 60, 40, 20}, 10) +
                          CriteriaRow(K2, 304, 2, u"技能"_qs, 30, 50, {80, 60, 40, 20}, 30);
    openClass(o);
    const std::vector<records::_stIndExpectedRate> rates = records::LoadExpectedScoreRates(*context);
    // No value here means that the viewpoint may have no record for the term at all; a record with
    // the rate 0 would fail the comparison.
    const struct {
        int viewpoint;
        std::optional<int> rate;
    } cases[] = {{302, 80}, {304, std::nullopt}, {305, std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "viewpoint " << c.viewpoint);
        std::optional<int> found;
        for (const records::_stIndExpectedRate& r : rates) {
            if (r.subjectCode == 30 && r.viewpointCode == c.viewpoint && r.period == 1) {
                // A viewpoint has at most one record for a term, so a second one is an error even
                // if it holds the same rate.
                EXPECT_FALSE(found) << "a second rate";
                found = r.rate;
            }
        }
        EXPECT_EQ(found, c.rate);
    }
}

// 言語 of a test made of 漢字 and 言葉 expects what its halves expect, a blank half 0 of its full marks: L1's stored
// 言語 row is left for the halves, whatever it holds (here 5). 言語 stored alone (L2, weight 200) is its own part.
// By hand: 言語 (100 × 10 + 200 × 30) / (100 × 50 + 200 × 40) = 53 %, 漢字 10 of 20 = 50 %, 言葉 none.
TEST_F(RecordServicesTest, LanguageExpectsWhatItsHalvesExpect) {
    const QString L1 = u"L1"_qs;
    const QString L2 = u"L2"_qs;
    FixtureClassOptions o;
    o.unitsMarkedEntered = true;
    o.extraUnitRows = UnitRow(L1, 10, 11, 1, 4) + WithWeight(UnitRow(L2, 10, 12, 1, 4), 200);
    o.extraViewpointKindRows = ViewpointKindRow(105, u"言語"_qs, 10) + ViewpointKindRow(151, u"漢字"_qs, 10) +
                               ViewpointKindRow(152, u"言葉"_qs, 10);
    // If L1's stored 5 were used instead of the halves' 10 + 0, 言語 would be (500 + 6000) / 13000 =
    // 50 %, so 53 shows that the halves were taken. 7000 / 13000 is 53.8 %, cut to 53.
    o.extraCriteriaRows = CriteriaRow(L1, 105, 1, u"言語"_qs, 10, 50, {80, 60, 40, 20}, 5) +
                          CriteriaRow(L1, 151, 2, u"漢字"_qs, 10, 20, {80, 60, 40, 20}, 10) +
                          CriteriaRow(L1, 152, 3, u"言葉"_qs, 10, 30, {80, 60, 40, 20}, -1) +
                          CriteriaRow(L2, 105, 1, u"言語"_qs, 10, 40, {80, 60, 40, 20}, 30);
    openClass(o);
    const std::vector<records::_stIndExpectedRate> rates = records::LoadExpectedScoreRates(*context);
    // 言葉 is blank in its only unit and has no rate of its own, although its 30 full marks are part
    // of what 言語 is measured against.
    const struct {
        int viewpoint;
        std::optional<int> rate;
    } cases[] = {{105, 53}, {151, 50}, {152, std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "viewpoint " << c.viewpoint);
        std::optional<int> found;
        for (const records::_stIndExpectedRate& r : rates) {
            if (r.subjectCode == 10 && r.viewpointCode == c.viewpoint && r.period == 1) {
                EXPECT_FALSE(found) << "a second rate";
                found = r.rate;
            }
        }
        EXPECT_EQ(found, c.rate);
    }
}

// A viewpoint's axis counts only the parts that have a 期待得点: a blank part brings neither expected points nor full
// marks, where the unit's own marker takes it as 0. 言語 of the halves keeps a blank half at 0 of its full marks.
// K1: 知識 in two parts, 50 expected 40 and 50 blank; 思考 50 blank. K2: 知識 50 expected 35 (weight 200);
// 思考 50 blank. L1 (国語, merged): 漢字 20 expected 10, 言葉 30 blank, the stored 言語 50 expected 10.
// By hand: 知識 (100 × 40 + 200 × 35) / (100 × 50 + 200 × 50) = 73, not (4000 + 7000) / 20000 = 55.
TEST_F(RecordServicesTest, ExpectedRatesCountOnlyPartsWithAnExpectedScore) {
    const QString L1 = u"L1"_qs;
    // Written out because the expected score is the argument after it: there -1 is a blank, while
    // 0 would be an expected score of zero.
    const std::array<int, 4> thresholds = {80, 60, 40, 20};
    struct Case {
        const char* name;
        QString criteria;
        int subject, viewpoint;
        std::optional<int> rate;
    };
    // In the first case the blank part would turn 40 of 50 into 40 of 100 if it counted. In the
    // third, 思考 is blank in K1 and K2, and the 知識 beside it must not bring it a record. The last
    // goes the other way: the blank 言葉 keeps its 30 in the full marks, so 10 of 20 + 30 is 20 %,
    // where leaving it out would give 50 %.
    const Case cases[] = {
        {"two parts of one viewpoint, one blank: 40 of 50",
         CriteriaRow(K1, 302, 1, u"知識"_qs, 30, 50, thresholds, 40) +
             CriteriaRow(K1, 302, 2, u"知識"_qs, 30, 50, thresholds, -1),
         30, 302, 80},
        {"the same beside a weighted unit",
         CriteriaRow(K1, 302, 1, u"知識"_qs, 30, 50, thresholds, 40) +
             CriteriaRow(K1, 302, 2, u"知識"_qs, 30, 50, thresholds, -1) +
             CriteriaRow(K2, 302, 1, u"知識"_qs, 30, 50, thresholds, 35),
         30, 302, 73},
        {"a viewpoint blank in every unit: no record",
         CriteriaRow(K1, 302, 1, u"知識"_qs, 30, 50, thresholds, 40) +
             CriteriaRow(K1, 303, 2, u"思考"_qs, 30, 50, thresholds, -1) +
             CriteriaRow(K2, 303, 1, u"思考"_qs, 30, 50, thresholds, -1),
         30, 303, std::nullopt},
        {"merged 言語, 言葉 blank: 10 of 50",
         CriteriaRow(L1, 105, 1, u"言語"_qs, 10, 50, thresholds, 10) +
             CriteriaRow(L1, 151, 2, u"漢字"_qs, 10, 20, thresholds, 10) +
             CriteriaRow(L1, 152, 3, u"言葉"_qs, 10, 30, thresholds, -1),
         10, 105, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureClassOptions o = unitClass();
        // The units are the same in each case; one for which a case gives no criteria has no part
        // to bring to a rate.
        o.extraUnitRows =
            UnitRow(K1, 30, 11, 1, 4) + WithWeight(UnitRow(K2, 30, 12, 1, 4), 200) + UnitRow(L1, 10, 13, 1, 4);
        o.extraViewpointKindRows += ViewpointKindRow(105, u"言語"_qs, 10) + ViewpointKindRow(151, u"漢字"_qs, 10) +
                                    ViewpointKindRow(152, u"言葉"_qs, 10);
        o.extraCriteriaRows = c.criteria;
        openClass(o);
        std::optional<int> found;
        for (const records::_stIndExpectedRate& r : records::LoadExpectedScoreRates(*context)) {
            if (r.subjectCode == c.subject && r.viewpointCode == c.viewpoint && r.period == 1) {
                EXPECT_FALSE(found) << "a second rate";
                found = r.rate;
            }
        }
        EXPECT_EQ(found, c.rate);
    }
}

TEST_F(RecordServicesTest, GuideListsExchange48And50OnlyWhenBothAreThere) {
    // Adds 英語 to the loaded document without saving it and returns the subject codes in the order
    // of the lists. It works on whichever class is open when it is called, so it runs once after
    // each openClass().
    const auto order = [&] {
        // 英語 after 国語 and 算数 by its rank, in the loaded document.
        store::XmlTableCursor c;
        EXPECT_TRUE(c.Open(context->archivePath(), u"class.xml"_qs));
        // The code goes in twice, as key attribute and as child, the way class table rows hold
        // their keys. The values are gathered on the cursor first, and Insert then writes the row
        // from them.
        c.AddAttribute(store::classxml::kSubjectCodeField, u"50"_qs);
        c.AddField(store::classxml::kSubjectCodeField, u"50"_qs);
        c.AddField(store::classxml::kSubjectNameField, u"英語"_qs);
        c.AddField(store::classxml::kRankField, u"5"_qs);
        EXPECT_TRUE(c.Insert({}, {}, store::classxml::kSubjectKindsTable));
        QList<int> codes;
        for (const subjectdata::_stIndSubjectPointList& s : records::LoadGuideSubjectPointLists(*context)) {
            codes << s.subjectCode;
        }
        return codes;
    };
    // 生活 (48, rank 6) has no viewpoint: nothing changes places.
    openClass(unitClass());
    EXPECT_EQ(order(), (QList<int>{10, 30, 50}));

    FixtureClassOptions o = unitClass();
    // By rank alone 英語 (5) would stand before 生活 (6): 10, 30, 50, 48. The viewpoint brings 生活 into
    // the list, and with both there the two change places.
    o.extraViewpointKindRows += ViewpointKindRow(481, u"生活"_qs, 48);
    openClass(o);
    EXPECT_EQ(order(), (QList<int>{10, 30, 48, 50}));
}

TEST_F(RecordServicesTest, AFailedOpinionSaveIsToldAndLeavesNothingForALaterSave) {
    FixtureClassOptions o = unitClass();
    // The table exists but is empty, so a row found in it later was put there by SaveOpinions.
    o.extraTables = FixtureTable(u"個別期末所見文1例"_qs, {});
    openClass(o);
    // Made before the first save, so that the notice of its failure is recorded.
    NoticeRecorder notices;
    records::CDbTermEndPointEval eval(context.get());
    records::_stTermEndPointRecord r;
    r.pupilId = 0;
    r.viewpointCode = 302;
    r.termCode = 1;
    r.opinion = u"がんばりました"_qs;
    {
        // Makes saving this class's class.xml fail for as long as `fault` lives. It ends with the
        // block, so the save after the block goes through.
        const store::ScopedStoreFault fault(
            Failing({store::StoreWrite::Save, context->archivePath(), u"class.xml"_qs}));
        const records::OpinionSaveResult failed = eval.SaveOpinions({r});
        EXPECT_FALSE(failed.saved);
        // Counts the opinion handled before the file was to be saved, so it is 1 even though
        // nothing was kept; only `saved` tells whether the save succeeded.
        EXPECT_EQ(failed.written, 1);
    }
    EXPECT_FALSE(notices.texts().isEmpty()) << "the store tells the failed save";
    // If the row stayed in the loaded document, the next save of anything else would carry it into
    // the file after the failure had been reported.
    EXPECT_TRUE(loadedRows(store::classxml::kPupilTermSentence1Table).isEmpty()) << "undone in memory";

    // The same record once more, as on a second try: the file must end up with one row, not two.
    const records::OpinionSaveResult saved = eval.SaveOpinions({r});
    EXPECT_TRUE(saved.saved);
    const QStringList rows = savedRows(store::classxml::kPupilTermSentence1Table);
    ASSERT_EQ(rows.size(), 1);
    // The columns are pupil, viewpoint, term, opinion, lock flag and subject. The record was given
    // no subject here; 30 is the subject of viewpoint 302.
    EXPECT_TRUE(rows[0].startsWith(u"0,302,1,がんばりました,0,30|"_qs)) << rows[0].toStdString();
}

}  // namespace
}  // namespace tests
