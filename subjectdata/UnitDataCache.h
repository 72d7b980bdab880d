#pragma once

#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace subjectdata {

// One row of 単元別得点, with the subject of its unit.
struct _stCacheUnitScore {
    int pupilId = 0;      // 児童管理番号
    QString unitCode;     // 単元コード, up to 12
    int subjectCode = 0;  // 教科コード of the unit's 単元情報 row, not of the score row
    int viewpointCode = 0;
    int rank = 0;
    int score = -1;  // 得点; -1 not entered
};

// One row of 単元別関意態.
struct _stCacheAttitudeEval {
    int pupilId = 0;
    QString unitCode;  // up to 12
    QString mark;      // 評価, up to 1
    int itemCode = 0;  // 評価項目コード
    int number = -1;   // 数値評価
    bool markEntered = false;
    bool numberEntered = false;
};

// One row of 単元別関意態総評価.
struct _stCacheAttitudeTotal {
    int pupilId = 0;
    QString unitCode;  // up to 12
    QString mark;      // 総評価, up to 1
    int number = -1;   // 数値総評価
    bool markEntered = false;
    bool numberEntered = false;
    bool locked = false;
    bool absent = false;
};

// One row of 単元観点評価, with the entry flags of its unit.
struct _stCacheUnitPointEval {
    QString unitCode;  // up to 12
    int viewpointCode = 0;
    bool back = false;  // 裏フラグ
    int rank = 0;
    int thresholdA = -1, thresholdB = -1, thresholdC = -1, thresholdD = -1;
    int fullMarks = -1;
    int expectedScore = -1;  // 期待得点
    int subjectCode = -1;
    QString viewpointName;  // up to 12
    std::uint32_t backColor = 0;
    bool scoresEntered = false;    // the unit's 得点入力フラグ
    bool attitudeEntered = false;  // the unit's 関意態入力フラグ
    int weight = 0;                // the unit's 重み, as its figures take it
};

// One row of 標準期末所見文.
struct _stStdTermEndOpi {
    int termCode = -1;
    int subjectCode = -1;
    int viewpointCode = -1;
    QString mark;      // 評価区分, up to 1
    QString sentence;  // 所見, up to 255
};

// One row of 期末観点評価.
struct _stTermEndPointEvlt {
    int termCode = -1;
    int subjectCode = -1;
    int viewpointCode = -1;
    int thresholdA = -1, thresholdB = -1, thresholdC = -1, thresholdD = -1;
};

// Rows handed out by a cache. They share the cache's snapshot, so they stay valid however long the list lives,
// also after the cache was cleared or filled again.
template <class Record>
class CachedRows {
public:
    using const_iterator = typename std::vector<const Record*>::const_iterator;

    const_iterator begin() const { return m_rows.begin(); }
    const_iterator end() const { return m_rows.end(); }
    size_t size() const { return m_rows.size(); }
    bool empty() const { return m_rows.empty(); }
    const Record* operator[](size_t i) const { return m_rows[i]; }
    const Record* back() const { return m_rows.back(); }
    void clear() {
        m_rows.clear();
        m_owners.clear();
    }

    // Used by the caches: rows of the snapshot that `owner` keeps alive.
    void append(const std::shared_ptr<const void>& owner, const Record* row) {
        if (m_owners.empty() || m_owners.back() != owner) {
            m_owners.push_back(owner);
        }
        m_rows.push_back(row);
    }

private:
    std::vector<const Record*> m_rows;
    std::vector<std::shared_ptr<const void>> m_owners;
};

using CachedUnitScores = CachedRows<_stCacheUnitScore>;
using CachedAttitudeEvals = CachedRows<_stCacheAttitudeEval>;
using CachedAttitudeTotals = CachedRows<_stCacheAttitudeTotal>;
using CachedUnitPointEvals = CachedRows<_stCacheUnitPointEval>;

