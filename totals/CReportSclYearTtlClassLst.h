#pragma once

#include "reports/book/CReportBase.h"
#include "totals/GradeTotalListOptions.h"
#include "totals/GradeTotalTerms.h"

#include <map>
#include <vector>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace reports {
class CDbClassAchievement;
}  // namespace reports

namespace totals {

// The grade-total class result list on one page: per taking-part class (in ランク order) and term a line of rates
// and a line of marks, per viewpoint of each chosen subject and per subject (学級平均); then the grade's yearly
// averages with marks, the legend of the evaluation thresholds above and a closing note.
class CReportSclYearTtlClassLst : public reports::CReportBase {
public:
    CReportSclYearTtlClassLst(reports::CReportBook& book, const reports::ReportSource& source,
                              reports::ReportView* view, const reports::CDbClassAchievement& cache);
    ~CReportSclYearTtlClassLst() override;

    // The screen's options, not owned.
    void SetOptions(const GradeTotalListOptions* options) { m_options = options; }

    int BuildPage(int page) override;
    int SetupFonts() override;
    int SetupRowHeights() override;
    int SetupColumnWidths() override;
    int SetupBorders() override;
    int SetupMerges() override;
    int SetupHeadings() override;
    int SetupNotes() override;
    int SetupBody() override;

    // The laid-out table's extent: the last column and the grade's mark row.
    int lastColumn() const { return m_lastColumn; }
    int gradeRateRow() const;
    // The legend line as it heads the page.
    QString LegendText() const;

private:
    // A subject's columns: its shown viewpoints (code and viewpoint-list index), then 学級平均.
    struct SubjectColumns {
        int subject = 0;
        int first = 0;
        int average = 0;
        std::vector<std::pair<int, int>> viewpoints;  // (column, viewpoint-list index)
    };
    void layOutColumns();
    int classCount() const;
    int blockRows() const { return 2 * static_cast<int>(m_terms.size()); }
    bool hidesLanguageParts() const;
    void putResult(double percentage, int level, bool found, int column, int rateRow);

    const classcontext::CClassContext& m_context;
    const reports::CDbClassAchievement& m_cache;
    int m_grade = 0;
    int m_levels = 3;
    std::vector<GradeTotalTerm> m_terms;
    const GradeTotalListOptions* m_options = nullptr;
    std::vector<SubjectColumns> m_columns;
    std::vector<int> m_classBeans;  // the taking-part classes whose data is there, in ランク order
    int m_lastColumn = 1;
};

}  // namespace totals
