/*
 * Builds a class in a folder of its own, opens it in a program frame and drives that frame by
 * pressing buttons. A test calls login before the other helpers, since they read the frame it
 * makes. Each step that can start work ends in settle, so the next press meets a finished screen.
 */
#include "tests/screens/ProgramClass.h"

#include "app/CMainBase.h"
#include "app/CMenuPage.h"
#include "app/CShellState.h"
#include "platform/print/PrinterSystem.h"
#include "program/ProgramScreens.h"
#include "tests/support/ProgramFrame.h"

#include <QTest>

namespace tests {

namespace {

constexpr int kProgressEndsMs = 10000;

}  // namespace

void ProgramClassTest::SetUp() {
    platform::print::installPrinterSystem(&m_printers);
}

void ProgramClassTest::TearDown() {
    closeClass();
    platform::print::installPrinterSystem(nullptr);
}

// The frame goes first because it has the folder's class open; the folder goes last.
void ProgramClassTest::closeClass() {
    m_frame.reset();
    ForgetProgramFrameServices();
    m_folder.reset();
}

void ProgramClassTest::login(const FullClassOptions& options) {
    m_folder = std::make_unique<FullClassFolder>();
    ASSERT_TRUE(m_folder->ok()) << m_folder->lastError().toStdString();
    const std::optional<FullClassContents> made = m_folder->MakeClass(options);
    ASSERT_TRUE(made) << m_folder->lastError().toStdString();
    m_class = *made;
    program::RegisterProgramScreens();
    m_frame = MakeProgramFrame();
    ASSERT_NE(m_frame, nullptr);
    ASSERT_TRUE(OpenClassInFrame(*m_frame, m_class.archive));
    SetupMenuAfterLogin(*m_frame);
    m_frame->show();
    settle();
}

app::CMainBase& ProgramClassTest::menu() const {
    return *m_frame->ShellState().mainMenu();
}

app::CMenuPage* ProgramClassTest::page(classcontext::MainMenuPage which) const {
    return menu().page(which);
}

platform::ui::Dialog* ProgramClassTest::shownScreen() const {
    return m_frame->ShellState().subScreen();
}

// With pageButton 0 the band press alone decides the screen. Otherwise the page is reached as the
// parent of the screen the band brought up, so a band that shows no screen also ends in the
// failure and null.
platform::ui::Dialog* ProgramClassTest::openScreen(int bandButton, int pageButton) {
    if (!PressButton(menu(), bandButton)) {
        ADD_FAILURE() << "the band's button " << bandButton << " is missing or disabled";
        return nullptr;
    }
    settle();
    if (pageButton != 0) {
        auto* shownPage = dynamic_cast<platform::ui::Dialog*>(shownScreen() ? shownScreen()->parentWidget() : nullptr);
        if (!shownPage || !PressButton(*shownPage, pageButton)) {
            ADD_FAILURE() << "the page's button " << pageButton << " is missing or disabled";
            return nullptr;
        }
        settle();
    }
    return shownScreen();
}

// The second pass handles events left when the progress timer stops; a timer still running after
// 10000 ms fails the test without ending it.
void ProgramClassTest::settle() const {
    SettleEvents();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !m_frame->isProgressTimerActive(); }, kProgressEndsMs));
    SettleEvents();
}

}  // namespace tests
