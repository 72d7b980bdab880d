/*
 * Keeps the installed and the highest published version number in "version.ini" and clears
 * temporary archives. Failed writes and deletions are logged, and the work goes on.
 */
#include "accounts/VersionFiles.h"

#include "accounts/VersionLog.h"
#include "platform/ini/PrivateProfile.h"

#include <QDir>
#include <QFile>

namespace accounts {

namespace {

QString section() {
    return QString::fromUtf16(kVersionSection);
}

void write(const QString& ini, const char16_t* key, int value) {
    if (!platform::ini::writeProfileString(ini, section(), QString::fromUtf16(key), QString::number(value))) {
        qCDebug(versionLog) << "version.ini could not be written:" << ini;
    }
}

}  // namespace

RecordedVersions ReadRecordedVersions(const QString& folder) {
    const platform::ini::PrivateProfile ini(folder + QString::fromUtf16(kVersionIni));
    return {ini.integer(section(), QString::fromUtf16(kInstalledVersionKey), kNoVersion),
            ini.integer(section(), QString::fromUtf16(kPublishedVersionKey), kNoVersion)};
}

// With 120 installed, a published 125 sets newVersionNo to 125; a published 118 sets VersionNo to
// 0 and leaves newVersionNo alone; a published 120 writes nothing.
void RecordPublishedVersion(const QString& folder) {
    const QString ini = folder + QString::fromUtf16(kVersionIni);
    int installed = platform::ini::readProfileInt(ini, section(), QString::fromUtf16(kInstalledVersionKey), kNoVersion);
    const int published = platform::ini::readProfileInt(folder + QString::fromUtf16(kNewVersionIni), section(),
                                                        QString::fromUtf16(kInstalledVersionKey), kNoVersion);
    // The local number must become 0 too, since the comparisons below use it: with no installed
    // number, a published 5 counts as newer.
    if (installed < 0) {
        write(ini, kInstalledVersionKey, 0);
        installed = 0;
    }
    if (published < 0) {
        // With both numbers missing, this records 0 for the published one, after the 0 for the
        // installed one.
        write(ini, kPublishedVersionKey, installed);
    } else if (published > installed) {
        write(ini, kPublishedVersionKey, published);
    } else if (published < installed) {
        write(ini, kInstalledVersionKey, 0);
    }
}

void DeleteLeftoverTempArchives(const QString& folder) {
    const QDir dir(folder);
    // Hidden and system files are asked for by name because a plain file listing leaves them out.
    for (const QString& name : dir.entryList({u"*.zip.tmp*"_qs}, QDir::Files | QDir::Hidden | QDir::System)) {
        if (!QFile::remove(dir.filePath(name))) {
            qCDebug(versionLog) << "a leftover temporary archive could not be deleted:" << dir.filePath(name);
        }
    }
}

}  // namespace accounts
