#include "common/RelativePaths.h"

#include "common/CConfig.h"
#include "platform/fs/ProgramFolder.h"
#include "platform/fs/StoredPath.h"

namespace common {

namespace {

bool isSeparator(QChar c) {
    return c == u'\\' || c == u'/';
}

}  // namespace

QString ResolveExeRelativePath(const QString& stored) {
    using platform::fs::fromStoredPath;
    if (!stored.startsWith(u'.')) {
        return fromStoredPath(stored);
    }
    QString rest = stored.mid(1);
    qsizetype separators = 0;
    while (separators < rest.size() && isSeparator(rest[separators])) {
        ++separators;
    }
    if (separators == 1 || separators == 2) {
        rest = rest.mid(separators);
    }
    return platform::fs::programFolder() + fromStoredPath(rest);
}

QString ResolveDataRelativePath(const QString& stored) {
    using platform::fs::fromStoredPath;
    if (!stored.startsWith(u'.')) {
        return fromStoredPath(stored);
    }
    return GetConfig().dataPaths().dataFolder + fromStoredPath(stored.mid(2));
}

}  // namespace common
