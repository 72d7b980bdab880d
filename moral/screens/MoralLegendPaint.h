#pragma once

#include <QFont>
#include <QRect>

namespace platform::paint {
class PaintContext;
}

namespace moral::screens {

// Where the class analysis screen shows the meanings of the marks while the list page is shown: under the report,
// which the graph page's taller report covers.
inline constexpr QRect kMarkLegendPlace{30, 475, 670, 103};

// The meanings of the marks in a white box on the place: the title and the headings on the first line, then the
// understanding marks, the action marks of the left block and those of the right block side by side. The font is
// made smaller until the three blocks fit the place's width.
void PaintMarkLegend(platform::paint::PaintContext& pc, const QRect& place, QFont font);

}  // namespace moral::screens
