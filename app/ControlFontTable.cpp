/*
 * Hands the main frame's fonts to a dialog's listed controls in one pass, holding back word of
 * missing controls until the loop is over.
 */
#include "app/ControlFontTable.h"

#include "app/CMainFrame.h"
#include "platform/paint/Font.h"
#include "platform/ui/AppMessageBox.h"
#include "platform/ui/Dialog.h"

namespace app {

bool ApplyControlFonts(platform::ui::Dialog& dialog, const std::vector<ControlFont>& table) {
    const CMainFrame* frame = GetMainFrame();
    bool complete = true;
    for (const ControlFont& entry : table) {
        QWidget* control = dialog.item(entry.id);
        if (!control) {
            complete = false;
            continue;
        }
        // When there is no frame or GetFont gives null, the control keeps its present font and the
        // result is unaffected.
        if (const platform::paint::Font* font = frame ? frame->GetFont(entry.slot) : nullptr) {
            control->setFont(font->qfont());
        }
    }
    // One message, however many controls were missing.
    if (!complete) {
        platform::ui::appMessageBox(QString::fromUtf16(kBadDialogIdMessage));
    }
    return complete;
}

}  // namespace app
