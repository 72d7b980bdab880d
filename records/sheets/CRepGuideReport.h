#pragma once

#include "evaluation/CGuideRepEvaluationMgr.h"
#include "records/sheets/PupilPages.h"
#include "reports/book/CReportBase.h"
#include "subjectdata/SubjectPointLists.h"

#include <map>
#include <optional>
#include <vector>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace classdata {
class CTermViewpointResults;
}  // namespace classdata

namespace records {

class PupilSheetOwner;

inline constexpr char16_t kGuideSheetTitle[] = u"2019 年度指導要録記入資料";

// The guidance-record entry sheet: per ticked subject and shown viewpoint the test mark of each term and of the
// year, and per subject the grade (評定), set by hand or worked out from the year marks. One page per attendance
// number. The screen that owns it hands it the class's term viewpoint results, its subject list and the grade manager.
class CRepGuideReport : public reports::CReportBase {
public:
    CRepGuideReport(reports::CReportBook& book, const reports::ReportSource& source, reports::ReportView* view,
                    const PupilSheetOwner& owner, evaluation::CGuideRepEvaluationMgr& grades);

    void SetResults(const classdata::CTermViewpointResults* results) { m_results = results; }
    void SetSubjects(const std::vector<subjectdata::_stIndSubjectPointList>* subjects) { m_subjects = subjects; }

    // The page of the pupil built with the grade levels and shown.
    int ShowPupil(int pupilId, int gradeLevels);
    // Grades the shown page again on the grade levels from the year points it was built with (manual grades left
    // aside: whoever calls has cleared them), and makes the levels the class's choice. False when that choice could
    // not be saved.
    [[nodiscard]] bool UpdateGrades(int gradeLevels);

    int BuildPage(int page) override;
    int SetupFonts() override;
    int SetupRowHeights() override;
    int SetupColumnWidths() override;
    int SetupBorders() override;
    int SetupMerges() override;
    int SetupHeadings() override;
    int SetupExtras() override;
    int SetupBody() override;

    // A ticked subject has a viewpoint on the sheet that some pupil has a mark of: without one every page holds
    // headings and "－" only.
    bool ShowsASubject() const;

    int gradeLevels() const { return m_gradeLevels; }
    // The sheet row of each shown viewpoint of the page built last.
    const std::map<int, int>& viewpointRows() const { return m_rows; }

private:
    // The viewpoints shown of a subject: 国語 shows 言語 or 漢字 and 言葉, by the class's merge setting.
    std::vector<subjectdata::_stIndPointName> shownPoints(const subjectdata::_stIndSubjectPointList& subject) const;
    std::vector<const subjectdata::_stIndSubjectPointList*> tickedSubjects() const;
    int pupilOfPage() const;
    void putMark(int column, int row, int pupilId, int subjectCode, int termCode, int viewpointCode);
    void putGrade(int row, std::optional<int> grade);

    const PupilSheetOwner& m_owner;
    evaluation::CGuideRepEvaluationMgr& m_grades;
    const classdata::CTermViewpointResults* m_results = nullptr;
    const std::vector<subjectdata::_stIndSubjectPointList>* m_subjects = nullptr;
    PupilPages::Built m_pupil;
    PupilPages m_pages;
    int m_gradeLevels = 5;
    std::map<int, int> m_rows;
    std::map<int, evaluation::_stEvalPointTotal> m_pointSums;
};

}  // namespace records
