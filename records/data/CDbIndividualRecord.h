#pragma once

#include "subjectdata/SubjectPointLists.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace records {

// The viewpoints of a subject that the class tests.
struct _stIndTestSubjectPoints {
    int subjectCode = 0;
    std::vector<subjectdata::_stIndPointName> points;
};

// The rate of expected score to full marks of a subject's viewpoint in a period.
struct _stIndExpectedRate {
    int rate = 0;  // percent, truncated
    int subjectCode = 0;
    int viewpointCode = 0;
    int period = 0;
};

// A term viewpoint result of a pupil (see _stIndTermPointResult).
struct _stIndPointResult {
    int subjectCode = 0;
    int pupilId = 0;
    int viewpointCode = 0;
    int period = 0;  // 0 the year
    int count = 0;
    int score = -1;
    int fullMarks = 0;
    int rate = -1;
    QString mark;
    bool attitude = false;
    QString opinion;  // up to 255; empty in the results without opinions
    bool flag = false;
    bool hasOpinion = false;
};

// 児童管理番号 → 観点コード → the rows of that pupil and viewpoint for every subject and period, in computed order.
using PupilPointResultMap = std::map<int, std::map<int, std::vector<_stIndPointResult>>>;

// The year thresholds of a subject (期末教科評価 rows of 期コード 0).
struct _stIndYearThreshold {
    int termCode = 0;
    int thresholdA = -1, thresholdB = -1, thresholdC = -1, thresholdD = -1;
};
using YearThresholdMap = std::map<int, std::vector<_stIndYearThreshold>>;

// 教科コード → period code → 単元コード of the tallied used units, in 実施順.
using TalliedUnitMap = std::map<int, std::map<int, QStringList>>;

// Texts of the study record, cut to these lengths when read or written (characters as the teacher sees them,
// platform/text/WholeCharacters.h).
inline constexpr int kStudyMarkLength = 1;      // 評価 of 学習の記録評価
inline constexpr int kStudyWordingLength = 45;  // 評価の観点 of 評価の観点

// One viewpoint's wording in the study record (a row of 評価の観点).
struct _stIndStudyViewpoint {
    int viewpointCode = 0;
    QString name;     // 観点名, up to 12
    QString wording;  // 評価の観点, up to 45
};

// The wording of one subject's viewpoints.
struct _stIndStudySubject {
    int subjectCode = 0;
    std::vector<_stIndStudyViewpoint> viewpoints;
};

// A saved study-record mark (a row of 学習の記録評価). 期コード 1 to 3 are the terms of a three-term class, 4 and 5
// 前期 and 後期, 0 the year. "Z" is a term saved with no level chosen.
struct _stIndStudyEval {
    int viewpointCode = 0;
    int subjectCode = -1;  // -1 when 観点種類 lacks the viewpoint
    int period = 0;
    QString mark;  // one character
};

// A pupil's saved marks. The loader keeps the table's order by viewpoint and period, so one pupil may have
// several records: a reader looks at every record of the pupil.
struct _stIndStudyPupil {
    int pupilId = 0;
    std::vector<_stIndStudyEval> evaluations;
};

using StudyWording = std::vector<_stIndStudySubject>;
using StudyEvaluations = std::vector<_stIndStudyPupil>;
// 期コード → ロックフラグ of one subject; 0 is the year.
using StudyLockMap = std::map<int, bool>;

// The data service of the per-pupil records of the open class. The main frame owns one for the whole run. Its
// loaders hand out snapshots: what a caller holds stays as it was when the service loads again.
class CDbIndividualRecord {
public:
    CDbIndividualRecord() = default;
    CDbIndividualRecord(const CDbIndividualRecord&) = delete;
    CDbIndividualRecord& operator=(const CDbIndividualRecord&) = delete;

    // The subjects with a used test setting and their viewpoints used in the class's grade, by 教科コード and ランク.
    std::shared_ptr<const std::vector<_stIndTestSubjectPoints>> LoadTestSubjectPoints(
        const classcontext::CClassContext& context);
    // The term viewpoint results of every active pupil, rows without a rate included; without or with opinions.
    // Throw store::CExceptionAppDb when "class.xml" cannot be read.
    std::shared_ptr<const PupilPointResultMap> LoadPupilPointResults(const classcontext::CClassContext& context);
    std::shared_ptr<const PupilPointResultMap> LoadPupilPointResultsWithOpinions(
        const classcontext::CClassContext& context);

