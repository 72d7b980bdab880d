/*
 * Prints Qt strings quoted and string lists bracketed, through overloads GoogleTest finds by
 * argument-dependent lookup.
 */
#pragma once

#include <QString>
#include <QStringList>

#include <ostream>

// Readable failure messages for Qt strings.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '[' << l.join(u", ").toStdString() << ']';
}
