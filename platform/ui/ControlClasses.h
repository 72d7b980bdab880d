#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace platform::ui {

// Window classes of custom controls. A dialog template names a class for a placeholder control; the loader
// asks the registered factory for the placeholder's window, which the control object later takes over.
using ControlFactory = std::function<QWidget*(QWidget* parent)>;

// False when the name is empty or already registered.
bool registerControlClass(const QString& className, ControlFactory factory);
bool isControlClassRegistered(const QString& className);
// Null when the class is not registered.
QWidget* createControlOfClass(const QString& className, QWidget* parent);

// The plain placeholder window the program registers for its custom control classes.
QWidget* createPlaceholderWindow(QWidget* parent);

}  // namespace platform::ui
