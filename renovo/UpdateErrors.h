#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>

namespace renovo {

// The failures of one run of the updater, from every window and thread, shown to the user once at its end.
class UpdateErrors {
public:
    void add(const QString& text);
    bool any() const;
    // The whole report: the header, then each failure on a line of its own in the order reported.
    QString report() const;
    QStringList texts() const;

private:
    mutable QMutex m_mutex;
    QStringList m_texts;
};

}  // namespace renovo
