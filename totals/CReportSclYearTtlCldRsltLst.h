#pragma once

#include "reports/book/CReportBase.h"
#include "totals/GradeTotalListOptions.h"
#include "totals/GradeTotalTerms.h"

#include <vector>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace reports {
class CDbClassAchievement;
struct _stPupilRankRow;
}  // namespace reports

namespace totals {

// The grade-total pupil result list on one page: the title block, the group headings (総合, then each chosen
// subject, a column per term and the year), the grade averages above and below the pupils, a line per pupil with
// the pupil's rank, name, grade, class and rates, and a closing note.
class CReportSclYearTtlCldRsltLst : public reports::CReportBase {
public:
    // The grade and the term division are the context's; the rates come from the cache's grade total.
    CReportSclYearTtlCldRsltLst(reports::CReportBook& book, const reports::ReportSource& source,
                                reports::ReportView* view, const reports::CDbClassAchievement& cache);
    ~CReportSclYearTtlCldRsltLst() override;

    // What to show: the screen's options and the cache's pupil rows paired with options->rankEntries; neither owned.
    void SetData(const GradeTotalListOptions* options, const std::vector<reports::_stPupilRankRow>* rows);

    int BuildPage(int page) override;
    int SetupFonts() override;
    int SetupRowHeights() override;
    int SetupColumnWidths() override;
    int SetupBorders() override;
    int SetupMerges() override;
    int SetupHeadings() override;
    int SetupNotes() override;
    int SetupBody() override;

    // The laid-out table: its columns and its rows (the note row the last).
    int columnCount() const;
    int rowCount() const;

private:
    int groups() const;
    int pupils() const;
    int lowerAverageRow() const { return pupils() + 6; }
    int noteRow() const { return pupils() + 8; }
    int groupColumn(int group) const;
    int groupSubject(int group) const;  // 0 for 総合
    // A number, kept clear of the line right of it.
    void putNumber(const reports::CellDescriptor& d, const QString& text, int column, int row);
    void putRate(const reports::CellDescriptor& d, const common::ExactFraction& ratio, int column, int row);

    const classcontext::CClassContext& m_context;
    const reports::CDbClassAchievement& m_cache;
    int m_grade = 0;
    std::vector<GradeTotalTerm> m_terms;
    const GradeTotalListOptions* m_options = nullptr;
    const std::vector<reports::_stPupilRankRow>* m_rows = nullptr;
};

}  // namespace totals