// The standard term-end sentences by (教科コード, 観点コード, 期コード, 評価区分).
using StdTermEndOpinionKey = std::tuple<int, int, int, QString>;
using StdTermEndOpinionMap = std::map<StdTermEndOpinionKey, _stStdTermEndOpi>;
// The term-end thresholds by (観点コード, 期コード): subjects share a key, the later row wins.
using TermEndPointThresholdKey = std::pair<int, int>;
using TermEndPointThresholdMap = std::map<TermEndPointThresholdKey, _stTermEndPointEvlt>;
// The standard unit sentences by (単元コード, 観点コード, ランク, 評価区分).
using StdUnitOpinionKey = std::tuple<QString, int, int, QString>;
using StdUnitOpinionMap = std::map<StdUnitOpinionKey, QString>;

// Every period code a class with that many terms reports on, ascending: 1-3 for three terms, else 4 and 5.
std::vector<int> AllPeriodCodes(int termDivision);

// The open class's unit data, read once and kept, so that reports over many pupils and periods parse the class
// document once. Each cache is filled by the first call that finds it empty or finds that it was read from another
// document or an older revision of it (a reload or save of the document makes the next call read again), with that
// call's flags. Rows are read field by field within the row: a missing or empty field reads as -1 (numbers) or
// empty (texts). A document that cannot be read throws store::CExceptionAppDb.

// 単元別得点 of the units that are used and have scores entered (and are tallied with `talliedOnly`; every unit with
// `unfiltered`), of the active pupils (everyone with `unfiltered`). Appends the records of the period (0 or -1:
// every period of the class, ascending) and of the pupil (-1: every pupil, ascending 児童管理番号), each pupil's in
// document order.
void LoadCachedUnitScores(const classcontext::CClassContext& context, const QString& xmlName,
                          const QString& archivePath, CachedUnitScores& out, int period, int pupilId, bool talliedOnly,
                          bool unfiltered);
// Every row of 単元別関意態 in document order; replaces what `out` held.
void LoadCachedAttitudeEvals(const classcontext::CClassContext& context, const QString& archivePath,
                             const QString& xmlName, CachedAttitudeEvals& out);
// 単元別関意態総評価 of the used, tallied units with attitude entry (every unit with `unfiltered`), of the active
// pupils (everyone with `unfiltered`): appends the pupil's (-1: everyone's) rows of every period of the class.
void LoadCachedAttitudeTotals(const classcontext::CClassContext& context, const QString& xmlName,
                              const QString& archivePath, CachedAttitudeTotals& out, int pupilId, bool unfiltered);
// 単元観点評価 of "class.xml" for the used, tallied units with score or attitude entry: appends the rows of the
// period (0 or -1: every period) in document order.
void LoadCachedUnitPointEvals(const classcontext::CClassContext& context, const QString& archivePath,
                              CachedUnitPointEvals& out, int period);

// The three lookup maps of "class.xml", read once per document revision. A document or table that cannot be read
// gives an empty map. The map is a snapshot: it stays as it is while the caller holds it.
std::shared_ptr<const StdTermEndOpinionMap> LoadStdTermEndOpinionMap(const QString& archivePath);
// Without the rows of 教科コード 15 and 35.
std::shared_ptr<const TermEndPointThresholdMap> LoadTermEndPointThresholdMap(const QString& archivePath);
std::shared_ptr<const StdUnitOpinionMap> LoadStdUnitOpinionMap(const QString& archivePath);

void ClearUnitScoreCache();
void ClearAttitudeEvalCache();
void ClearAttitudeTotalCache();
void ClearUnitPointEvalCache();
void ClearStdTermEndOpinionCache();
void ClearTermEndPointEvalCache();
// Empties all seven caches; called after a change of what they hold and at logout.
void ClearUnitDataCaches();

// Whether the table of the document has a row: true when the document could be read (`hasRows` tells), false
// when it could not (`hasRows` false).
bool XmlTableHasRows(const QString& archivePath, const QString& xmlName, bool& hasRows, const QString& table);

}  // namespace subjectdata
