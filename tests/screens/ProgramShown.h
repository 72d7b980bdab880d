#pragma once

#include <QString>

namespace tests {

// Something of the program the teacher can still click: a window shown, not minimised, not disabled, holding a
// control shown and enabled that takes a click (a button, a field, a list, a grid). Its description (the window's
// title or template, the control's text), empty when nothing of the program is left to click.
QString ClickableShown();

}  // namespace tests
