// One pupil's rates and levels, computed by hand from the rules of the calculator.

#include "reports/class/achievement/AchievementCalculator.h"
#include "tests/reports/class/achievement/AchievementCases.h"

#include <gtest/gtest.h>

namespace tests {
namespace {

using namespace reports;

// The thresholds run from A down to D, and the level is the index of the first one the rate
// reaches: 79.9 misses 80 but reaches 60, so it is level 1. A threshold of 0 is reached by 0 and
// above, so 5.0 against 80/60/0/0 stops at level 2 and E cannot occur there. A rate of -1 means
// there is no rate and must give -1, not the 4 that comparing it with 80/60/40/20 would give.
TEST(LevelOfTest, ReachesTheFirstThresholdAtOrBelowTheRate) {
    const struct {
        const char* name;
        double rate;
        Thresholds thresholds;
        int level;
    } cases[] = {
        {"a rate equal to A is A", 80.0, {80, 60, 40, 20}, 0},
        {"just below A is B", 79.9, {80, 60, 40, 20}, 1},
        {"equal to D is D", 20.0, {80, 60, 40, 20}, 3},
        {"below every threshold is E", 10.0, {80, 60, 40, 20}, 4},
        {"with C and D 0 a low rate stops at C", 5.0, {80, 60, 0, 0}, 2},
        {"with C and D 0 a rate of 0 is C", 0.0, {80, 60, 0, 0}, 2},
        {"no thresholds is A", 55.0, {}, 0},
        {"no rate has no level", -1.0, {80, 60, 40, 20}, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LevelOf(c.rate, c.thresholds), c.level) << c.name;
    }
}

// Two units of 算数 in term 1: U1 of weight 2 and U2 of weight 1, one viewpoint of 10 full marks each.
ModelCase twoUnits() {
    ModelCase m;
    // The arguments are the unit's code, subject, term and weight, then its viewpoints with their
    // full marks. Weighted, U1 is worth 20 and U2 10, so the term's full marks come to 30.
    m.unit(u"U1"_qs, 30, 1, 2, {{301, 10}})
        .unit(u"U2"_qs, 30, 1, 1, {{301, 10}})
        .subjectSetting(30, {0, 1}, {80, 60, 40, 20})
        .viewpointSetting(30, {0, 1}, 301);
    return m;
}

// The figures expected of a unit, a subject term or a year. A result without a score is written as
// score -1, full marks 0, rate -1.0 and level -1, which keeps it apart from a real score of 0.
struct Expected {
    int score;
    int fullMarks;
    double rate;
    int level;
};

// Looks only at subject 30 in term 1. A blank unit must still have an entry in the unit results,
// or the lookup fails. The ASSERT ends this helper alone, so the calling test goes on to its next
// check. The rate is compared within 0.01 because the tables round values such as 63.33.
void expectUnit(const AchievementCalculator& c, const QString& code, const Expected& e, const char* name) {
    const int i = c.FindUnitResult(30, 1, code);
    ASSERT_GE(i, 0) << name;
    const _stUnitResult& r = c.unitResults()[static_cast<size_t>(i)];
    EXPECT_EQ(r.score, e.score) << name << " " << code.toStdString();
    EXPECT_EQ(r.fullMarks, e.fullMarks) << name << " " << code.toStdString();
    EXPECT_NEAR(r.rate, e.rate, 0.01) << name << " " << code.toStdString();
    EXPECT_EQ(r.level, e.level) << name << " " << code.toStdString();
}

// A term adds up weighted points and full marks rather than averaging unit rates: 7 of 10 at
// weight 2 gives 14 of 20, and 5 of 10 at weight 1 brings it to 19 of 30, or 63.33, where the
// plain mean of 70 and 50 would be 60. The absence flag makes no difference in these rows because
// no absence is recorded; a missing score alone is a blank.
TEST(AchievementCalculatorTest, UnitAndSubjectRatesWithAbsentPupilsCountedOrLeftOut) {
    const struct {
        const char* name;
        bool absenceFlag;
        int u2Points;  // -1: no score for U2
        Expected u2;
        Expected subject;
    } cases[] = {
        {"U2 unscored, absences left out: U2 adds nothing", false, -1, {-1, 0, -1.0, -1}, {14, 20, 70.0, 1}},
        {"U2 not sat and not marked absent, absences as 0: a blank, U2 adds nothing",
         true,
         -1,
         {-1, 0, -1.0, -1},
         {14, 20, 70.0, 1}},
        {"both scored, absences left out", false, 5, {5, 10, 50.0, 2}, {19, 30, 63.33, 1}},
        {"both scored, absences as 0", true, 5, {5, 10, 50.0, 2}, {19, 30, 63.33, 1}},
    };
    for (const auto& c : cases) {
        const ModelCase m = twoUnits();
        // The flag goes both into the model and onto the calculator, and the two are kept equal in
        // each row.
        ClassDataModel model = m.build(c.absenceFlag);
        AchievementCalculator calc;
        calc.absenceFlag = c.absenceFlag;
        // The calculator holds only a pointer to the model, so the model is declared first and
        // outlives it.
        calc.model = &model;
        GiveScore(calc, u"U1"_qs, 301, 1, 7);
        // A negative value adds no score at all. Passing it on, or giving 0 instead, would test
        // something other than a blank unit.
        if (c.u2Points >= 0) {
            GiveScore(calc, u"U2"_qs, 301, 1, c.u2Points);
        }
        calc.Recalculate(m.range());

        // 7 of 10 at weight 2: 70.0, B; the unit 14 of 20.
        const PupilScoreTable& s = calc.scores();
        const int record = s.FindUnitRecord(u"U1"_qs);
        const int entry = s.FindViewpointEntry(record, 301);
        ASSERT_GE(entry, 0) << c.name;
        // The weight does not show in the viewpoint's own rate: 7 of 10 and the weighted 14 of 20
        // are both 70.
        EXPECT_DOUBLE_EQ(s.unitRecords()[static_cast<size_t>(record)].entries[static_cast<size_t>(entry)].rate, 70.0);
        EXPECT_EQ(s.unitRecords()[static_cast<size_t>(record)].entries[static_cast<size_t>(entry)].level, 1);
        expectUnit(calc, u"U1"_qs, {14, 20, 70.0, 1}, c.name);
        expectUnit(calc, u"U2"_qs, c.u2, c.name);

        const int term = calc.FindSubjectTermResult(30, 1);
        ASSERT_GE(term, 0) << c.name;
        const _stSubjectTermResult& t = calc.termResults()[static_cast<size_t>(term)];
        EXPECT_EQ(t.score, c.subject.score) << c.name;
        EXPECT_EQ(t.fullMarks, c.subject.fullMarks) << c.name;
        EXPECT_NEAR(t.rate, c.subject.rate, 0.01) << c.name;
        EXPECT_EQ(t.level, c.subject.level) << c.name;
        // The model has units in term 1 only, so the year must repeat that term's score and rate.
        const int year = calc.FindSubjectResult(30);
        ASSERT_GE(year, 0) << c.name;
        EXPECT_EQ(calc.yearResults()[static_cast<size_t>(year)].score, c.subject.score) << c.name;
        EXPECT_NEAR(calc.yearResults()[static_cast<size_t>(year)].rate, c.subject.rate, 0.01) << c.name;
        // The weighted full marks of the term's settings do not depend on the pupil.
        EXPECT_EQ(model.subjectEvals()[0].settings[1].weightedFullMarks, 30) << c.name;
    }
}

// A pupil's year of 算数 (one viewpoint, a unit of 30 per term, 知識 301): a term the pupil has no score in and is
// not marked absent from (joined later, not yet entered) is blank, so it brings no full marks to the term or the
// year whatever 欠席の扱い says; a term marked absent counts 0 of its full marks only where absences count as 0.
// The year is the sum of the terms shown, and its mark the one its exact rate earns.
TEST(AchievementCalculatorTest, AYearSumsWhatItsTermsCount) {
    // One term of a row: what is entered for the pupil, then the figures the term must show.
    struct Term {
        int points;  // -1: no score; -2: no score and marked absent
        int score;   // the term's figure: -1 none
        int fullMarks;
    };
    // Blank and absent part ways only when absences count as 0. With 24, nothing and 15 points, a
    // blank term 2 gives 39 of 60, or 65.0 and level 1, under either flag. Marked absent with the
    // flag on, the same term brings 0 of 30, so the year is 39 of 90, or 43.33, which reaches only
    // the 40 threshold and level 2.
    const struct {
        const char* name;
        bool absenceFlag;
        std::vector<Term> terms;
        Expected year;
    } cases[] = {
        {"joined in term 2, absences left out", false, {{-1, -1, 0}, {27, 27, 30}, {18, 18, 30}}, {45, 60, 75.0, 1}},
        {"joined in term 2, absences as 0", true, {{-1, -1, 0}, {27, 27, 30}, {18, 18, 30}}, {45, 60, 75.0, 1}},
        {"term 2 of three blank, absences left out",
         false,
         {{24, 24, 30}, {-1, -1, 0}, {15, 15, 30}},
         {39, 60, 65.0, 1}},
        {"term 2 of three blank, absences as 0", true, {{24, 24, 30}, {-1, -1, 0}, {15, 15, 30}}, {39, 60, 65.0, 1}},
        {"term 2 of two blank, absences left out", false, {{21, 21, 30}, {-1, -1, 0}}, {21, 30, 70.0, 1}},
        {"term 2 of two blank, absences as 0", true, {{21, 21, 30}, {-1, -1, 0}}, {21, 30, 70.0, 1}},
        {"only term 2 sat of two, absences as 0", true, {{-1, -1, 0}, {27, 27, 30}}, {27, 30, 90.0, 0}},
        {"term 2 marked absent, absences left out",
         false,
         {{24, 24, 30}, {-2, -1, 0}, {15, 15, 30}},
         {39, 60, 65.0, 1}},
        {"term 2 marked absent, absences as 0", true, {{24, 24, 30}, {-2, 0, 30}, {15, 15, 30}}, {39, 90, 43.33, 2}},
    };
    for (const auto& c : cases) {
        ModelCase m;
        // Term 0 stands for the whole year and needs settings of its own beside those of the
        // numbered terms.
        std::vector<int> terms = {0};
        for (size_t t = 0; t < c.terms.size(); ++t) {
            const int term = static_cast<int>(t) + 1;
            m.unit(u"U"_qs + QString::number(term), 30, term, 1, {{301, 30}});
            terms.push_back(term);
        }
        // Subject and viewpoint get the same terms and thresholds. As 301 is the only viewpoint,
        // one set of expected figures then serves for both.
        m.subjectSetting(30, terms, {80, 60, 40, 20}).viewpointSetting(30, terms, 301, false, {80, 60, 40, 20});
        ClassDataModel model = m.build(c.absenceFlag);
        AchievementCalculator calc;
        calc.absenceFlag = c.absenceFlag;
        calc.model = &model;
        for (size_t t = 0; t < c.terms.size(); ++t) {
            const QString code = u"U"_qs + QString::number(t + 1);
            // Points of -1 fall through both branches, so the pupil has neither a score nor an
            // absence for that unit. Only -2 records an absence.
            if (c.terms[t].points >= 0) {
                GiveScore(calc, code, 301, 1, c.terms[t].points);
            } else if (c.terms[t].points == -2) {
                calc.scores().AddAbsence(code);
            }
        }
        calc.Recalculate(m.range());

        for (size_t t = 0; t < c.terms.size(); ++t) {
            const int term = static_cast<int>(t) + 1;
            const Term& e = c.terms[t];
            const int subject = calc.FindSubjectTermResult(30, term);
            const int viewpoint = calc.FindViewpointTermResult(30, term, 301);
            // A blank term may have no result at all or one with score -1; both pass. An absence
            // counted as 0 has an expected score of 0, so it does not come in here and must show a
            // real result with 30 full marks.
            if (e.score < 0) {
                // Shown empty: no figure, and no full marks that a year could add.
                if (subject >= 0) {
                    const _stSubjectTermResult& r = calc.termResults()[static_cast<size_t>(subject)];
                    EXPECT_EQ(r.score, -1) << c.name << " term " << term;
                    EXPECT_LE(r.fullMarks, 0) << c.name << " term " << term;
                }
                if (viewpoint >= 0) {
                    const _stViewpointTermResult& r = calc.viewpointResults()[static_cast<size_t>(viewpoint)];
                    EXPECT_EQ(r.score, -1) << c.name << " term " << term;
                    EXPECT_LE(r.fullMarks, 0) << c.name << " term " << term;
                }
                // The checks below need a result to exist, which a blank term does not promise.
                continue;
            }
            ASSERT_GE(subject, 0) << c.name << " term " << term;
            ASSERT_GE(viewpoint, 0) << c.name << " term " << term;
            EXPECT_EQ(calc.termResults()[static_cast<size_t>(subject)].score, e.score) << c.name << " term " << term;
            EXPECT_EQ(calc.termResults()[static_cast<size_t>(subject)].fullMarks, e.fullMarks)
                << c.name << " term " << term;
            EXPECT_EQ(calc.viewpointResults()[static_cast<size_t>(viewpoint)].score, e.score)
                << c.name << " term " << term;
            EXPECT_EQ(calc.viewpointResults()[static_cast<size_t>(viewpoint)].fullMarks, e.fullMarks)
                << c.name << " term " << term;
        }

        const int year = calc.FindSubjectResult(30);
        ASSERT_GE(year, 0) << c.name;
        const _stSubjectYearResult& y = calc.yearResults()[static_cast<size_t>(year)];
        EXPECT_EQ(y.score, c.year.score) << c.name;
        EXPECT_EQ(y.fullMarks, c.year.fullMarks) << c.name;
        EXPECT_NEAR(y.rate, c.year.rate, 0.01) << c.name;
        EXPECT_EQ(y.level, c.year.level) << c.name;
        // Asking for term 0 gives the viewpoint's result for the year. It has to agree with the
        // subject's year in score, full marks, rate and level.
        const int viewpointYear = calc.FindViewpointTermResult(30, 0, 301);
        ASSERT_GE(viewpointYear, 0) << c.name;
        const _stViewpointTermResult& v = calc.viewpointResults()[static_cast<size_t>(viewpointYear)];
        EXPECT_EQ(v.score, c.year.score) << c.name;
        EXPECT_EQ(v.fullMarks, c.year.fullMarks) << c.name;
        EXPECT_NEAR(v.rate, c.year.rate, 0.01) << c.name;
        EXPECT_EQ(v.level, c.year.level) << c.name;
    }
}

// Subject 40 has settings for the year and term 2 but none for term 1. V1 is still rated as a
// unit, yet its 8 points go into neither a term nor the year. The year is therefore 6 of 10, or
// 60.0; with V1 it would be 14 of 20, or 70.0.
TEST(AchievementCalculatorTest, ASubjectTermWithoutItsSettingHasNoResultAndLendsItsUnitsToNone) {
    ModelCase m;
    m.unit(u"V1"_qs, 40, 1, 1, {{401, 10}}).unit(u"V2"_qs, 40, 2, 1, {{401, 10}}).subjectSetting(40, {0, 2});
    ClassDataModel model = m.build(false);
    AchievementCalculator calc;
    calc.model = &model;
    GiveScore(calc, u"V1"_qs, 401, 1, 8);
    GiveScore(calc, u"V2"_qs, 401, 1, 6);
    calc.Recalculate(m.range());

    EXPECT_GE(calc.FindUnitResult(40, 1, u"V1"_qs), 0) << "the unit itself is rated";
    EXPECT_EQ(calc.FindSubjectTermResult(40, 1), -1);
    const int second = calc.FindSubjectTermResult(40, 2);
    ASSERT_GE(second, 0);
    EXPECT_EQ(calc.termResults()[static_cast<size_t>(second)].score, 6);
    EXPECT_EQ(calc.termResults()[static_cast<size_t>(second)].fullMarks, 10);
    const int year = calc.FindSubjectResult(40);
    ASSERT_GE(year, 0);
    EXPECT_EQ(calc.yearResults()[static_cast<size_t>(year)].score, 6);
    EXPECT_DOUBLE_EQ(calc.yearResults()[static_cast<size_t>(year)].rate, 60.0);
}

// Viewpoints 151 and 152 sit in the unit beside 104 but stay out of its total: the unit is 40 of
// 50, or 80.0, where adding them would give 65 of 100. Each still gets a viewpoint result of its
// own for the term and the year.
TEST(AchievementCalculatorTest, KanjiAndWordsCountInViewpointResultsOnly) {
    ModelCase m;
    m.unit(u"K1"_qs, 10, 1, 1, {{104, 50, 1}, {151, 30, 2}, {152, 20, 3}})
        .subjectSetting(10, {0, 1})
        .viewpointSetting(10, {0, 1}, 104)
        .viewpointSetting(10, {0, 1}, 151)
        .viewpointSetting(10, {0, 1}, 152);
    ClassDataModel model = m.build(false);
    AchievementCalculator calc;
    calc.model = &model;
    GiveScore(calc, u"K1"_qs, 104, 1, 40);
    GiveScore(calc, u"K1"_qs, 151, 2, 15);
    GiveScore(calc, u"K1"_qs, 152, 3, 10);
    calc.Recalculate(m.range());

    const int unit = calc.FindUnitResult(10, 1, u"K1"_qs);
    ASSERT_GE(unit, 0);
    EXPECT_EQ(calc.unitResults()[static_cast<size_t>(unit)].score, 40);
    EXPECT_EQ(calc.unitResults()[static_cast<size_t>(unit)].fullMarks, 50);
    EXPECT_DOUBLE_EQ(calc.unitResults()[static_cast<size_t>(unit)].rate, 80.0);
    // The model's total for the unit follows the same rule: 50, not the 100 that all three
    // viewpoints add up to.
    EXPECT_EQ(model.unitGroups()[0].units[0].totalFullMarks, 50);

    // Term 0 is the year. With a single term in the model its figures equal those of term 1.
    const struct {
        int term;
        int viewpoint;
        int score;
        int fullMarks;
    } viewpoints[] = {{1, 104, 40, 50}, {1, 151, 15, 30}, {1, 152, 10, 20}, {0, 151, 15, 30}, {0, 152, 10, 20}};
    for (const auto& v : viewpoints) {
        const int i = calc.FindViewpointTermResult(10, v.term, v.viewpoint);
        ASSERT_GE(i, 0) << v.viewpoint << " in " << v.term;
        EXPECT_EQ(calc.viewpointResults()[static_cast<size_t>(i)].score, v.score) << v.viewpoint;
        EXPECT_EQ(calc.viewpointResults()[static_cast<size_t>(i)].fullMarks, v.fullMarks) << v.viewpoint;
    }
}

// 国語's 言語 (105) is the sum of its halves 漢字 and 言葉: with absences left out it is rated against the full marks
// of the halves the pupil has, not 0 of a blank half's. A unit of 読む 50 and 言語 50 (漢字 30 at the next part,
// 言葉 20 after it), thresholds 80/60/40/20; by hand, a blank half leaves its full marks out of every total.
TEST(AchievementCalculatorTest, ABlankHalfOfLanguageLeavesItsFullMarksOut) {
    // In the first row 30 + 18 points stand against 50 + 30 full marks, which is 60 % and level 1;
    // counting the blank half's 20 as well would give 48 of 100 and level 2. In the last row
    // neither half is entered but 105 has a score, so its own 50 full marks apply and must not
    // shrink to 0.
    const struct {
        const char* name;
        int kanji;  // -1: blank
        int words;  // -1: blank
        int language;
        int unitScore, unitFullMarks, unitLevel;  // 読む 30 + 言語
        int languageFullMarks;
    } cases[] = {
        {"言葉 blank: 48 of 80 = 60 % B", 18, -1, 18, 48, 80, 1, 30},
        {"漢字 blank: 40 of 70 = 57 % C", -1, 10, 10, 40, 70, 2, 20},
        {"both entered: 60 of 100 = 60 % B", 18, 12, 30, 60, 100, 1, 50},
        {"a 言語 stored without halves keeps its own full marks", -1, -1, 30, 60, 100, 1, 50},
    };
    for (const auto& c : cases) {
        ModelCase m;
        // The full marks of 151 and 152 together make up the 50 of 105. They are not added a
        // second time, so a complete unit is worth 100 and not 150.
        m.unit(u"L1"_qs, 10, 1, 1, {{101, 50, 1}, {105, 50, 2}, {151, 30, 3}, {152, 20, 4}})
            .subjectSetting(10, {0, 1}, {80, 60, 40, 20})
            .viewpointSetting(10, {0, 1}, 101)
            .viewpointSetting(10, {0, 1}, 105);
        ClassDataModel model = m.build(false);
        AchievementCalculator calc;
        calc.model = &model;
        GiveScore(calc, u"L1"_qs, 101, 1, 30);
        // The score of 105 is entered directly in each row; the halves below decide which full
        // marks it is measured against.
        GiveScore(calc, u"L1"_qs, 105, 2, c.language);
        if (c.kanji >= 0) {
            GiveScore(calc, u"L1"_qs, 151, 3, c.kanji);
        }
        if (c.words >= 0) {
            GiveScore(calc, u"L1"_qs, 152, 4, c.words);
        }
        calc.Recalculate(m.range());

        const int unit = calc.FindUnitResult(10, 1, u"L1"_qs);
        ASSERT_GE(unit, 0) << c.name;
        const _stUnitResult& u = calc.unitResults()[static_cast<size_t>(unit)];
        EXPECT_EQ(u.score, c.unitScore) << c.name;
        EXPECT_EQ(u.fullMarks, c.unitFullMarks) << c.name;
        EXPECT_EQ(u.level, c.unitLevel) << c.name;
        const int term = calc.FindSubjectTermResult(10, 1);
        ASSERT_GE(term, 0) << c.name;
        EXPECT_EQ(calc.termResults()[static_cast<size_t>(term)].fullMarks, c.unitFullMarks) << c.name;
        const int year = calc.FindSubjectResult(10);
        ASSERT_GE(year, 0) << c.name;
        EXPECT_EQ(calc.yearResults()[static_cast<size_t>(year)].level, c.unitLevel) << c.name;
        // Period 1 is the term and 0 the year. The reduced full marks must reach both.
        for (const int period : {1, 0}) {
            const int language = calc.FindViewpointTermResult(10, period, 105);
            ASSERT_GE(language, 0) << c.name;
            EXPECT_EQ(calc.viewpointResults()[static_cast<size_t>(language)].score, c.language) << c.name;
            EXPECT_EQ(calc.viewpointResults()[static_cast<size_t>(language)].fullMarks, c.languageFullMarks) << c.name;
        }
    }
}

// Two parts of one unit share viewpoint 301, at ranks 1 and 2. They must end up in a single entry
// holding 6 + 3 = 9 points of 10 + 5 = 15, which is 60.0. Nothing is absent here, so both flag
// values must give the same.
TEST(AchievementCalculatorTest, TheFrontAndBackSideOfATestAreSummed) {
    for (const bool absenceFlag : {false, true}) {
        ModelCase m;
        m.unit(u"F1"_qs, 30, 1, 1, {{301, 10, 1}, {301, 5, 2}}).subjectSetting(30, {0, 1});
        ClassDataModel model = m.build(absenceFlag);
        AchievementCalculator calc;
        calc.absenceFlag = absenceFlag;
        calc.model = &model;
        GiveScore(calc, u"F1"_qs, 301, 1, 6);
        GiveScore(calc, u"F1"_qs, 301, 2, 3);
        calc.Recalculate(m.range());

        const PupilScoreTable& s = calc.scores();
        const int record = s.FindUnitRecord(u"F1"_qs);
        ASSERT_EQ(s.unitRecords()[static_cast<size_t>(record)].entries.size(), 1u) << absenceFlag;
        const _stViewpointScore& e = s.unitRecords()[static_cast<size_t>(record)].entries[0];
        EXPECT_EQ(e.points, 9) << absenceFlag;
        EXPECT_EQ(e.fullMarks, 15) << absenceFlag;
        EXPECT_DOUBLE_EQ(e.rate, 60.0) << absenceFlag;
    }
}

// Three units of 算数 in term 1 with their attitude marks, in a class of three steps whose attitude criteria have
// B at 60: A counts 100, B 60, C half of B.
class AttitudeTest : public testing::Test {
protected:
    // Every unit gets an ordinary score of 5 of 10, so the term has a result to carry the attitude
    // figures. Viewpoint 399 is set up as the attitude viewpoint and receives no scores. The model
    // is a member because the calculator keeps a pointer to it after this method returns.
    void SetUp() override {
        m_case.unit(u"A1"_qs, 30, 1, 1, {{301, 10}})
            .unit(u"A2"_qs, 30, 1, 1, {{301, 10}})
            .unit(u"A3"_qs, 30, 1, 1, {{301, 10}})
            .subjectSetting(30, {0, 1})
            .viewpointSetting(30, {0, 1}, 301)
            .viewpointSetting(30, {0, 1}, 399, true);
        m_model = m_case.build(false);
        m_calc.model = &m_model;
        for (const QString& unit : {u"A1"_qs, u"A2"_qs, u"A3"_qs}) {
            GiveScore(m_calc, unit, 301, 1, 5);
        }
    }

