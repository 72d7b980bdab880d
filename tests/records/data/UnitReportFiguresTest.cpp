// The figures of the per-pupil unit report (a unit's weighted full marks, expected score and class average, a
// subject's full marks and two class rates, a pupil's weighted score) against a second computation written here
// from the rules of the report, over an untidy term: two subjects, weights 100 and 50, a merged 言語 part, an
// attitude viewpoint with scores, parts left unentered, pupils absent, a pupil who transferred out, with absences
// counted as zero and left out.

#include "classcontext/CClassContext.h"
#include "records/data/CDbPersonalUnitReport.h"
#include "subjectdata/UnitDataCache.h"
#include "tests/classdata/FixtureClass.h"
#include "tests/records/data/RecordRows.h"
#include "tests/subjectdata/FreshUnitCachesTest.h"
#include "tests/support/Exact.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <tuple>

namespace tests {
namespace {

constexpr int kFiguresPeriod = 3;  // the third term holds only the units below

struct FigUnit {
    const char16_t* code;
    int subject;
    int weight;
    bool scored = true;  // FE's attitude is evaluated, its test not scored yet
};
struct FigPart {
    const char16_t* unit;
    int viewpoint;
    int rank;
    const char16_t* name;
    int fullMarks;
    int expected;
};
struct FigScore {
    int pupil;
    const char16_t* unit;
    int viewpoint;
    int rank;
    int score;
};
struct FigAbsence {
    int pupil;
    const char16_t* unit;
};

const std::vector<FigUnit> kFigUnits = {{u"F1", 30, 100}, {u"F2", 30, 50}, {u"FL", 10, 100}, {u"FE", 10, 100, false}};
const std::vector<FigPart> kFigParts = {
    {u"F1", 302, 1, u"知識", 20, 15},  {u"F1", 303, 2, u"思考", 30, 20},   {u"F2", 302, 1, u"知識", 10, 8},
    {u"F2", 301, 3, u"関意態", 15, 5}, {u"FL", 102, 1, u"話・聞", 40, 30}, {u"FL", 151, 2, u"漢字", 30, 20},
    {u"FL", 152, 3, u"言葉", 30, 25},  {u"FL", 105, 4, u"言語", 60, 45},   {u"FE", 102, 1, u"話・聞", 20, 10},
};
// Pupil 1 has transferred out; pupil 2 missed F2 and pupil 3 F1 and FE (nothing of 国語 rated for him); pupil 4 left
// parts unentered.
const std::vector<FigScore> kFigScores = {
    {0, u"F1", 302, 1, 18}, {0, u"F1", 303, 2, 21}, {0, u"F2", 302, 1, 7},  {0, u"F2", 301, 3, 10},
    {1, u"F1", 302, 1, 20}, {1, u"F1", 303, 2, 30}, {2, u"F1", 302, 1, 11}, {2, u"F1", 303, 2, -1},
    {2, u"F2", 302, 1, -1}, {2, u"F2", 301, 3, -1}, {3, u"F1", 302, 1, -1}, {3, u"F1", 303, 2, -1},
    {3, u"F2", 302, 1, 4},  {3, u"F2", 301, 3, 5},  {4, u"F1", 302, 1, -1}, {4, u"F1", 303, 2, -1},
    {4, u"F2", 302, 1, 9},  {4, u"F2", 301, 3, -1}, {0, u"FL", 102, 1, 33}, {0, u"FL", 151, 2, 25},
    {0, u"FL", 152, 3, 17}, {0, u"FL", 105, 4, 42}, {2, u"FL", 102, 1, 20}, {2, u"FL", 151, 2, -1},
    {2, u"FL", 152, 3, 29}, {2, u"FL", 105, 4, 29}, {4, u"FL", 102, 1, -1}, {4, u"FL", 151, 2, -1},
    {4, u"FL", 152, 3, -1}, {4, u"FL", 105, 4, -1}, {3, u"FE", 102, 1, -1},
};
const std::vector<FigAbsence> kFigAbsences = {{2, u"F2"}, {3, u"F1"}, {4, u"FL"}, {3, u"FE"}};
const std::set<int> kFigActive = {0, 2, 3, 4};

QString q(const char16_t* text) {
    return QString::fromUtf16(text);
}

const FigUnit& unitOf(const char16_t* code) {
    return *std::find_if(kFigUnits.begin(), kFigUnits.end(), [&](const FigUnit& u) { return q(u.code) == q(code); });
}

bool isMerged(int viewpoint) {
    return viewpoint == 105;
}

bool isAttitude(const FigPart& part) {
    return q(part.name) == u"関意態"_qs || q(part.name) == u"態度"_qs;
}

bool absentFrom(int pupil, const char16_t* unit) {
    return std::any_of(kFigAbsences.begin(), kFigAbsences.end(),
                       [&](const FigAbsence& a) { return a.pupil == pupil && q(a.unit) == q(unit); });
}

const FigPart* partOf(const FigScore& s) {
    for (const FigPart& p : kFigParts) {
        if (q(p.unit) == q(s.unit) && p.viewpoint == s.viewpoint && p.rank == s.rank) {
            return &p;
        }
    }
    return nullptr;
}

// The scores the report reads: those of pupils on the roster, without the merged part.
std::vector<FigScore> countedScores() {
    std::vector<FigScore> out;
    for (const FigScore& s : kFigScores) {
        if (kFigActive.contains(s.pupil) && !isMerged(s.viewpoint)) {
            out.push_back(s);
        }
    }
    return out;
}

// The weighted figures in hundredths (the figure times the weight in percent), exact: rule 7.
struct UnitFigures {
    long long fullMarks = 0;
    long long expected = 0;
    std::optional<float> classAverage;
};
struct SubjectFigures {
    long long fullMarksTotal = -1;
    int rateByTotals = -1;
    int rateByPupils = -1;
};
struct PupilFigures {
    std::optional<long long> score;
    long long enteredFullMarks = 0;
};

UnitFigures handUnit(const FigUnit& unit, bool absentAsZero) {
    UnitFigures f;
    // A test not scored yet has nothing to rate: no full marks, no expected score, no class average, whoever was
    // absent from it.
    if (!unit.scored) {
        return f;
    }
    int full = 0;
    int expected = 0;
    for (const FigPart& p : kFigParts) {
        if (q(p.unit) == q(unit.code) && !isMerged(p.viewpoint)) {
            full += p.fullMarks;
            expected += p.expected;
        }
    }
    f.fullMarks = static_cast<long long>(full) * unit.weight;
    f.expected = static_cast<long long>(expected) * unit.weight;

    std::map<int, float> perPupil;
    if (absentAsZero) {
        for (const FigScore& s : countedScores()) {
            if (q(s.unit) != q(unit.code) || (s.score == -1 && !absentFrom(s.pupil, s.unit))) {
                continue;
            }
            perPupil[s.pupil] += static_cast<float>(std::max(0, s.score) * unit.weight / 100.0);
        }
    } else {
        std::map<int, std::pair<long, long>> sums;
        for (const FigScore& s : countedScores()) {
            const FigPart* p = partOf(s);
            if (q(s.unit) != q(unit.code) || s.score == -1 || !p || isAttitude(*p)) {
                continue;
            }
            sums[s.pupil].first += s.score * unit.weight;
            sums[s.pupil].second += p->fullMarks * unit.weight;
        }
        for (const auto& [pupil, sum] : sums) {
            perPupil[pupil] =
                sum.second > 0 ? static_cast<float>(sum.first) / static_cast<float>(sum.second) * 100.0f : 0.0f;
        }
    }
    if (!perPupil.empty()) {
        float total = 0;
        for (const auto& [pupil, value] : perPupil) {
            total += value;
        }
        f.classAverage = total / static_cast<float>(perPupil.size());
    }
    return f;
}

// A subject's figures: its weighted full marks and the class's rate by totals over the units that weigh (a unit of
// weight 0 leaves the totals), and the mean of the pupils' rates; all exact, cut once.
SubjectFigures handSubject(int subject) {
    SubjectFigures f;
    std::set<int> counted;
    // A pupil counts where something of the subject is rated for him: a score, or an absence from a unit scored
    // and weighing.
    for (const FigScore& s : countedScores()) {
        const FigUnit& unit = unitOf(s.unit);
        if (unit.subject == subject && unit.scored && unit.weight != 0 &&
            (s.score != -1 || absentFrom(s.pupil, s.unit))) {
            counted.insert(s.pupil);
        }
    }
    long long weightedScores = 0;
    long long pupilFullMarks = 0;
    long long fullMarks = 0;
    bool any = false;
    for (const FigUnit& unit : kFigUnits) {
        if (unit.subject != subject || counted.empty() || unit.weight == 0 || !unit.scored) {
            continue;
        }
        int full = 0;
        for (const FigPart& p : kFigParts) {
            if (q(p.unit) == q(unit.code) && !isMerged(p.viewpoint)) {
                full += p.fullMarks;
            }
        }
        long long total = 0;
        // With absences as 0 a pupil brings the unit's full marks when he sat it or is marked absent from it; a
        // blank unit he neither sat nor missed brings none.
        std::set<int> sat;
        for (const FigScore& s : countedScores()) {
            if (q(s.unit) == q(unit.code) && s.score != -1) {
                total += s.score;
                sat.insert(s.pupil);
            }
        }
        for (const int pupil : kFigActive) {
            if (sat.contains(pupil) || absentFrom(pupil, unit.code)) {
                pupilFullMarks += static_cast<long long>(full) * unit.weight;
            }
        }
        weightedScores += total * unit.weight;
        fullMarks += static_cast<long long>(full) * unit.weight;
        any = true;
    }
    if (any) {
        f.fullMarksTotal = fullMarks;
        f.rateByTotals = pupilFullMarks != 0 ? Fraction(weightedScores, pupilFullMarks).Percent() : 0;
    }
    std::map<int, std::pair<long long, long long>> perPupil;
    for (const FigScore& s : countedScores()) {
        const FigUnit& unit = unitOf(s.unit);
        if (unit.subject != subject || s.score == -1 || unit.weight == 0) {
            continue;
        }
        const FigPart* p = partOf(s);
        perPupil[s.pupil].first += static_cast<long long>(s.score) * unit.weight;
        perPupil[s.pupil].second += static_cast<long long>(p ? p->fullMarks : 0) * unit.weight;
    }
    if (!perPupil.empty()) {
        Fraction sum;
        for (const auto& [pupil, sums] : perPupil) {
            sum += sums.second > 0 ? Fraction(sums.first, sums.second) : Fraction();
        }
        f.rateByPupils = (sum / static_cast<std::int64_t>(perPupil.size())).Percent();
    }
    return f;
}

PupilFigures handPupil(int pupil, const FigUnit& unit) {
    PupilFigures f;
    long long score = 0;
    long long full = 0;
    bool any = false;
    for (const FigScore& s : countedScores()) {
        const FigPart* p = partOf(s);
        if (s.pupil != pupil || q(s.unit) != q(unit.code) || s.score == -1 || !p) {
            continue;
        }
        score += static_cast<long long>(unit.weight) * s.score;
        full += static_cast<long long>(p->fullMarks) * unit.weight;
        any = true;
    }
    if (any) {
        f.score = score;
        f.enteredFullMarks = full;
    }
    return f;
}

FixtureClassOptions figuresClass() {
    FixtureClassOptions o;
    o.unitsMarkedEntered = true;
    o.rosterRows = PupilRow(0, 1, u"1"_qs, u"青木"_qs, false) + PupilRow(1, 2, u"2"_qs, u"石田"_qs, true) +
                   PupilRow(2, 3, u"3"_qs, u"上野"_qs, false) + PupilRow(3, 4, u"4"_qs, u"江口"_qs, false) +
                   PupilRow(4, 5, u"5"_qs, u"大野"_qs, false);
    for (const FigUnit& u : kFigUnits) {
        QString row = WithWeight(UnitRow(q(u.code), u.subject, 20, kFiguresPeriod, 5), u.weight);
        if (!u.scored) {
            row.replace(u"<得点入力フラグ>1</得点入力フラグ>"_qs, u"<得点入力フラグ>0</得点入力フラグ>"_qs);
        }
        o.extraUnitRows += row;
    }
    std::set<int> kinds;
    for (const FigPart& p : kFigParts) {
        const int subject = unitOf(p.unit).subject;
        o.extraCriteriaRows +=
            CriteriaRow(q(p.unit), p.viewpoint, p.rank, q(p.name), subject, p.fullMarks, {80, 60, 0, 0}, p.expected);
        // 話・聞 and 関意態 are the fixture's own kinds.
        if (p.viewpoint != 102 && p.viewpoint != 301 && kinds.insert(p.viewpoint).second) {
            o.extraViewpointKindRows += ViewpointKindRow(p.viewpoint, q(p.name), subject);
        }
    }
    for (const FigScore& s : kFigScores) {
        o.unitScoreRows += ScoreRow(s.pupil, q(s.unit), s.viewpoint, s.rank, s.score, unitOf(s.unit).subject);
    }
    QString absences;
    for (const FigAbsence& a : kFigAbsences) {
        absences += AbsenceRow(a.pupil, q(a.unit), unitOf(a.unit).subject);
    }
    o.absenceRows = absences;
    return o;
}

class UnitReportFiguresTest : public FreshUnitCachesTest {};

TEST_F(UnitReportFiguresTest, EveryFigureEqualsTheSecondComputation) {
    openClass(figuresClass());
    for (const bool absentAsZero : {true, false}) {
        SCOPED_TRACE(absentAsZero ? "absences count as zero" : "absences left out");
        context->applicationState().absentCountsAsZero = absentAsZero;
        for (const int pupil : kFigActive) {
            SCOPED_TRACE(pupil);
            records::CDbPersonalUnitReport report(context.get());
            ASSERT_EQ(report.LoadUnits(kFiguresPeriod, nullptr, true), 1);
            ASSERT_EQ(report.LoadShownPupil(nullptr, kFiguresPeriod, pupil), 1);
            for (const FigUnit& unit : kFigUnits) {
                SCOPED_TRACE(q(unit.code).toStdString());
                const records::_stUnitReportUnit* shown = report.FindUnit(unit.subject, q(unit.code));
                ASSERT_NE(shown, nullptr);
                const UnitFigures hand = handUnit(unit, absentAsZero);
                EXPECT_EQ(shown->fullMarks, hand.fullMarks);
                EXPECT_EQ(shown->expectedScore, hand.expected);
                EXPECT_EQ(shown->hasClassAverage, hand.classAverage.has_value());
                if (hand.classAverage) {
                    EXPECT_FLOAT_EQ(static_cast<float>(shown->classAverage), *hand.classAverage);
                }
                const PupilFigures own = handPupil(pupil, unit);
                EXPECT_EQ(shown->hasScore, own.score.has_value());
                if (own.score) {
                    EXPECT_EQ(shown->score, *own.score);
                    EXPECT_EQ(shown->enteredFullMarks, own.enteredFullMarks);
                }
            }
            for (const records::_stUnitReportSubject& subject : report.subjects()) {
                if (subject.subjectCode != 10 && subject.subjectCode != 30) {
                    continue;
                }
                SCOPED_TRACE(subject.subjectCode);
                const SubjectFigures hand = handSubject(subject.subjectCode);
                EXPECT_EQ(subject.fullMarksTotal, hand.fullMarksTotal);
                EXPECT_EQ(subject.rateByTotals, hand.rateByTotals);
                EXPECT_EQ(subject.rateByPupils, hand.rateByPupils);
            }
        }
    }
}

// Small classes whose figures a teacher checks on paper, in exact fractions. A class of one: W1 (weight 100) 知識
// 10 of 20 and 思考 43 of 80, 53 of 100, so the class average is his own 53 %; W0 (weight 0) 知識 40 of 50, 80 % of
// its own, weighs 0 of 0 in the weighted columns and is left out of the subject's totals (53 of 100, 53 %). A class
// of two: H (weight 50) 知識 15 of 15 for both pupils, 7.5 of 7.5 weighted, 100 %, never more.
struct SmallUnit {
    const char16_t* code;
    int weight;
    std::vector<std::pair<int, int>> parts;  // (viewpoint, full marks), ranked from 1
};
struct SmallClass {
    const char* name;
    std::vector<SmallUnit> units;
    std::vector<std::vector<int>> scores;  // per pupil, per unit in order, per part
    struct Unit {
        const char16_t* code;
        int classAverage;            // as the sheets print it, without absences as zero
        long long fullMarks, score;  // weighted, in hundredths
    };
    std::vector<Unit> expected;
    int rateByPupils;
    int rateByTotals;
};

FixtureClassOptions smallClass(const SmallClass& c) {
    FixtureClassOptions o;
    o.unitsMarkedEntered = true;
    QString roster;
    for (size_t p = 0; p < c.scores.size(); ++p) {
        const int id = static_cast<int>(p);
        roster += PupilRow(id, id + 1, QString::number(id + 1), u"児童"_qs + QString::number(id + 1), false);
    }
    o.rosterRows = roster;
    o.extraViewpointKindRows = ViewpointKindRow(302, u"知識"_qs, 30) + ViewpointKindRow(303, u"思考"_qs, 30);
    for (size_t u = 0; u < c.units.size(); ++u) {
        const SmallUnit& unit = c.units[u];
        o.extraUnitRows +=
            WithWeight(UnitRow(q(unit.code), 30, 20 + static_cast<int>(u), kFiguresPeriod, 5), unit.weight);
        for (size_t k = 0; k < unit.parts.size(); ++k) {
            const auto [viewpoint, full] = unit.parts[k];
            o.extraCriteriaRows += CriteriaRow(q(unit.code), viewpoint, static_cast<int>(k) + 1,
                                               viewpoint == 302 ? u"知識"_qs : u"思考"_qs, 30, full, {80, 60, 0, 0}, 0);
        }
        for (size_t p = 0; p < c.scores.size(); ++p) {
            o.unitScoreRows +=
                ScoreRow(static_cast<int>(p), q(unit.code), unit.parts[0].first, 1, c.scores[p][u * 2], 30);
            if (unit.parts.size() > 1) {
                o.unitScoreRows +=
                    ScoreRow(static_cast<int>(p), q(unit.code), unit.parts[1].first, 2, c.scores[p][u * 2 + 1], 30);
            }
        }
    }
    return o;
}

TEST_F(UnitReportFiguresTest, SmallClassesGetTheFiguresATeacherWorksOutExactly) {
    const SmallClass classes[] = {
        {"a class of one with a unit weighted 0",
         {{u"W1", 100, {{302, 20}, {303, 80}}}, {u"W0", 0, {{302, 50}}}},
         {{10, 43, 40, 0}},
         {{u"W1", 53, 10000, 5300}, {u"W0", 80, 0, 0}},
         53,
         53},
        {"a class of two at full marks, weight 50",
         {{u"H1", 50, {{302, 15}}}},
         {{15, 0}, {15, 0}},
         {{u"H1", 100, 750, 750}},
         100,
         100},
    };
    for (const SmallClass& c : classes) {
        SCOPED_TRACE(c.name);
        openClass(smallClass(c));
        subjectdata::ClearUnitDataCaches();
        context->applicationState().absentCountsAsZero = false;
        records::CDbPersonalUnitReport report(context.get());
        ASSERT_EQ(report.LoadUnits(kFiguresPeriod, nullptr, true), 1);
        ASSERT_EQ(report.LoadShownPupil(nullptr, kFiguresPeriod, 0), 1);
        for (const auto& e : c.expected) {
            SCOPED_TRACE(q(e.code).toStdString());
            const records::_stUnitReportUnit* shown = report.FindUnit(30, q(e.code));
            ASSERT_NE(shown, nullptr);
            ASSERT_TRUE(shown->hasClassAverage && shown->hasScore);
            EXPECT_EQ(static_cast<int>(shown->classAverage), e.classAverage);
            EXPECT_EQ(shown->fullMarks, e.fullMarks);
            EXPECT_EQ(shown->score, e.score);
        }
        for (const records::_stUnitReportSubject& subject : report.subjects()) {
            if (subject.subjectCode == 30) {
                EXPECT_EQ(subject.rateByPupils, c.rateByPupils);
                EXPECT_EQ(subject.rateByTotals, c.rateByTotals);
            }
        }
        subjectdata::ClearUnitDataCaches();
    }
}

}  // namespace
}  // namespace tests
