#pragma once

namespace classcontext {
class CClassContext;
}  // namespace classcontext

namespace platform::ui {
class Dialog;
}  // namespace platform::ui

namespace app {

// After a screen's first show: a class teacher whose class has no active pupil is told to make the roster (the
// administrator and a special-subject teacher are not).
void WarnNoRoster(platform::ui::Dialog& screen, const classcontext::CClassContext& context);

}  // namespace app
