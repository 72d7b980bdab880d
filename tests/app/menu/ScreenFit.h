#pragma once

#include <QRect>
#include <QStringList>

class QGroupBox;
class QWidget;

namespace tests {

// What a teacher would see wrong on a screen, one line per fault, measured with the fonts the controls draw in:
// a control's text that does not fit the control (or wraps where a line ends with one or two characters alone),
// and a control that leaves the group box it overlaps or the window that holds it. Only the template controls
// shown on the screen are looked at.
QStringList LayoutFaults(const QWidget& screen);

// Where the controls of a group box may stand, as the style draws it: below the title, inside the frame; in the
// coordinates of the box's window.
QRect InsideOfGroupBox(const QGroupBox& group);

}  // namespace tests
