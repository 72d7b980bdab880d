#pragma once

#include "controls/CExButton.h"
#include "records/data/CDbIndividualRecord.h"
#include "records/sheets/CReportIndRepStudyRec.h"
#include "records/views/CViewIndBase.h"

#include <memory>

namespace records::views {

// "学習の記録": one pupil's study record sheet, its title, and the editor of the marks. The screen keeps snapshots of
// the main frame's study-record lists and fetches them again after the editor and when its options change.
class CViewINDStudyREC : public CViewIndBase {
public:
    explicit CViewINDStudyREC(classcontext::CClassContext& context, QWidget* parent = nullptr);
    ~CViewINDStudyREC() override;

    // After the tally range changed: the results computed again and the shown pupil shown.
    void RefreshAfterTallyRange() override { ApplyOptions(); }

    CReportIndRepStudyRec* sheet() const { return m_sheet.get(); }
    // Runs the editor modally on the shown pupil, then shows what it saved.
    void RunEditor();

protected:
    // A subject ticked with a worded viewpoint: one without wording has no row on the sheet.
    bool SheetShowsASubject() const override { return m_sheet && m_sheet->ShowsASubject(); }
    void InitScreen() override;
    void RedrawPupil() override;
    void ApplyOptions() override;
    // A subject box clicked: the wording fetched again, then the page.
    void RefreshReport() override;
    void OnScreenCommand(int id, int code) override;
    bool onInitDialog() override;

private:
    // The lists of the main frame's service; false when the class cannot be read (the user is being logged out).
    bool loadLists(bool withResults);
    void titleChanged();
    void updateExportTitles();

    controls::CExButton m_editButton;
    std::shared_ptr<const StudyWording> m_wording;
    std::shared_ptr<const StudyEvaluations> m_evaluations;
    std::shared_ptr<const PupilPointResultMap> m_results;
    std::unique_ptr<CReportIndRepStudyRec> m_sheet;
};

}  // namespace records::views
