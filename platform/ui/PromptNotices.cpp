/*
 * Turns a notice into a messageBox call; an absent caption becomes the application title, an empty
 * one stays empty.
 */
#include "platform/ui/PromptNotices.h"

#include "platform/ui/AppMessageBox.h"

namespace platform::ui {

int PromptNotices::show(const platform::notices::Notice& notice) {
    return messageBox(mainWindow(), notice.text, notice.caption.value_or(applicationTitle()), notice.icon,
                      notice.buttons, notice.defaultButton);
}

}  // namespace platform::ui
