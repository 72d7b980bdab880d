#include "app/WindowTitles.h"

#include "common/Product.h"
#include "common/RunMode.h"
#include "common/TitleWithMode.h"
#include "platform/ui/AppMessageBox.h"

#include <QWidget>

namespace app {

void SetTitleWithMode(QWidget* window) {
    if (window) {
        // The frame's own title says when the program runs on a taken-out copy; the login screen keeps it so.
        const QString title = common::runMode().takeOut
                                  ? common::productTitle() + QString::fromUtf16(common::kTakeOutTitleSuffix)
                                  : common::productTitle();
        window->setWindowTitle(common::TitleWithMode(title, u" - "_qs));
    }
}

void SetFrameTitleWithMode(const QString& text) {
    if (QWidget* frame = platform::ui::mainWindow()) {
        frame->setWindowTitle(common::TitleWithMode(text, u" "_qs));
    }
}

}  // namespace app
