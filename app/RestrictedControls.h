#pragma once

#include <span>

namespace common {
class CConfig;
}  // namespace common

namespace platform::ui {
class Dialog;
}

namespace app {

// Disables the dialog's controls of the list that the situation restricts: needs-subjects ids when the open
// class has no subject buttons, then the administrator-hidden ids in administrator mode, otherwise the
// special-subject-hidden ids in special-subject mode. Never enables anything. The list ends at -1 or its end.
void DisableRestrictedControls(std::span<const int> ids, const common::CConfig& config, platform::ui::Dialog& dialog,
                               bool classHasSubjectButtons);

}  // namespace app
