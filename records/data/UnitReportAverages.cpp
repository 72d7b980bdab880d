// The class reference values of a pupil's unit report: each unit's weighted full marks, expected score and class
// average, and each subject's weighted full marks and two class rates.

#include "classcontext/CClassContext.h"
#include "records/data/CDbPersonalUnitReport.h"
#include "records/data/RowFields.h"
#include "store/ClassXml.h"
#include "subjectdata/UnitDataCache.h"

#include <cmath>
#include <map>
#include <set>
#include <tuple>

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

int CDbPersonalUnitReport::SelectAverageData(int period) {
    if (!context()) {
        return 0;
    }
    const classcontext::CClassContext& ctx = *context();
    ResetUnits(Reset::References);
    selectUnitAverages(period);

    const std::map<QString, PeriodUnit> units = periodUnits(ctx, period);
    std::map<QString, std::pair<double, int>> sums;  // unit → Σ満点, Σ期待得点
    subjectdata::CachedUnitPointEvals points;
    subjectdata::LoadCachedUnitPointEvals(ctx, archivePath(), points, period);
    for (const subjectdata::_stCacheUnitPointEval* p : points) {
        // 言語 is 漢字 + 言葉 again: its full marks and expected score would count them twice.
        if (p->viewpointCode == kLanguageViewpoint) {
            continue;
        }
        auto& [full, expected] = sums[p->unitCode];
        full += std::max(0, p->fullMarks);
        expected += std::max(0, p->expectedScore);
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
        const auto sum = sums.find(code);
        const double full = sum == sums.end() ? 0.0 : sum->second.first;
        const int expected = sum == sums.end() ? 0 : sum->second.second;
        entry->fullMarks = std::trunc(static_cast<float>(full) * unit.weight / 100.0);
        entry->expectedScore = std::trunc(expected * unit.weight / 100.0);
        entry->hasExpectedScore = true;
    }
    selectSubjectRatesByTotals(period);
    selectSubjectRatesByPupils(period);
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
    // Per unit and pupil: weighted points, or the score and full-marks sums of the rate.
    std::map<std::pair<QString, int>, float> points;
    std::map<std::pair<QString, int>, std::pair<long long, long long>> rates;

    if (absentCountsAsZero()) {
        const std::set<std::pair<int, QString>> absent = absences(cursor());
        for (const subjectdata::_stCacheUnitScore* s : scores) {
            if (s->viewpointCode == kLanguageViewpoint ||
                (s->score == -1 && !absent.contains({s->pupilId, s->unitCode}))) {
                continue;
            }
            const auto unit = scoreUnits.find(s->unitCode);
            if (unit == scoreUnits.end()) {
                continue;
            }
            points[{s->unitCode, s->pupilId}] +=
                static_cast<float>(std::max(0, s->score) * unit->second.weight / 100.0);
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
                score += static_cast<long long>(s->score) * unit->second.weight;
                full += static_cast<long long>(it->second) * unit->second.weight;
            }
        }
        for (const auto& [key, sum] : rates) {
            points[key] =
                sum.second > 0 ? static_cast<float>(sum.first) / static_cast<float>(sum.second) * 100.0f : 0.0f;
        }
    }

    std::map<QString, std::pair<float, int>> averages;
    for (const auto& [key, value] : points) {
        auto& [sum, count] = averages[key.first];
        sum += value;
        ++count;
    }
    for (const auto& [code, average] : averages) {
        if (_stUnitReportUnit* entry = FindUnit(scoreUnits[code].subjectCode, code)) {
            entry->classAverage = average.first / static_cast<float>(average.second);
            entry->hasClassAverage = true;
        }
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
    const std::set<std::pair<int, QString>> absent = absences(cursor());
    subjectdata::CachedUnitScores scores;
    subjectdata::LoadCachedUnitScores(ctx, kDocument, archivePath(), scores, period, -1, true, false);
    std::map<int, std::set<int>> pupils;  // subject → pupils counted
    std::map<QString, long long> scoreTotals;
    for (const subjectdata::_stCacheUnitScore* s : scores) {
        if (s->viewpointCode == kLanguageViewpoint) {
            continue;
        }
        if (s->score != -1 || absent.contains({s->pupilId, s->unitCode})) {
            pupils[s->subjectCode].insert(s->pupilId);
        }
        if (s->score != -1) {
            scoreTotals[s->unitCode] += s->score;
        }
    }
    struct Totals {
        long long weightedScores = 0;
        long long pupilFullMarks = 0;
        long long fullMarks = 0;
    };
    std::map<int, Totals> subjects;
    for (const auto& [code, unit] : units) {
        // Only the units the class has scored: one evaluated before its test would count every pupil's 0 for it.
        if (!unit.scores) {
            continue;
        }
        const auto counted = pupils.find(unit.subjectCode);
        const auto full = fullMarks.find(code);
        if (counted == pupils.end() || full == fullMarks.end()) {
            continue;
        }
        const long long n = static_cast<long long>(counted->second.size());
        const long long w = full->second * unit.weight / 100;
        const auto total = scoreTotals.find(code);
        const long long e =
            static_cast<long long>(std::trunc((total == scoreTotals.end() ? 0 : total->second) * unit.weight / 100.0));
        Totals& t = subjects[unit.subjectCode];
        t.weightedScores += e;
        t.pupilFullMarks += n * w;
        t.fullMarks += w;
    }
    for (const auto& [code, t] : subjects) {
        if (_stUnitReportSubject* s = slot(code)) {
            s->rateByTotals = t.pupilFullMarks != 0 ? static_cast<int>(t.weightedScores * 100 / t.pupilFullMarks) : 0;
            s->fullMarksTotal = static_cast<double>(t.fullMarks);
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
    std::map<std::pair<int, int>, std::pair<double, double>> perPupil;  // (subject, pupil) → Σ満点×重み, Σ得点×重み
    for (const subjectdata::_stCacheUnitScore* s : scores) {
        const auto unit = scoreUnits.find(s->unitCode);
        if (s->score == -1 || s->viewpointCode == kLanguageViewpoint || unit == scoreUnits.end()) {
            continue;
        }
        const auto full = fullMarks.find({s->unitCode, s->viewpointCode, s->rank});
        auto& [fullSum, scoreSum] = perPupil[{unit->second.subjectCode, s->pupilId}];
        fullSum += (full == fullMarks.end() ? 0 : full->second) * unit->second.weight;
        scoreSum += s->score * unit->second.weight;
    }
    std::map<int, std::pair<double, int>> subjects;
    for (const auto& [key, sums] : perPupil) {
        auto& [rateSum, count] = subjects[key.first];
        rateSum += sums.first > 0 ? sums.second / sums.first * 100.0 : 0.0;
        ++count;
    }
    for (const auto& [code, sum] : subjects) {
        if (_stUnitReportSubject* s = slot(code)) {
            s->rateByPupils = static_cast<int>(sum.first / sum.second);
        }
    }
}

}  // namespace records
