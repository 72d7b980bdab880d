#pragma once

#include "moral/MoralEvaluations.h"
#include "reports/book/CReportBase.h"

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace moral {

// The portfolio sheet "道徳　所見文　一覧表": one row per pupil of a term with the marks, the material, the chosen
// sentence and its length, on A4 portrait. The screen hands it the term's records before every build.
class CReportMoralPortfolio : public reports::CReportBase {
public:
    CReportMoralPortfolio(reports::CReportBook& book, const reports::ReportSource& source,
                          reports::ReportView* view = nullptr);

    // The records stay the caller's and must live through the build; `shortSentence` prints 評価文例1.
    void SetRecords(const MoralTermRecords* records, bool shortSentence);

    int SetupFonts() override;
    int SetupRowHeights() override;
    int SetupColumnWidths() override;
    int SetupBorders() override;
    int SetupMerges() override;
    int SetupHeadings() override;
    int SetupBody() override;

private:
    int pupils() const { return m_records ? static_cast<int>(m_records->size()) : 0; }

    const classcontext::CClassContext& m_context;
    const MoralTermRecords* m_records = nullptr;
    bool m_shortSentence = true;
};

// The workbook's default name: "道徳所見文一覧表(%s).xls".
QString MoralPortfolioWorkbookName(const QString& classLabel);

}  // namespace moral
