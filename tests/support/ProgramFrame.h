#pragma once

#include <QString>

#include <memory>

namespace app {
class CMainFrame;
}

namespace platform::ui {
class Dialog;
}

namespace tests {

// The program's main frame as start-up makes it: the grid's placeholder class, the main menu's services, the
// subsystems' services and what else start-up installs (the term viewpoint computation, the settings-file import, the
// workbook template reader, the builder's prompts and the grid's number voice) installed, the frame created. A
// stand-in a test installed before keeps its place; the class-context loaders and the grade class scan are the class
// fixture's. From then on every window the program makes is held to the background its template takes
// (WindowBrushes.h). Null when it cannot be created. Tests and benchmarks that drive the real screens stand on it.
std::unique_ptr<app::CMainFrame> MakeProgramFrame();

// Opens the class into the frame as the login does, the main view shown; false when the class cannot be read.
bool OpenClassInFrame(app::CMainFrame& frame, const QString& archive);
// The open class's main menu set up as after a login, and its pending events run.
void SetupMenuAfterLogin(app::CMainFrame& frame, bool firstEntry = true);
// The program's screens registered and a frame made with the class opened as after a login, its textbook publisher
// (-1 none) set and saved as the class chose it, the frame shown at the program's size. Null with `error` set when
// any step failed.
std::unique_ptr<app::CMainFrame> OpenClassAfterLogin(const QString& archive, int publisher, QString& error);

// The program's screens registered, the unit caches emptied and a frame made with the class open on its first term and
// first pupil, shown at the program's size: where the per-pupil screens of the personal-report page stand. Null when
// the frame cannot be made or the class not read.
std::unique_ptr<app::CMainFrame> OpenClassForPupilScreens(const QString& archive);

// Shows the menu's page and, unless the button is 0, presses the page's button as the teacher does; the screen the
// shell shows then, null when the page did not come or the button is missing or disabled.
platform::ui::Dialog* OpenMenuScreen(app::CMainFrame& frame, int page, int button = 0);

// Clicks a button of the dialog as the user does; false when it is missing or disabled.
bool PressButton(platform::ui::Dialog& dialog, int id);

// Chooses the entry at `index` of the dialog's list as the user does (-1: none), the dialog told of the new choice;
// false when the list is missing.
bool ChooseEntry(platform::ui::Dialog& dialog, int id, int index);

// Runs the pending events and the deferred deletions.
void SettleEvents();

// Undoes what MakeProgramFrame installed besides the frame (a test's own stand-ins stay).
void ForgetProgramFrameServices();

}  // namespace tests
