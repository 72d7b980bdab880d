/*
 * Gives companion programs a common start: it picks the application object, then hands the work
 * its folder and a way to report errors.
 */
#include "companions/CompanionMessage.h"

#include "platform/ui/Application.h"
#include "platform/ui/Prompts.h"

#include <QCoreApplication>

#include <cstdio>
#include <memory>

namespace companions {

namespace {

// One of the three variables is enough.
bool hasDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

}  // namespace

int RunCompanion(int argc, char** argv, const std::function<int(const QString& ownFolder, const Tell& tell)>& work) {
    std::unique_ptr<QCoreApplication> application;
    const bool windows = hasDisplay();
    if (windows) {
        // Qt reads its environment settings while the application object is constructed, so this
        // comes first.
        platform::ui::Application::prepareEnvironment();
        application = std::make_unique<platform::ui::Application>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    const Tell tell = [windows](const QString& text) {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        if (windows) {
            platform::ui::messageBox(nullptr, text, QString::fromUtf16(kErrorCaption), platform::ui::MessageIcon::Stop);
        }
    };
    // applicationDirPath needs the application object, which lives until the work has returned.
    return work(QCoreApplication::applicationDirPath(), tell);
}

}  // namespace companions
