// The class results of a bean: per key the mean of the pupils with a value. The keys come from every pupil's
// results, in the order they first appear.
#include "common/ExactRates.h"
#include "reports/class/achievement/CClsRepAchievementBean.h"
#include "reports/class/achievement/TextHash.h"

#include <algorithm>
#include <optional>
#include <set>

namespace reports {

namespace {

// One pupil's value for a key: his weighted points and full marks, and those his rate is of (a unit's own,
// unweighted).
struct PupilValue {
    int score = 0;
    int fullMarks = 0;
    int rateScore = score;
    int rateFullMarks = fullMarks;
};

struct Tally {
    int counted = 0;
    long long points = 0;
    long long ratePoints = 0;
    common::ExactRateMean rates;
    long long rateFullMarks = 0;  // of every pupil counted: a blank not marked absent brings him none

    double mean() const { return static_cast<double>(points) / counted; }
    // The class's rate, rounded by the program's one rule from the exact value: with absent pupils as 0 points the
    // class's points over the full marks its pupils were rated on (these differ where a pupil has a blank that is not
    // an absence), otherwise the mean of the rates of the pupils who have one. None where nothing was measured (no
    // full marks): a 0 would read as a result and earn a mark.
    std::optional<double> percentage(bool absenceFlag) const {
        if (absenceFlag) {
            return rateFullMarks > 0 ? std::optional<double>(common::RoundedPercent(ratePoints, rateFullMarks))
                                     : std::nullopt;
        }
        return rates.count() > 0 ? std::optional<double>(rates.RoundedPercent()) : std::nullopt;
    }
};

// Counts every pupil with a value. With absent pupils counted as 0 points, a pupil's calculator already gives him 0
// of the full marks of what he missed wherever it is rated (a scored unit, in the totals when it weighs); an absence
// from what nothing rates gives him no value, so that a term, year or unit nobody has a figure for has no class
// result and a pupil with blanks only beside such an absence is left out as blanks are.
template <typename ValueOf>
Tally tally(const std::vector<AchievementPupilRow>& pupils, ValueOf valueOf) {
    Tally t;
    for (const AchievementPupilRow& row : pupils) {
        if (const std::optional<PupilValue> v = valueOf(row.calculator)) {
            ++t.counted;
            t.points += v->score;
            t.ratePoints += v->rateScore;
            // A pupil rated on no full marks has no rate to join the mean of rates.
            if (v->rateFullMarks > 0) {
                t.rates.Add(v->rateScore, v->rateFullMarks);
            }
            t.rateFullMarks += v->rateFullMarks;
        }
    }
    return t;
}

// The keys of every pupil's results, each once, in the order they first appear.
template <typename Key, typename KeysOf>
std::vector<Key> keysOf(const std::vector<AchievementPupilRow>& pupils, KeysOf keysOfPupil) {
    std::vector<Key> keys;
    std::set<Key> seen;
    for (const AchievementPupilRow& row : pupils) {
        for (const Key& key : keysOfPupil(row.calculator)) {
            if (seen.insert(key).second) {
                keys.push_back(key);
            }
        }
    }
    return keys;
}

const Thresholds* subjectThresholds(const ClassDataModel* model, int subject, int term) {
    if (!model) {
        return nullptr;
    }
    const int row = model->FindSubjectEvalRow(subject);
    const int index = model->FindSubjectEvalTerm(row, term);
    return index < 0 ? nullptr
                     : &model->subjectEvals()[static_cast<size_t>(row)].settings[static_cast<size_t>(index)].thresholds;
}

}  // namespace

void CClsRepAchievementBean::buildUnitViewpointAverages() {
    // The counted units with their present viewpoints, as any pupil has them.
    struct UnitKey {
        QString unitCode;
        int term = 0;
        std::vector<int> viewpoints;
    };
    std::vector<UnitKey> units;
    TextMap<size_t> unitIndex;
    for (const AchievementPupilRow& row : m_pupils) {
        for (const _stUnitScoreRecord& record : row.calculator.scores().unitRecords()) {
            if (!record.counted) {
                continue;
            }
            const auto [it, added] = unitIndex.try_emplace(record.unitCode, units.size());
            if (added) {
                units.push_back({record.unitCode, record.term, {}});
            }
            std::vector<int>& viewpoints = units[it->second].viewpoints;
            for (const _stViewpointScore& entry : record.entries) {
                if (entry.present &&
                    std::find(viewpoints.begin(), viewpoints.end(), entry.viewpoint) == viewpoints.end()) {
                    viewpoints.push_back(entry.viewpoint);
                }
            }
        }
    }

    for (const UnitKey& unit : units) {
        _stClassUnitViewpoints averages{unit.unitCode, unit.term, {}};
        for (const int viewpoint : unit.viewpoints) {
            int counted = 0;
            long long points = 0;
            int weight = -1;
            for (const AchievementPupilRow& row : m_pupils) {
                const PupilScoreTable& scores = row.calculator.scores();
                const int r = scores.FindUnitRecord(unit.unitCode);
                const int e = scores.FindViewpointEntry(r, viewpoint);
                if (e < 0) {
                    continue;
                }
                const _stUnitScoreRecord& record = scores.unitRecords()[static_cast<size_t>(r)];
                const _stViewpointScore& entry = record.entries[static_cast<size_t>(e)];
                if (weight < 0) {
                    weight = entry.weight;
                }
                if (record.counted && !record.noScores && (!entry.noScore || m_absenceFlag)) {
                    ++counted;
                    points += entry.points;
                } else if (m_absenceFlag && scores.ContainsKey(unit.unitCode)) {
                    ++counted;
                }
            }
            if (counted >= 1) {
                averages.averages.push_back({viewpoint, weight * static_cast<double>(points) / (counted * 100.0)});
            }
        }
        m_unitAveragesIndex.try_emplace(unit.unitCode, static_cast<int>(m_results.unitViewpointAverages.size()));
        m_results.unitViewpointAverages.push_back(std::move(averages));
    }
}

void CClsRepAchievementBean::buildViewpointResults() {
    using Key = std::tuple<int, int, int>;
    const std::vector<Key> keys = keysOf<Key>(m_pupils, [](const AchievementCalculator& c) {
        std::vector<Key> k;
        for (const _stViewpointTermResult& r : c.viewpointResults()) {
            k.emplace_back(r.subject, r.term, r.viewpoint);
        }
        return k;
    });
    for (const auto& [subject, term, viewpoint] : keys) {
        const Tally t = tally(m_pupils, [&](const AchievementCalculator& c) -> std::optional<PupilValue> {
            const int i = c.FindViewpointTermResult(subject, term, viewpoint);
            if (i < 0 || c.viewpointResults()[static_cast<size_t>(i)].score == -1) {
                return std::nullopt;
            }
            const _stViewpointTermResult& r = c.viewpointResults()[static_cast<size_t>(i)];
            return PupilValue{r.score, r.fullMarks};
        });
        const int row = m_model ? m_model->FindTermViewpointRow(subject, term) : -1;
        const int setting = m_model ? m_model->FindTermViewpointEntry(row, viewpoint) : -1;
        const std::optional<double> rated = t.percentage(m_absenceFlag);
        if (t.counted == 0 || setting < 0 || !rated) {
            continue;
        }
        const double percentage = *rated;
        const Thresholds& thresholds =
            m_model->termViewpoints()[static_cast<size_t>(row)].settings[static_cast<size_t>(setting)].thresholds;
        m_viewpointResultIndex.try_emplace({subject, term, viewpoint},
                                           static_cast<int>(m_results.viewpointResults.size()));
        m_results.viewpointResults.push_back({subject, term, viewpoint, t.mean(), percentage,
                                              LevelOf(percentage, thresholds), t.counted, t.rates, t.ratePoints,
                                              t.rateFullMarks});
    }
}

void CClsRepAchievementBean::buildUnitResults() {
    using Key = std::tuple<int, int, QString>;
    const std::vector<Key> keys = keysOf<Key>(m_pupils, [](const AchievementCalculator& c) {
        std::vector<Key> k;
        for (const _stUnitResult& r : c.unitResults()) {
            k.emplace_back(r.subject, r.term, r.unitCode);
        }
        return k;
    });
    for (const auto& [subject, term, unitCode] : keys) {
        const Tally t = tally(m_pupils, [&](const AchievementCalculator& c) -> std::optional<PupilValue> {
            const int i = c.FindUnitResult(subject, term, unitCode);
            if (i < 0 || c.unitResults()[static_cast<size_t>(i)].score == -1) {
                return std::nullopt;
            }
            const _stUnitResult& r = c.unitResults()[static_cast<size_t>(i)];
            return PupilValue{r.score, r.fullMarks, r.ownScore, r.ownFullMarks};
        });
        if (const std::optional<double> rated = t.percentage(m_absenceFlag); t.counted > 0 && rated) {
            m_results.unitResults.push_back({subject, term, unitCode, t.mean(), *rated});
        }
    }
}

void CClsRepAchievementBean::buildTermResults() {
    using Key = std::pair<int, int>;
    const std::vector<Key> keys = keysOf<Key>(m_pupils, [](const AchievementCalculator& c) {
        std::vector<Key> k;
        for (const _stSubjectTermResult& r : c.termResults()) {
            k.emplace_back(r.subject, r.term);
        }
        return k;
    });
    for (const auto& [subject, term] : keys) {
        const Tally t = tally(m_pupils, [&](const AchievementCalculator& c) -> std::optional<PupilValue> {
            const int i = c.FindSubjectTermResult(subject, term);
            if (i < 0 || c.termResults()[static_cast<size_t>(i)].score == -1) {
                return std::nullopt;
            }
            const _stSubjectTermResult& r = c.termResults()[static_cast<size_t>(i)];
            return PupilValue{r.score, r.fullMarks};
        });
        const Thresholds* thresholds = subjectThresholds(m_model, subject, term);
        const std::optional<double> rated = t.percentage(m_absenceFlag);
        if (t.counted == 0 || !thresholds || !rated) {
            continue;
        }
        const double percentage = *rated;
        m_termResultIndex.try_emplace({subject, term}, static_cast<int>(m_results.termResults.size()));
        m_results.termResults.push_back({subject, term, t.mean(), percentage, LevelOf(percentage, *thresholds),
                                         t.counted, t.rates, t.ratePoints, t.rateFullMarks});
    }
}

void CClsRepAchievementBean::buildSubjectResults() {
    const std::vector<int> keys = keysOf<int>(m_pupils, [](const AchievementCalculator& c) {
        std::vector<int> k;
        for (const _stSubjectYearResult& r : c.yearResults()) {
            k.push_back(r.subject);
        }
        return k;
    });
    for (const int subject : keys) {
        const Tally t = tally(m_pupils, [&](const AchievementCalculator& c) -> std::optional<PupilValue> {
            const int i = c.FindSubjectResult(subject);
            if (i < 0 || c.yearResults()[static_cast<size_t>(i)].score == -1) {
                return std::nullopt;
            }
            const _stSubjectYearResult& r = c.yearResults()[static_cast<size_t>(i)];
            return PupilValue{r.score, r.fullMarks};
        });
        const Thresholds* thresholds = subjectThresholds(m_model, subject, 0);
        const std::optional<double> rated = t.percentage(m_absenceFlag);
        if (t.counted == 0 || !thresholds || !rated) {
            continue;
        }
        const double percentage = *rated;
        m_subjectResultIndex.try_emplace(subject, static_cast<int>(m_results.subjectResults.size()));
        m_results.subjectResults.push_back({subject, t.mean(), percentage, LevelOf(percentage, *thresholds), t.counted,
                                            t.rates, t.ratePoints, t.rateFullMarks});
    }
}

}  // namespace reports
