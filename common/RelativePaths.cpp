#include "common/RelativePaths.h"

#include "common/CConfig.h"
#include "platform/fs/ProgramFolder.h"
#include "platform/fs/StoredPath.h"

namespace common {

namespace {

bool isSeparator(QChar c) {
    return c == u'\\' || c == u'/';
}

// The path names a parent folder: one of its names is "..".
bool climbs(const QString& path) {
    qsizetype start = 0;
    for (qsizetype i = 0; i <= path.size(); ++i) {
        if (i == path.size() || isSeparator(path[i])) {
            if (QStringView(path).sliced(start, i - start) == u"..") {
                return true;
            }
            start = i + 1;
        }
    }
    return false;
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

std::optional<QString> ResolveDataRelativePath(const QString& stored) {
    using platform::fs::fromStoredPath;
    if (!stored.startsWith(u'.')) {
        return fromStoredPath(stored);
    }
    const qsizetype skipped = stored.size() > 1 && isSeparator(stored[1]) ? 2 : 1;
    const QString rest = stored.mid(skipped);
    // The dot stands for the data folder: a ".." in the stored path or in what follows the data folder climbs out of
    // it, to a folder nobody chose here.
    if (climbs(stored) || climbs(rest)) {
        return std::nullopt;
    }
    return GetConfig().dataPaths().dataFolder + fromStoredPath(rest);
}

}  // namespace common
