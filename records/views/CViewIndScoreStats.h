#pragma once

#include "records/sheets/CReportIndRepScoreStats.h"
#include "records/views/CViewIndBase.h"

#include <memory>

namespace records::views {

// "観点別単元別一覧表": the shown pupil's points (or marks) per viewpoint and tallied unit, with the sums, full marks,
// rates and marks of every term and the year, from the class-achievement data. Three choices beside the subjects:
// 漢字 and 言葉 merged into 言語, scores or ABC marks, and the attitude row.
class CViewIndScoreStats : public CViewIndBase, public ScoreStatsOwner {
public:
    explicit CViewIndScoreStats(classcontext::CClassContext& context, QWidget* parent = nullptr);
    ~CViewIndScoreStats() override;

    // After the tally range: the achievement data computed again, then the shown pupil's page.
    void RefreshAfterTallyRange() override;

    // ScoreStatsOwner: the choices as the controls stand.
    ScoreStatsOptions ReadScoreStatsOptions() const override;
    bool IsSubjectSelected(int subjectCode) const override { return CViewIndBase::IsSubjectSelected(subjectCode); }
    int CountSelectedSubjects() const override { return CViewIndBase::CountSelectedSubjects(); }

    CReportIndRepScoreStats* sheet() const { return m_sheet.get(); }

protected:
    void InitScreen() override;
    void RedrawPupil() override;
    bool SheetShowsASubject() const override;
    void ApplyOptions() override { RedrawPupil(); }
    void OnScreenCommand(int id, int code) override;
    bool onInitDialog() override;

private:
    std::unique_ptr<CReportIndRepScoreStats> m_sheet;
};

}  // namespace records::views
