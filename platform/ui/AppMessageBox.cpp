/*
 * Keeps one main window and one title for the whole program and supplies them as owner and caption
 * of plain message boxes.
 */
#include "platform/ui/AppMessageBox.h"

#include <QCoreApplication>
#include <QPointer>

namespace platform::ui {

namespace {

// The QPointer turns null when the window is destroyed, so a later box gets a null owner instead
// of a dangling pointer.
QPointer<QWidget>& registeredWindow() {
    static QPointer<QWidget> window;
    return window;
}

QString& registeredTitle() {
    static QString title;
    return title;
}

}  // namespace

void setMainWindow(QWidget* window) {
    registeredWindow() = window;
}

QWidget* mainWindow() {
    return registeredWindow();
}

void setApplicationTitle(const QString& title) {
    registeredTitle() = title;
}

QString applicationTitle() {
    return registeredTitle().isEmpty() ? QCoreApplication::applicationName() : registeredTitle();
}

int appMessageBox(const QString& text, MessageButtons buttons, MessageIcon icon) {
    return messageBox(mainWindow(), text, applicationTitle(), platform::notices::plainIcon(buttons, icon), buttons);
}

}  // namespace platform::ui
