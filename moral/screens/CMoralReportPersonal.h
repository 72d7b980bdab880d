#pragma once

#include "pupils/CChildSelectBaseDlg.h"
#include "reports/book/ReportOwner.h"

#include <memory>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace reports {
class CExReport;
}  // namespace reports

namespace moral {
class CReportMoralPersonal;
}  // namespace moral

namespace moral::screens {

// The per-pupil questionnaire sheet "道徳アンケート個人票" (dialog 10235): one pupil's sheet on the screen, chosen with
// the pupil selector, printed for the pupil shown, every pupil or chosen pupils (a sheet of paper each, a job per
// copy), or written to a workbook. It reads and never saves.
class CMoralReportPersonal : public pupils::CChildSelectBaseDlg,
                             public reports::ReportOwner,
                             public reports::ReportHost {
public:
    explicit CMoralReportPersonal(QWidget* parent = nullptr);
    ~CMoralReportPersonal() override;

    reports::CExReport* report() const { return m_report; }
    CReportMoralPersonal* sheet() const { return m_sheet.get(); }

    // The current pupil's sheet on the screen.
    void ShowSheet();

    // ReportOwner: a page the screen has built (the shown pupil's, or one per pupil of a print run).
    int BuildReportPage(int page) override;
    // ReportHost: the copies of a print run.
    int PrintCopies() const override { return m_copies; }
    int CurrentSheet() const override { return 0; }

protected:
    void LoadPupil() override;
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    long onMessage(int message, const std::any& payload) override;
    void onCancel() override {}

private:
    void OnPrint();
    void OnExcel();
    void buildShown(int page);

    classcontext::CClassContext& m_context;
    reports::CExReport* m_report = nullptr;
    std::unique_ptr<CReportMoralPersonal> m_sheet;
    int m_copies = 1;
    bool m_activated = false;
};

}  // namespace moral::screens
