#pragma once

#include "platform/ui/Application.h"

#include <QFile>
#include <QTemporaryDir>

namespace tests {

// Lays the program out offscreen, with a runtime folder of its own: the program's single-instance lock lives
// there, and test and benchmark programs run side by side. The screen is one full-HD screen at 96 dpi, as on a
// school PC, so the main frame's display checks pass. Call before the application object is made.
inline void prepareHeadlessRun(const QTemporaryDir& runtime) {
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    QFile screens(runtime.filePath(QStringLiteral("screens.json")));
    if (screens.open(QIODevice::WriteOnly)) {
        screens.write(R"({"screens":[{"name":"test","x":0,"y":0,"width":1920,"height":1080,)"
                      R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
        screens.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    platform::ui::Application::prepareEnvironment();
}

}  // namespace tests
