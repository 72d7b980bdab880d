#pragma once

#include "platform/paint/ColorRef.h"
#include "reports/book/CReportCell.h"

#include <optional>

namespace reports {
struct ReportGraphDrawRequest;
}

namespace records {

struct _stUnitReportUnit;

// The bar of a unit (or of a subject's total) on the unit diagnosis sheet, as the sheet decided it when it built the
// row: the rate in percent, the colour by the unit's thresholds, and the marker of the class average or the expected
// score, if shown. The bar's cell owns it.
struct UnitBarData : reports::ReportGraphData {
    int percent = 0;
    platform::paint::ColorRef colour = 0;
    std::optional<int> markerPercent;
    // The marker's half-width in lengths of the bar's inset (0.7 mm), the same on every device; larger beside
    // two-example opinions.
    double markerSize = 1.5;
};

// The bar's colour by the rate against the unit's thresholds A to D; a class of three levels stops at C.
platform::paint::ColorRef UnitBarColour(int percent, const _stUnitReportUnit& unit, bool threeLevels);
// The percentage of a weighted reference value over the weighted full marks (both in hundredths), by the program's
// one rounding; none without full marks.
std::optional<int> ReferencePercent(long long value, long long weightedFullMarks);

// Draws the bar of the request's cell from its data: the 50 % line, the bar and the marker. Nothing without data.
void DrawUnitBar(const reports::ReportGraphDrawRequest& request);

}  // namespace records
