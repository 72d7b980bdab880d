#pragma once

#include "classdata/CTermViewpointResults.h"
#include "controls/CExButton.h"
#include "records/data/CDbIndividualRecord.h"
#include "records/data/CDbPersonalPointReport.h"
#include "records/data/CDbPersonalUnitReport.h"
#include "records/data/CIndRepTermEndOpinion.h"
#include "records/sheets/CReportIndRepMiniReport.h"
#include "records/sheets/CReportIndRepMiniReportRadar.h"
#include "records/sheets/MiniReportOptions.h"
#include "records/views/CViewIndBase.h"
#include "reports/book/CReportBook.h"
#include "subjectdata/CIndRepCommonUtility.h"

#include <array>
#include <map>
#include <memory>
#include <vector>

namespace records::views {

// "ミニ通知表": one pupil's card for a term, as units with bars and opinions or as radar charts, with the term-end
// opinions. The screen keeps what it loaded of every pupil and term, so that stepping back to a pupil or printing a
// range computes nothing twice; the class values of a term are worked out by the first pupil loaded for it. Each
// card fills a book of its own; the report shows the current card's.
class IndRepMiniReport : public CViewIndBase {
public:
    explicit IndRepMiniReport(classcontext::CClassContext& context, QWidget* parent = nullptr);
    ~IndRepMiniReport() override;

    // After a change of the class's data: the results, opinions and expected scores read again, every pupil
    // loaded afresh.
    void ReloadData();
    // Loads the shown pupil for the current term (what is loaded stays, unless `keep` is false) and shows the card.
    void ReloadShownPupil(bool keep);
    void RefreshAfterTallyRange() override { ReloadData(); }

    // ReportOwner: the cards' bars, charts, lists and legends.
    void DrawReportGraph(const reports::ReportGraphDrawRequest& request) override;

    CReportMiniReportBase* card() const { return m_current; }
    CReportIndRepMiniReport* unitCard() const { return m_unitCard.get(); }
    CReportIndRepMiniReportRadar* radarCard() const { return m_radarCard.get(); }
    // The switch of subjects and viewpoints edits these while it is open.
    MiniReportOptions& options() { return m_options; }

protected:
    reports::CReportBook* GetReport() const override;
    void ReadSelectedPupil() override;
    void RedrawPupil() override;
    // The current card, on the class values every pupil's data share.
    bool SheetShowsASubject() const override;
    void OnPupilChanged() override;
    void PreparePupilPage(int page) override;
    void AttitudeShownChanged(bool shown) override;
    void InitScreen() override;
    void OnScreenCommand(int id, int code) override;
    bool onInitDialog() override;

private:
    int termPosition();
    int periodOf(int termPosition) const;
    CDbPersonalUnitReport& unitDataOf(int pupilId, int termPosition);
    CDbPersonalPointReport& pointDataOf(int pupilId);
    // Loads a pupil's unit and viewpoint data and hands them to both cards; a class that cannot be read ends the
    // session.
    void loadPupil(int pupilId, bool range);
    void dropLoadedPupils();
    void loadClassData();
    void readMaterial();
    void setExportTitle(const QString& title);
    void onMaterialChanged();
    void onTermChanged();
    void onMarkerChanged();
    void onTitleEdited();
    void editSentences();
    void switchSubjects();

    static constexpr int kPositions = 3;
    classdata::CTermViewpointResults m_results;
    MiniReportOptions m_options;
    CIndRepTermEndOpinion m_opinions;
    std::vector<_stIndExpectedRate> m_expected;
    controls::CExButton m_sentenceButton;
    controls::CExButton m_switchButton;
    subjectdata::CIndRepCommonUtility m_utility;
    // By pupil (and term position): two pupils sharing a number have data of their own.
    std::map<std::pair<int, int>, std::unique_ptr<CDbPersonalUnitReport>> m_unitData;
    std::map<int, std::unique_ptr<CDbPersonalPointReport>> m_pointData;
    std::array<CDbPersonalUnitReport*, kPositions> m_firstUnit{};
    CDbPersonalPointReport* m_firstPoint = nullptr;
    reports::CReportBook m_unitBook;
    reports::CReportBook m_radarBook;
    std::unique_ptr<CReportIndRepMiniReport> m_unitCard;
    std::unique_ptr<CReportIndRepMiniReportRadar> m_radarCard;
    CReportMiniReportBase* m_current = nullptr;
};

}  // namespace records::views
