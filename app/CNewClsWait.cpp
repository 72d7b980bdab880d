/*
 * Fills in and shows a small window during a long job. Create sets the parent before it calls
 * create, because onInitDialog needs the parent for centring; message must be set before Create,
 * as it is read only there.
 */
#include "app/CNewClsWait.h"

#include "app/ControlFonts.h"
#include "app/FrameResources.h"
#include "app/ScreenColours.h"
#include "platform/paint/BrushSlots.h"

namespace app {

namespace {

constexpr int kFirstLineFont = 1;
constexpr int kSecondLineFont = 2;

}  // namespace

CNewClsWait::CNewClsWait() : CNewClsWait(kWaitTemplate) {}

CNewClsWait::CNewClsWait(int dialogId) : Dialog(dialogId, platform::ui::WindowKind::Dialog) {}

bool CNewClsWait::Create(QWidget* parent) {
    if (parent) {
        setParent(parent, windowFlags());
    }
    return create();
}

bool CNewClsWait::onInitDialog() {
    if (!message.isEmpty()) {
        setItemText(kWaitFirstLine, message);
    }
    ApplyControlFonts(*this, {{kWaitFirstLine, kFirstLineFont}, {kWaitSecondLine, kSecondLineFont}});
    FillWithFrameBrush(*this, platform::paint::kDialogBackgroundBrush);
    if (const QWidget* over = parentWidget()) {
        // For a parent 800 by 600 at global 100,100 the centre is 499,399; a window of 300 by 100
        // has its own at 149,49 and so moves to 350,350.
        move(over->mapToGlobal(over->rect().center()) - rect().center());
    }
    show();
    // The caller keeps the event loop busy: paint now, or the window would stay empty.
    repaint();
    return true;
}

}  // namespace app
