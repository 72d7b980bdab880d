/*
 * Brings up the program around a newly made class. The constructor makes the class, registers the
 * screens, opens the archive in a frame and sets up the menu before showing it. A failed step
 * leaves an error text and ends the constructor early, so callers check error() before they use
 * frame().
 */
#include "tests/look/LookFrame.h"

#include "app/CMainFrame.h"
#include "app/CShellState.h"
#include "app/ClientArea.h"
#include "program/ProgramScreens.h"
#include "tests/support/ProgramFrame.h"

namespace tests {

namespace {

// The frame's client area and its status bar.
constexpr int kStatusBarHeight = 24;

}  // namespace

LookFrame::LookFrame(const FullClassOptions& options) {
    if (!m_folder.ok()) {
        m_error = m_folder.lastError();
        return;
    }
    const auto made = m_folder.MakeClass(options);
    if (!made) {
        m_error = m_folder.lastError();
        return;
    }
    program::RegisterProgramScreens();
    m_frame = MakeProgramFrame();
    if (!m_frame || !OpenClassInFrame(*m_frame, made->archive)) {
        m_error = u"the class did not open"_qs;
        return;
    }
    SetupMenuAfterLogin(*m_frame);
    m_frame->resize(app::kClientWidth, app::kClientHeight + kStatusBarHeight);
    m_frame->show();
    SettleEvents();
}

LookFrame::~LookFrame() {
    // Members are destroyed after this body, so without the reset the frame would outlive its
    // services.
    m_frame.reset();
    ForgetProgramFrameServices();
}

platform::ui::Dialog* LookFrame::screen() {
    return m_frame ? m_frame->ShellState().subScreen() : nullptr;
}

platform::ui::Dialog* LookFrame::open(int page, int button) {
    return m_frame ? OpenMenuScreen(*m_frame, page, button) : nullptr;
}

}  // namespace tests
