#pragma once

#include <QString>

class QWidget;

namespace app {

// The product title (with " - [ 持ち出しモード ]" in a taken-out copy) with the login mode: " - [ 管理者モード ]" in
// administrator mode, else " - [ 専科モード ]" in special-subject-teacher mode, else nothing, as the window's title.
void SetTitleWithMode(QWidget* window);
// The main window's title: the text followed by " [ 管理者モード ]" or " [ 専科モード ]" by the same rule.
void SetFrameTitleWithMode(const QString& text);
// The main window's title while a class is open: the class title (common::ClassTitle) with the login mode.
void SetClassTitle(int grade, const QString& className, const QString& teacherName);

}  // namespace app
