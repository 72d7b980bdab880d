#pragma once

#include "tests/differentials/ClassReading.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace app {
class CMainFrame;
}

namespace tests {
class FullClassFolder;
}

namespace tests::differentials {

// The program's frame as start-up makes it, every screen registered, shown at the program's size; null when it
// cannot be made.
std::unique_ptr<app::CMainFrame> MakeShownFrame();
// Logs into the class as the login does on the frame (the class read, the main view shown, the menu set up for the
// first entry); false when the class did not open.
bool LogInto(app::CMainFrame& frame, const QString& archive);
// Logs out by the menu's logout button; false when the login view did not come back.
bool LogOut(app::CMainFrame& frame);
// Everything the class shows, read as ReadEveryScreen reads it in a frame of its own: the frame made, the class logged
// into, read and logged out of, the frame and its services gone. A failure of the test, and what was read, when the
// frame was not made, the class did not open or the logout did not end.
Reading ReadInAFrameOfItsOwn(const QString& archive, const QString& files, const ReadingOptions& options = {});

// A run of this test program of its own, started afresh: it runs the same test with `environment` set and waits for
// it. False, with its output in `error`, when it did not end well.
bool RunAlone(const QStringList& environment, QString& error);

}  // namespace tests::differentials
