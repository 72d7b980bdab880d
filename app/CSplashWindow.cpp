#include "app/CSplashWindow.h"

#include <QCoreApplication>
#include <QProgressBar>

namespace app {

CSplashWindow::CSplashWindow() : Dialog(IDD_SPLASH, platform::ui::WindowKind::Dialog) {}

void CSplashWindow::SetProgress(int position) {
    if (auto* bar = itemAs<QProgressBar>(IDC_SPLASH_PROGRESS)) {
        bar->setValue(position);
    }
    // Start-up runs before the event loop: let the window show the new position now.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

int CSplashWindow::progress() const {
    const auto* bar = itemAs<QProgressBar>(IDC_SPLASH_PROGRESS);
    return bar ? bar->value() : 0;
}

}  // namespace app
