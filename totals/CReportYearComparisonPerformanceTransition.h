#pragma once

#include "reports/book/CReportBase.h"
#include "totals/PerformanceTransition.h"

#include <functional>

namespace totals {

class CDbYearComparison;

// One pupil's performance transition on one page: the title, the pupil line, and per chosen subject a block of
// rows, one per viewpoint shown, with two columns per school year 1 to 6 (the marks, and the 評定 from the third
// year on).
class CReportYearComparisonPerformanceTransition : public reports::CReportBase {
public:
    CReportYearComparisonPerformanceTransition(reports::CReportBook& book, const reports::ReportSource& source,
                                               reports::ReportView* view = nullptr);

    // Subject flags: bit k chooses subject k of the year comparison's order (国語 1 … 体育 0x200).
    inline static constexpr int kAllSubjects = 0x3FF;

    void SetData(const CDbYearComparison* data) { m_data = data; }
    void SetPupil(const TransitionPupil* pupil) { m_pupil = pupil; }
    void SetSubjects(int flags) { m_subjects = flags; }
    // 言語 shown for 漢字 and 言葉.
    void SetMergeLanguage(bool merged) { m_merge = merged; }

    int SetupFonts() override;
    int SetupRowHeights() override;
    int SetupColumnWidths() override;
    int SetupBorders() override;
    int SetupMerges() override;
    int SetupHeadings() override;
    int SetupExtras() override;
    int SetupBody() override;

    // The rows of the blocks and the row after them.
    int lastRow() const;
    // The pupil's page holds a mark or rating of a chosen subject in some year, not the headings alone. The
    // pupil's history is built first.
    bool HoldsAMark(const TransitionPupil& pupil) const;

private:
    // The item positions of a subject that get a row.
    std::vector<size_t> shownItems(size_t subject) const;
    bool chosen(size_t subject) const { return (m_subjects >> subject) & 1; }
    // Each mark and rating of the pupil's chosen subjects with the cell it takes; stops at the first `put` refuses.
    using EntryVisitor = std::function<bool(bool rating, const QString& text, int column, int row)>;
    void VisitEntries(const TransitionPupil& pupil, const EntryVisitor& put) const;

    const CDbYearComparison* m_data = nullptr;
    const TransitionPupil* m_pupil = nullptr;
    int m_subjects = kAllSubjects;
    bool m_merge = false;
};

}  // namespace totals
