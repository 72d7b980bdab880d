#pragma once

#include <QString>
#include "reports/class/achievement/TextHash.h"

#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

namespace reports {

// Thresholds of a setting: the lowest rates (integer percentages) that reach A, B, C and D, in that order.
using Thresholds = std::vector<int>;

// ---- term-end viewpoint settings (期末観点評価)
struct _stTermViewpointSetting {
    int viewpoint = 0;      // 観点コード
    bool attitude = false;  // the subject's attitude viewpoint
    Thresholds thresholds;
    int weightedFullMarks = -1;  // derived by every calculator run
};
struct _stTermViewpointRow {
    int subject = 0;  // 教科コード
    int term = 0;     // 期コード; 0 the year
    std::vector<_stTermViewpointSetting> settings;
};

// ---- term-end subject settings (期末教科評価)
struct _stSubjectEvalSetting {
    int term = 0;  // 期コード; 0 the year
    Thresholds thresholds;
    int weightedFullMarks = 0;  // derived by every calculator run
};
struct _stSubjectEvalRow {
    int subject = 0;
    std::vector<_stSubjectEvalSetting> settings;
};

// ---- unit viewpoint allotments (単元観点評価 without the attitude viewpoint)
struct _stViewpointAllot {
    int viewpoint = 0;
    int fullMarks = 0;      // 満点, summed over the unit's records of the viewpoint
    int expected = 0;       // 期待得点, summed likewise
    Thresholds thresholds;  // of the first record
};
struct _stUnitViewpoints {
    QString unitCode;
    std::vector<_stViewpointAllot> viewpoints;
};
struct _stUnitViewpointRow {
    int subject = 0;
    int term = 0;  // the unit's term for the class's number of terms
    std::vector<_stUnitViewpoints> units;
    TextMap<int> unitIndex;  // first unit of each code
};

// ---- used units (単元情報 with 使用フラグ 1)
struct _stUsedUnit {
    QString unitCode;            // 単元コード
    QString unitName;            // 単元名
    QString count;               // 回数, the unit's short label
    int order = 0;               // 実施順
    int weight = 0;              // 重み
    bool scoreInput = false;     // 得点入力フラグ
    bool attitudeInput = false;  // 関意態入力フラグ
    bool counted = false;        // 集計使用フラグ: the unit counts in the tallies
    Thresholds thresholds;
    int totalFullMarks = 0;  // the sum of the unit's viewpoint full marks, set by the first calculator run
};
struct _stUnitGroup {
    int subject = 0;
    int term = 0;
    std::vector<_stUsedUnit> units;
    TextMap<int> unitIndex;
};

// ---- per-part viewpoint records
// Key of a part of a unit's test: part number (ランク) first, then the unit code.
struct _stRankUnitKey {
    int rank = 0;
    QString unitCode;
    friend bool operator<(const _stRankUnitKey& a, const _stRankUnitKey& b) {
        return a.rank != b.rank ? a.rank < b.rank : a.unitCode < b.unitCode;
    }
    friend bool operator==(const _stRankUnitKey&, const _stRankUnitKey&) = default;
};

// One 単元観点評価 row as the loader hands it over.
struct _stUnitViewpointRecord {
    int rank = 0;  // ランク: the part of the unit's test
    int subject = 0;
    QString unitCode;
    int viewpoint = 0;
    int fullMarks = 0;
    int expected = 0;
    int thresholdA = 0, thresholdB = 0, thresholdC = 0, thresholdD = 0;
    int term = 0;
};

// A 期末観点評価 row with its attitude flag.
struct TermViewpointRecord {
    int grade = 0;  // 学年 (not used)
    int subject = 0;
    int term = 0;
    int viewpoint = 0;
    int a = 0, b = 0, c = 0, d = 0;
    bool attitude = false;
};
// A 期末教科評価 row.
struct SubjectEvalRecord {
    int term = 0;
    int subject = 0;
    int a = 0, b = 0, c = 0, d = 0;
};
// A used 単元情報 row.
struct UsedUnitRecord {
    QString unitCode;
    QString unitName;
    QString count;
    int order = 0;
    int weight = 0;
    bool scoreInput = false;
    bool attitudeInput = false;
    bool counted = false;
    int a = 0, b = 0, c = 0, d = 0;
    int subject = 0;
    int term = 0;
};

// The settings of the open class that every achievement computation needs, in memory: the term-end viewpoint and
// subject thresholds, each unit's viewpoint allotments, the used units and the per-part viewpoint records. The
// loader fills it in sorted order (a record joins the last row when their keys match, else starts a row); the
// calculators then read it and write its three derived fields. Finders give the first match, -1 for none; they
// look up by index, not by scanning.
class ClassDataModel {
public:
    // ---- appending (the loader)
    void AddTermViewpoint(const TermViewpointRecord& record);
    void AddSubjectEval(const SubjectEvalRecord& record);
    void AddUnitViewpoint(const _stUnitViewpointRecord& record);
    void AddUsedUnit(const UsedUnitRecord& record);
    // A later record of the same key replaces an earlier one.
    void SetPartViewpoint(const _stUnitViewpointRecord& record);
    // Takes the other model's term-end viewpoint settings when this one has none, and its term-end subject settings
    // when this one has none: what a class's archive lacks is read as the other class sets it.
    void AdoptMissingTermSettings(const ClassDataModel& other);

