#pragma once

#include "reports/book/CReportBase.h"
#include "support/reports/OpinionReportRows.h"

namespace support {

// The printed opinion list of one term (児童所見一覧表): the title, the class and term, then per pupil his number,
// name, opinion and the codes of the sentences pasted into it. Its workbook is the one the list imports again.
class CReportChildOpinion : public reports::CReportBase {
public:
    CReportChildOpinion(reports::CReportBook& book, const reports::ReportSource& source,
                        reports::ReportView* view = nullptr);

    void SetPupils(OpinionReportRows rows) { m_rows = std::move(rows); }
    void SetTermName(const QString& name) { m_termName = name; }
    int pupils() const { return static_cast<int>(m_rows.size()); }

    int BuildPage(int page) override;
    int SetupFonts() override;
    int SetupRowHeights() override;
    int SetupColumnWidths() override;
    int SetupBorders() override;
    int SetupMerges() override;
    int SetupHeadings() override;
    int SetupExtras() override;
    int SetupBody() override;

private:
    OpinionReportRows m_rows;
    QString m_termName;
};

}  // namespace support
