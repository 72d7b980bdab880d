#pragma once

#include "records/data/SubjectPointLists.h"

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
    std::vector<_stIndPointName> points;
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

private:
    std::shared_ptr<const PupilPointResultMap> loadResults(const classcontext::CClassContext& context, bool opinions);

    std::shared_ptr<const std::vector<_stIndTestSubjectPoints>> m_testSubjectPoints;
    std::shared_ptr<const PupilPointResultMap> m_pupilPointResults;
    std::shared_ptr<const PupilPointResultMap> m_pupilPointResultsWithOpinions;
};

// The subjects of 教科種類 and their viewpoints used in any grade, by ランク of the subject; 英語 (50) and
// 外国語活動 (48) change places when both are there.
std::vector<_stIndSubjectPointList> LoadGuideSubjectPointLists(const classcontext::CClassContext& context);
// Per subject, viewpoint and period of the tallied units with score entry: Σ(重み × 期待得点) × 100 / Σ(重み × 満点)
// over the criteria that have an expected score.
std::vector<_stIndExpectedRate> LoadExpectedScoreRates(const classcontext::CClassContext& context);
// Adds the year thresholds of every subject to `out`.
void LoadYearSubjectThresholds(const classcontext::CClassContext& context, YearThresholdMap& out);
TalliedUnitMap LoadTalliedUnitsBySubject(const classcontext::CClassContext& context);

}  // namespace records
