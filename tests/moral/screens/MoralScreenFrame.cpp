/*
 * Makes a class of 11 pupils, opens its archive in the program's frame and brings up the moral
 * page for the tests. A failure while the class is made leaves m_frame null and the reason in
 * m_error, so a test looks at error() before it touches frame(). The destructor closes the frame
 * before the program's services are forgotten.
 */
#include "tests/moral/screens/MoralScreenFrame.h"

#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/CShellState.h"
#include "app/MainMenuIds.h"
#include "app/OtherMenuPages.h"
#include "classcontext/CClassContext.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/TestOutput.h"

#include <QTest>

namespace tests {

MoralScreenFrame::MoralScreenFrame(int grade, int publisher) {
    if (!m_folder.ok()) {
        m_error = m_folder.lastError();
        return;
    }
    FullClassOptions options;
    options.grade = grade;
    options.pupils = 11;
    const auto made = m_folder.MakeClass(options);
    if (!made) {
        m_error = m_folder.lastError();
        return;
    }
    m_archive = made->archive;
    m_frame = OpenClassAfterLogin(m_archive, publisher, m_error);
}

MoralScreenFrame::~MoralScreenFrame() {
    m_frame.reset();
    ForgetProgramFrameServices();
}

platform::ui::Dialog* MoralScreenFrame::screen() {
    return m_frame ? m_frame->ShellState().subScreen() : nullptr;
}

platform::ui::Dialog* MoralScreenFrame::open(int button) {
    if (!m_frame) {
        return nullptr;
    }
    app::CMainBase* menu = m_frame->ShellState().mainMenu();
    (void)QTest::qWaitFor(
        [&] {
            // Asked for again on each round of the wait, for up to ten seconds, until the page is
            // current and its sub-screen exists.
            menu->SwitchScreen(app::kMoralPage);
            SettleEvents();
            return menu->currentPage() == app::kMoralPage && screen() != nullptr;
        },
        10000);
    if (button != 0 && menu->moralPage()) {
        if (!PressButton(*menu->moralPage(), button)) {
            return nullptr;
        }
        SettleEvents();
    }
    return screen();
}

void keepPicture(QWidget& widget, const QString& name) {
    widget.grab().save(testOutputFolder(u"moral_screens"_qs) + u'/' + name + u".png"_qs);
}

}  // namespace tests
