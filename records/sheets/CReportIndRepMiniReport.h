#pragma once

#include "records/data/CDbPersonalUnitReport.h"
#include "records/sheets/CReportMiniReportBase.h"

#include <vector>

namespace records {

// "ミニ通知表" of one pupil and term on A4 portrait (one or two opinion examples): per chosen subject its units with
// the pupil's rate, the class average or expected score, a bar and the unit opinion, a total row, the viewpoints as
// a list and a radar chart, and the subject's term-end opinion under "総　評"; a legend closes the page.
class CReportIndRepMiniReport : public CReportMiniReportBase {
public:
    CReportIndRepMiniReport(reports::CReportBook& book, const reports::ReportSource& source, reports::ReportView* view,
                            const PupilSheetOwner& owner, const CDbPersonalUnitReport* unit);

    // Builds and shows the pupil's card.
    int ShowPupil(int pupilId) override;
    // The units and total with their sentences, the charts beside them, or the 総評 below.
    bool ShowsASubject() const override;

    int SetupFonts() override;
    int SetupRowHeights() override;
    int SetupColumnWidths() override;
    int SetupBorders() override;
    int SetupMerges() override;
    int SetupHeadings() override;
    int SetupBody() override;

    // The rate column: 4, or 5 with a marker column before it.
    int RateColumn() const;
    // The font slot of the unit opinions, by the most lines any of them takes.
    int UnitOpinionFont() const;
    const std::vector<_stUnitReportSubject>& subjects() const { return m_subjects; }

protected:
    void PrepareData() override;
    void AfterBuild() override;
    void DrawViewpointChart(const reports::ReportGraphDrawRequest& request) const override;
    void DrawViewpointList(const reports::ReportGraphDrawRequest& request) const override;
    void DrawUnitBar(const reports::ReportGraphDrawRequest& request) const override;
    void DrawLegend(const reports::ReportGraphDrawRequest& request) const override;

private:
    // A shown subject's rows.
    struct Block {
        size_t subject = 0;
        const _stPointReportSubject* viewpoints = nullptr;
        int heading = 0;
        int total = 0;
        int graph = 0;
        int opinion = 0;
    };
    std::vector<Block> layOut() const;
    // The row after the last block: a spacer, then the legend row.
    int endRow(const std::vector<Block>& blocks) const;
    bool twoExamples() const;
    // The unit's sentence the card shows: one or two examples, 言語 merged or apart as the options say.
    const QString& ShownOpinion(const _stUnitReportUnit& u) const;
    bool hasMarker() const;
    // Whether the subject has a viewpoint its charts show.
    bool hasChartViewpoints(const _stPointReportSubject* block) const;
    void putHeadingRow(const Block& b);
    void putUnitRows(const Block& b, int& barId, int opinionFont);
    void putTotalRow(const Block& b);
    void putNumber(int column, int row, int value);
    // A weighted figure kept in hundredths, exact.
    void putPoints(int column, int row, long long hundredths);
    void putDash(int column, int row);

    std::vector<_stUnitReportSubject> m_subjects;
    std::vector<int> m_headingRows;
};

}  // namespace records
