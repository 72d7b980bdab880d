/*
 * Turns a pair of folders into absolute, cleaned paths and derives from them where the updater's
 * files lie. The version file and configuration are looked up in the installation folder, the
 * public key in the updater's own.
 */
#include "renovo/Installation.h"

#include "platform/ini/PrivateProfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace renovo {

Installation Installation::current() {
    return at(QDir::currentPath(), QCoreApplication::applicationDirPath());
}

Installation Installation::at(const QString& folder, const QString& ownFolder) {
    Installation installation{
        QDir::cleanPath(QDir(folder).absolutePath()), QDir::cleanPath(QDir(ownFolder).absolutePath()), {}};
    const QString caFile = platform::ini::readProfileString(installation.configIni(), u"UPDATE"_qs, u"CA_FILE"_qs);
    if (!caFile.isEmpty()) {
        // Needs the folder set above, which also locates config.ini. A relative CA_FILE is
        // resolved against the installation folder; an absolute one stays as it is.
        installation.caFile = QFileInfo(QDir(installation.folder), caFile).absoluteFilePath();
    }
    return installation;
}

QString Installation::file(const QString& name) const {
    return QDir(folder).filePath(name);
}

QString Installation::versionIni() const {
    return file(QString::fromUtf16(kVersionIni));
}

QString Installation::configIni() const {
    return file(QString::fromUtf16(kConfigIni));
}

QString Installation::publicKeyFile() const {
    return QDir(ownFolder).filePath(QString::fromUtf16(kPublicKeyFile));
}

}  // namespace renovo
