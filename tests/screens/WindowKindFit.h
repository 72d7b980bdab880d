#pragma once

#include "platform/ui/Dialog.h"

#include <QString>

namespace tests {

QString kindName(platform::ui::WindowKind kind);

// A window laid into the frame or into another window has a child template; a window of its own has not.
bool kindFitsTemplate(const platform::ui::Dialog& window);

}  // namespace tests