    // ---- finders
    int FindTermViewpointRow(int subject, int term) const;
    int FindTermViewpointEntry(int row, int viewpoint) const;
    int FindAttitudeEntry(int row) const;
    int FindSubjectEvalRow(int subject) const;
    int FindSubjectEvalTerm(int row, int term) const;
    int FindUnitViewpointRow(int subject, int term) const;
    int FindUnitInViewpointRow(int row, const QString& unitCode) const;
    int FindUnitViewpointItem(int row, int unit, int viewpoint) const;
    int FindUnitGroup(int subject, int term) const;
    int FindUnitInGroup(int group, const QString& unitCode) const;
    // The record of the part, or null.
    const _stUnitViewpointRecord* FindPartViewpoint(int rank, const QString& unitCode) const;

    // ---- the collections, read by index (the calculators write the derived fields)
    std::vector<_stTermViewpointRow>& termViewpoints() { return m_termViewpoints; }
    const std::vector<_stTermViewpointRow>& termViewpoints() const { return m_termViewpoints; }
    std::vector<_stSubjectEvalRow>& subjectEvals() { return m_subjectEvals; }
    const std::vector<_stSubjectEvalRow>& subjectEvals() const { return m_subjectEvals; }
    const std::vector<_stUnitViewpointRow>& unitViewpoints() const { return m_unitViewpoints; }
    std::vector<_stUnitGroup>& unitGroups() { return m_unitGroups; }
    const std::vector<_stUnitGroup>& unitGroups() const { return m_unitGroups; }
    const std::map<_stRankUnitKey, _stUnitViewpointRecord>& partViewpoints() const { return m_partViewpoints; }

    // The first group (in group order) holding the unit; -1 when none does.
    int FindFirstGroupOfUnit(const QString& unitCode) const;

private:
    using Pair = std::pair<int, int>;
    struct PairHash {
        size_t operator()(const Pair& p) const {
            return std::hash<long long>()((static_cast<long long>(p.first) << 32) ^ static_cast<unsigned>(p.second));
        }
    };

    std::vector<_stTermViewpointRow> m_termViewpoints;
    std::vector<_stSubjectEvalRow> m_subjectEvals;
    std::vector<_stUnitViewpointRow> m_unitViewpoints;
    std::vector<_stUnitGroup> m_unitGroups;
    std::map<_stRankUnitKey, _stUnitViewpointRecord> m_partViewpoints;
    // The first row of each key.
    std::unordered_map<Pair, int, PairHash> m_termViewpointRows;
    std::unordered_map<int, int> m_subjectEvalRows;
    std::unordered_map<Pair, int, PairHash> m_unitViewpointRows;
    std::unordered_map<Pair, int, PairHash> m_unitGroupIndex;
    TextMap<int> m_firstGroupOfUnit;
};

}  // namespace reports
