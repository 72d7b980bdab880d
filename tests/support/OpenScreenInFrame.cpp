/*
 * Makes a screen from the registry and opens it in the frame's main view for a test, recording a
 * failure against the running test when the screen cannot be created or has another class than the
 * test asked for.
 */
#include "tests/support/OpenScreenInFrame.h"

#include "app/CMainFrame.h"
#include "app/CMainView.h"
#include "app/ScreenProtocol.h"
#include "app/ScreenRegistry.h"
#include "tests/support/ProgramFrame.h"

#include <gtest/gtest.h>

namespace tests {

namespace detail {

platform::ui::Dialog* OpenRegisteredScreen(app::CMainFrame& frame, int templateId, platform::ui::Dialog& owner,
                                           std::unique_ptr<platform::ui::Dialog>& held) {
    held = app::MakeScreen(templateId, owner);
    if (!held) {
        return nullptr;
    }
    held->setParent(frame.mainView());
    // On failure the uncreated screen stays in `held` although the caller gets null.
    if (!held->create()) {
        ADD_FAILURE() << "registered screen " << templateId << " was not created";
        return nullptr;
    }
    held->send(app::WM_SCREEN_INIT);
    held->show();
    SettleEvents();
    return held.get();
}

void ReportScreenOfOtherClass(int templateId, const char* expected) {
    ADD_FAILURE() << "registered screen " << templateId << " is not the " << expected << " the test opens";
}

}  // namespace detail

}  // namespace tests