    // The study record's wording of the viewpoints used in the class's grade, by 教科コード then 観点コード: the
    // class's own (評価の観点 of "class.xml"), or the master's defaults (of "BaseXML.xml"; empty when the master cannot
    // be read). Throws store::CExceptionAppDb when "class.xml" cannot be read.
    std::shared_ptr<const StudyWording> LoadViewpointWording(const classcontext::CClassContext& context,
                                                             bool fromMaster);
    // Every saved study-record mark, in the table's order by 観点コード then 期コード. Throws
    // store::CExceptionAppDb when "class.xml" cannot be read.
    std::shared_ptr<const StudyEvaluations> LoadStudyEvaluations(const classcontext::CClassContext& context);

private:
    std::shared_ptr<const PupilPointResultMap> loadResults(const classcontext::CClassContext& context, bool opinions);

    std::shared_ptr<const std::vector<_stIndTestSubjectPoints>> m_testSubjectPoints;
    std::shared_ptr<const PupilPointResultMap> m_pupilPointResults;
    std::shared_ptr<const PupilPointResultMap> m_pupilPointResultsWithOpinions;
    std::shared_ptr<const StudyWording> m_classWording;
    std::shared_ptr<const StudyWording> m_defaultWording;
    std::shared_ptr<const StudyEvaluations> m_studyEvaluations;
};

// The study record's locks of a subject (学習の記録ロック).
StudyLockMap LoadStudyLocks(const classcontext::CClassContext& context, int subjectCode);

// The writers of the study record change the loaded "class.xml" only; each is true when every write landed and
// opens no document for an empty record. SaveStudyRecord makes them one change that reaches the archive.
// Writes the wording of each viewpoint into every row of its 観点コード, whatever the grade.
[[nodiscard]] bool SaveViewpointWording(const classcontext::CClassContext& context, const _stIndStudySubject& subject);
// Updates the pupil's rows of the record's viewpoints and periods and adds the missing ones; deletes none.
[[nodiscard]] bool SaveStudyEvaluations(const classcontext::CClassContext& context, const _stIndStudyPupil& pupil);
// Updates the subject's lock rows of the map's periods and adds the missing ones.
[[nodiscard]] bool SaveStudyLocks(const classcontext::CClassContext& context, const StudyLockMap& locks,
                                  int subjectCode);

// The study record editor's save: the changed wording, the pupil's marks and the subject's locks written as one
// change of "class.xml" and saved to the archive. A refused write or a failed save is told and leaves the loaded
// document as the archive holds it, so the editor keeps its edits and can save them again. True when saved.
[[nodiscard]] bool SaveStudyRecord(const classcontext::CClassContext& context, const _stIndStudySubject& wording,
                                   const _stIndStudyPupil& pupil, const StudyLockMap& locks, int subjectCode);

// The subjects of 教科種類 and their viewpoints used in any grade, by ランク of the subject; 英語 (50) and
// 外国語活動 (48) change places when both are there.
std::vector<subjectdata::_stIndSubjectPointList> LoadGuideSubjectPointLists(const classcontext::CClassContext& context);
// Per subject, viewpoint and period of the units the card counts (used, tallied, scores entered; a part stored twice
// once): Σ(重み × 期待得点) × 100 / Σ(重み × 満点) over the units where the viewpoint has an expected score (言語 of
// halves: where one half has, the other 0). A document that cannot be read throws store::CExceptionAppDb.
std::vector<_stIndExpectedRate> LoadExpectedScoreRates(const classcontext::CClassContext& context);
// Adds the year thresholds of every subject to `out`.
void LoadYearSubjectThresholds(const classcontext::CClassContext& context, YearThresholdMap& out);
TalliedUnitMap LoadTalliedUnitsBySubject(const classcontext::CClassContext& context);

}  // namespace records
