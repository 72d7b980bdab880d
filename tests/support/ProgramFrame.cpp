#include "tests/support/ProgramFrame.h"

#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/CShellState.h"
#include "app/MainMenuServices.h"
#include "app/ScreenRegistry.h"
#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "controls/CExButton.h"
#include "platform/ui/ControlClasses.h"
#include "program/FrameServicesMaker.h"
#include "program/ProgramMenuServices.h"
#include "tests/support/WindowBrushes.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>

namespace tests {

std::unique_ptr<app::CMainFrame> MakeProgramFrame() {
    // The program's own control classes, as the program registers them at start.
    for (const QString& name : {u"EXGRID"_qs, u"EXREPORT"_qs}) {
        if (!platform::ui::isControlClassRegistered(name)) {
            platform::ui::registerControlClass(name, platform::ui::createPlaceholderWindow);
        }
    }
    app::InstallMainMenuServices(std::make_shared<program::ProgramMenuServices>());
    watchWindows();
    auto frame = std::make_unique<app::CMainFrame>();
    // As the program does: the data services find the open class through what is installed.
    classdata::InstallOpenClassContext(&frame->ClassContext());
    frame->InstallServices(program::MakeFrameServices());
    if (!frame->Create()) {
        return nullptr;
    }
    return frame;
}

bool OpenClassInFrame(app::CMainFrame& frame, const QString& archive) {
    classcontext::CClassContext& context = frame.ClassContext();
    context.SetArchivePath(archive);
    context.SetExternalWork(false);
    context.ForgetRememberedUnit();
    if (!context.Reload(false)) {
        return false;
    }
    frame.SwitchView(app::kMainView);
    return true;
}

void SetupMenuAfterLogin(app::CMainFrame& frame, bool firstEntry) {
    frame.ShellState().mainMenu()->SetupAfterLogin(firstEntry);
    SettleEvents();
}

bool PressButton(platform::ui::Dialog& dialog, int id) {
    auto* button = dialog.itemAs<QAbstractButton>(id);
    if (!button || !button->isEnabled()) {
        return false;
    }
    if (auto* own = qobject_cast<controls::CExButton*>(button)) {
        own->Click();
    } else {
        button->click();
    }
    return true;
}

void SettleEvents() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void ForgetProgramFrameServices() {
    classdata::InstallOpenClassContext(nullptr);
    app::ClearScreenRegistry();
    app::InstallMainMenuServices(nullptr);
}

}  // namespace tests
