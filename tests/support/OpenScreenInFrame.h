#pragma once

#include "platform/ui/Dialog.h"

#include <memory>
#include <typeinfo>

namespace app {
class CMainFrame;
}

namespace tests {

namespace detail {
platform::ui::Dialog* OpenRegisteredScreen(app::CMainFrame& frame, int templateId, platform::ui::Dialog& owner,
                                           std::unique_ptr<platform::ui::Dialog>& held);
void ReportScreenOfOtherClass(int templateId, const char* expected);
}  // namespace detail

// The registered screen of the dialog id, made for `owner` (the dialog that asks for it) and opened in the frame's
// main view as a menu page opens it: created, told to initialise, shown, its events run. `held` keeps it from then
// on (what it held before goes). Null when the registry makes no screen of the id, which a test that walks the
// registry may pass over; a screen that cannot be created, or is not a `Screen`, fails the test here and is null
// too.
template <typename Screen = platform::ui::Dialog>
Screen* OpenScreenInFrame(app::CMainFrame& frame, int templateId, platform::ui::Dialog& owner,
                          std::unique_ptr<platform::ui::Dialog>& held) {
    platform::ui::Dialog* opened = detail::OpenRegisteredScreen(frame, templateId, owner, held);
    auto* typed = dynamic_cast<Screen*>(opened);
    if (opened && !typed) {
        detail::ReportScreenOfOtherClass(templateId, typeid(Screen).name());
    }
    return typed;
}

}  // namespace tests
