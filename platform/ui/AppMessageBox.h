#pragma once

#include "platform/ui/Prompts.h"

#include <QString>
#include <QWidget>

namespace platform::ui {

// The program's main window and title, registered at start-up; plain message boxes are owned and captioned
// by them.
void setMainWindow(QWidget* window);
QWidget* mainWindow();
void setApplicationTitle(const QString& title);
QString applicationTitle();

// The plain message box of the program: the application title as caption, owned by the main window when there
// is one. Without an icon given, OK boxes get the exclamation mark and Yes/No boxes the question mark.
int appMessageBox(const QString& text, MessageButtons buttons = MessageButtons::Ok,
                  MessageIcon icon = MessageIcon::None);

}  // namespace platform::ui
