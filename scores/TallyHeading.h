#pragma once

#include "controls/grid/CExGrid.h"
#include "reports/engine/CExTextReport.h"

namespace scores {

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
