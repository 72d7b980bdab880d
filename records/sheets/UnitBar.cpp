#include "records/sheets/UnitBar.h"

#include "classdata/DisplayTables.h"
#include "common/ExactRates.h"
#include "common/PercentOverFullMarks.h"
#include "platform/paint/ChartRecords.h"
#include "platform/paint/PaintContext.h"
#include "records/data/CDbPersonalUnitReport.h"
#include "reports/book/ReportOwner.h"

#include <algorithm>
#include <cmath>

namespace records {

namespace {

// Where the bar lies in its cell: inset from the left, and its band as parts of the cell's height.
constexpr double kInset = 0.7;
constexpr double kBarTop = 0.5;
constexpr double kBarBottom = 0.9;
constexpr double kMarkerTop = 0.1;
constexpr double kLineWidth = 0.2;

}  // namespace

platform::paint::ColorRef UnitBarColour(int percent, const _stUnitReportUnit& unit, bool threeLevels) {
    if (percent >= unit.thresholdA) {
        return classdata::EvaluationMarkColour(QStringLiteral("A"));
    }
    if (percent >= unit.thresholdB) {
        return classdata::EvaluationMarkColour(QStringLiteral("B"));
    }
    if (percent >= unit.thresholdC || threeLevels) {
        return classdata::EvaluationMarkColour(QStringLiteral("C"));
    }
    if (percent >= unit.thresholdD) {
        return classdata::EvaluationMarkColour(QStringLiteral("D"));
    }
    return classdata::EvaluationMarkColour(QStringLiteral("E"));
}

std::optional<int> ReferencePercent(long long value, long long weightedFullMarks) {
    return common::PercentOverFullMarks(value, weightedFullMarks);
}

void DrawUnitBar(const reports::ReportGraphDrawRequest& request) {
    const auto* data = dynamic_cast<const UnitBarData*>(request.data);
    if (!data || !request.context) {
        return;
    }
    const QRect& cell = request.rect;
    const double s = request.pixelsPerMm;
    const double h = cell.height();
    const int lineWidth = static_cast<int>(std::ceil(kLineWidth * s));
    platform::paint::RateBarSettings bar;
    bar.enabled = true;
    bar.markerAllowed = data->markerPercent.has_value();
    bar.lineColour = 0;
    bar.lineWidth = lineWidth;
    bar.barColour = data->colour;
    bar.markerPenColour = 0;
    bar.markerPenWidth = lineWidth;
    bar.markerBrushColour = 0;
    bar.start = kInset * s;
    bar.end = cell.width() - kInset * s;
    bar.barTop = kBarTop * h;
    bar.barBottom = kBarBottom * h;
    bar.markerShown = data->markerPercent.has_value();
    bar.markerTop = kMarkerTop * h;
    bar.markerPercent = data->markerPercent.value_or(0);
    // The triangle is measured in the device's own dots, so it keeps its size on every device; in a low row it
    // shrinks to the room above the bar and never covers what it marks.
    const double room = (bar.barTop - bar.markerTop) / 2;
    bar.markerSize = bar.start > 0 ? std::min(data->markerSize, room / bar.start) : 0;
    bar.originX = cell.left();
    bar.originY = cell.top();
    bar.cell = cell;
    request.context->DrawRateBar(bar, data->percent);
}

}  // namespace records
