#pragma once

#include "reports/class/beans/CRepBaseBean.h"
#include "reports/class/beans/PointReportData.h"

namespace evaluation {
class CGuideRepEvaluationMgr;
}

namespace reports {

class AchievementCalculator;
class CDbClassAchievement;
struct _stViewpointTermResult;

// The data of the per-viewpoint score totals (観点別得点集計表) of one subject for one term or the year: a row of
// texts per pupil in the chosen order (subject total, per viewpoint the unit or term scores and the viewpoint's
// total, rate and mark, the attitude), a full-marks row, a class-average row, the column headings, two caption
// lines and the pupils per level. The screen's report definition owns the output objects.
class CClsRepPointBean : public CRepBaseBean {
public:
    explicit CClsRepPointBean(classcontext::CClassContext& context);

    // The options the class context keeps, the terms and subjects (may throw store::CExceptionAppDb) and the
    // display marks.
    void Init(evaluation::CGuideRepEvaluationMgr* manager);
    // Rebuilds the output for the current subject and term and the header's period; without a manager every mark
    // is empty.
    void Build(const evaluation::CGuideRepEvaluationMgr* manager);

    // The achievement cache prepared for class reports; Build refills its pupil list.
    void SetAchievementCache(CDbClassAchievement* cache) { m_cache = cache; }
    void SetOutput(_stPointReportData* data, ReportRows* rows) {
        m_data = data;
        m_rows = rows;
    }

    // ---- options
    bool attitudeOption = true;
    int scoreDisplay = 0;  // 0 scores, 1 marks
    int order = 0;         // 0 出席番号順, 1 総合到達度順, else 観点別到達度順
    int viewpointChoice = 0;
    bool unitScoresShown = true;
    bool totalsShown = true;
    bool ratesShown = true;
    bool marksShown = true;

protected:
    CDbClassAchievement* cache() const { return m_cache; }
    _stPointReportData* data() const { return m_data; }
    ReportRows* rows() const { return m_rows; }

    // The first caption line: subject, period and class ("【算数】　１学期　　3年2組").
    QString SubjectCaption(const _stRepSubject& subject, const QString& periodName) const;
    // The evaluation setting of the subject in the term (0: the year): "【評価設定：◎=80%以上，○=60%以上】".
    QString settingText(int subject, int termCode, const evaluation::CGuideRepEvaluationMgr* manager) const;
    // The weighted full marks of the term-end subject setting, shown; empty when there is none.
    QString subjectFullMarks(int subject, int termCode) const;

private:
    void buildTerm(int subjectIndex, int termCode, const evaluation::CGuideRepEvaluationMgr* manager);
    void buildYear(int subjectIndex, const evaluation::CGuideRepEvaluationMgr* manager);
    // The calculators of the pupils the cache lists, in its order (an index that names no pupil is passed over).
    std::vector<const AchievementCalculator*> listedCalculators() const;
    // The viewpoints of the subject that get columns, in the cache's order.
    std::vector<int> shownViewpoints(int subjectIndex) const;
    QString viewpointFullMarks(int subject, int termCode, int viewpoint, const QString& none) const;
    // A viewpoint's 観点合計, 到達度 and 評価 cells, as the options ask; empty ones without a score.
    void appendTotals(ReportRow& row, const _stViewpointTermResult* result,
                      const evaluation::CGuideRepEvaluationMgr* manager) const;
    // The same columns of the class row (the class's means) and of the full-marks row.
    void appendClassTotals(ReportRow& classRow, ReportRow& fullMarks, int subject, int termCode, int viewpoint) const;

    CDbClassAchievement* m_cache = nullptr;
    _stPointReportData* m_data = nullptr;
    ReportRows* m_rows = nullptr;
};

// The label of a period code in the year columns: "１学期" … "後期".
QString TermColumnLabel(int periodCode);

}  // namespace reports
