#pragma once

#include <QStringList>

class QWidget;

namespace tests {

// The controls of a screen shown in the frame that do not lie whole inside the frame's view: cut off by the edge of
// a window they stand in (the screen's among them), by the frame, or hidden under the frame's status bar. One line
// per control; only the controls shown are looked at.
QStringList ControlsOutsideTheView(const QWidget& screen, const QWidget& frame, const QWidget& statusBar);

}  // namespace tests
