#include "store/StoreSteps.h"

#include "store/TempFolders.h"

namespace store {

bool ReadyForQuery(const QString& archive, const QString& xml) {
    return !archive.isEmpty() && !xml.isEmpty() && EnsureTempFolder();
}

QString TablePath(const QString& root, const QString& table) {
    return u'/' + root + u"/T_"_qs + table;
}

QString TableRowsPath(const QString& root, const QString& table) {
    return TablePath(root, table) + u"/R_"_qs + table;
}

}  // namespace store
