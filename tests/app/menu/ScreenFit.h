#pragma once

#include <QRect>
#include <QStringList>

class QGroupBox;
class QWidget;

namespace tests {

// What a teacher would see wrong on a screen, one line per fault, measured with the fonts the controls draw in:
// a control's text (a list's chosen entry too) that does not fit the control, wraps leaving one or two characters on a
// line of their own or runs wrapped to the edge of the window; a caption hard to read on its button's face; a control
// that leaves the group box it overlaps or is cut off by its window. Only the template controls shown on the screen are
// looked at.
QStringList LayoutFaults(const QWidget& screen);

// Where the controls of a group box may stand, as the style draws it: below the title, inside the frame; in the
// coordinates of the widget that holds the box.
QRect InsideOfGroupBox(const QGroupBox& group);

}  // namespace tests
