#pragma once

#include <QByteArray>
#include <QString>

namespace tests {

// Damaged copies of a file, the same on every machine and library. A copy of the bytes takes one to three seeded
// changes: a flipped bit, a byte overwritten with one that means something to the readers, bytes inserted,
// removed or repeated, the end cut off, a line removed or repeated. A copy of a document's text has one of its
// elements removed or repeated.
class Mutations {
public:
    explicit Mutations(quint64 seed) : m_state(seed) {}
    QByteArray next(const QByteArray& original);
    QString nextDocument(const QString& original);

private:
    quint64 random();
    int below(qsizetype bound);
    void changeBytes(QByteArray& bytes);
    void changeLines(QByteArray& bytes);

    quint64 m_state;
};

}  // namespace tests
