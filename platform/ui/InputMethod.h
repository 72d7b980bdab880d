#pragma once

class QWidget;

namespace platform::ui {

// Japanese input for a field: open lets the input method compose into it; closed types plain characters.
// Which conversion mode the input method starts in is its own setting.
void setInputMethodOpen(QWidget* field, bool open);
bool isInputMethodOpen(const QWidget* field);

}  // namespace platform::ui
