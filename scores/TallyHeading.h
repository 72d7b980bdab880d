#pragma once

#include "controls/grid/CExGrid.h"
#include "reports/book/ReportConstants.h"
#include "reports/engine/CExTextReport.h"

namespace scores {

// How the tally screens draw their headings.
inline constexpr double kHeadingColumnMm = 16.66875;  // a grid column: 63 pixels at 96 dots per inch
inline constexpr int kHeadingRows = 5;
inline constexpr int kHeadingSideRow = 2;    // 表/裏, the same row in both screens
inline constexpr int kHeadingPointsRow = 4;  // 配点, the last row in both screens
inline constexpr int kCentredBoth = reports::kFormatCentre | reports::kFormatMiddle;
inline constexpr int kVerticalCentred = reports::kFormatVertical | reports::kFormatMiddle | reports::kFormatCentre;
inline constexpr int kHeadingFont = 0;
inline constexpr int kPointsFont = 1;
inline constexpr double kTextOffsetMm = 1.0;
inline constexpr double kPointsOffsetMm = 0.3;

// The multi-row headings above a tally screen's grid: a text report kept level with the grid's horizontal scroll.
// It has no scroll bar of its own; the grid hands it every new position in pixels.
class TallyHeading : public reports::CExTextReport, public controls::HorizontalScrollFollower {
public:
    explicit TallyHeading(QWidget* parent = nullptr) : CExTextReport(parent) {}

    void FollowHorizontalScroll(int code, int position) override;
    // The table as far left as it goes.
    void ScrollToStart() { FollowHorizontalScroll(0, 0); }
};

}  // namespace scores
