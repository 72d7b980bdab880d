#pragma once

#include "platform/ui/Dialog.h"
#include "reports/book/ReportOwner.h"

#include <memory>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace reports {
class CExReport;
}  // namespace reports

namespace moral {
class CReportMoralClass;
}  // namespace moral

namespace moral::screens {

// The questionnaire's class analysis "道徳アンケート学級集計表" (dialog 10236): the graph page or the list page of the
// class's answers, switched with グラフ⇔一覧, printed (one or both pages, a job per copy) or written to a workbook.
// The page shown last is shown again on the next visit. It reads and never saves.
class CMoralReportClass : public platform::ui::Dialog, public reports::ReportOwner, public reports::ReportHost {
public:
    explicit CMoralReportClass(QWidget* parent = nullptr);
    ~CMoralReportClass() override;

    reports::CExReport* report() const { return m_report; }
    CReportMoralClass* sheet() const { return m_sheet.get(); }
    int shownPage() const { return m_page; }

    // Builds the page and makes it the report's only output page.
    void ShowPage(int page);

    // ReportOwner and ReportHost.
    int BuildReportPage(int page) override;
    void DrawReportGraph(const reports::ReportGraphDrawRequest& request) override;
    int PrintCopies() const override { return m_copies; }
    int CurrentSheet() const override { return 0; }

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    long onMessage(int message, const std::any& payload) override;
    // The meanings of the marks under the report while the list page is shown.
    void paintEvent(QPaintEvent* event) override;
    void onOK() override {}
    void onCancel() override {}

private:
    void Activate();
    void LayOutFor(int page);
    void OnPrint();
    void OnExport();

    classcontext::CClassContext& m_context;
    reports::CExReport* m_report = nullptr;
    std::unique_ptr<CReportMoralClass> m_sheet;
    int m_page = 0;
    bool m_firstLayout = true;
    int m_copies = 1;
};

}  // namespace moral::screens
