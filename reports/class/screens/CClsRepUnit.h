#pragma once

#include "reports/class/screens/ClassTallyScreen.h"

#include <memory>

namespace evaluation {
class CGuideRepEvaluationMgr;
}

namespace reports {
class CClsRepUnitBean;
class CDbClassAchievement;
class CReportClsUnit;
}  // namespace reports

namespace reports::classscreens {

// The per-unit score totals (単元別得点集計表) on the class-report page: page 0 of the report beside the term, the
// subject and the options; every change rebuilds the data and the page. The preview is always landscape; the
// workbook and the CSV file hold page 0 as it was last shown.
class CClsRepUnit : public ClassTallyScreen {
public:
    explicit CClsRepUnit(QWidget* parent = nullptr);
    ~CClsRepUnit() override;

    // Lays page 0 out again and sets the option controls from the data; true.
    bool ShowReport();
    void DisableControls();
    // After the page's tally-range (the cache aggregates again first) or evaluation-mark dialog: with pupils, the
    // data are rebuilt and shown.
    void RefreshAfter(int changedBy);

    CClsRepUnitBean* bean() const { return m_bean.get(); }
    CReportClsUnit* definition() const { return m_definition.get(); }
    // A pupil's score or mark in a unit of the chosen subject and term: without one the page is the units'
    // headings over the pupils' names.
    bool DrawsABody() const override;
    // The default file name of an export: "単元別得点集計表(3年2組・算数・１学期).xls".
    QString DefaultFileName(const QString& extension) const;

protected:
    bool onInitDialog() override;
    void InitScreen() override;
    void OnTallyCommand(int id, int code) override;

private:
    // An option changed: the data are rebuilt and shown, guarded.
    void Rebuild();
    void OnPrintPreview();
    void OnExportWorkbook();
    void OnExportCsv();
    void setChecked(int id, bool checked);
    bool isChecked(int id) const;
    static evaluation::CGuideRepEvaluationMgr* manager();
    CDbClassAchievement* cache() const;

    std::unique_ptr<CClsRepUnitBean> m_bean;
    std::unique_ptr<CReportClsUnit> m_definition;
};

}  // namespace reports::classscreens
