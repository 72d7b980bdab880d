// The program as a teacher drives it to update, for the end-to-end test of the updater: the real start-up, frame
// and login screen, whose version button is pressed and whose version dialog's update button is pressed. It
// answers every message box with its first button and every other dialog with Cancel. Each start appends
// "started" to the file E2E_RECORD names, and "ended" when it ends; a start after the first (the one the updater
// makes after the update) closes the program at once.
#include "platform/ui/AppMessageBox.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/Prompts.h"
#include "program/COrvaneApp.h"

#include <QFile>
#include <QTimer>

namespace {

// The ids the driver presses: the login screen's version button and the version dialog's update button.
constexpr int kLoginScreen = 105;
constexpr int kVersionButton = 1072;
constexpr int kVersionDialog = 8080;
constexpr int kUpdaterButton = 5560;

QByteArray recorded() {
    QFile file(qEnvironmentVariable("E2E_RECORD"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void record(const QByteArray& line) {
    QFile file(qEnvironmentVariable("E2E_RECORD"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        file.write(line + '\n');
    }
}

class FirstButton final : public platform::ui::Prompter {
public:
    int messageBox(const platform::ui::MessageBoxRequest& request) override {
        record("message " + request.text.toUtf8().replace('\n', "\\n"));
        switch (request.buttons) {
            case platform::ui::MessageButtons::YesNo:
            case platform::ui::MessageButtons::YesNoCancel:
                return platform::ui::IDYES;
            case platform::ui::MessageButtons::RetryCancel:
                return platform::ui::IDRETRY;
            default:
                return platform::ui::IDOK;
        }
    }
    std::optional<QString> chooseFolder(const platform::ui::FolderRequest&) override { return std::nullopt; }
    std::optional<QString> chooseFile(const platform::ui::FileRequest&) override { return std::nullopt; }
    std::optional<QColor> chooseColour(platform::ui::ColourRequest&) override { return std::nullopt; }
};

}  // namespace

int main(int argc, char** argv) {
    const bool again = recorded().contains("started");
    record("started");
    platform::ui::Application::prepareEnvironment();
    platform::ui::Application qtApp(argc, argv);
    FirstButton prompts;
    platform::ui::installPrompter(&prompts);
    platform::ui::Dialog::setModalRunner([](platform::ui::Dialog& dialog) {
        if (dialog.templateId() != kVersionDialog) {
            return platform::ui::IDCANCEL;
        }
        dialog.notifyCommand(kUpdaterButton, platform::ui::BN_CLICKED);
        return platform::ui::IDOK;
    });
    program::COrvaneApp theApp;
    qtApp.setEventFilter(
        [&theApp](QObject* receiver, QEvent* event) { return theApp.PreTranslateMessage(receiver, event); });
    if (!theApp.InitInstance()) {
        record("ended without starting");
        return 1;
    }
    QTimer::singleShot(0, [again] {
        if (again) {
            platform::ui::mainWindow()->close();
            return;
        }
        for (QWidget* widget : QApplication::allWidgets()) {
            if (auto* login = dynamic_cast<platform::ui::Dialog*>(widget);
                login && login->templateId() == kLoginScreen) {
                login->notifyCommand(kVersionButton, platform::ui::BN_CLICKED);
                return;
            }
        }
        record("no login screen");
        platform::ui::mainWindow()->close();
    });
    const int result = qtApp.exec();
    record("ended");
    return result;
}
