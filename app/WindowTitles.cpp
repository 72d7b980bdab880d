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
        const QString title =
            runMode().takeOut ? productTitle() + QString::fromUtf16(kTakeOutTitleSuffix) : productTitle();
        window->setWindowTitle(TitleWithMode(title, u" - "_qs));
    }
}

void SetFrameTitleWithMode(const QString& text) {
    if (QWidget* frame = platform::ui::mainWindow()) {
        frame->setWindowTitle(TitleWithMode(text, u" "_qs));
    }
}

}  // namespace app
