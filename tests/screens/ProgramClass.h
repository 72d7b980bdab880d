#pragma once

#include "app/CMainFrame.h"
#include "classcontext/ClassScreenSettings.h"
#include "platform/print/PdfPrinterSystem.h"
#include "platform/ui/Dialog.h"
#include "tests/support/FullClass.h"
#include "tests/support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

namespace app {
class CMainBase;
class CMenuPage;
}  // namespace app

namespace tests {

// A full class made by the program's own class creation and logged into on the program's frame as a teacher does:
// every screen of the program registered, the menu set up, the frame shown at the size it makes itself, with its
// status bar. Screens are opened through the menu's band and the pages' buttons.
class ProgramClassTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the class and logs in; false (and the reason in the failure) when a step failed.
    void login(const FullClassOptions& options = {});
    // The frame, the class and its folder gone, for another login.
    void closeClass();
    app::CMainBase& menu() const;
    app::CMenuPage* page(classcontext::MainMenuPage which) const;
    // The screen the shell shows now.
    platform::ui::Dialog* shownScreen() const;
    // Clicks a button of the menu's band, then, when given, a button of the page it showed; the screen shown then.
    platform::ui::Dialog* openScreen(int bandButton, int pageButton = 0);
    // Runs the pending events, and waits until the frame's progress display has gone.
    void settle() const;

    // Printing goes to PDF files.
    QTemporaryDir m_printFolder;
    platform::print::PdfPrinterSystem m_printers{m_printFolder.path()};
    std::unique_ptr<FullClassFolder> m_folder;
    FullClassContents m_class;
    std::unique_ptr<app::CMainFrame> m_frame;
    ScriptedPrompter m_prompts;
};

}  // namespace tests
