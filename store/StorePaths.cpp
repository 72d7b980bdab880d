#include "store/StorePaths.h"

#include <QCryptographicHash>
#include <QFileInfo>

namespace store {

namespace {

// Archives of one file name in different folders (a class and its take-out copy) each get copies of their own in
// the temporary folder: the folder's mark goes before the name.
QString tempCopyName(const QString& archivePath) {
    const QByteArray folder = QFileInfo(archivePath).absolutePath().toUtf8();
    const QByteArray mark = QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex().left(8);
    return QString::fromLatin1(mark) + u'_' + ArchiveFileName(archivePath);
}

}  // namespace

QString ArchiveFileName(const QString& archivePath) {
    return archivePath.section(u'/', -1);
}

QString ArchiveBaseName(const QString& archivePath) {
    const QString name = ArchiveFileName(archivePath);
    const qsizetype dot = name.indexOf(u'.');
    return dot < 0 ? QString() : name.left(dot);
}

QString LocalCopyPath(const QString& tempFolder, const QString& archivePath) {
    return tempFolder + u'/' + tempCopyName(archivePath);
}

QString RecoveryCopyPath(const QString& tempFolder, const QString& archivePath) {
    return tempFolder + u"/recover_"_qs + tempCopyName(archivePath);
}

QString TempParentFolder(const QString& tempFolder) {
    return tempFolder.section(u'/', 0, -2);
}

}  // namespace store
