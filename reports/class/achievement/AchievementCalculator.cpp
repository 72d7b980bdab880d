#include "reports/class/achievement/AchievementCalculator.h"

#include "classdata/LanguageFullMarks.h"
#include "common/ExactRates.h"
#include "store/ClassValues.h"

namespace reports {

namespace {

// A unit test has at most ten parts (ランク 0 to 9).
constexpr int kParts = 10;
// The language viewpoints 漢字 and 言葉 count in the viewpoint results only, never in a unit's result.
using store::classxml::kKanjiViewpoint;
using store::classxml::kLanguageViewpoint;
using store::classxml::kWordsViewpoint;

template <typename Map, typename Key>
int lookup(const Map& map, const Key& key) {
    const auto it = map.find(key);
    return it == map.end() ? -1 : it->second;
}

// Adds to a sum that stands at -1 while nothing was added.
void addTo(int& sum, int value) {
    sum = sum == -1 ? value : sum + value;
}

// The full marks a part is rated against: 言語's are those of its halves entered (LanguageFullMarks).
int partFullMarks(const ClassDataModel& model, const _SScorePointPerPoint4Tmp08& part,
                  const _stUnitViewpointRecord& allotted,
                  const std::vector<const _SScorePointPerPoint4Tmp08*>& unitParts) {
    if (part.viewpoint != kLanguageViewpoint) {
        return allotted.fullMarks;
    }
    std::vector<classdata::LanguagePartMarks> parts;
    for (const _SScorePointPerPoint4Tmp08* other : unitParts) {
        if (const _stUnitViewpointRecord* record = model.FindPartViewpoint(other->rank, part.unitCode)) {
            parts.push_back({other->rank, other->viewpoint, record->fullMarks, other->score >= 0});
        }
    }
    return classdata::LanguageFullMarks(part.rank, allotted.fullMarks, parts);
}

double rateOf(long long points, long long fullMarks) {
    return fullMarks < 1 ? -1.0 : common::ExactFraction(points, fullMarks).Percent();
}

}  // namespace

int LevelOf(double rate, const Thresholds& thresholds) {
    if (rate < 0.0) {
        return -1;
    }
    size_t k = 0;
    while (k < thresholds.size() && thresholds[k] > rate) {
        ++k;
    }
    return static_cast<int>(k);
}

void AchievementCalculator::SetPartScore(const _SScorePointPerPoint4Tmp08& part) {
    m_partScores[{part.rank, part.unitCode}] = part;
}

void AchievementCalculator::Recalculate(const TallyRange& range) {
    clearResults();
    m_scores.ClearViewpointIndex();
    // The absences of viewpoints belong to the units counted now.
    m_scores.m_viewpointAbsences.clear();
    if (!model) {
        return;
    }
    resetScores();
    collectUnitScores(range);
    buildUnitResults();
    buildSubjectTermResults();
    buildSubjectYearResults();
    buildViewpointIndex();
    buildViewpointTermResults();
    buildViewpointYearResults();
}

void AchievementCalculator::clearResults() {
    m_termResults.clear();
    m_viewpointResults.clear();
    m_unitResults.clear();
    m_yearResults.clear();
    m_termResultIndex.clear();
    m_viewpointResultIndex.clear();
    m_unitResultIndex.clear();
    m_yearResultIndex.clear();
}

// Step 1: with absent pupils counted, the loaded scores stay and only lose what the last run gave them; otherwise
// the records are made afresh from the part scores.
void AchievementCalculator::resetScores() {
    if (absenceFlag) {
        for (_stUnitScoreRecord& record : m_scores.m_unitRecords) {
            record.counted = false;
            for (_stViewpointScore& entry : record.entries) {
                entry.fullMarks = 0;
                entry.present = false;
            }
        }
    } else {
        m_scores.ClearUnitRecords();
    }
}

// Step 2: every unit of the range that the model has and counts gets its record and an entry per allotted
// viewpoint, with rate and level. A unit the class has not scored yet gets its record, so that its attitude counts,
// but none of its viewpoints is present: it adds no full marks to any score tally, with absent pupils counted as
// 0 points or not. Where absences count as 0, a unit brings its full marks once the pupil sat it (a score in any
// part) or is marked absent from it; one the pupil neither sat nor missed (not yet in the class, not yet entered)
// is a blank and brings none, so that no term or year counts full marks for a unit it shows empty.
void AchievementCalculator::collectUnitScores(const TallyRange& range) {
    // The pupil's parts of each unit, in part order.
    TextMap<std::vector<const _SScorePointPerPoint4Tmp08*>> partsOfUnit;
    if (!absenceFlag) {
        for (const auto& [key, part] : m_partScores) {
            if (key.rank >= 0 && key.rank < kParts) {
                partsOfUnit[key.unitCode].push_back(&part);
            }
        }
    }
    for (const _stTallyRangeItem& item : range) {
        const int row = model->FindUnitViewpointRow(item.subject, item.term);
        const int group = model->FindUnitGroup(item.subject, item.term);
        for (const QString& code : item.unitCodes) {
            const int unit = model->FindUnitInViewpointRow(row, code);
            const int usedIndex = model->FindUnitInGroup(group, code);
            if (unit < 0 || usedIndex < 0) {
                continue;
            }
            const _stUsedUnit& used =
                model->unitGroups()[static_cast<size_t>(group)].units[static_cast<size_t>(usedIndex)];
            if (!used.counted) {
                continue;
            }
            const bool scored = item.IsScored(code);
            if (const auto parts = partsOfUnit.find(code); scored && parts != partsOfUnit.end()) {
                for (const _SScorePointPerPoint4Tmp08* part : parts->second) {
                    if (const _stUnitViewpointRecord* allotted = model->FindPartViewpoint(part->rank, code)) {
                        m_scores.AddScore({part->viewpoint, part->score,
                                           partFullMarks(*model, *part, *allotted, parts->second), code});
                    }
                }
            }
            int record = m_scores.FindUnitRecord(code);
            if (record < 0) {
                record = m_scores.AppendUnitRecord(code, true, true);
            } else {
                m_scores.unitRecord(record).counted = true;
            }
            _stUnitScoreRecord& scores = m_scores.unitRecord(record);
            const bool countsAsZero = absenceFlag && (!scores.noScores || m_scores.ContainsKey(code));
            scores.term = item.term;
            const _stUnitViewpoints& allotments =
                model->unitViewpoints()[static_cast<size_t>(row)].units[static_cast<size_t>(unit)];
            for (const _stViewpointAllot& allot : allotments.viewpoints) {
                int entry = m_scores.FindViewpointEntry(record, allot.viewpoint);
                if (entry < 0) {
                    scores.entries.push_back({allot.viewpoint, 0, 0, 0, 0.0, -1, true, true});
                    entry = static_cast<int>(scores.entries.size()) - 1;
                }
                _stViewpointScore& e = scores.entries[static_cast<size_t>(entry)];
                e.present = scored;
                e.weight = used.weight;
                if (!scored) {
                    e.rate = 0.0;
                    e.level = -1;
                    continue;
                }
                if (countsAsZero) {
                    e.fullMarks += allot.fullMarks;
                }
                // A viewpoint's own rate is its points over its full marks whatever the unit's weight.
                e.rate = rateOf(e.points, e.fullMarks);
                e.level = LevelOf(e.rate, allot.thresholds);
            }
        }
    }
}

// Step 3: per used unit, the weighted points and full marks of its allotted viewpoints but 漢字 and 言葉.
void AchievementCalculator::buildUnitResults() {
    for (_stUnitGroup& group : model->unitGroups()) {
        const int row = model->FindUnitViewpointRow(group.subject, group.term);
        for (_stUsedUnit& used : group.units) {
            const int record = m_scores.FindUnitRecord(used.unitCode);
            if (record < 0) {
                continue;
            }
            const _stUnitScoreRecord& scores = m_scores.unitRecord(record);
            if (!scores.counted || scores.entries.empty()) {
                continue;
            }
            const int unit = model->FindUnitInViewpointRow(row, used.unitCode);
            int viewpointTotal = 0;
            int points = 0;
            int fullMarks = 0;
            int weightedPoints = 0;
            int weightedFullMarks = 0;
            // A unit without a viewpoint in the tallies (not scored yet) has no score to rate.
            bool rated = false;
            for (const _stViewpointScore& e : scores.entries) {
                rated = rated || e.present;
                if (!e.present || e.viewpoint == kKanjiViewpoint || e.viewpoint == kWordsViewpoint) {
                    continue;
                }
                const int item = model->FindUnitViewpointItem(row, unit, e.viewpoint);
                if (item < 0) {
                    continue;
                }
                viewpointTotal += model->unitViewpoints()[static_cast<size_t>(row)]
                                      .units[static_cast<size_t>(unit)]
                                      .viewpoints[static_cast<size_t>(item)]
                                      .fullMarks;
                points += e.points;
                fullMarks += e.fullMarks;
                weightedPoints += e.weight * e.points;
                weightedFullMarks += e.weight * e.fullMarks;
            }
            if (used.totalFullMarks == 0) {
                used.totalFullMarks = viewpointTotal;
            }
            _stUnitResult result{group.subject, group.term, used.unitCode, -1, -1.0, -1, weightedFullMarks};
            result.inTotals = used.weight != 0;
            // An absence counts 0 points where absences count as 0: the unit adds its 0 to the totals.
            if (scores.noScores && rated && absenceFlag && m_scores.ContainsKey(used.unitCode)) {
                result.score = 0;
                result.rate = 0.0;
                result.ownScore = 0;
                result.ownFullMarks = fullMarks;
                result.level = LevelOf(result.rate, used.thresholds);
            } else if (!scores.noScores && rated) {
                result.score = weightedPoints;
                // The weight scales the unit's share of the totals only: its own rate is its points over its full
                // marks, also at weight 0, where it adds nothing to the totals.
                result.rate = rateOf(points, fullMarks);
                result.ownScore = points;
                result.ownFullMarks = fullMarks;
                result.level = LevelOf(result.rate, used.thresholds);
            }
            appendUnitResult(result);
        }
    }
}

// Step 4: the subject's weighted full marks per term and for the year, then the results per subject and term. The
// full marks are those of the units with scores: a unit evaluated before its test is scored adds none.
void AchievementCalculator::buildSubjectTermResults() {
    std::vector<_stSubjectEvalRow>& evals = model->subjectEvals();
    const auto setting = [&](int subject, int term) -> _stSubjectEvalSetting* {
        const int row = model->FindSubjectEvalRow(subject);
        const int index = model->FindSubjectEvalTerm(row, term);
        return index < 0 ? nullptr : &evals[static_cast<size_t>(row)].settings[static_cast<size_t>(index)];
    };
    for (const _stUnitGroup& group : model->unitGroups()) {
        if (_stSubjectEvalSetting* year = setting(group.subject, 0)) {
            year->weightedFullMarks = 0;
        }
    }
    for (const _stUnitGroup& group : model->unitGroups()) {
        _stSubjectEvalSetting* term = setting(group.subject, group.term);
        if (!term) {
            continue;
        }
        _stSubjectEvalSetting* year = setting(group.subject, 0);
        term->weightedFullMarks = 0;
        for (const _stUsedUnit& used : group.units) {
            if (used.counted && used.scoreInput) {
                term->weightedFullMarks += used.weight * used.totalFullMarks;
                if (year) {
                    year->weightedFullMarks += used.weight * used.totalFullMarks;
                }
            }
        }
    }

    // The unit results come in runs of one subject and term.
    std::vector<_stSubjectTermResult> results;
    bool skipping = false;
    for (size_t i = 0; i < m_unitResults.size(); ++i) {
        const _stUnitResult& unit = m_unitResults[i];
        const bool first =
            i == 0 || m_unitResults[i - 1].subject != unit.subject || m_unitResults[i - 1].term != unit.term;
        if (first) {
            skipping = !setting(unit.subject, unit.term);
            if (!skipping) {
                results.push_back({unit.subject, unit.term});
            }
        }
        if (skipping) {
            continue;
        }
        // A unit weighted 0 is left out of the totals.
        if (!unit.inTotals) {
            continue;
        }
        _stSubjectTermResult& result = results.back();
        addTo(result.fullMarks, unit.fullMarks);
        if (unit.score >= 0) {
            addTo(result.score, unit.score);
        }
    }
    for (_stSubjectTermResult& result : results) {
        if (result.score != -1) {
            result.rate = rateOf(result.score, result.fullMarks);
            result.level = LevelOf(result.rate, setting(result.subject, result.term)->thresholds);
        }
        appendTermResult(result);
    }
}

// Step 5: the subject's terms summed into the year.
void AchievementCalculator::buildSubjectYearResults() {
    std::vector<_stSubjectYearResult> results;
    std::vector<const Thresholds*> thresholds;
    bool skipping = false;
    for (size_t i = 0; i < m_termResults.size(); ++i) {
        const _stSubjectTermResult& term = m_termResults[i];
        if (i == 0 || m_termResults[i - 1].subject != term.subject) {
            const int row = model->FindSubjectEvalRow(term.subject);
            const int year = model->FindSubjectEvalTerm(row, 0);
            skipping = year < 0;
            if (!skipping) {
                results.push_back({term.subject});
                thresholds.push_back(
                    &model->subjectEvals()[static_cast<size_t>(row)].settings[static_cast<size_t>(year)].thresholds);
            }
        }
        if (skipping) {
            continue;
        }
        // A term of units weighted 0 only has no full marks to add.
        if (term.fullMarks >= 0) {
            addTo(results.back().fullMarks, term.fullMarks);
        }
        if (term.score >= 0) {
            addTo(results.back().score, term.score);
        }
    }
    for (size_t i = 0; i < results.size(); ++i) {
        _stSubjectYearResult& result = results[i];
        if (result.score != -1) {
            result.rate = rateOf(result.score, result.fullMarks);
            result.level = LevelOf(result.rate, *thresholds[i]);
        }
        appendYearResult(result);
    }
}

// ---- finders

int AchievementCalculator::FindSubjectTermResult(int subject, int term) const {
    return lookup(m_termResultIndex, std::pair{subject, term});
}

int AchievementCalculator::FindViewpointTermResult(int subject, int term, int viewpoint) const {
    return lookup(m_viewpointResultIndex, std::tuple{subject, term, viewpoint});
}

int AchievementCalculator::FindUnitResult(int subject, int term, const QString& unitCode) const {
    return lookup(m_unitResultIndex, std::tuple{subject, term, unitCode});
}

int AchievementCalculator::FindSubjectResult(int subject) const {
    return lookup(m_yearResultIndex, subject);
}

double AchievementCalculator::AverageRate(int term, std::vector<int> subjects) const {
    return AverageRatio(term, std::move(subjects)).Percent();
}

common::ExactFraction AchievementCalculator::AverageRatio(int term, const std::vector<int>& subjects) const {
    // A subject rated on no full marks has no rate: it is left out of the mean as a subject without a result is.
    common::ExactRateMean mean;
    const auto add = [&mean](int score, int fullMarks) {
        if (score >= 0 && fullMarks > 0) {
            mean.Add(score, fullMarks);
        }
    };
    for (const int subject : subjects) {
        if (term != 0) {
            if (const int index = FindSubjectTermResult(subject, term); index >= 0) {
                add(m_termResults[static_cast<size_t>(index)].score,
                    m_termResults[static_cast<size_t>(index)].fullMarks);
            }
        } else if (const int index = FindSubjectResult(subject); index >= 0) {
            add(m_yearResults[static_cast<size_t>(index)].score, m_yearResults[static_cast<size_t>(index)].fullMarks);
        }
    }
    return mean.Mean();
}

void AchievementCalculator::appendTermResult(const _stSubjectTermResult& result) {
    m_termResultIndex.try_emplace({result.subject, result.term}, static_cast<int>(m_termResults.size()));
    m_termResults.push_back(result);
}

void AchievementCalculator::appendViewpointResult(const _stViewpointTermResult& result) {
    m_viewpointResultIndex.try_emplace({result.subject, result.term, result.viewpoint},
                                       static_cast<int>(m_viewpointResults.size()));
    m_viewpointResults.push_back(result);
}

void AchievementCalculator::appendUnitResult(const _stUnitResult& result) {
    m_unitResultIndex.try_emplace({result.subject, result.term, result.unitCode},
                                  static_cast<int>(m_unitResults.size()));
    m_unitResults.push_back(result);
}

void AchievementCalculator::appendYearResult(const _stSubjectYearResult& result) {
    m_yearResultIndex.try_emplace(result.subject, static_cast<int>(m_yearResults.size()));
    m_yearResults.push_back(result);
}

}  // namespace reports
