#pragma once

#include "moral/MoralAnalysis.h"
#include "reports/engine/CReportBase.h"

#include <array>

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace platform::paint {
class Font;
class PaintContext;
}  // namespace platform::paint

namespace reports {
struct ReportGraphDrawRequest;
}  // namespace reports

namespace moral {

// The class analysis of the questionnaire on two pages: the graph page (rates as numbers and bars per item, the
// viewpoint chart, the comments) and the list page (each pupil's marks per item and the legend). Every build runs
// the analysis again for its page. The charts are graph cells that the report's owner draws with
// DrawMoralBarChart (DrawGraph does it for a request).
class CReportMoralClass : public reports::CReportBase {
public:
    CReportMoralClass(reports::CReportBook& book, const reports::ReportSource& source,
                      reports::ReportView* view = nullptr);

    // The pupil inputs, handed over before the first build.
    void SetPupils(std::vector<_stMoralAnalysisPupil> pupils) { m_analysis.SetPupils(std::move(pupils)); }
    const MoralAnalysis& analysis() const { return m_analysis; }

    int BuildPage(int page) override;
    int SetupFonts() override;
    int SetupRowHeights() override;
    int SetupColumnWidths() override;
    int SetupBorders() override;
    int SetupMerges() override;
    int SetupHeadings() override;
    int SetupBody() override;

    // Draws the graph cell of the request (an item's bars or the viewpoint chart) with the fonts of the device that
    // asks for it.
    void DrawGraph(const reports::ReportGraphDrawRequest& request) const;

    // The list page's rows: pupils from row 5, at least 45 rows, then a gap row and the legend.
    int pupilRows() const;
    int lastPupilRow() const { return 4 + pupilRows(); }
    int legendRow() const { return lastPupilRow() + 2; }

private:
    void listBorders();
    void graphBorders();
    void listMerges();
    void graphMerges();
    void listHeadings();
    void graphHeadings();
    void listBody();
    void graphBody();
    int activePupils() const;

    const classcontext::CClassContext& m_context;
    MoralAnalysis m_analysis;
    int m_page = kMoralGraphPage;
    MoralViewpointCounts m_counts;
    int m_items = 0;                  // the item list's length: the item bands and column pairs
    std::map<int, int> m_rowOfPupil;  // input order -> list row
};

// What one chart draws: an item's two rates, or the four viewpoints' averages.
struct MoralChartRecord {
    int understanding = 0;
    int action = 0;
    std::array<MoralViewpointAverages, 4> viewpoints{};
};
inline constexpr int kViewpointChartId = 200;

// Draws one chart into the rectangle at `scale` device units per millimetre: an item's bars and diamond (graph
// ids 1-22; `singleValue` for item 21, which has an understanding rate only) or the viewpoint chart (200). With
// `picture` (a workbook's picture) the bars are slimmer and the chart's labels larger.
void DrawMoralBarChart(platform::paint::PaintContext& context, const QRect& rect, double scale,
                       const MoralChartRecord& chart, int graphId, const platform::paint::Font* labelFont,
                       const platform::paint::Font* letterFont, bool picture, bool singleValue);

// The diamond's centre for rates on a cell of that left edge and width: (U + K) / 2, or U alone.
double MoralDiamondCentre(double left, double width, double scale, int understanding, int action, bool singleValue);

// A name longer than 11 characters breaks after its last "、" (before its first character when it has none).
QString WrapItemName(const QString& name);

// The workbook's default name: "道徳に関するアンケート 分析表 (%d-2)(%s).xls" with the page number and the class.
QString MoralAnalysisWorkbookName(int page, int grade, const QString& className);

}  // namespace moral
