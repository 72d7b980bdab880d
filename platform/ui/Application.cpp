#include "platform/ui/Application.h"

#include "platform/paint/FontFaces.h"
#include "platform/paint/PaintWarnings.h"
#include "platform/ui/AppMessageBox.h"
#include "platform/ui/GroupBoxStyle.h"

#include <QDebug>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace platform::ui {

namespace {

// Qt's own texts (the file dialogs, the context menus of the edits) in Japanese, as on a teacher's desktop.
void installQtJapanese(QApplication& application) {
    auto* translator = new QTranslator(&application);
    if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        application.installTranslator(translator);
        return;
    }
    qWarning() << "Qt's Japanese texts are not installed (package qt6-translations-l10n)";
    delete translator;
}

}  // namespace

void Application::prepareEnvironment() {
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qputenv("QT_FONT_DPI", "96");
    qputenv("QT_SCALE_FACTOR", "1");
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    // The application takes the style over.
    setStyle(new GroupBoxStyle);
    installQtJapanese(*this);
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
