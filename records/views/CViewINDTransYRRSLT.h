#pragma once

#include "app/SentenceEditorOwner.h"
#include "controls/CExButton.h"
#include "records/views/CViewIndBase.h"

#include <QString>

#include <memory>

namespace records {
class CReportIndTransYRRslt;
}  // namespace records

namespace records::views {

// "年間成績推移表": one pupil's rates and marks of each period and of the year with the subject totals, beside all
// four materials on A4 landscape or two chosen ones on A4 portrait.
class CViewINDTransYRRSLT : public CViewIndBase, public app::SentenceEditorOwner {
public:
    explicit CViewINDTransYRRSLT(classcontext::CClassContext& context, QWidget* parent = nullptr);
    ~CViewINDTransYRRSLT() override;

    // The subjects and results with opinions are loaded again and the shown pupil's page shown; the year thresholds
    // stay those the screen opened with.
    void ApplyOptions() override;
    void RefreshAfterTallyRange() override { ApplyOptions(); }

    // ReportOwner: the bars, transition graphs and radar charts.
    void DrawReportGraph(const reports::ReportGraphDrawRequest& request) override;

    // The opinion editor edits the year's sentences of the current pupil in the current subject.
    app::SentenceEditorRequest SentenceEditorRequestOf() const override;

    CReportIndTransYRRslt* sheet() const { return m_sheet.get(); }
    int materials() const { return m_materials; }

protected:
    void InitScreen() override;
    void RedrawPupil() override;
    bool SheetShowsASubject() const override;
    void AttitudeShownChanged(bool shown) override;
    void OnScreenCommand(int id, int code) override;
    bool onInitDialog() override;

private:
    void loadData();
    void layOutAll();
    void layOutTwo();
    // Fills both material lists: the chosen one of each alone in it and selected, the others in both; the chosen
    // materials' bits.
    int fillMaterialCombos(const QString& firstText, const QString& secondText);
    void editSentences();

    controls::CExButton m_editButton;
    int m_materials = 0;
    std::unique_ptr<CReportIndTransYRRslt> m_sheet;
};

}  // namespace records::views
