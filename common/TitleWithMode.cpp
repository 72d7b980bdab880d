#include "common/TitleWithMode.h"

#include "common/CConfig.h"
#include "common/Product.h"
#include "common/RunMode.h"
#include "platform/ui/AppMessageBox.h"

#include <QWidget>

namespace app {

namespace {

constexpr char16_t kAdminMode[] = u"[ 管理者モード ]";
constexpr char16_t kSpecialTeacherMode[] = u"[ 専科モード ]";

}  // namespace

QString TitleWithMode(const QString& text, const QString& separator) {
    const CConfig& config = GetConfig();
    if (config.adminMode()) {
        return text + separator + QString::fromUtf16(kAdminMode);
    }
    if (config.specialTeacherMode()) {
        return text + separator + QString::fromUtf16(kSpecialTeacherMode);
    }
    return text;
}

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
