#include "store/StorePaths.h"

namespace store {

QString ArchiveFileName(const QString& archivePath) {
    return archivePath.section(u'/', -1);
}

QString ArchiveBaseName(const QString& archivePath) {
    const QString name = ArchiveFileName(archivePath);
    const qsizetype dot = name.indexOf(u'.');
    return dot < 0 ? QString() : name.left(dot);
}

QString LocalCopyPath(const QString& tempFolder, const QString& archivePath) {
    return tempFolder + u'/' + ArchiveFileName(archivePath);
}

QString RecoveryCopyPath(const QString& tempFolder, const QString& archivePath) {
    return tempFolder + u"/recover_"_qs + ArchiveFileName(archivePath);
}

QString TempParentFolder(const QString& tempFolder) {
    return tempFolder.section(u'/', 0, -2);
}

}  // namespace store
