#pragma once

#include <QString>

#include <functional>

namespace platform::paint {

// Misuse of the drawing object (a second pen or brush opened) is told to the user as a plain message box; the
// windowing layer installs the box at start-up, as painting sits below it.
using WarningReporter = std::function<void(const QString& text)>;

void setWarningReporter(WarningReporter reporter);
void reportWarning(const QString& text);

}  // namespace platform::paint
