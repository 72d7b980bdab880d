#pragma once

#include "platform/ui/Messages.h"

#include <QString>
#include <Qt>

#include <any>

namespace controls {

class CExButton;

// Messages the program's controls send to their parent window.

// An edit or drop-down list ended: the key that ended it and the parent's cell context, handed back unchanged.
inline constexpr int WM_EXEDIT_ENDEDIT = platform::ui::kAppMessage + 100;
// The live text of an edit on every key release (when asked for).
inline constexpr int WM_EXEDIT_TEXTCHANGE = platform::ui::kAppMessage + 112;
// A button was clicked; sent before its ordinary click notification.
inline constexpr int WM_EXBUTTON_CLICKED = platform::ui::kAppMessage + 200;

// The mouse message a button reports with WM_EXBUTTON_CLICKED: the left button's release.
inline constexpr int kButtonUpMessage = 0x202;

struct EditEnded {
    int key = 0;  // platform::ui::VK_*: Tab, Enter, Escape, an arrow, or End for a lost focus
    std::any cell;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;  // held with the ending key (Shift+Tab goes back)
    bool byClick = false;                              // the focus went to a control the mouse pressed
};

struct EditTextChanged {
    QString text;
    std::any cell;
};

struct ButtonClicked {
    CExButton* button = nullptr;
    int mouseMessage = kButtonUpMessage;
};

}  // namespace controls
