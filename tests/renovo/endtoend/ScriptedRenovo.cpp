// The updater program for the end-to-end test: the real one, with a user who answers every message box with its
// first button (OK, Yes). Each message's text goes to the file E2E_RENOVO_RECORD names, line feeds as "\n".
#include "platform/ui/Application.h"
#include "platform/ui/Prompts.h"
#include "renovo/dialogs/CRenovoApp.h"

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
    FirstButton prompts;
    platform::ui::installPrompter(&prompts);
    return renovo::RunRenovoProgram(qtApp.arguments().mid(1));
}
