#pragma once

class QWidget;

namespace platform::ui {

// A control that keeps an edit open inside itself (the grid's cell editor): what was typed is in no value yet.
class OpenEditHolder {
public:
    virtual ~OpenEditHolder() = default;
    virtual bool hasOpenEdit() const = 0;
    // Ends the open edit: what was typed is stored, or refused with its message, the edit staying open with it.
    // True when no edit is left open.
    virtual bool endOpenEdit() = 0;
};

// A composition the input method still holds in the field becomes its text.
void commitComposition(QWidget* field);

// A holder tells when an edit opens in it, so that the rule below finds it; the widget is the holder itself.
void editOpened(QWidget* holder);

// The one rule before anything that reads, saves, leaves or asks "changed?": every open edit inside the window
// ends (the input method's composition is committed, each holder's edit is stored or refused). A holder that
// contains the control `taking` keeps its edit (a click inside the grid is the grid's own business). False when
// an edit was refused: the caller then does not go on.
bool endOpenEdits(QWidget* window, const QWidget* taking = nullptr);

// A holder whose edit a press elsewhere ended, and whose value was refused, calls this while that press is on its
// way: the press does not reach its control (the edit had to end first, and it could not), as the desktop drops a
// click whose focus change met a refusal.
void refuseThePressInFlight();

// Installs, once, the watch that applies the rule before a press, a key, a wheel turn or a close reaches a
// control other than the one whose edit is open: the spin arrows and title bars take no focus, so no lost focus
// ends the edit for them.
void installOpenEditRule();

}  // namespace platform::ui
