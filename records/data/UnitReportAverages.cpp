// The class reference values of a pupil's unit report: each unit's weighted full marks, expected score and class
// average, and each subject's weighted full marks and two class rates.

#include "classcontext/CClassContext.h"
#include "classdata/ExpectedFigure.h"
#include "common/ExactRates.h"
#include "common/PercentOverFullMarks.h"
#include "records/data/BlankPartRows.h"
#include "records/data/CDbPersonalUnitReport.h"
#include "records/data/RowFields.h"
#include "store/ClassXml.h"
#include "subjectdata/UnitDataCache.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

namespace records {

namespace {

using namespace store::classxml;

struct PeriodUnit {
    int subjectCode = 0;
    int weight = 0;
    bool scores = false;
};

std::map<QString, PeriodUnit> periodUnits(const classcontext::CClassContext& ctx, int period) {
    std::map<QString, PeriodUnit> out;
    classcontext::CUnitList::Units list;
    ctx.units().GetTalliedUnitsForInput(list, true, true, period, ctx.screen().classSetting.termDivision);
    for (const classcontext::_stClassUnit* u : list) {
        out[u->unitCode] = {u->subjectCode, u->weight, u->scoresEntered};
    }
    return out;
}

std::set<std::pair<int, QString>> absences(store::XmlTableCursor& c) {
    std::set<std::pair<int, QString>> out;
    if (c.Select(kUnitAbsenceTable, {}, true)) {
        for (; c.HasRow(); c.MoveNext()) {
            if (c.GetIntByTag(kAbsentField) == 1) {
                out.emplace(c.GetIntByTag(kPupilIdField), c.GetStringByTag(kUnitCodeField));
            }
        }
    }
    return out;
}

}  // namespace

std::set<std::pair<int, QString>> CDbPersonalUnitReport::satOrAbsent(const subjectdata::CachedUnitScores& rows) {
    std::set<int> active;
    for (const classcontext::_stPupilInfo* pupil : context()->roster().ActivePupils()) {
        active.insert(pupil->pupilId);
    }
    std::set<std::pair<int, QString>> out;
    // A pupil who left keeps his absences in the file but counts nowhere.
    for (const auto& key : SatOrAbsent({rows.begin(), rows.end()}, absences(cursor()))) {
        if (active.contains(key.first)) {
            out.insert(key);
        }
    }
    return out;
}

int CDbPersonalUnitReport::SelectAverageData(int period) {
    if (!context()) {
        return 0;
    }
    const classcontext::CClassContext& ctx = *context();
    ResetUnits(Reset::References);

    const std::map<QString, PeriodUnit> units = periodUnits(ctx, period);
    std::map<QString, long long> fullMarks;  // unit → Σ満点
    std::map<QString, std::vector<classdata::ExpectedPart>> parts;
    subjectdata::CachedUnitPointEvals points;
    subjectdata::LoadCachedUnitPointEvals(ctx, archivePath(), points, period);
    for (const subjectdata::_stCacheUnitPointEval* p : points) {
        parts[p->unitCode].push_back({p->viewpointCode, p->fullMarks, p->expectedScore});
        // 言語 is 漢字 + 言葉 again: its full marks would count them twice.
        if (p->viewpointCode != kLanguageViewpoint) {
            fullMarks[p->unitCode] += std::max(0, p->fullMarks);
        }
    }
    for (const auto& [code, unit] : units) {
        _stUnitReportUnit* entry = FindUnit(unit.subjectCode, code);
        if (!entry) {
            continue;
        }
        // A unit evaluated before its test has nothing to score against yet.
        if (!unit.scores) {
            continue;
        }
        const long long full = fullMarks.contains(code) ? fullMarks.at(code) : 0;
        const classdata::ExpectedFigure expected =
            parts.contains(code) ? classdata::UnitMarkerFigure(parts.at(code)) : classdata::ExpectedFigure{};
        entry->fullMarks = WeightedHundredths(full, unit.weight);
        entry->expectedScore = WeightedHundredths(expected.expected, unit.weight);
        entry->ownFullMarks = static_cast<int>(full);
        entry->ownExpectedScore = static_cast<int>(expected.expected);
        entry->ownExpectedFullMarks = static_cast<int>(expected.fullMarks);
        entry->weight = unit.weight;
        entry->hasExpectedScore = expected.any;
    }
    // The class averages rate against the full marks just read.
    selectUnitAverages(period);
    selectSubjectRatesByTotals(period);
    selectSubjectRatesByPupils(period);
    m_ratedTotals = std::make_shared<RatedTotals>(period, absentCountsAsZero(), m_subjects);
    return 0;
}

void CDbPersonalUnitReport::selectUnitAverages(int period) {
    const classcontext::CClassContext& ctx = *context();
    std::map<QString, PeriodUnit> scoreUnits;
    for (const auto& [code, unit] : periodUnits(ctx, period)) {
        if (unit.scores) {
            scoreUnits.emplace(code, unit);
        }
    }
    subjectdata::CachedUnitScores scores;
    subjectdata::LoadCachedUnitScores(ctx, kDocument, archivePath(), scores, period, -1, true, false);
    // Per unit and pupil: the score, and without absences as zero the full marks of his rate (his own, unweighted:
    // the weight scales a unit's share of totals, never its own rate).
    std::map<std::pair<QString, int>, std::pair<long long, long long>> rates;

    if (absentCountsAsZero()) {
        // Every pupil who sat the unit or is marked absent from it counts, an absence with no score row too (0
        // points); a blank of a unit he neither sat nor missed leaves him out.
        for (const auto& [pupil, code] : satOrAbsent(scores)) {
            if (scoreUnits.contains(code)) {
                rates[{code, pupil}];
            }
        }
        for (const subjectdata::_stCacheUnitScore* s : scores) {
            if (s->viewpointCode == kLanguageViewpoint || s->score == -1 || !scoreUnits.contains(s->unitCode)) {
                continue;
            }
            rates[{s->unitCode, s->pupilId}].first += s->score;
        }
    } else {
        // The rate leaves out the attitude viewpoints.
        std::set<int> viewpoints;
        store::XmlTableCursor& c = cursor();
        if (c.Select(kViewpointKindTable, {}, true)) {
            for (; c.HasRow(); c.MoveNext()) {
                if (!IsAttitudeName(c.GetStringByTag(kViewpointNameField))) {
                    viewpoints.insert(c.GetIntByTag(kViewpointCodeField));
                }
            }
        }
        std::multimap<std::tuple<QString, int, int>, int> fullMarks;
        subjectdata::CachedUnitPointEvals pointRows;
        subjectdata::LoadCachedUnitPointEvals(ctx, archivePath(), pointRows, -1);
        for (const subjectdata::_stCacheUnitPointEval* p : pointRows) {
            if (viewpoints.contains(p->viewpointCode) && p->viewpointCode != kLanguageViewpoint && p->scoresEntered &&
                scoreUnits.contains(p->unitCode)) {
                fullMarks.emplace(std::tuple{p->unitCode, p->viewpointCode, p->rank}, std::max(0, p->fullMarks));
            }
        }
        for (const subjectdata::_stCacheUnitScore* s : scores) {
            const auto unit = scoreUnits.find(s->unitCode);
            if (s->score == -1 || unit == scoreUnits.end()) {
                continue;
            }
            const auto [first, last] = fullMarks.equal_range({s->unitCode, s->viewpointCode, s->rank});
            for (auto it = first; it != last; ++it) {
                auto& [score, full] = rates[{s->unitCode, s->pupilId}];
                score += s->score;
                full += it->second;
            }
        }
    }

    // With absences as zero the mean weighted points, else the mean of the pupils' rates: exact, so that the
    // program's one rounding of it is the teacher's (a class of one has his own rate as its average).
    // A unit without full marks (none of its pupils has any) has no class average; a pupil without full marks in a
    // unit that has some counts 0 % in its mean of rates.
    struct Average {
        long long points = 0;
        long long pupils = 0;
        bool anyFullMarks = false;
        common::ExactRateMean rates;
    };
    std::map<QString, Average> averages;
    for (const auto& [key, sum] : rates) {
        Average& a = averages[key.first];
        a.points += sum.first;
        ++a.pupils;
        a.anyFullMarks = a.anyFullMarks || sum.second > 0;
        a.rates.Add(sum.first, sum.second);
    }
    for (const auto& [code, average] : averages) {
        _stUnitReportUnit* entry = FindUnit(scoreUnits[code].subjectCode, code);
        if (!entry) {
            continue;
        }
        const int weight = scoreUnits[code].weight;
        if (absentCountsAsZero()) {
            const std::optional<int> percent =
                common::PercentOverFullMarks(average.points, average.pupils * entry->ownFullMarks);
            if (!percent) {
                continue;
            }
            entry->classAverage = common::ExactFraction(average.points * weight, 100 * average.pupils).Value();
            entry->classAveragePercent = *percent;
        } else {
            if (!average.anyFullMarks) {
                continue;
            }
            entry->classAverage = average.rates.Percent();
            entry->classAveragePercent = average.rates.RoundedPercent();
        }
        entry->hasClassAverage = true;
    }
}

void CDbPersonalUnitReport::selectSubjectRatesByTotals(int period) {
    const classcontext::CClassContext& ctx = *context();
    const std::map<QString, PeriodUnit> units = periodUnits(ctx, period);
    std::map<QString, long long> fullMarks;
    subjectdata::CachedUnitPointEvals points;
    subjectdata::LoadCachedUnitPointEvals(ctx, archivePath(), points, period);
    for (const subjectdata::_stCacheUnitPointEval* p : points) {
        if (p->viewpointCode != kLanguageViewpoint) {
            fullMarks[p->unitCode] += std::max(0, p->fullMarks);
        }
    }
    subjectdata::CachedUnitScores scores;
    subjectdata::LoadCachedUnitScores(ctx, kDocument, archivePath(), scores, period, -1, true, false);
    struct Totals {
        long long weightedScores = 0;
        long long pupilFullMarks = 0;
        long long fullMarks = 0;
    };
    std::map<int, Totals> subjects;
    // Only the units the class has scored: one evaluated before its test would count every pupil's 0 for it. A unit
    // weighted 0 adds 0 to the totals: a term of such units only has full marks of 0 and no rate.
    const auto counts = [&](const QString& code) -> const PeriodUnit* {
        const auto unit = units.find(code);
        return unit != units.end() && unit->second.scores && unit->second.weight != 0 && fullMarks.contains(code)
                   ? &unit->second
                   : nullptr;
    };
    for (const auto& [code, unit] : units) {
        if (unit.scores && fullMarks.contains(code)) {
            subjects[unit.subjectCode].fullMarks += fullMarks[code] * unit.weight;
        }
    }
    // The class's points over the full marks of each pupil's units that count for him: those he sat or is marked
    // absent from (0 points); a test given before he joined, or not marked yet, brings none. Exact, rounded once.
    for (const auto& [pupil, code] : satOrAbsent(scores)) {
        if (const PeriodUnit* unit = counts(code)) {
            subjects[unit->subjectCode].pupilFullMarks += fullMarks[code] * unit->weight;
        }
    }
    for (const subjectdata::_stCacheUnitScore* s : scores) {
        const PeriodUnit* unit = counts(s->unitCode);
        if (unit && s->viewpointCode != kLanguageViewpoint && s->score != -1) {
            subjects[unit->subjectCode].weightedScores += static_cast<long long>(s->score) * unit->weight;
        }
    }
    for (const auto& [code, t] : subjects) {
        if (_stUnitReportSubject* s = slot(code)) {
            s->rateByTotals = t.pupilFullMarks > 0 ? common::RoundedPercent(t.weightedScores, t.pupilFullMarks) : -1;
            s->fullMarksTotal = t.fullMarks;
        }
    }
}

void CDbPersonalUnitReport::selectSubjectRatesByPupils(int period) {
    const classcontext::CClassContext& ctx = *context();
    std::map<QString, PeriodUnit> scoreUnits;
    for (const auto& [code, unit] : periodUnits(ctx, period)) {
        if (unit.scores) {
            scoreUnits.emplace(code, unit);
        }
    }
    std::map<std::tuple<QString, int, int>, int> fullMarks;
    subjectdata::CachedUnitPointEvals points;
    subjectdata::LoadCachedUnitPointEvals(ctx, archivePath(), points, period);
    for (const subjectdata::_stCacheUnitPointEval* p : points) {
        if (p->scoresEntered && p->viewpointCode != kLanguageViewpoint) {
            fullMarks.emplace(std::tuple{p->unitCode, p->viewpointCode, p->rank}, std::max(0, p->fullMarks));
        }
    }
    subjectdata::CachedUnitScores scores;
    subjectdata::LoadCachedUnitScores(ctx, kDocument, archivePath(), scores, period, -1, true, false);
    // (subject, pupil) → Σ満点×重み, Σ得点×重み
    std::map<std::pair<int, int>, std::pair<long long, long long>> perPupil;
    for (const subjectdata::_stCacheUnitScore* s : scores) {
        const auto unit = scoreUnits.find(s->unitCode);
        // A unit weighted 0 is left out of the totals.
        if (s->score == -1 || s->viewpointCode == kLanguageViewpoint || unit == scoreUnits.end() ||
            unit->second.weight == 0) {
            continue;
        }
        const auto full = fullMarks.find({s->unitCode, s->viewpointCode, s->rank});
        auto& [fullSum, scoreSum] = perPupil[{unit->second.subjectCode, s->pupilId}];
        fullSum += static_cast<long long>(full == fullMarks.end() ? 0 : full->second) * unit->second.weight;
        scoreSum += static_cast<long long>(s->score) * unit->second.weight;
    }
    std::map<int, common::ExactRateMean> subjects;
    for (const auto& [key, sums] : perPupil) {
        subjects[key.first].Add(sums.second, sums.first);
    }
    for (const auto& [code, mean] : subjects) {
        if (_stUnitReportSubject* s = slot(code)) {
            s->rateByPupils = mean.RoundedPercent();
        }
    }
}

struct CDbPersonalUnitReport::RatedTotals {
    RatedTotals(int period, bool absentCountsAsZero, const std::array<_stUnitReportSubject, kUnitReportSubjects>& refs)
        : period(period), absentCountsAsZero(absentCountsAsZero), references(refs) {}
    int period;
    bool absentCountsAsZero;
    std::array<_stUnitReportSubject, kUnitReportSubjects> references;
    std::optional<std::set<int>> rated;
};

bool CDbPersonalUnitReport::SomeTotalRated(int subjectCode) const {
    if (!m_ratedTotals || !context() || subjectCode == -1) {
        return false;
    }
    RatedTotals& totals = *m_ratedTotals;
    if (!totals.rated) {
        // A report of its own: the pupils' scores pass through its subjects, and this one's stay as they are.
        CDbPersonalUnitReport scratch(context());
        scratch.m_subjects = totals.references;
        totals.rated =
            scratch.BeginLoad() ? scratch.ratedTotals(totals.period, totals.absentCountsAsZero) : std::set<int>{};
        scratch.EndLoad();
    }
    return totals.rated->contains(subjectCode);
}

// Each carried pupil's total by the sheets' own rule.
std::set<int> CDbPersonalUnitReport::ratedTotals(int period, bool absentAsZero) {
    std::set<int> rated;
    const classcontext::CClassRoster& roster = context()->roster();
    for (const classcontext::_stPupilInfo* pupil : roster.ActivePupils()) {
        if (!roster.IsCarried(pupil->pupilId)) {
            continue;
        }
        LoadScores(period, pupil->pupilId);
        for (const _stUnitReportSubject& s : m_subjects) {
            if (s.subjectCode != -1 && PupilSubjectTotal(s, absentAsZero).rated) {
                rated.insert(s.subjectCode);
            }
        }
    }
    return rated;
}

}  // namespace records
