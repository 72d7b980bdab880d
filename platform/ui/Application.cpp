#include "platform/ui/Application.h"

#include "platform/paint/FontFaces.h"
#include "platform/paint/PaintWarnings.h"
#include "platform/ui/AppMessageBox.h"
#include "platform/ui/GroupBoxStyle.h"

namespace platform::ui {

void Application::prepareEnvironment() {
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qputenv("QT_FONT_DPI", "96");
    qputenv("QT_SCALE_FACTOR", "1");
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    // The application takes the style over.
    setStyle(new GroupBoxStyle);
    paint::installFaceSubstitutions();
    paint::setWarningReporter([](const QString& text) { appMessageBox(text); });
}

bool Application::notify(QObject* receiver, QEvent* event) {
    if (m_filter && m_filter(receiver, event)) {
        return true;
    }
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // After a fatal error the program only winds down; a second failure must not show a second report.
        if (m_failed) {
            return false;
        }
        m_failed = true;
        if (m_fatal) {
            m_fatal(std::current_exception());
        } else {
            quit();
        }
        return false;
    }
}

}  // namespace platform::ui
