// The calculator's term-end viewpoint results: the index of counted entries, the results per term and per year.
#include "reports/class/achievement/AchievementCalculator.h"

#include "common/ExactRates.h"

namespace reports {

namespace {

// The term codes a year sums: three terms, then two halves.
constexpr int kFirstTerm = 1;
constexpr int kLastTerm = 5;

void addToSum(int& sum, int value) {
    sum = sum == -1 ? value : sum + value;
}

_stViewpointTermResult resultOf(int subject, int term, int viewpoint, int score, int fullMarks,
                                const Thresholds& thresholds) {
    _stViewpointTermResult result{subject, term, viewpoint, score, -1.0, -1, fullMarks};
    if (score != -1) {
        result.rate = fullMarks < 1 ? -1.0 : common::ExactFraction(score, fullMarks).Percent();
        result.level = LevelOf(result.rate, thresholds);
    }
    return result;
}

}  // namespace

// Step 6: the counted entries of each subject, viewpoint and term; the subject is that of the first group holding
// the unit.
void AchievementCalculator::buildViewpointIndex() {
    const std::vector<_stUnitScoreRecord>& records = m_scores.unitRecords();
    for (size_t r = 0; r < records.size(); ++r) {
        if (!records[r].counted) {
            continue;
        }
        const int group = model->FindFirstGroupOfUnit(records[r].unitCode);
        if (group < 0) {
            continue;
        }
        const int subject = model->unitGroups()[static_cast<size_t>(group)].subject;
        for (size_t e = 0; e < records[r].entries.size(); ++e) {
            if (records[r].entries[e].present) {
                m_scores.ViewpointIndexRecord(subject, records[r].entries[e].viewpoint, records[r].term)
                    .pairs.emplace_back(static_cast<int>(r), static_cast<int>(e));
            }
        }
    }
}

// Step 7: the viewpoints' weighted full marks per term and year in the model, the pupil's absences by viewpoint,
// then the results per term. Full marks and absences are those of the units in the score tallies: a unit evaluated
// before its test is scored has neither.
void AchievementCalculator::buildViewpointTermResults() {
    // The pupil's viewpoint of a unit is in the score tallies: the unit counts for the pupil, scored.
    const auto tallied = [this](const QString& unitCode, int viewpoint) {
        const int record = m_scores.FindUnitRecord(unitCode);
        const int entry = m_scores.FindViewpointEntry(record, viewpoint);
        if (entry < 0) {
            return false;
        }
        const _stUnitScoreRecord& r = m_scores.unitRecords()[static_cast<size_t>(record)];
        return r.counted && r.entries[static_cast<size_t>(entry)].present;
    };
    std::vector<_stTermViewpointRow>& rows = model->termViewpoints();
    for (_stTermViewpointRow& row : rows) {
        for (_stTermViewpointSetting& setting : row.settings) {
            setting.weightedFullMarks = -1;
        }
    }
    for (const _stUnitViewpointRow& allotRow : model->unitViewpoints()) {
        const int group = model->FindUnitGroup(allotRow.subject, allotRow.term);
        const int termRow = model->FindTermViewpointRow(allotRow.subject, allotRow.term);
        const int yearRow = model->FindTermViewpointRow(allotRow.subject, 0);
        if (group < 0 || termRow < 0 || yearRow < 0) {
            continue;
        }
        for (const _stUnitViewpoints& unit : allotRow.units) {
            const int usedIndex = model->FindUnitInGroup(group, unit.unitCode);
            if (usedIndex < 0) {
                continue;
            }
            const _stUsedUnit& used =
                model->unitGroups()[static_cast<size_t>(group)].units[static_cast<size_t>(usedIndex)];
            // The settings' full marks are the open class's, whose units the model holds; the absences are the
            // pupil's, whose class may have scored other units.
            const bool scored = used.scoreInput;
            const bool absent = m_scores.ContainsKey(unit.unitCode);
            if (!used.counted || !(scored || absent)) {
                continue;
            }
            for (const _stViewpointAllot& allot : unit.viewpoints) {
                const int termEntry = model->FindTermViewpointEntry(termRow, allot.viewpoint);
                const int yearEntry = model->FindTermViewpointEntry(yearRow, allot.viewpoint);
                if (termEntry < 0 || yearEntry < 0) {
                    continue;
                }
                _stTermViewpointSetting& term =
                    rows[static_cast<size_t>(termRow)].settings[static_cast<size_t>(termEntry)];
                _stTermViewpointSetting& year =
                    rows[static_cast<size_t>(yearRow)].settings[static_cast<size_t>(yearEntry)];
                if (absent && tallied(unit.unitCode, allot.viewpoint)) {
                    m_scores.AddViewpointAbsence(allotRow.subject, allotRow.term, allot.viewpoint);
                }
                if (!scored) {
                    continue;
                }
                if (term.weightedFullMarks == -1) {
                    term.weightedFullMarks = 0;
                }
                if (year.weightedFullMarks == -1) {
                    year.weightedFullMarks = 0;
                }
                term.weightedFullMarks += used.weight * allot.fullMarks;
                year.weightedFullMarks += used.weight * allot.fullMarks;
            }
        }
    }

    for (const _stTermViewpointRow& row : rows) {
        if (row.term == 0) {
            continue;
        }
        for (const _stTermViewpointSetting& setting : row.settings) {
            const int index = m_scores.FindViewpointIndex(row.subject, setting.viewpoint, row.term);
            if (index < 0) {
                continue;
            }
            int fullMarks = -1;
            int score = -1;
            for (const auto& [r, e] : m_scores.viewpointIndex()[static_cast<size_t>(index)].pairs) {
                const _stUnitScoreRecord& record = m_scores.unitRecords()[static_cast<size_t>(r)];
                if (!record.counted) {
                    continue;
                }
                const _stViewpointScore& entry = record.entries[static_cast<size_t>(e)];
                // A unit weighted 0 is left out of the totals, and so is a blank: an entry without full marks.
                if (entry.fullMarks < 1 || entry.weight == 0) {
                    continue;
                }
                addToSum(fullMarks, entry.weight * entry.fullMarks);
                // An absence counts 0 points where absences count as 0: a total of absences has its rate of 0.
                if (!record.noScores) {
                    addToSum(score, entry.weight * entry.points);
                } else if (absenceFlag && m_scores.ContainsKey(record.unitCode)) {
                    addToSum(score, 0);
                }
            }
            if (fullMarks != -1) {
                appendViewpointResult(
                    resultOf(row.subject, row.term, setting.viewpoint, score, fullMarks, setting.thresholds));
            }
        }
    }
}

// Step 8: each viewpoint's term results summed into the year.
void AchievementCalculator::buildViewpointYearResults() {
    for (const _stTermViewpointRow& row : model->termViewpoints()) {
        if (row.term != 0) {
            continue;
        }
        for (const _stTermViewpointSetting& setting : row.settings) {
            int fullMarks = -1;
            int score = -1;
            bool found = false;
            for (int term = kFirstTerm; term <= kLastTerm; ++term) {
                const int index = FindViewpointTermResult(row.subject, term, setting.viewpoint);
                if (index < 0) {
                    continue;
                }
                found = true;
                const _stViewpointTermResult& result = m_viewpointResults[static_cast<size_t>(index)];
                addToSum(fullMarks, result.fullMarks);
                if (result.score != -1) {
                    addToSum(score, result.score);
                }
            }
            if (found) {
                appendViewpointResult(
                    resultOf(row.subject, 0, setting.viewpoint, score, fullMarks, setting.thresholds));
            }
        }
    }
}

}  // namespace reports
