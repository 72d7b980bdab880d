#pragma once

#include <QString>
#include "reports/class/achievement/TextHash.h"

#include <map>
#include <set>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace reports {

// A pupil's overall attitude evaluation of a unit (単元別関意態総評価).
struct _SPersonalEvalPerUnit {
    QString unitCode;
    QString mark;     // 総評価: one mark, empty when none
    int numeric = 0;  // 数値総評価
};

// A pupil's points of one viewpoint of a unit.
struct _stViewpointScore {
    int viewpoint = 0;
    int points = 0;        // the pupil's points, summed
    int weight = 0;        // the unit's 重み (set by the calculator)
    int fullMarks = 0;     // the full marks counted
    double rate = 0.0;     // points × 100 / full marks, or 0.0
    int level = 0;         // 0 (A) to 4 (E) by the unit's viewpoint thresholds
    bool present = false;  // one of the unit's allotted viewpoints in the current computation
    bool noScore = false;  // made by the calculator: the pupil has no score for it
};

struct _stUnitScoreRecord {
    QString unitCode;
    std::vector<_stViewpointScore> entries;
    int term = 0;           // the term of the range item the unit was counted through
    bool counted = false;   // in the tally range of the current computation
    bool noScores = false;  // made by the calculator: the pupil has no score for the unit
};

// The counted entries of one subject, viewpoint and term: (unit record, entry) pairs.
struct _stViewpointIndexRecord {
    int viewpoint = 0;
    int subject = 0;
    int term = 0;
    std::vector<std::pair<int, int>> pairs;
};

// Points and full marks to add to a unit's viewpoint.
struct _SScorePointPerUnit4add {
    int viewpoint = 0;
    int points = 0;
    int fullMarks = 0;
    QString unitCode;
};

// What one pupil brings into the achievement computation: points and full marks per unit and viewpoint, the
// attitude evaluations per unit and the units of absence, and the indexes the calculator builds while it runs.
// Finders give the first match, -1 for none, through indexes.
class PupilScoreTable {
public:
    // Adds the points and full marks to the entry (unit, viewpoint), making what is missing.
    void AddScore(const _SScorePointPerUnit4add& record);
    // Appends a copy (no duplicate check).
    void AddUnitAttitude(const _SPersonalEvalPerUnit& record);
    void AddAbsence(const QString& unitCode);
    bool ContainsKey(const QString& unitCode) const { return m_absences.contains(unitCode); }

    int FindUnitAttitude(const QString& unitCode) const;
    int FindUnitRecord(const QString& unitCode) const;
    int FindViewpointEntry(int record, int viewpoint) const;
    int FindViewpointIndex(int subject, int viewpoint, int term) const;
    // Term 0 asks every term 1 to 5.
    bool HasViewpointAbsence(int subject, int term, int viewpoint) const;
    bool HasTermAbsence(int subject, int term) const;

    const std::vector<_SPersonalEvalPerUnit>& unitAttitudes() const { return m_unitAttitudes; }
    const std::vector<_stUnitScoreRecord>& unitRecords() const { return m_unitRecords; }
    const std::set<QString>& absences() const { return m_absences; }
    const std::vector<_stViewpointIndexRecord>& viewpointIndex() const { return m_viewpointIndex; }
    const std::map<int, std::map<int, std::set<int>>>& viewpointAbsences() const { return m_viewpointAbsences; }

private:
    friend class AchievementCalculator;

    // ---- the calculator's updates
    _stUnitScoreRecord& unitRecord(int index) { return m_unitRecords[static_cast<size_t>(index)]; }
    int AppendUnitRecord(const QString& unitCode, bool counted, bool noScores);
    void ClearUnitRecords();
    void ClearViewpointIndex();
    // The index record of the keys, made when missing.
    _stViewpointIndexRecord& ViewpointIndexRecord(int subject, int viewpoint, int term);
    void AddViewpointAbsence(int subject, int term, int viewpoint);

    std::vector<_SPersonalEvalPerUnit> m_unitAttitudes;
    std::vector<_stUnitScoreRecord> m_unitRecords;
    std::set<QString> m_absences;
    std::map<int, std::map<int, std::set<int>>> m_viewpointAbsences;  // subject → term → viewpoints
    std::vector<_stViewpointIndexRecord> m_viewpointIndex;

    TextMap<int> m_unitAttitudeIndex;
    TextMap<int> m_unitRecordIndex;
    std::map<std::tuple<int, int, int>, int> m_viewpointIndexOf;  // (subject, viewpoint, term)
};

}  // namespace reports
