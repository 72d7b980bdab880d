#pragma once

#include "reports/book/CReportBase.h"
#include "support/reports/OpinionReportRows.h"

namespace support {

// The opinions of one term as a plain table with the pupils' school-administration codes, for the school-affairs
// system: code, grade, class, number, name and opinion.
class CReportChildOpinionSchoolSupport : public reports::CReportBase {
public:
    CReportChildOpinionSchoolSupport(reports::CReportBook& book, const reports::ReportSource& source,
                                     reports::ReportView* view = nullptr);

    void SetPupils(OpinionReportRows rows) { m_rows = std::move(rows); }
    int pupils() const { return static_cast<int>(m_rows.size()); }

    int SetupFonts() override;
    int SetupRowHeights() override;
    int SetupColumnWidths() override;
    int SetupHeadings() override;
    int SetupBody() override;

private:
    OpinionReportRows m_rows;
};

}  // namespace support
