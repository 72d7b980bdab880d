#pragma once

#include "platform/ui/Prompts.h"

#include <QString>

namespace app {

inline QString productTitle() {
    return QStringLiteral("Talliard2019");
}

// The program's plain message box: captioned with the product title and owned by the main frame when it
// exists. Without an icon given, OK boxes get the exclamation mark and Yes/No boxes the question mark.
int AppMessageBox(const QString& text, platform::ui::MessageButtons buttons = platform::ui::MessageButtons::Ok,
                  platform::ui::MessageIcon icon = platform::ui::MessageIcon::None);

}  // namespace app
