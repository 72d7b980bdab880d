#pragma once

#include "controls/CExButton.h"
#include "records/data/CDbPersonalUnitReport.h"
#include "records/sheets/CReportIndPersonalUnit.h"
#include "records/views/CViewIndBase.h"
#include "subjectdata/CIndRepCommonUtility.h"

#include <array>
#include <map>
#include <memory>

namespace records::views {

// "単元別個人診断表": one pupil's units of one term with rates, bars and unit opinions. The screen keeps what it
// loaded of every pupil and term, so that going back to a pupil or printing a range computes nothing twice; the
// class values of a term are worked out by the first pupil loaded for it and copied to the others.
class CViewINDUnitTBL : public CViewIndBase {
public:
    explicit CViewINDUnitTBL(classcontext::CClassContext& context, QWidget* parent = nullptr);
    ~CViewINDUnitTBL() override;

    // Loads the shown pupil for the current term (what is loaded already stays, unless `keep` is false: then every
    // pupil is loaded afresh) and shows the page.
    void ReloadReport(bool keep);
    void ShowPupilPage(int page);
    void RefreshAfterTallyRange() override { ReloadReport(false); }

    // ReportOwner: the bars.
    void DrawReportGraph(const reports::ReportGraphDrawRequest& request) override;

    CReportIndPersonalUnit* sheet() const { return m_sheet.get(); }
    UnitReference reference() const { return m_reference; }
    UnitOpinions opinions() const { return m_opinions; }
    // The data of a pupil (by attendance number) and term position; made when first asked for.
    CDbPersonalUnitReport& dataOf(int attendanceNo, int termPosition);

protected:
    void InitScreen() override;
    void RedrawPupil() override { ShowPupilPage(shownNumber() - 1); }
    void OnPupilChanged() override { ReloadReport(true); }
    void PreparePupilPage(int page) override;
    void OnScreenCommand(int id, int code) override;
    bool onInitDialog() override;

private:
    int termPosition() const;
    int periodOf(int termPosition) const { return m_periodBase + termPosition; }
    void updateExportTitles();
    void setReference(UnitReference reference);
    void setOpinions(UnitOpinions opinions);
    void editOpinions();
    // Loads the units and the pupil into the data; a class that cannot be read ends the session.
    void loadPupil(CDbPersonalUnitReport& data, int position, int pupilId, bool range);

    static constexpr int kPositions = 3;
    // By attendance number and term position. Keyed rather than bounded: a pupil numbered above the pages has data
    // of his own too.
    std::map<std::pair<int, int>, std::unique_ptr<CDbPersonalUnitReport>> m_data;
    std::array<CDbPersonalUnitReport*, kPositions> m_first{};
    int m_periodBase = 1;
    UnitReference m_reference = UnitReference::ClassAverage;
    UnitOpinions m_opinions = UnitOpinions::TwoExamples;
    controls::CExButton m_editButton;
    subjectdata::CIndRepCommonUtility m_utility;
    std::unique_ptr<CReportIndPersonalUnit> m_sheet;
};

}  // namespace records::views
