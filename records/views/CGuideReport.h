#pragma once

#include "classdata/CTermViewpointResults.h"
#include "controls/CExButton.h"
#include "evalscreens/GradeThresholdOwner.h"
#include "evaluation/CGuideRepEvaluationMgr.h"
#include "records/sheets/CRepGuideReport.h"
#include "records/views/CViewIndBase.h"
#include "subjectdata/CIndRepCommonUtility.h"
#include "subjectdata/SubjectPointLists.h"

#include <memory>
#include <vector>

namespace evalscreens {
class CEvlRangeDlgBase;
}  // namespace evalscreens

namespace records::views {

// "指導要録": one pupil's guidance-record entry sheet, the grade levels (3 or 5) with their threshold panel beside it,
// and the per-term grade editor. Grades are given from the third grade on; in a class of grade 1 or 2 every grade
// control is disabled and the sheet shows the marks only.
class CGuideReport : public CViewIndBase, public evalscreens::GradeThresholdOwner {
public:
    explicit CGuideReport(classcontext::CClassContext& context, QWidget* parent = nullptr);
    ~CGuideReport() override;

    // After the tally range changed: the term viewpoint results read again and the page shown.
    void RefreshAfterTallyRange() override;

    // GradeThresholdOwner: the shown page graded again on the levels, which become the class's choice.
    [[nodiscard]] bool UpdateGrades(int levels) override;
    int CurrentLevels() const override { return m_levels; }
    void ThresholdsRefused() override { RedrawPupil(); }

    // A click on 3段階 or 5段階: asked, then every grade set by hand is cleared and the sheet graded again.
    void ChangeLevels(int levels);
    // Runs the per-term grade editor on the shown pupil, then shows the page again.
    void RunGradeEditor();

    CRepGuideReport* sheet() const { return m_sheet.get(); }
    evalscreens::CEvlRangeDlgBase* panel() const { return m_panel.get(); }
    evaluation::CGuideRepEvaluationMgr& grades() { return m_grades; }
    const classdata::CTermViewpointResults& results() const { return m_results; }

protected:
    void InitScreen() override;
    void RedrawPupil() override;
    bool SheetShowsASubject() const override;
    void OnScreenCommand(int id, int code) override;
    bool onInitDialog() override;

private:
    void placePanel(int levels);
    void checkLevels(int levels);
    bool gradesGiven() const;

    controls::CExButton m_manualButton;
    std::unique_ptr<evalscreens::CEvlRangeDlgBase> m_panel;
    evaluation::CGuideRepEvaluationMgr m_grades;
    subjectdata::CIndRepCommonUtility m_utility;
    classdata::CTermViewpointResults m_results;
    std::vector<subjectdata::_stIndSubjectPointList> m_subjects;
    int m_levels = 5;
    std::unique_ptr<CRepGuideReport> m_sheet;
};

}  // namespace records::views
