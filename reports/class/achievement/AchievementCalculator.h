#pragma once

#include "common/ExactRates.h"
#include "reports/class/achievement/AttitudeCriteria.h"
#include "reports/class/achievement/ClassDataModel.h"
#include "reports/class/achievement/PupilScoreTable.h"

#include <QString>

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

namespace reports {

// The level a rate reaches: the index of the first threshold (A, B, C, D) the rate is at or above, 4 (E) when it
// reaches none, 0 for a list without thresholds; -1 for a negative rate, which stands for no rate.
int LevelOf(double rate, const Thresholds& thresholds);

// The units of one subject and term that count.
struct _stTallyRangeItem {
    int term = 0;
    int subject = 0;
    std::vector<QString> unitCodes;
    // Those of the units whose test the class has not scored yet (only their attitude is entered): they count for
    // the attitude only, never in the score tallies.
    std::vector<QString> unscoredCodes;

    bool IsScored(const QString& unitCode) const {
        return std::find(unscoredCodes.begin(), unscoredCodes.end(), unitCode) == unscoredCodes.end();
    }
};
using TallyRange = std::vector<_stTallyRangeItem>;

// One 単元別得点 row of the pupil: the score of one part of a unit's test.
struct _SScorePointPerPoint4Tmp08 {
    QString unitCode;
    int rank = 0;
    int viewpoint = 0;
    int score = 0;
};

struct _stSubjectTermResult {
    int subject = 0;
    int term = 0;
    int score = -1;      // weighted points of the scored units; -1 none
    int fullMarks = -1;  // weighted full marks of the counted units; -1 none
    double rate = -1.0;  // -1 none: also where the full marks are 0, for nothing was measured
    int level = -1;
    int attitudeLevel = -1;       // 0 to 4; -1 no attitude evaluation
    int attitudeCount = -1;       // units whose mark counted; -1 before the attitude pass
    int attitudeSum = -1;         // their values
    int attitudeNumericSum = -1;  // their 数値総評価
};

struct _stViewpointTermResult {
    int subject = 0;
    int term = 0;  // 0 the year
    int viewpoint = 0;
    int score = -1;
    double rate = -1.0;
    int level = -1;
    int fullMarks = 0;
};

struct _stUnitResult {
    int subject = 0;
    int term = 0;
    QString unitCode;
    int score = -1;  // -1 when the pupil has no scores for the unit
    double rate = -1.0;
    int level = -1;
    int fullMarks = 0;  // also when the pupil has no scores
    // The unit's own points and full marks, unweighted, of which its rate is; -1 and 0 without scores.
    int ownScore = -1;
    int ownFullMarks = 0;
    bool inTotals = true;  // false for a unit weighted 0
};

struct _stSubjectYearResult {
    int subject = 0;
    int score = -1;
    int fullMarks = -1;
    double rate = -1.0;
    int level = -1;
    int attitudeLevel = -1;
    int attitudeRate = -1;
};

// One pupil's achievement: for every unit of the tally range the rates per viewpoint and per unit; per subject the
// rates per term and for the year; per term-end viewpoint the rates per term and for the year; and the attitude
// evaluation per subject and term and for the year; each rate with its level. Rates are weighted by the units'
// 重み wherever units are combined. The finders give the first match, -1 for none.
class AchievementCalculator {
public:
    // Set by the bean: absent pupils count as 0 points (full marks of every counted unit) or are left out.
    bool absenceFlag = false;
    // The cache's model, shared by every calculator of the cache; the calculator writes its derived fields.
    ClassDataModel* model = nullptr;

    PupilScoreTable& scores() { return m_scores; }
    const PupilScoreTable& scores() const { return m_scores; }
    // The pupil's score of a part, under (ランク, 単元コード); a later one replaces an earlier one.
    void SetPartScore(const _SScorePointPerPoint4Tmp08& part);
    const std::map<_stRankUnitKey, _SScorePointPerPoint4Tmp08>& partScores() const { return m_partScores; }

    // Rebuilds every result table over the tally range.
    void Recalculate(const TallyRange& range);
    // The attitude evaluation per subject and term and for the year; after Recalculate.
    void ComputeAttitude(const AttitudeCriteria& criteria);

    int FindSubjectTermResult(int subject, int term) const;
    int FindViewpointTermResult(int subject, int term, int viewpoint) const;
    int FindUnitResult(int subject, int term, const QString& unitCode) const;
    int FindSubjectResult(int subject) const;
    // The mean of the subjects' rates in the term (0: the year), leaving out missing and negative rates; -1.0 when
    // none is there.
    // The mean is exact: its whole part is the program's one rounding of it.
    double AverageRate(int term, std::vector<int> subjects) const;
    // The same mean as an exact fraction of 1 (no value when no rate is there), for the grade's mean of pupils.
    common::ExactFraction AverageRatio(int term, const std::vector<int>& subjects) const;

    const std::vector<_stSubjectTermResult>& termResults() const { return m_termResults; }
    const std::vector<_stViewpointTermResult>& viewpointResults() const { return m_viewpointResults; }
    const std::vector<_stUnitResult>& unitResults() const { return m_unitResults; }
    const std::vector<_stSubjectYearResult>& yearResults() const { return m_yearResults; }

private:
    void resetScores();
    void collectUnitScores(const TallyRange& range);
    void buildUnitResults();
    void buildSubjectTermResults();
    void buildSubjectYearResults();
    void buildViewpointIndex();
    void buildViewpointTermResults();
    void buildViewpointYearResults();
    void clearResults();

    void appendTermResult(const _stSubjectTermResult& result);
    void appendViewpointResult(const _stViewpointTermResult& result);
    void appendUnitResult(const _stUnitResult& result);
    void appendYearResult(const _stSubjectYearResult& result);

    PupilScoreTable m_scores;
    std::vector<_stSubjectTermResult> m_termResults;
    std::vector<_stViewpointTermResult> m_viewpointResults;
    std::vector<_stUnitResult> m_unitResults;
    std::vector<_stSubjectYearResult> m_yearResults;
    std::map<_stRankUnitKey, _SScorePointPerPoint4Tmp08> m_partScores;

    // The first result of each key.
    std::map<std::pair<int, int>, int> m_termResultIndex;
    std::map<std::tuple<int, int, int>, int> m_viewpointResultIndex;
    std::map<std::tuple<int, int, QString>, int> m_unitResultIndex;
    std::map<int, int> m_yearResultIndex;
};

}  // namespace reports
