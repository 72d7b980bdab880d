#pragma once

#include "platform/ui/DialogTemplate.h"

#include <vector>

namespace platform::ui {

// The radio buttons of a template that answer as one group, as control ids in template order: those standing in the
// same group box (the innermost box holding the button's centre), or outside every box; among them a button with the
// style "group" starts a new group, as the first button of each pair on a row of a table does. A button alone in its
// group is left out.
std::vector<std::vector<int>> RadioGroupsOf(const DialogTemplate& dialog);

}  // namespace platform::ui
