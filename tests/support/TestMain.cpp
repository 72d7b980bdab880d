// The main of every test program: an offscreen application, laid out as the program is, with the prompt
// seam refusing any dialog no test asked for.
#include "platform/ui/Application.h"
#include "tests/support/ScriptedPrompter.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A runtime folder of its own: the program's single-instance lock lives there, and test programs run side
    // by side.
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    platform::ui::Application::prepareEnvironment();
    platform::ui::Application app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    tests::ScriptedPrompter::installGuard();
    return RUN_ALL_TESTS();
}
