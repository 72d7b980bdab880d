#pragma once

#include "platform/ui/Dialog.h"
#include "reports/book/CReportBook.h"
#include "reports/book/ReportOwner.h"
#include "reports/engine/BookPrinter.h"
#include "totals/CDbYearComparison.h"
#include "totals/CReportYearComparisonPerformanceTransition.h"
#include "totals/PerformanceTransition.h"

#include <list>
#include <memory>

namespace reports {
class CExReport;
class CPrintPreviewPopupDlg;
}  // namespace reports

namespace totals::screens {

// One pupil's marks and 評定 over the school years (this year's from the class, the years before from last year's
// data through the pupil's saved match), pupil by pupil of a class of this year's grades 2 to 6; printed through
// a preview of its own, or written as a workbook or CSV, for the pupil shown or a range of numbers.
class CYearComparisonPerformanceTransition : public platform::ui::Dialog, public reports::ReportOwner {
public:
    CYearComparisonPerformanceTransition(classcontext::CClassContext& context, std::vector<YearComparisonClass> classes,
                                         QString archive, QWidget* parent = nullptr);
    ~CYearComparisonPerformanceTransition() override;

    // The pupil shown; null when the class has none.
    const TransitionPupil* currentPupil() const;
    reports::CExReport* view() const { return m_view; }
    int subjects() const { return m_subjects; }
    // A subject is ticked: without one a page is its headings and the pupil's line, nothing to hand out.
    bool ShowsASubject() const;
    // The pupils the outputs are for (the one shown, or the range) hold a mark or rating of a ticked subject in
    // some year: otherwise their pages are subject and viewpoint names only, nothing to hand out.
    bool DrawsAMark();

    // Fills the hidden report with the pages of the print range; their count.
    int BuildOutputPages();
    void OnPreview();
    void OnWorkbook();
    void OnCsv();

    int BuildReportPage(int page) override;
    void PrintPreviewClosed() override;

protected:
    bool onInitDialog() override;
    void onCommand(int id, int code) override;
    void onOK() override {}

private:
    void fillGrades();
    void gradeChanged();
    void classChanged();
    void showPupil();
    void rebuildView();
    // Preview, workbook and CSV on while a pupil is shown and the pupils for the outputs hold a mark.
    void offerOutputs();
    // The one shown, or the range's while the range is chosen.
    std::vector<TransitionPupil*> chosenPupils();
    void numberTyped(int edit);
    // Enter in the shown pupil's number: only a number the class has; otherwise the shown pupil's comes back.
    void numberEntered();
    void setRange(int from, int to);
    TransitionClass* currentClass();
    TransitionPupil* pupilAt(int index);
    std::vector<int> numbers();
    QString defaultFileName(const char16_t* extension);
    void buildHistory(TransitionPupil& pupil);

    classcontext::CClassContext& m_context;
    std::vector<YearComparisonClass> m_classes;
    QString m_archive;
    CDbYearComparison m_data;
    TransitionIndex m_index;
    std::vector<SavedMatch> m_matches;
    LastYearGrades m_lastYear;
    std::list<std::vector<YearResults>> m_results;
    reports::CExReport* m_view = nullptr;
    // Writes the pupils chosen for the outputs, a page each.
    reports::BookPrinter m_printer;
    reports::CReportBook m_viewBook;
    reports::CReportBook m_outputBook;
    std::unique_ptr<CReportYearComparisonPerformanceTransition> m_viewReport;
    std::unique_ptr<CReportYearComparisonPerformanceTransition> m_outputReport;
    std::unique_ptr<reports::CPrintPreviewPopupDlg> m_preview;
    std::vector<TransitionPupil*> m_outputPupils;
    int m_subjects = CReportYearComparisonPerformanceTransition::kAllSubjects;
    bool m_merge = false;
    int m_grade = -1;
    int m_classIndex = -1;
    int m_current = 0;
    int m_from = 0;
    int m_to = 0;
    bool m_entered = false;
};

}  // namespace totals::screens
