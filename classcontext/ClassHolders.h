#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace classcontext {

// Something that keeps what it read of the open class longer than a screen is open: a service the frame makes, a
// page of the main menu, a cache. Each registers, while it lives, how it forgets the class; the shell makes them all
// forget at once when a class is closed and again when another is opened, so that nothing one class left reaches the
// next. A holder that must not empty itself keys what it keeps by the class and registers nothing.
class ClassHolder {
public:
    ClassHolder(QString name, std::function<void()> forget);
    ~ClassHolder();
    ClassHolder(const ClassHolder&) = delete;
    ClassHolder& operator=(const ClassHolder&) = delete;

    const QString& name() const { return m_name; }

private:
    friend void ForgetOpenClass();
    QString m_name;
    std::function<void()> m_forget;
    // Told apart from a holder made later where this one stood.
    unsigned long long m_serial;
};

// Every holder registered now forgets the class, in the order they registered. A holder that a forget makes or
// removes meanwhile is left as it is made.
void ForgetOpenClass();
// The holders registered now, by name, in that order.
QStringList ClassHolderNames();

}  // namespace classcontext
