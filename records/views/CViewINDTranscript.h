#pragma once

#include "records/data/CDbIndividualRecord.h"
#include "records/views/CViewIndBase.h"

#include <memory>

namespace evaluation {
class CGuideRepEvaluationMgr;
}  // namespace evaluation

namespace records {
class CReportIndTranscript;
}  // namespace records

namespace records::views {

// "成績個表": the transcript of one pupil, its viewpoints across an A4 landscape sheet or down a portrait one.
class CViewINDTranscript : public CViewIndBase {
public:
    explicit CViewINDTranscript(classcontext::CClassContext& context, QWidget* parent = nullptr);
    ~CViewINDTranscript() override;

    // The results are computed again (after scores changed elsewhere) and the shown pupil's page shown.
    void ApplyOptions() override;
    void RefreshAfterTallyRange() override { ApplyOptions(); }

    CReportIndTranscript* sheet() const { return m_sheet.get(); }

protected:
    void InitScreen() override;
    void RedrawPupil() override;
    bool SheetShowsASubject() const override;
    void OnScreenCommand(int id, int code) override;

private:
    void loadData();

    std::unique_ptr<evaluation::CGuideRepEvaluationMgr> m_grades;
    std::unique_ptr<CReportIndTranscript> m_sheet;
};

}  // namespace records::views
