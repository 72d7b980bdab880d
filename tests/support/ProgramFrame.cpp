/*
 * Builds the program's main frame for tests, opens a class in it and drives its menu, buttons and
 * lists. MakeProgramFrame puts process-wide services in place before it creates the frame;
 * OpenClassInFrame reads a class into that frame, and OpenClassForPupilScreens and
 * OpenClassAfterLogin chain the two and show the result. OpenMenuScreen, PressButton and
 * ChooseEntry then act on the screens. ForgetProgramFrameServices takes the services away, with
 * the flags in FrameInstalls telling which of two were put in here rather than by a test.
 */
#include "tests/support/ProgramFrame.h"

#include "accounts/classpages/ClassSettingsFileImport.h"
#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/CMenuPage.h"
#include "app/CShellState.h"
#include "app/ClientArea.h"
#include "app/MainMenuServices.h"
#include "app/PrintPreviewPanel.h"
#include "app/ScreenRegistry.h"
#include "classcontext/CClassContext.h"
#include "classcontext/ClassScreenSettings.h"
#include "classdata/CTermViewpointResults.h"
#include "classdata/DocumentAccess.h"
#include "controls/CExButton.h"
#include "controls/grid/CExGrid.h"
#include "gridloom/GridloomMessages.h"
#include "moral/MoralEvaluations.h"
#include "platform/ui/ControlClasses.h"
#include "platform/ui/Notifications.h"
#include "program/FrameServicesMaker.h"
#include "program/GridNumberSpeaker.h"
#include "program/GridloomPrompts.h"
#include "program/ProgramMenuServices.h"
#include "program/ProgramScreens.h"
#include "records/data/TermViewpointComputation.h"
#include "reports/book/GridloomTemplateReader.h"
#include "reports/book/TemplateWorkbookReader.h"
#include "settings/WholeSettingsFileImport.h"
#include "store/ClassXml.h"
#include "store/XmlTableCursor.h"
#include "subjectdata/UnitDataCache.h"
#include "tests/support/WindowBrushes.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QTest>

#include <utility>

