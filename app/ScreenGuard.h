#pragma once

#include "store/CExceptionAppDb.h"

#include <QString>

#include <functional>

namespace app {

// The shell's one answer to an open class that can no longer be read. The services never log out: they throw
// store::CExceptionAppDb (or return what happened), and the screen's handler that called them ends the session
// here. The user is told once, however many services fail in one handler, and the logout runs once the handler has
// returned: never while a screen is still opening, never under a handler that is still at work, and never inside
// a modal dialog, which the guard ends.
//
// Every handler of a dialog (its controls, messages, timers, keys and initialisation) runs inside the guard once
// the shell state installs it; RunGuarded is for the steps a screen starts outside them.

// Runs a step of a screen. A store::CExceptionAppDb from it ends the session (EndSession with what it says); false
// then, and the step's work is abandoned.
bool RunGuarded(const std::function<void()>& step);

// Ends the session on the open class: tells the message (the standard one when empty) unless `told` or the
// session is ending already, and logs out once the outermost handler has returned.
void EndSession(bool told, const QString& message = {});
void EndSession(const store::CExceptionAppDb& failure);

// A logout is pending: a handler goes no further with the class.
bool SessionEnding();

// Keeps a pending logout waiting while it lives: a handler, the opening of a screen.
class GuardedScope {
public:
    GuardedScope();
    ~GuardedScope();
    GuardedScope(const GuardedScope&) = delete;
    GuardedScope& operator=(const GuardedScope&) = delete;
};

// Puts the guard around every dialog's handlers, ending a session through `logout` (the shell state installs it
// while it lives, logging out through its main menu); empty takes the guard away.
void InstallScreenGuard(std::function<void()> logout);

}  // namespace app
