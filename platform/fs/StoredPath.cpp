/*
 * Converts separators between stored and native paths and collapses doubled ones.
 */
#include "platform/fs/StoredPath.h"

namespace platform::fs {

QString fromStoredPath(const QString& stored) {
    QString native = stored;
    native.replace(u'\\', u'/');
    return native;
}

QString toStoredPath(const QString& native) {
    QString stored = native;
    stored.replace(u'/', u'\\');
    return stored;
}

QString collapseDoubledSeparators(QString path) {
    if (path.size() < 2) {
        return path;
    }
    const QString head = path.left(1);
    QString tail = path.mid(1);
    // One pass turns "////" into "//", hence the loop. "//srv//a" keeps its head and becomes
    // "//srv/a".
    while (tail.contains(u"//")) {
        tail.replace(u"//"_qs, u"/"_qs);
    }
    return head + tail;
}

}  // namespace platform::fs
