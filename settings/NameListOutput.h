#pragma once

#include "classcontext/CClassContext.h"
#include "reports/book/ReportOwner.h"
#include "reports/engine/BookPrinter.h"
#include "settings/CReportNameList.h"
#include "settings/NameListContents.h"

#include <memory>

namespace platform::ui {
class Dialog;
}  // namespace platform::ui

namespace settings {

// The name list page's report: the name list on a printer of its own, previewed in the main view or saved as a
// workbook.
class NameListOutput final : public reports::ReportOwner {
public:
    explicit NameListOutput(platform::ui::Dialog& page);
    ~NameListOutput() override;

    // Opens the print preview of the list.
    void Preview(const NameListContents& contents);
    // Asks where to save and writes the workbook; true when it was written.
    bool SaveWorkbook(const NameListContents& contents, const QString& defaultName);

    int BuildReportPage(int page) override;

    // Fills the definition, builds page 0 and makes it the only output page.
    void Prepare(const NameListContents& contents);
    reports::BookPrinter& printer() { return m_printer; }
    CReportNameList& definition() { return *m_definition; }

private:
    platform::ui::Dialog& m_page;
    reports::BookPrinter m_printer;
    // The list reads its pupils from the contents it is given, never from a class.
    classcontext::CClassContext m_noClass;
    reports::CReportBook m_book;
    std::unique_ptr<CReportNameList> m_definition;
    NameListContents m_contents;
};

}  // namespace settings
