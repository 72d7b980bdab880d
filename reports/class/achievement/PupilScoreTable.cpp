/*
 * Stores score, attitude and absence records and finds them again by unit code or by subject,
 * viewpoint and term. Records lie in lists, with maps from key to position beside them, so a list
 * and its map must change together. A lookup without a match gives -1, or false for absences.
 */
#include "reports/class/achievement/PupilScoreTable.h"

namespace reports {

namespace {

// The terms a term of 0 (the year) stands for: three terms and two halves.
constexpr int kFirstTerm = 1;
constexpr int kLastTerm = 5;

}  // namespace

// Sums the scores of one unit and viewpoint, making the records at the first of them: 12 of 20 and
// then 25 of 30 end as 37 of 50.
void PupilScoreTable::AddScore(const _SScorePointPerUnit4add& r) {
    int record = FindUnitRecord(r.unitCode);
    if (record < 0) {
        record = AppendUnitRecord(r.unitCode, false, false);
    }
    // Taken after the append, which can move the records and leave an earlier reference dangling.
    _stUnitScoreRecord& unit = unitRecord(record);
    int entry = FindViewpointEntry(record, r.viewpoint);
    if (entry < 0) {
        unit.entries.push_back({r.viewpoint, 0, 0, 0, 0.0, 0, false, false});
        entry = static_cast<int>(unit.entries.size()) - 1;
    }
    unit.entries[static_cast<size_t>(entry)].points += r.points;
    unit.entries[static_cast<size_t>(entry)].fullMarks += r.fullMarks;
}

void PupilScoreTable::AddUnitAttitude(const _SPersonalEvalPerUnit& record) {
    // Must come before the append, as the size is then the new record's position. A repeated unit
    // is still stored, but the lookup keeps leading to its first record.
    m_unitAttitudeIndex.try_emplace(record.unitCode, static_cast<int>(m_unitAttitudes.size()));
    m_unitAttitudes.push_back(record);
}

void PupilScoreTable::AddAbsence(const QString& unitCode) {
    m_absences.insert(unitCode);
}

int PupilScoreTable::FindUnitAttitude(const QString& unitCode) const {
    const auto it = m_unitAttitudeIndex.find(unitCode);
    return it == m_unitAttitudeIndex.end() ? -1 : it->second;
}

int PupilScoreTable::FindUnitRecord(const QString& unitCode) const {
    const auto it = m_unitRecordIndex.find(unitCode);
    return it == m_unitRecordIndex.end() ? -1 : it->second;
}

int PupilScoreTable::FindViewpointEntry(int record, int viewpoint) const {
    // Lets a caller pass on the -1 of FindUnitRecord without testing it first.
    if (record < 0 || static_cast<size_t>(record) >= m_unitRecords.size()) {
        return -1;
    }
    const auto& entries = m_unitRecords[static_cast<size_t>(record)].entries;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].viewpoint == viewpoint) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int PupilScoreTable::FindViewpointIndex(int subject, int viewpoint, int term) const {
    const auto it = m_viewpointIndexOf.find({subject, viewpoint, term});
    return it == m_viewpointIndexOf.end() ? -1 : it->second;
}

// Looks up with find at both levels, so asking never creates an entry; HasTermAbsence depends on
// that. For the year one matching term is enough.
bool PupilScoreTable::HasViewpointAbsence(int subject, int term, int viewpoint) const {
    const auto bySubject = m_viewpointAbsences.find(subject);
    if (bySubject == m_viewpointAbsences.end()) {
        return false;
    }
    const auto holds = [&](int t) {
        const auto byTerm = bySubject->second.find(t);
        return byTerm != bySubject->second.end() && byTerm->second.contains(viewpoint);
    };
    if (term != 0) {
        return holds(term);
    }
    for (int t = kFirstTerm; t <= kLastTerm; ++t) {
        if (holds(t)) {
            return true;
        }
    }
    return false;
}

bool PupilScoreTable::HasTermAbsence(int subject, int term) const {
    const auto bySubject = m_viewpointAbsences.find(subject);
    if (bySubject == m_viewpointAbsences.end()) {
        return false;
    }
    if (term != 0) {
        // A term's set is created together with its first viewpoint, so the presence of the term
        // already means an absence.
        return bySubject->second.contains(term);
    }
    for (int t = kFirstTerm; t <= kLastTerm; ++t) {
        if (bySubject->second.contains(t)) {
            return true;
        }
    }
    return false;
}

int PupilScoreTable::AppendUnitRecord(const QString& unitCode, bool counted, bool noScores) {
    const int index = static_cast<int>(m_unitRecords.size());
    m_unitRecordIndex.try_emplace(unitCode, index);
    m_unitRecords.push_back({unitCode, {}, 0, counted, noScores});
    return index;
}

void PupilScoreTable::ClearUnitRecords() {
    m_unitRecords.clear();
    m_unitRecordIndex.clear();
}

void PupilScoreTable::ClearViewpointIndex() {
    m_viewpointIndex.clear();
    m_viewpointIndexOf.clear();
}

// Makes an empty record for a new key. The reference holds only until another new key is added or
// the index is cleared.
_stViewpointIndexRecord& PupilScoreTable::ViewpointIndexRecord(int subject, int viewpoint, int term) {
    const auto [it, added] =
        m_viewpointIndexOf.try_emplace({subject, viewpoint, term}, static_cast<int>(m_viewpointIndex.size()));
    if (added) {
        m_viewpointIndex.push_back({viewpoint, subject, term, {}});
    }
    return m_viewpointIndex[static_cast<size_t>(it->second)];
}

void PupilScoreTable::AddViewpointAbsence(int subject, int term, int viewpoint) {
    m_viewpointAbsences[subject][term].insert(viewpoint);
}

}  // namespace reports
