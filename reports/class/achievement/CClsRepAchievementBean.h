#pragma once

#include "common/ExactRates.h"
#include "reports/class/achievement/AchievementCalculator.h"
#include "reports/class/achievement/TextHash.h"

#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace app {}

namespace reports {

// A pupil's identity as the achievement data carries it.
struct PupilIdentity {
    int pupilId = 0;           // 児童管理番号
    int attendanceNumber = 0;  // 出席番号
    QString name;              // 氏名
    QString studentNumber;     // 生徒管理番号
};

struct AchievementPupilRow {
    PupilIdentity identity;
    AchievementCalculator calculator;
};

// One pupil of a ranked pupil list.
struct _stPupilRankRow {
    int classPosition = 0;  // 0 for the open class's list; the class's place in the grade total otherwise
    int classIndex = -1;    // -1 for the open class's list; the index of the class's bean in the grade list
    PupilIdentity identity;
    int pupilIndex = 0;  // the pupil's row in its bean
    double value = 0.0;  // what the list is ranked by; -1.0 when the pupil has no value
    common::ExactFraction ratio =
        common::ExactFraction::None();  // the value exact, as a ratio of 1; none when the pupil has no value
};

struct _stClassTermResult {
    int subject = 0;
    int term = 0;
    double mean = 0.0;        // mean points
    double percentage = 0.0;  // the class's rate
    int level = 0;
    int counted = 0;                // pupils counted
    common::ExactRateMean rates{};  // the pupils' rates, exact, for the grade's mean
    long long points = 0;           // the pupils' points and the full marks they were rated on, summed, for a grade
    long long fullMarks = 0;        // whose classes all count an absence as 0
};
struct _stClassViewpointResult {
    int subject = 0;
    int term = 0;  // 0 the year
    int viewpoint = 0;
    double mean = 0.0;
    double percentage = 0.0;
    int level = 0;
    int counted = 0;
    common::ExactRateMean rates{};  // the pupils' rates, exact, for the grade's mean
    long long points = 0;           // the pupils' points and the full marks they were rated on, summed, for a grade
    long long fullMarks = 0;        // whose classes all count an absence as 0
};
struct _stClassUnitResult {
    int subject = 0;
    int term = 0;
    QString unitCode;
    double mean = 0.0;
    double percentage = 0.0;
};
struct _stClassViewpointAverage {
    int viewpoint = 0;
    double average = 0.0;
};
struct _stClassUnitViewpoints {
    QString unitCode;
    int term = 0;
    std::vector<_stClassViewpointAverage> averages;
};
struct _stClassSubjectResult {
    int subject = 0;
    double mean = 0.0;
    double percentage = 0.0;
    int level = 0;
    int counted = 0;
    common::ExactRateMean rates{};  // the pupils' rates, exact, for the grade's mean
    long long points = 0;           // the pupils' points and the full marks they were rated on, summed, for a grade
    long long fullMarks = 0;        // whose classes all count an absence as 0
};
struct _stClassResults {
    std::vector<_stClassTermResult> termResults;
    std::vector<_stClassViewpointResult> viewpointResults;
    std::vector<_stClassUnitResult> unitResults;
    std::vector<_stClassUnitViewpoints> unitViewpointAverages;
    std::vector<_stClassSubjectResult> subjectResults;
};

// The achievement data of one class: a row per pupil with the pupil's calculator, the tally range, and the class
// results (means, percentages and levels per subject, term, viewpoint and unit) built from the pupils' results.
// Beans are held by value and copied member by member.
class CClsRepAchievementBean {
public:
    // The open class of the context: its archive and 組.
    CClsRepAchievementBean(const classcontext::CClassContext& context, bool absenceFlag);
    // Another class of the grade total.
    CClsRepAchievementBean(const QString& className, const QString& archivePath, bool absenceFlag);
    virtual ~CClsRepAchievementBean() = default;
    CClsRepAchievementBean(const CClsRepAchievementBean&) = default;
    CClsRepAchievementBean& operator=(const CClsRepAchievementBean&) = default;

    // The model of every pupil's calculator, and of those added later.
    void SetModel(ClassDataModel* model);

