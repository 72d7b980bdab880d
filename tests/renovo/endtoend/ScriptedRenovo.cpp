// The updater program for the end-to-end test: the real one, with a user who answers every message box with its
// first button (OK, Yes). Each message's text goes to the file E2E_RENOVO_RECORD names, line feeds as "\n".
#include "platform/notices/Notices.h"
#include "platform/ui/AppMessageBox.h"
#include "platform/ui/Application.h"
#include "platform/ui/PromptNotices.h"
#include "platform/ui/Prompts.h"
#include "renovo/Installation.h"
#include "renovo/dialogs/CRenovoApp.h"
#include "renovo/dialogs/GuiThreadNotices.h"

#include <QFile>

namespace {

class FirstButton final : public platform::ui::Prompter {
public:
    int messageBox(const platform::ui::MessageBoxRequest& request) override {
        QFile file(qEnvironmentVariable("E2E_RENOVO_RECORD"));
        if (file.open(QIODevice::WriteOnly | QIODevice::Append)) {
            file.write(request.text.toUtf8().replace('\n', "\\n") + '\n');
        }
        return request.buttons == platform::ui::MessageButtons::YesNo ? platform::ui::IDYES : platform::ui::IDOK;
    }
    std::optional<QString> chooseFolder(const platform::ui::FolderRequest&) override { return std::nullopt; }
    std::optional<QString> chooseFile(const platform::ui::FileRequest&) override { return std::nullopt; }
    std::optional<QColor> chooseColour(platform::ui::ColourRequest&) override { return std::nullopt; }
};

}  // namespace

int main(int argc, char** argv) {
    platform::ui::Application::prepareEnvironment();
    platform::ui::Application qtApp(argc, argv);
    platform::ui::setApplicationTitle(u"Renovo"_qs);
    FirstButton prompts;
    platform::ui::installPrompter(&prompts);
    platform::ui::PromptNotices shown;
    renovo::GuiThreadNotices notices(shown);
    platform::notices::installNotices(&notices);
    renovo::CRenovoApp theApp;
    theApp.InitInstance(qtApp.arguments().mid(1), renovo::Installation::current());
    platform::notices::installNotices(nullptr);
    return 0;
}
