#pragma once

#include "classcontext/CClassContext.h"
#include "reports/engine/CExReport.h"
#include "reports/engine/ReportOwner.h"
#include "reports/sheets/CReportNameList.h"
#include "settings/NameListReport.h"

#include <memory>

namespace reports {

// The name list page's report: a report control on the page's hidden placeholder with the name list on it,
// previewed in the main view or saved as a workbook.
class NameListOutput final : public settings::NameListReport, public ReportOwner {
public:
    explicit NameListOutput(platform::ui::Dialog& page);
    ~NameListOutput() override;

    void Preview(const settings::NameListContents& contents) override;
    bool SaveWorkbook(const settings::NameListContents& contents, const QString& defaultName) override;

    int BuildReportPage(int page) override;
    void PrintPreviewClosed() override;

    // Fills the definition, builds page 0 and makes it the only output page.
    void Prepare(const settings::NameListContents& contents);
    CExReport& control() { return *m_control; }
    CReportNameList& definition() { return *m_definition; }

private:
    platform::ui::Dialog& m_page;
    CExReport* m_control;  // owned by the page
    // The list reads its pupils from the contents it is given, never from a class.
    classcontext::CClassContext m_noClass;
    CReportBook m_book;
    std::unique_ptr<CReportNameList> m_definition;
    settings::NameListContents m_contents;
};

// What the program installs as the page's report maker.
std::unique_ptr<settings::NameListReport> MakeNameListOutput(platform::ui::Dialog& page);

}  // namespace reports
