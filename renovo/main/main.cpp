/*
 * Prepares the environment before the application object exists, then passes on the arguments
 * without the program name.
 */
#include "platform/ui/Application.h"
#include "renovo/dialogs/CRenovoApp.h"

int main(int argc, char** argv) {
    platform::ui::Application::prepareEnvironment();
    platform::ui::Application qtApp(argc, argv);
    return renovo::RunRenovoProgram(qtApp.arguments().mid(1));
}
