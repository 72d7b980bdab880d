/*
 * Keeps a class's settings in nested vectors in load order, with hash maps beside them that turn a
 * key into a position. The appending methods compare a record only with the last row, so records
 * of one key have to arrive together; a key that returns later starts a second row that the maps
 * don't point to. Positions stay valid because rows are only added at the end, never removed or
 * reordered. A caller chains the finders, passing the row from one into the next, and a -1 passes
 * through the chain as -1.
 */
#include "reports/class/achievement/ClassDataModel.h"

namespace reports {

namespace {

// Lets a finder take another finder's -1 as its row: the sign is tested before the cast, which
// would turn -1 into a huge unsigned number.
template <typename T>
bool inRange(const std::vector<T>& items, int index) {
    return index >= 0 && static_cast<size_t>(index) < items.size();
}

template <typename Map, typename Key>
int lookupModel(const Map& map, const Key& key) {
    const auto it = map.find(key);
    return it == map.end() ? -1 : it->second;
}

}  // namespace

// ---- appending: a record joins the last row when the keys match, otherwise it starts a new row

void ClassDataModel::AddTermViewpoint(const TermViewpointRecord& r) {
    if (m_termViewpoints.empty() || m_termViewpoints.back().subject != r.subject ||
        m_termViewpoints.back().term != r.term) {
        // Runs before the push_back, so the size is the position the new row will get: with two
        // rows present, the third is entered as 2. try_emplace leaves an existing entry alone,
        // which keeps a repeated key on its first row.
        m_termViewpointRows.try_emplace({r.subject, r.term}, static_cast<int>(m_termViewpoints.size()));
        m_termViewpoints.push_back({r.subject, r.term, {}});
    }
    m_termViewpoints.back().settings.push_back({r.viewpoint, r.attitude, {r.a, r.b, r.c, r.d}, -1});
}

void ClassDataModel::AddSubjectEval(const SubjectEvalRecord& r) {
    if (m_subjectEvals.empty() || m_subjectEvals.back().subject != r.subject) {
        m_subjectEvalRows.try_emplace(r.subject, static_cast<int>(m_subjectEvals.size()));
        m_subjectEvals.push_back({r.subject, {}});
    }
    // The closing 0 fills the derived full marks until a calculator run writes them; term
    // viewpoint settings start at -1 instead.
    m_subjectEvals.back().settings.push_back({r.term, {r.a, r.b, r.c, r.d}, 0});
}

// Each kind is taken whole or not at all: a single row of its own keeps the other model's rows of
// that kind out. Rows and map are copied together, since the map holds positions in exactly those
// rows.
void ClassDataModel::AdoptMissingTermSettings(const ClassDataModel& other) {
    if (m_termViewpoints.empty()) {
        m_termViewpoints = other.m_termViewpoints;
        m_termViewpointRows = other.m_termViewpointRows;
    }
    if (m_subjectEvals.empty()) {
        m_subjectEvals = other.m_subjectEvals;
        m_subjectEvalRows = other.m_subjectEvalRows;
    }
}

void ClassDataModel::AddUnitViewpoint(const _stUnitViewpointRecord& r) {
    if (m_unitViewpoints.empty() || m_unitViewpoints.back().subject != r.subject ||
        m_unitViewpoints.back().term != r.term) {
        m_unitViewpointRows.try_emplace({r.subject, r.term}, static_cast<int>(m_unitViewpoints.size()));
        m_unitViewpoints.push_back({r.subject, r.term, {}, {}});
    }
    _stUnitViewpointRow& row = m_unitViewpoints.back();
    // Units group like rows do, by comparison with the last one only, so a unit's records must be
    // adjacent within their subject and term.
    if (row.units.empty() || row.units.back().unitCode != r.unitCode) {
        row.unitIndex.try_emplace(r.unitCode, static_cast<int>(row.units.size()));
        row.units.push_back({r.unitCode, {}});
    }
    _stUnitViewpoints& unit = row.units.back();
    // The row and the unit exist by now, hence size minus 1 for both positions.
    int item = FindUnitViewpointItem(static_cast<int>(m_unitViewpoints.size()) - 1,
                                     static_cast<int>(row.units.size()) - 1, r.viewpoint);
    if (item < 0) {
        // Marks start at 0 because the additions below also run for the first record. The rank
        // isn't compared, so two parts with 40 and 60 full marks give one item of 100, with the
        // thresholds of the part that came first.
        unit.viewpoints.push_back({r.viewpoint, 0, 0, {r.thresholdA, r.thresholdB, r.thresholdC, r.thresholdD}});
        item = static_cast<int>(unit.viewpoints.size()) - 1;
    }
    unit.viewpoints[static_cast<size_t>(item)].fullMarks += r.fullMarks;
    unit.viewpoints[static_cast<size_t>(item)].expected += r.expected;
}

void ClassDataModel::AddUsedUnit(const UsedUnitRecord& r) {
    if (m_unitGroups.empty() || m_unitGroups.back().subject != r.subject || m_unitGroups.back().term != r.term) {
        m_unitGroupIndex.try_emplace({r.subject, r.term}, static_cast<int>(m_unitGroups.size()));
        m_unitGroups.push_back({r.subject, r.term, {}, {}});
    }
    _stUnitGroup& group = m_unitGroups.back();
    // A repeated unit code is still appended to the group, but the index keeps naming its first
    // occurrence.
    group.unitIndex.try_emplace(r.unitCode, static_cast<int>(group.units.size()));
    // The group has already been pushed here, so its position is size minus 1, unlike in the group
    // index above.
    m_firstGroupOfUnit.try_emplace(r.unitCode, static_cast<int>(m_unitGroups.size()) - 1);
    group.units.push_back({r.unitCode,
                           r.unitName,
                           r.count,
                           r.order,
                           r.weight,
                           r.scoreInput,
                           r.attitudeInput,
                           r.counted,
                           {r.a, r.b, r.c, r.d},
                           0});
}

// The key holds neither subject nor term, so records that agree in rank and unit code share one
// slot whatever their subject.
void ClassDataModel::SetPartViewpoint(const _stUnitViewpointRecord& record) {
    m_partViewpoints[{record.rank, record.unitCode}] = record;
}

// ---- finders

int ClassDataModel::FindTermViewpointRow(int subject, int term) const {
    return lookupModel(m_termViewpointRows, Pair{subject, term});
}

int ClassDataModel::FindTermViewpointEntry(int row, int viewpoint) const {
    if (!inRange(m_termViewpoints, row)) {
        return -1;
    }
    const auto& settings = m_termViewpoints[static_cast<size_t>(row)].settings;
    for (size_t i = 0; i < settings.size(); ++i) {
        if (settings[i].viewpoint == viewpoint) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int ClassDataModel::FindAttitudeEntry(int row) const {
    if (!inRange(m_termViewpoints, row)) {
        return -1;
    }
    const auto& settings = m_termViewpoints[static_cast<size_t>(row)].settings;
    for (size_t i = 0; i < settings.size(); ++i) {
        if (settings[i].attitude) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int ClassDataModel::FindSubjectEvalRow(int subject) const {
    return lookupModel(m_subjectEvalRows, subject);
}

int ClassDataModel::FindSubjectEvalTerm(int row, int term) const {
    if (!inRange(m_subjectEvals, row)) {
        return -1;
    }
    const auto& settings = m_subjectEvals[static_cast<size_t>(row)].settings;
    for (size_t i = 0; i < settings.size(); ++i) {
        if (settings[i].term == term) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int ClassDataModel::FindUnitViewpointRow(int subject, int term) const {
    return lookupModel(m_unitViewpointRows, Pair{subject, term});
}

int ClassDataModel::FindUnitInViewpointRow(int row, const QString& unitCode) const {
    return inRange(m_unitViewpoints, row) ? lookupModel(m_unitViewpoints[static_cast<size_t>(row)].unitIndex, unitCode)
                                          : -1;
}

int ClassDataModel::FindUnitViewpointItem(int row, int unit, int viewpoint) const {
    // The row test must come first: it short-circuits before the row's units are touched.
    if (!inRange(m_unitViewpoints, row) || !inRange(m_unitViewpoints[static_cast<size_t>(row)].units, unit)) {
        return -1;
    }
    const auto& items = m_unitViewpoints[static_cast<size_t>(row)].units[static_cast<size_t>(unit)].viewpoints;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].viewpoint == viewpoint) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int ClassDataModel::FindUnitGroup(int subject, int term) const {
    return lookupModel(m_unitGroupIndex, Pair{subject, term});
}

int ClassDataModel::FindUnitInGroup(int group, const QString& unitCode) const {
    return inRange(m_unitGroups, group) ? lookupModel(m_unitGroups[static_cast<size_t>(group)].unitIndex, unitCode)
                                        : -1;
}

// The pointer leads into the map's own node, so adding other parts leaves it valid, and setting
// the same part again changes the record it points to.
const _stUnitViewpointRecord* ClassDataModel::FindPartViewpoint(int rank, const QString& unitCode) const {
    const auto it = m_partViewpoints.find({rank, unitCode});
    return it == m_partViewpoints.end() ? nullptr : &it->second;
}

int ClassDataModel::FindFirstGroupOfUnit(const QString& unitCode) const {
    return lookupModel(m_firstGroupOfUnit, unitCode);
}

}  // namespace reports