    // Stores a unit's mark with the number 7, which is summed apart from the mark's value. Without
    // criteria the unit has no threshold for B, and its mark is not counted.
    void evaluate(const QString& unit, const QString& mark, bool withCriteria = true) {
        m_calc.scores().AddUnitAttitude({unit, mark, 7});
        if (withCriteria) {
            m_criteria.Set(30, unit, {80, 60, 0, 0});
        }
    }

    // Recalculate has to run first, since the attitude figures are kept in the term and year
    // results it produces. The returned reference points into the calculator's own results, so it
    // should be read before they are calculated again.
    const _stSubjectTermResult& term() {
        m_calc.Recalculate(m_case.range());
        m_calc.ComputeAttitude(m_criteria);
        return m_calc.termResults()[static_cast<size_t>(m_calc.FindSubjectTermResult(30, 1))];
    }

    ModelCase m_case;
    ClassDataModel m_model;
    AchievementCalculator m_calc;
    AttitudeCriteria m_criteria{classdata::EvaluationSteps::Three};
};

// The marks are worth 100 + 60 + 30 = 190 over three units. The mean of 63.33 is cut to 63, which
// still reaches the 60 of B. The numeric sum is separate: 3 x 7 = 21.
TEST_F(AttitudeTest, MarksABAndCGiveTheTruncatedMean) {
    evaluate(u"A1"_qs, u"A"_qs);
    evaluate(u"A2"_qs, u"B"_qs);
    evaluate(u"A3"_qs, u"C"_qs);
    const _stSubjectTermResult& t = term();
    EXPECT_EQ(t.attitudeSum, 190);
    EXPECT_EQ(t.attitudeCount, 3);
    EXPECT_EQ(t.attitudeNumericSum, 21);
    EXPECT_EQ(t.attitudeLevel, 1) << "63 reaches B";
    const _stSubjectYearResult& year = m_calc.yearResults()[static_cast<size_t>(m_calc.FindSubjectResult(30))];
    EXPECT_EQ(year.attitudeRate, 63);
    EXPECT_EQ(year.attitudeLevel, 1);
}

TEST_F(AttitudeTest, WhatIsNoMarkOfTheClassCountsNothing) {
    // A1 always has a B, worth 60, so a mark in A2 that does not count must leave count 1 and sum
    // 60. Counting it as 0 points would already show as count 2. The last row is the counterpart:
    // C does count and adds 30.
    const struct {
        const char* name;
        QString mark;
        bool criteria;
        int count;
        int sum;
    } cases[] = {
        {"an empty mark", u""_qs, true, 1, 60},
        {"a dash", u"-"_qs, true, 1, 60},
        {"a letter that is no mark", u"X"_qs, true, 1, 60},
        {"D in a class of three steps", u"D"_qs, true, 1, 60},
        {"A of a unit without attitude criteria", u"A"_qs, false, 1, 60},
        {"C counts half of B", u"C"_qs, true, 2, 90},
    };
    for (const auto& c : cases) {
        // All rows share one fixture object, so its state is replaced and SetUp is called by hand
        // for each. Otherwise marks from earlier rows would remain, and the row without criteria
        // would find those an earlier row had set for A2. SetUp also points the new calculator at
        // the rebuilt model.
        m_case = ModelCase();
        m_calc = AchievementCalculator();
        m_criteria = AttitudeCriteria(classdata::EvaluationSteps::Three);
        SetUp();
        evaluate(u"A1"_qs, u"B"_qs);
        evaluate(u"A2"_qs, c.mark, c.criteria);
        const _stSubjectTermResult& t = term();
        EXPECT_EQ(t.attitudeCount, c.count) << c.name;
        EXPECT_EQ(t.attitudeSum, c.sum) << c.name;
    }
}

// The average divides by the subjects that have a rate, not by those asked for. Only subject 30
// has one, 14 of 20 or 70.0, so asking for 30 and 10 gives 70.0 and not 35.0. With no rated
// subject the answer is -1.0, which cannot be taken for a rate of 0. The first argument is the
// term, with 0 for the year.
TEST(AchievementCalculatorTest, AverageRateOfNothingIsNoRate) {
    const ModelCase m = twoUnits();
    ClassDataModel model = m.build(false);
    AchievementCalculator calc;
    calc.model = &model;
    GiveScore(calc, u"U1"_qs, 301, 1, 7);
    calc.Recalculate(m.range());
    EXPECT_DOUBLE_EQ(calc.AverageRate(0, {}), -1.0);
    EXPECT_DOUBLE_EQ(calc.AverageRate(0, {10, 40}), -1.0) << "subjects without rates";
    EXPECT_DOUBLE_EQ(calc.AverageRate(0, {30, 10}), 70.0);
    EXPECT_DOUBLE_EQ(calc.AverageRate(1, {30}), 70.0);
}

}  // namespace
}  // namespace tests
