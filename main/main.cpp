#include "platform/ui/Application.h"
#include "program/COrvaneApp.h"

int main(int argc, char** argv) {
    platform::ui::Application::prepareEnvironment();
    platform::ui::Application qtApp(argc, argv);
    program::COrvaneApp theApp;
    qtApp.setEventFilter(
        [&theApp](QObject* receiver, QEvent* event) { return theApp.PreTranslateMessage(receiver, event); });
    qtApp.setFatalHandler([&theApp](std::exception_ptr error) { theApp.HandleFatalError(error); });
    if (!theApp.InitInstance()) {
        return 0;
    }
    return qtApp.exec();
}
