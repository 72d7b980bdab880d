/*
 * Maps class names to factories in one program-wide table: a class must be registered before a
 * control of it can be created, and the first registration of a name stands.
 */
#include "platform/ui/ControlClasses.h"

#include <QHash>

namespace platform::ui {

namespace {

QHash<QString, ControlFactory>& classes() {
    static QHash<QString, ControlFactory> registered;
    return registered;
}

QString keyOf(const QString& name) {
    return name.toUpper();  // class names compare without case
}

}  // namespace

bool registerControlClass(const QString& className, ControlFactory factory) {
    // An empty factory is refused here because calling it later would throw
    // std::bad_function_call.
    if (className.isEmpty() || !factory || classes().contains(keyOf(className))) {
        return false;
    }
    classes().insert(keyOf(className), std::move(factory));
    return true;
}

bool isControlClassRegistered(const QString& className) {
    return classes().contains(keyOf(className));
}

QWidget* createControlOfClass(const QString& className, QWidget* parent) {
    const auto it = classes().constFind(keyOf(className));
    return it == classes().constEnd() ? nullptr : (*it)(parent);
}

QWidget* createPlaceholderWindow(QWidget* parent) {
    auto* w = new QWidget(parent);
    w->setAutoFillBackground(false);
    // Set explicitly, as a widget without a cursor of its own shows its parent's.
    w->setCursor(Qt::ArrowCursor);
    return w;
}

}  // namespace platform::ui
