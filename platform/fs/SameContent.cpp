/*
 * Compares two files block by block after their sizes have matched.
 */
#include "platform/fs/SameContent.h"

#include <QFile>

namespace platform::fs {

bool sameContent(const QString& first, const QString& second) {
    QFile a(first);
    QFile b(second);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.size() != b.size()) {
        return false;
    }
    constexpr qint64 kChunk = 1 << 16;
    while (!a.atEnd()) {
        const QByteArray left = a.read(kChunk);
        // The second read asks for as many bytes as the first gave, which keeps the blocks
        // aligned; an empty read before the end means failure.
        if (left.isEmpty() || left != b.read(left.size())) {
            return false;
        }
    }
    return b.atEnd();
}

}  // namespace platform::fs
