/*
 * Settles the icon and the owner of a message box, then returns the answer of the platform's box.
 */
#include "app/AppMessageBox.h"

#include "app/COrvaneApp.h"

namespace app {

using platform::ui::MessageButtons;
using platform::ui::MessageIcon;

int AppMessageBox(const QString& text, MessageButtons buttons, MessageIcon icon) {
    if (icon == MessageIcon::None) {
        // Yes/No/Cancel counts as a question too. An icon given by the caller is kept.
        icon = buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel ? MessageIcon::Question
                                                                                          : MessageIcon::Exclamation;
    }
    // Before the application object exists the box is shown without an owner.
    QWidget* owner = COrvaneApp::instance() ? COrvaneApp::instance()->mainWindow() : nullptr;
    return platform::ui::messageBox(owner, text, productTitle(), icon, buttons);
}

}  // namespace app
