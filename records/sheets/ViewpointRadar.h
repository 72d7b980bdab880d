#pragma once

#include "reports/engine/CReportCell.h"

#include <QStringList>

#include <vector>

namespace reports {
struct ReportGraphDrawRequest;
}

namespace records {

// A radar chart of the viewpoint diagnosis sheet, as the sheet decided it when it built the page: one axis per
// shown viewpoint with the pupil's rate (-1 none) and the class average (0 none, or all 0 when not shown).
struct ViewpointRadarData : reports::ReportGraphData {
    QStringList axes;
    std::vector<int> pupil;
    std::vector<int> classAverage;
};

// The legend of the sheet's charts; the class-average entry only when the averages are drawn.
struct ViewpointRadarLegend : reports::ReportGraphData {
    bool classAverageShown = false;
};

// The font slot the charts' labels take from the book.
inline constexpr int kRadarFontSlot = 7;

// Draws the chart or the legend of the request's cell from its data, with the label slot's font of the device that
// asks; nothing without data.
void DrawViewpointRadar(const reports::ReportGraphDrawRequest& request);

}  // namespace records
