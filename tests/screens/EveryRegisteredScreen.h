#pragma once

#include "platform/ui/Dialog.h"

#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace tests {

// What a visit of every registered screen of a class hands its caller.
struct ScreenVisitor {
    // Each window as it opens, and how it was reached: a menu page, a screen a page's button shows, a dialog a screen
    // or page opens over itself (read while it runs, then given up), a registered screen no button shows, made alone.
    std::function<void(const platform::ui::Dialog& window, const QString& how)> note;
    // A screen a page's button showed, after it was noted: where the caller presses the buttons that open a dialog no
    // page shows. Optional.
    std::function<void(platform::ui::Dialog& screen)> shown;
    // Whether the login screen the last screens are made over is noted itself.
    bool noteLoginScreen = false;
};

// Opens the class as the teacher logs in and shows every registered screen as she reaches it: each page of the menu
// and each of its buttons, the dialogs those open over themselves; then every registered screen none of those showed
// or held inside itself, made as a screen asking for it makes it, over a screen of its own id, then over the login
// screen. The caller installs the prompter that answers on the way. `registered` gets the ids the registry held
// while the class was open; false with `error` when the class or the login screen could not be opened.
bool VisitEveryRegisteredScreen(const QString& archive, const ScreenVisitor& visitor, std::vector<int>& registered,
                                QString& error);

// The dialog a control stands on: the nearest dialog holding it (a page hosts its screens, a screen its inner pages).
const platform::ui::Dialog* DialogHolding(const QWidget* widget);

}  // namespace tests
