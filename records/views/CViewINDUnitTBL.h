#pragma once

#include "records/data/CDbPersonalUnitReport.h"
#include "records/sheets/CReportIndPersonalUnit.h"
#include "records/views/CViewIndDiagnosisBase.h"

#include <array>
#include <map>
#include <memory>

namespace records::views {

// "単元別個人診断表": one pupil's units of one term with rates, bars and unit opinions. The screen keeps what it
// loaded of every pupil and term, so that going back to a pupil or printing a range computes nothing twice; the
// class values of a term are worked out by the first pupil loaded for it and copied to the others.
class CViewINDUnitTBL : public CViewIndDiagnosisBase {
public:
    explicit CViewINDUnitTBL(classcontext::CClassContext& context, QWidget* parent = nullptr);
    ~CViewINDUnitTBL() override;

    // The shown pupil on the page for the current term, with what is loaded of him.
    void ShowPupilPage(int page);

    // ReportOwner: the bars.
    void DrawReportGraph(const reports::ReportGraphDrawRequest& request) override;

    CReportIndPersonalUnit* sheet() const { return m_sheet.get(); }
    UnitReference reference() const { return m_reference; }
    UnitOpinions opinions() const { return m_opinions; }
    // The data of a pupil (by pupil id) and term position; made when first asked for.
    CDbPersonalUnitReport& dataOf(int pupilId, int termPosition);

protected:
    void InitScreen() override;
    void RedrawPupil() override { ShowPupilPage(shownPage()); }
    // Full marks and class averages are the class's: every pupil's data say the same.
    bool SheetShowsASubject() const override;
    void PreparePupilPage(int page) override;
    void OnScreenCommand(int id, int code) override;
    bool onInitDialog() override;
    void LoadShownPupil() override;
    void ForgetLoaded() override;
    void ForgetOpinions() override;
    QString PeriodName() const override;

private:
    int termPosition() const;
    int periodOf(int termPosition) const { return FirstTermCode() + termPosition; }
    void setReference(UnitReference reference);
    void setOpinions(UnitOpinions opinions);
    // Loads the units and the pupil into the data; a class that cannot be read ends the session.
    void loadPupil(CDbPersonalUnitReport& data, int position, int pupilId, bool range);

    static constexpr int kPositions = 3;
    // By pupil and term position: two pupils sharing a number have data of their own.
    std::map<std::pair<int, int>, std::unique_ptr<CDbPersonalUnitReport>> m_data;
    std::array<CDbPersonalUnitReport*, kPositions> m_first{};
    UnitReference m_reference = UnitReference::ClassAverage;
    UnitOpinions m_opinions = UnitOpinions::TwoExamples;
    std::unique_ptr<CReportIndPersonalUnit> m_sheet;
};

}  // namespace records::views
