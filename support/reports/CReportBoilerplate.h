/*
 * Holds the records of the list for the page setup, which sizes its rows, border and body by their
 * number. SetRecords comes before BuildPage, and a later change of the records needs a new build
 * to show.
 */
#pragma once

#include "reports/book/CReportBase.h"
#include "support/BoilerplateMasters.h"

namespace support {

// The boilerplate sentences of one category as a list (所見文一覧): code, item and sentence a row.
class CReportBoilerplate : public reports::CReportBase {
public:
    CReportBoilerplate(reports::CReportBook& book, const reports::ReportSource& source,
                       reports::ReportView* view = nullptr);

    void SetRecords(std::vector<BoilerplateExportRecord> records) { m_records = std::move(records); }
    void ClearRecords() { m_records.clear(); }
    const std::vector<BoilerplateExportRecord>& records() const { return m_records; }

    int BuildPage(int page) override;
    int SetupFonts() override;
    int SetupRowHeights() override;
    int SetupColumnWidths() override;
    int SetupBorders() override;
    int SetupMerges() override;
    int SetupHeadings() override;
    int SetupBody() override;

private:
    // A plain int, since the row arithmetic and loops of the setup work in int.
    int count() const { return static_cast<int>(m_records.size()); }

    std::vector<BoilerplateExportRecord> m_records;
};

}  // namespace support