namespace tests {

namespace {

// What MakeProgramFrame installed beside what a test had installed before it: those are taken away again, a test's
// own stand-ins stay its own.
struct FrameInstalls {
    bool termResults = false;
    bool settingsImport = false;
};

FrameInstalls& frameInstalls() {
    static FrameInstalls installs;
    return installs;
}

// The services the program installs at start-up, each where the test has not put a stand-in of its own. The
// class-context loaders and the grade class scan come with the class's fixture (FullClass.h), as they must be there
// before any class is opened.
void InstallProgramServices() {
    FrameInstalls& installs = frameInstalls();
    // A second call finds the first call's computation installed, skips it and leaves the flag
    // true, so the cleanup still knows whose it is.
    if (!classdata::HasTermViewpointComputation()) {
        records::InstallTermViewpointComputation();
        installs.termResults = true;
    }
    if (!settings::HasWholeSettingsFileImport()) {
        settings::InstallWholeSettingsFileImport(accounts::ImportClassSettingsFile);
        installs.settingsImport = true;
    }
    // No check is made here and no flag kept for these three: the cleanup empties them in any
    // case.
    program::InstallGridloomPrompts();
    reports::InstallTemplateReaderFactory(reports::MakeGridloomTemplateReader);
    program::InstallGridNumberSpeaker();
}

}  // namespace

std::unique_ptr<app::CMainFrame> MakeProgramFrame() {
    // The program's own control classes, as the program registers them at start.
    for (const QString& name : {u"EXGRID"_qs, u"EXREPORT"_qs}) {
        // The cleanup does not take these classes back, so a later frame finds them registered and
        // skips this.
        if (!platform::ui::isControlClassRegistered(name)) {
            platform::ui::registerControlClass(name, platform::ui::createPlaceholderWindow);
        }
    }
    app::InstallMainMenuServices(std::make_shared<program::ProgramMenuServices>());
    InstallProgramServices();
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

// Path, work flag and remembered unit are set before Reload, which is given no path of its own. On
// failure the view is not switched, but the context keeps the new path.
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

std::unique_ptr<app::CMainFrame> OpenClassForPupilScreens(const QString& archive) {
    subjectdata::ClearUnitDataCaches();
    program::RegisterProgramScreens();
    std::unique_ptr<app::CMainFrame> frame = MakeProgramFrame();
    if (frame == nullptr || !OpenClassInFrame(*frame, archive)) {
        return nullptr;
    }
    classcontext::CClassContext& context = frame->ClassContext();
    context.screen().setCurrentTermPosition(0);
    context.screen().values.SetNumber(classcontext::kRowCurrentPupil, 0);
    frame->resize(app::kClientWidth, app::kClientHeight + 24);
    frame->show();
    return frame;
}

// The main menu is used without a null check, so it must exist by now: OpenClassAfterLogin calls
// this after OpenClassInFrame has switched to the main view.
void SetupMenuAfterLogin(app::CMainFrame& frame, bool firstEntry) {
    frame.ShellState().mainMenu()->SetupAfterLogin(firstEntry);
    SettleEvents();
}

std::unique_ptr<app::CMainFrame> OpenClassAfterLogin(const QString& archive, int publisher, QString& error) {
    program::RegisterProgramScreens();
    std::unique_ptr<app::CMainFrame> frame = MakeProgramFrame();
    if (!frame || !OpenClassInFrame(*frame, archive)) {
        error = u"the class did not open"_qs;
        return nullptr;
    }
    classcontext::CClassContext& context = frame->ClassContext();
    context.screen().values.SetNumber(classcontext::kRowMoralTextbook, publisher);
    store::XmlTableCursor cursor;
    // The steps run left to right and stop at the first failure: the setting is saved from the
    // context, then the archive's document is opened and saved. One message stands for them all.
    if (!moral::SaveMoralPublisherSetting(context) || !cursor.Open(archive, store::classxml::kDocument) ||
        !cursor.Save()) {
        error = u"the publisher was not saved"_qs;
        return nullptr;
    }
    SetupMenuAfterLogin(*frame);
    frame->resize(app::kClientWidth, app::kClientHeight + 24);
    frame->show();
    SettleEvents();
    return frame;
}

platform::ui::Dialog* OpenMenuScreen(app::CMainFrame& frame, int page, int button) {
    constexpr int kSwitchMs = 10000;
    app::CMainBase* menu = frame.ShellState().mainMenu();
    // Each poll asks for the page again, so a switch the menu did not take at first is retried,
    // for up to 10 seconds.
    if (!menu || !QTest::qWaitFor(
                     [&] {
                         menu->SwitchScreen(page);
                         SettleEvents();
                         return menu->currentPage() == page;
                     },
                     kSwitchMs)) {
        return nullptr;
    }
    app::CMenuPage* shown = menu->pageOfId(page);
    // With button 0 the page object is not looked at; otherwise a missing page or a button that
    // cannot be pressed ends the call with null.
    if (button != 0 && (!shown || !PressButton(*shown, button))) {
        return nullptr;
    }
    SettleEvents();
    return frame.ShellState().subScreen();
}

bool PressButton(platform::ui::Dialog& dialog, int id) {
    auto* button = dialog.itemAs<QAbstractButton>(id);
    // Checked here because QAbstractButton::click does nothing on a disabled button, and the
    // caller would still be told true.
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

bool ChooseEntry(platform::ui::Dialog& dialog, int id, int index) {
    auto* list = dialog.itemAs<QComboBox>(id);
    if (!list) {
        return false;
    }
    // The index is set before the notification, so a handler that reads the list finds the new
    // choice. The notification goes out even when the index was already current.
    list->setCurrentIndex(index);
    dialog.notifyCommand(id, platform::ui::CBN_SELCHANGE);
    return true;
}

void SettleEvents() {
    QCoreApplication::processEvents();
    // processEvents leaves deferred deletions posted at this loop level waiting, so they are sent
    // explicitly; the null receiver covers all objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void ForgetProgramFrameServices() {
    // The program's screens bring the print preview: it goes with them, or the next frame's main view has one only
    // when a test before registered them.
    app::InstallPrintPreviewFactory({});
    classdata::InstallOpenClassContext(nullptr);
    app::ClearScreenRegistry();
    app::InstallMainMenuServices(nullptr);
    FrameInstalls& installs = frameInstalls();
    // The flag is read and cleared in one step, so a second call does not take away what a test
    // installed in between.
    if (std::exchange(installs.termResults, false)) {
        classdata::InstallTermViewpointComputation({});
    }
    if (std::exchange(installs.settingsImport, false)) {
        settings::InstallWholeSettingsFileImport({});
    }
    gridloom::installMessages(nullptr);
    reports::InstallTemplateReaderFactory({});
    controls::CExGrid::setNumberSpeaker({});
}

}  // namespace tests
