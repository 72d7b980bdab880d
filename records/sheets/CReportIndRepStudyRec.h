#pragma once

#include "records/data/CDbIndividualRecord.h"
#include "records/sheets/PupilPages.h"
#include "reports/book/CReportBase.h"

#include <map>
#include <memory>

namespace records {

class PupilSheetOwner;

inline constexpr char16_t kStudyRecordDefaultTitle[] = u"学習の記録";

// The study record sheet (学習の記録): one page per pupil with, for each ticked subject and each
// viewpoint of the class's grade, the class's wording, a "○" per term under the pupil's level and the year mark.
// A subject shows the pupil's saved marks when the pupil has any of it, else the marks of the test results.
class CReportIndRepStudyRec : public reports::CReportBase {
public:
    CReportIndRepStudyRec(reports::CReportBook& book, const reports::ReportSource& source, reports::ReportView* view,
                          const PupilSheetOwner& owner);

    // What the screen hands the sheet before it shows a page: snapshots it keeps while it uses them.
    void SetLists(std::shared_ptr<const StudyWording> wording, std::shared_ptr<const StudyEvaluations> evaluations);
    void SetResults(std::shared_ptr<const PupilPointResultMap> results) { m_results = std::move(results); }

    // Builds the page of the pupil and shows it.
    int ShowPupil(int pupilId);
    int BuildPage(int page) override;
    int SetupFonts() override;
    int SetupRowHeights() override;
    int SetupColumnWidths() override;
    int SetupBorders() override;
    int SetupMerges() override;
    int SetupHeadings() override;
    int SetupNotes() override;
    int SetupExtras() override;
    int SetupBody() override;

    // The sheet's title: the class's study-record title, or "学習の記録" without one.
    QString title() const;
    // Columns and rows of the page built last, and the sheet row of each viewpoint on it.
    int columnCount() const { return m_columnCount; }
    int lastRow() const { return m_lastRow; }
    const std::map<int, int>& viewpointRows() const { return m_rows; }
    // A ticked subject has a worded viewpoint: the sheet has a row to show.
    bool ShowsASubject() const { return viewpointCount() > 0; }
    int levels() const { return m_levels; }
    int terms() const { return m_terms; }
    // The sheet column of a term's level (both from 1) and of the year mark.
    int levelColumn(int term, int level) const { return 8 + (term - 1) * m_levels + level; }
    int yearColumn() const { return 9 + m_terms * m_levels; }

private:
    // The wording records of the ticked subjects, in list order.
    std::vector<const _stIndStudySubject*> tickedSubjects() const;
    int viewpointCount() const;
    void putTermMark(int row, int period, int level);
    void putYearMark(int row, const QString& mark);

    const PupilSheetOwner& m_owner;
    std::shared_ptr<const StudyWording> m_wording;
    std::shared_ptr<const StudyEvaluations> m_evaluations;
    std::shared_ptr<const PupilPointResultMap> m_results;
    std::map<int, int> m_rows;
    PupilPages::Built m_pupil;
    PupilPages m_pages;
    int m_levels = 3;
    int m_terms = 3;
    int m_columnCount = 0;
    int m_lastRow = 0;
};

}  // namespace records
