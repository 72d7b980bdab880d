#pragma once

#include "platform/ui/Application.h"

#include <QTemporaryDir>

namespace tests {

// Lays the program out offscreen, with a runtime folder of its own: the program's single-instance lock lives
// there, and test and benchmark programs run side by side. Call before the application object is made.
inline void prepareHeadlessRun(const QTemporaryDir& runtime) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    platform::ui::Application::prepareEnvironment();
}

}  // namespace tests
