#include "platform/notices/Notices.h"
#include "platform/ui/AppMessageBox.h"
#include "platform/ui/Application.h"
#include "platform/ui/PromptNotices.h"
#include "renovo/Installation.h"
#include "renovo/dialogs/CRenovoApp.h"
#include "renovo/dialogs/GuiThreadNotices.h"

int main(int argc, char** argv) {
    platform::ui::Application::prepareEnvironment();
    platform::ui::Application qtApp(argc, argv);
    platform::ui::setApplicationTitle(u"Renovo"_qs);
    platform::ui::PromptNotices shown;
    renovo::GuiThreadNotices notices(shown);
    platform::notices::installNotices(&notices);
    renovo::CRenovoApp theApp;
    theApp.InitInstance(qtApp.arguments().mid(1), renovo::Installation::current());
    platform::notices::installNotices(nullptr);
    return 0;
}
