#pragma once

#include "records/sheets/CReportMiniReportBase.h"

#include <vector>

namespace records {

// "ミニ通知表" of one pupil and term as radar charts on A4 landscape (with or without the term-end opinion): per
// chosen subject a panel of the chart, the viewpoints with the pupil's rates and the subject's average, two panels
// side by side.
class CReportIndRepMiniReportRadar : public CReportMiniReportBase {
public:
    CReportIndRepMiniReportRadar(reports::CReportBook& book, const reports::ReportSource& source,
                                 reports::ReportView* view, const PupilSheetOwner& owner,
                                 const CDbPersonalPointReport* viewpoints);

    int ShowPupil(int pupilId) override;
    // The charts, the 平均 (of the units, whatever viewpoints are charted), or the 所見 where the card has it. A
    // unit's class average alone is none of them: the card prints no unit rate.
    bool ShowsASubject() const override {
        return RatesATickedViewpoint() || AveragesAPanel() ||
               (withOpinion() &&
                WritesAnOpinionOf([this](int subjectCode) { return DrawsViewpointPanel(subjectCode); }));
    }
    // Some pupil's 平均 of a panel's subject has a rate.
    bool AveragesAPanel() const;

    int SetupFonts() override;
    int SetupRowHeights() override;
    int SetupColumnWidths() override;
    int SetupBorders() override;
    int SetupMerges() override;
    int SetupHeadings() override;
    int SetupBody() override;

    // One panel: its subject's block, first column, rows and the viewpoints its table lists.
    struct Panel {
        const _stPointReportSubject* block = nullptr;
        int column = 0;
        int nameRow = 0;
        int headingRow = 0;
        int firstViewpointRow = 0;
        int averageRow = 0;  // the last of the viewpoint rows
        std::vector<const _stPointReportItem*> listed;
    };
    std::vector<Panel> Panels() const;
    // The pupil's rate of the subject over its scored units; none when no unit has a score or there are no full
    // marks to divide by.
    std::optional<int> SubjectAverage(int subjectCode) const;

protected:
    void PrepareData() override;
    void AfterBuild() override;
    void DrawViewpointChart(const reports::ReportGraphDrawRequest& request) const override;
    void DrawLegend(const reports::ReportGraphDrawRequest& request) const override;

private:
    bool withOpinion() const;
    // Columns of a panel (the opinion's included) and where the right panel starts.
    int panelColumns() const { return withOpinion() ? 19 : 18; }
    int rightPanel() const { return withOpinion() ? 20 : 19; }
    // Viewpoint rows per panel, the last the average's: 6, 7 with 関心・意欲・態度, more when a panel lists more.
    int baseRows() const { return attitudeShown() ? 7 : 6; }
    bool tableListsViewpoint(int subjectCode, const _stPointReportItem& viewpoint) const;
    // The row after the last pair: a spacer, then the legend row.
    int endRow(const std::vector<Panel>& panels) const;
};

}  // namespace records
