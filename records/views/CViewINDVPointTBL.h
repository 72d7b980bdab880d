#pragma once

#include "records/data/CDbPersonalPointReport.h"
#include "records/sheets/CReportIndPersonalPoint.h"
#include "records/views/CViewIndDiagnosisBase.h"

#include <array>
#include <map>
#include <memory>

namespace records::views {

// "観点別個人診断表": one pupil's viewpoint marks, rates and term-end opinions for the whole year or one term, with a
// radar chart per period. The screen keeps what it loaded of every pupil; the class averages are worked out by the
// first pupil loaded and copied to the others.
class CViewINDVPointTBL : public CViewIndDiagnosisBase {
public:
    explicit CViewINDVPointTBL(classcontext::CClassContext& context, QWidget* parent = nullptr);
    ~CViewINDVPointTBL() override;

    // ReportOwner: the radar charts and their legend.
    void DrawReportGraph(const reports::ReportGraphDrawRequest& request) override;

    CReportIndPersonalPoint* sheet() const { return m_sheet.get(); }
    bool wholeYear() const { return m_wholeYear; }
    // The period the opinion editor works on: 0 the whole year, else the shown term's 期コード.
    int OpinionTermCode() const;
    // The data of a pupil by pupil id; made when first asked for.
    CDbPersonalPointReport& dataOf(int pupilId);

    // SentenceEditorOwner: the per-viewpoint editor opens on the shown pupil, subject and period, the year too.
    app::SentenceEditorRequest SentenceEditorRequestOf() const override;

protected:
    void InitScreen() override;
    void RedrawPupil() override;
    // The class rates every pupil's data share.
    bool SheetShowsASubject() const override;
    void AttitudeShownChanged(bool shown) override;
    void PreparePupilPage(int page) override;
    void OnScreenCommand(int id, int code) override;
    void LoadShownPupil() override;
    void ForgetLoaded() override;
    void ForgetOpinions() override;
    QString PeriodName() const override;

private:
    int termIndex() const;
    void syncPeriodControls();
    void setWholeYear(bool wholeYear);
    void onTermChanged();
    // Loads the pupil into the data; a class that cannot be read ends the session.
    void loadPupil(CDbPersonalPointReport& data, int pupilId, bool range);

    // By pupil: two pupils sharing a number have data of their own.
    std::map<int, std::unique_ptr<CDbPersonalPointReport>> m_data;
    CDbPersonalPointReport* m_first = nullptr;
    bool m_wholeYear = false;
    std::unique_ptr<CReportIndPersonalPoint> m_sheet;
};

}  // namespace records::views
