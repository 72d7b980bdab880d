#pragma once

class QWidget;

namespace platform::ui {

// The wheel turns what lies under the cursor, which takes the focus as well, except a combo box: turning the wheel
// over one goes to the window that has the focus, so a choice is never changed by a wheel passing over it.
// Applies to the window's children as they are now.
void RouteWheelToPointedWindow(QWidget& window);

}  // namespace platform::ui
