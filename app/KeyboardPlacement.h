#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

namespace app {

// How much it costs the teacher, per pixel, that the software keyboard covers a part of an entry screen.
inline constexpr int kKeepInSight = 1000;  // the grid's headings and the current cell
inline constexpr int kControlCover = 100;  // the screen's buttons, boxes and lists
inline constexpr int kDigitsCover = 10;    // the enlarged view's digits of the current pupil
inline constexpr int kRowCover = 2;        // the grid's rows in use, their numbers and names as their scores
// The rest of the enlarged view, and the class's totals under a tally's rows with their labels and the bar that
// scrolls them: figures that repeat or sum up the rows, given up before a row.
inline constexpr int kViewCover = 1;

struct CoveredPart {
    QRect rect;
    int cost = 0;
};

// Where a keyboard of the size stands first within the area: the place whose covered parts cost least; among places
// of the same cost, the one nearest to the preferred place. The covered area of a part changes its rate only where
// an edge of the keyboard meets an edge of the part, so those positions (and the area's edges and the preferred
// place) are the ones weighed.
QPoint LeastCoveringPlace(const QRect& area, const QSize& keyboard, const std::vector<CoveredPart>& parts,
                          const QPoint& preferred);

}  // namespace app
