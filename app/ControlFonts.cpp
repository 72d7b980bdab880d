/*
 * Gives a dialog's listed controls their fonts from the main frame, telling the user of a missing
 * control as soon as the loop meets it.
 */
#include "app/ControlFonts.h"

#include "app/CMainFrame.h"
#include "platform/ui/AppMessageBox.h"
#include "platform/ui/Dialog.h"

namespace app {

bool ApplyControlFonts(platform::ui::Dialog& dialog, std::span<const ControlFont> table) {
    const CMainFrame* frame = GetMainFrame();
    bool complete = true;
    for (const ControlFont& entry : table) {
        QWidget* control = dialog.item(entry.controlId);
        if (!control) {
            // Inside the loop, so two missing controls bring two messages before the caller gets
            // its false.
            platform::ui::appMessageBox(QString::fromUtf16(kInvalidDialogIdMessage));
            complete = false;
            continue;
        }
        if (const platform::paint::Font* font = frame ? frame->GetFont(entry.fontSlot) : nullptr) {
            control->setFont(font->qfont());
        }
    }
    return complete;
}

}  // namespace app
