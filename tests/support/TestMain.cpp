// The main of every test program: an offscreen application, laid out as the program is, with the prompt
// seam refusing any dialog no test asked for.
#include "platform/ui/Application.h"
#include "tests/support/ScriptedPrompter.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // A runtime folder of its own: the program's single-instance lock lives there, and test programs run side
    // by side.
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    // One full-HD screen at 96 dpi, as on a school PC, so the frame's display checks pass.
    QFile screens(runtime.filePath(QStringLiteral("screens.json")));
    if (screens.open(QIODevice::WriteOnly)) {
        screens.write(R"({"screens":[{"name":"test","x":0,"y":0,"width":1920,"height":1080,)"
                      R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
        screens.close();
    }
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    platform::ui::Application::prepareEnvironment();
    platform::ui::Application app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    tests::ScriptedPrompter::installGuard();
    return RUN_ALL_TESTS();
}
