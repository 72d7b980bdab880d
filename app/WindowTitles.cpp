#include "app/WindowTitles.h"

#include "common/TitleWithMode.h"
#include "platform/ui/AppMessageBox.h"

#include <QWidget>

namespace app {

void SetTitleWithMode(QWidget* window) {
    if (window) {
        // The frame's own title says when the program runs on a taken-out copy; the login screen keeps it so.
        window->setWindowTitle(common::TitleWithMode(common::ApplicationTitle(), u" - "_qs));
    }
}

void SetFrameTitleWithMode(const QString& text) {
    if (QWidget* frame = platform::ui::mainWindow()) {
        frame->setWindowTitle(common::TitleWithMode(text, u" "_qs));
    }
}

void SetClassTitle(int grade, const QString& className, const QString& teacherName) {
    SetFrameTitleWithMode(common::ClassTitle(grade, className, teacherName));
}

}  // namespace app
