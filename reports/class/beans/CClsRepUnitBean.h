#pragma once

#include "reports/class/beans/CClsRepPointBean.h"
#include "reports/class/beans/UnitReportData.h"

namespace reports {

struct _stUsedUnit;
struct _stViewpointAllot;
class AchievementCalculator;

// The data of the per-unit score totals (単元別得点集計表) of one subject in one term: a row of texts per pupil in
// the chosen order (the term's score, rate and mark, then per unit its viewpoint scores and the unit's score, rate
// and mark, with the attitude marks when asked), a full-marks row, a class-average row, the unit headings, two
// caption lines and the pupils per level. The screen's report definition owns the output objects.
//
// Every row has the same columns: the units and viewpoints that any listed pupil has, so that a pupil who lacks a
// unit (one who moved in later, say) leaves empty cells rather than shifting the row; the full-marks and
// class-average rows come from the class's settings and results.
class CClsRepUnitBean : public CClsRepPointBean {
public:
    explicit CClsRepUnitBean(classcontext::CClassContext& context);

    // The unit report's options the class context keeps, the terms and subjects (may throw
    // store::CExceptionAppDb) and the display marks.
    void Init(evaluation::CGuideRepEvaluationMgr* manager);
    // Rebuilds the output for the current subject and term; without a manager every mark is empty.
    void Build(const evaluation::CGuideRepEvaluationMgr* manager);

    void SetOutput(_stUnitReportData* data, ReportRows* rows) {
        m_unitData = data;
        m_unitRows = rows;
    }

    // The 観点名 of the cache's viewpoint list; empty for a viewpoint the list does not hold.
    QString ViewpointNameByCode(int viewpoint) const;

private:
    // One unit that gets columns, with the allotments that get a column each.
    struct UnitColumns {
        const _stUsedUnit* unit = nullptr;
        std::vector<const _stViewpointAllot*> viewpoints;
    };

    // The heading of a viewpoint column: the cache's name, else the unit's criteria name, else empty.
    QString columnName(const QString& unitCode, int viewpoint) const;
    std::vector<UnitColumns> unitColumns(int subject, int termCode, bool merged) const;
    void appendPupilUnit(ReportRow& row, const AchievementCalculator& calc, const UnitColumns& columns, int subject,
                         int termCode, const evaluation::CGuideRepEvaluationMgr* manager) const;
    void appendSummaryUnit(ReportRow& fullMarks, ReportRow& classRow, const UnitColumns& columns, int subject,
                           int termCode) const;

    _stUnitReportData* m_unitData = nullptr;
    ReportRows* m_unitRows = nullptr;
};

}  // namespace reports
