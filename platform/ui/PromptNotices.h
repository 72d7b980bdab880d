#pragma once

#include "platform/notices/Notices.h"

namespace platform::ui {

// The program's notices: each one a message box over the main window, asked through the prompt seam, so that a
// screen test answers a service's questions with its ScriptedPrompter as it answers the screen's own. A notice
// without a caption gets the program's title, as appMessageBox does.
class PromptNotices final : public platform::notices::Notices {
public:
    int show(const platform::notices::Notice& notice) override;
};

}  // namespace platform::ui
