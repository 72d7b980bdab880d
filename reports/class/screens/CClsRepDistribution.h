#pragma once

#include "classdata/CTermViewpointResults.h"
#include "reports/class/beans/CClsRepDistBean.h"
#include "reports/class/beans/DistributionRecords.h"
#include "reports/class/definitions/CReportClsRepDistribution.h"
#include "reports/class/screens/ClassTallyScreen.h"

#include <memory>

namespace reports::classscreens {

// The score distribution (得点分布表) of the class-report page: on the right the period, the subject and the
// display mode with its unit or viewpoint, on the left the chart, with print or preview, workbook and CSV of it.
// The screen owns its bean, the by-unit rates, the term-end results and the report; every option is remembered in
// the class context.
class CClsRepDistribution : public ClassTallyScreen {
public:
    CClsRepDistribution();
    ~CClsRepDistribution() override;

    // After the page's tally range closed: the units, the term-end results and the by-unit rates read again, the
    // lists refilled and the current subject chosen again (the first when it is tested with self-made tests only).
    void RefreshAfterTallyRange();
    // Rebuilds the chart from the choices as they stand.
    void ShowReport();
    void FillUnitAndViewpointLists();
    void OnSelchangeSubject();
    // The default file name of an output (".xls" or ".csv"), and the workbook's sheet name when asked for.
    QString BuildOutputNames(const QString& extension, QString* sheetName) const;

    CClsRepDistBean* bean() const { return m_bean.get(); }
    CReportClsRepDistribution* definition() const { return m_definition.get(); }
    const _stDistReportParams& params() const { return m_params; }
    // A pupil stands on the chart: the axes and a legend counting nobody are headings only.
    bool DrawsABody() const override;

protected:
    void InitScreen() override;
    long onMessage(int message, const std::any& payload) override;
    void OnTallyCommand(int id, int code) override;

private:
    void FillTermAndSubjectLists();
    void SyncControls();
    void SyncModeControls();
    void DisableControls();
    // Reads the term-end results and the by-unit rates of the class.
    void LoadResults();
    void OnPeriodRadio(int clicked);
    void OnSelchangeTerm();
    void OnSelchangeUnit();
    void OnSelchangeViewpoint();
    void OnModeRadio(int clicked);
    // Every output needs the report; false (told) without it.
    bool HasReport();
    int comboSelection(int id) const;
    void setComboSelection(int id, int index);
    void setChecked(int id, bool on);
    void remember(int row, int value);

    std::unique_ptr<CClsRepDistBean> m_bean;
    std::unique_ptr<classdata::CTermViewpointResults> m_results;
    std::unique_ptr<DistributionRecords> m_records;
    std::unique_ptr<CReportClsRepDistribution> m_definition;
    _stDistReportParams m_params;
};

}  // namespace reports::classscreens