    // ---- filling (the loaders)
    // Appends the pupil unless the last row is that pupil already.
    void AddPupil(const PupilIdentity& identity);
    void AddPupilScore(const PupilIdentity& identity, const _SScorePointPerUnit4add& score);
    // Ignored for a pupil who is not in the bean.
    void AddUnitAttitude(int pupilId, const _SPersonalEvalPerUnit& evaluation);
    void AddAbsence(int pupilId, const QString& unitCode);
    // Joins the last range item when term and subject match it. A unit the class has no score of yet counts for
    // the attitude only.
    void AddRangeUnit(const QString& unitCode, int term, int subject, bool scored = true);
    void ClearTallyRange() { m_tallyRange.clear(); }

    // ---- finders: the first match, -1 for none
    int FindPupilById(int pupilId) const;
    int FindPupilByNumber(int attendanceNumber) const;
    int FindTermResult(int subject, int term) const;
    int FindViewpointResult(int subject, int term, int viewpoint) const;
    int FindUnitAverages(const QString& unitCode) const;
    int FindViewpointAverage(int row, int viewpoint) const;
    int FindSubjectResult(int subject) const;

    // ---- computation
    // Every pupil's results over the tally range, then the class results; remembers the stamp.
    void Aggregate(std::uint64_t stamp);
    // Every pupil's attitude evaluation; right after Aggregate.
    void ComputeAttitudes(const AttitudeCriteria& criteria);
    // The pupils per level A to E of the subject in the term (0: the year); pupils without a level are not counted.
    std::array<int, 5> CountPupilsPerLevel(int subject, int term) const;

    // ---- pupil lists: a copy of the template per pupil, in row order, with the pupil's identity and index
    void AppendPupils(std::vector<_stPupilRankRow>& list, const _stPupilRankRow& model) const;
    void AppendPupilsByAverage(std::vector<_stPupilRankRow>& list, const _stPupilRankRow& model,
                               const std::vector<int>& subjects) const;
    void AppendPupilsBySubjectRate(std::vector<_stPupilRankRow>& list, const _stPupilRankRow& model, int subject,
                                   int term) const;
    void AppendPupilsByViewpointRate(std::vector<_stPupilRankRow>& list, const _stPupilRankRow& model, int subject,
                                     int term, int viewpoint) const;

    // ---- members the cache, the grade totals and the report builders read
    bool absenceFlag() const { return m_absenceFlag; }
    const std::vector<AchievementPupilRow>& pupils() const { return m_pupils; }
    int pupilCount() const { return static_cast<int>(m_pupils.size()); }
    const _stClassResults& results() const { return m_results; }
    const TallyRange& tallyRange() const { return m_tallyRange; }
    const QString& className() const { return m_className; }
    const QString& archivePath() const { return m_archivePath; }
    AchievementCalculator& calculator(int pupil) { return m_pupils[static_cast<size_t>(pupil)].calculator; }

    // Cleared by the loaders when the class's archive cannot be read; the grade totals leave the class out then.
    bool dataAvailable = true;
    // The load stamp of the last aggregation; 0 after construction and after a score load.
    std::uint64_t aggregationStamp = 0;
    // The archive as its scores were read: its modification time in nanoseconds and its size; 0 while not
    // loaded, kLoadedMarker for the open class loaded by a class report.
    std::int64_t archiveTime = 0;
    std::int64_t archiveSize = -1;
    static constexpr std::int64_t kLoadedMarker = 1;

private:
    void buildUnitViewpointAverages();
    void buildViewpointResults();
    void buildUnitResults();
    void buildTermResults();
    void buildSubjectResults();

    bool m_absenceFlag;
    std::vector<AchievementPupilRow> m_pupils;
    _stClassResults m_results;
    ClassDataModel* m_model = nullptr;
    TallyRange m_tallyRange;
    QString m_className;
    QString m_archivePath;
    // The first row or result of each key.
    std::unordered_map<int, int> m_pupilById;
    std::unordered_map<int, int> m_pupilByNumber;
    std::map<std::pair<int, int>, int> m_termResultIndex;
    std::map<std::tuple<int, int, int>, int> m_viewpointResultIndex;
    TextMap<int> m_unitAveragesIndex;
    std::map<int, int> m_subjectResultIndex;
};

}  // namespace reports
