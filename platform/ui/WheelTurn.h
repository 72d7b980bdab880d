#pragma once

class QWheelEvent;

namespace platform::ui {

// The turn a wheel event asks for, in eighths of a degree as a wheel counts them (positive: away from the user):
// its angle, up and down before sideways. An event that carries only pixels, as a touchpad may send, turns one
// smallest step their way; one that carries neither, as a touchpad's begin and end of a gesture, turns nothing (0).
int WheelTurn(const QWheelEvent& event);

}  // namespace platform::ui
