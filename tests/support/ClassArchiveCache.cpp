#include "tests/support/ClassArchiveCache.h"

#include "tests/support/TestOutput.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

namespace tests {

namespace {

// As long as the slowest class takes to make on a loaded machine, with room to spare.
constexpr int kWaitForMakerMs = 10 * 60 * 1000;
const QString kManifest = u"archives.txt"_qs;

// The folder of this build of the test program; the folders of its earlier builds are removed.
QString CacheFolder() {
    const QFileInfo program(QCoreApplication::applicationFilePath());
    const QString build =
        u"%1-%2-%3"_qs.arg(program.fileName()).arg(program.lastModified().toMSecsSinceEpoch()).arg(program.size());
    const QDir root(testOutputFolder(u"class_cache"_qs));
    for (const QFileInfo& earlier :
         root.entryInfoList({program.fileName() + u"-*"_qs}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (earlier.fileName() != build) {
            QDir(earlier.filePath()).removeRecursively();
        }
    }
    root.mkpath(build);
    return root.filePath(build);
}

// Copies the made archives into the entry, its list of names last: an entry without the list is not kept.
bool Keep(const QStringList& made, const QString& entry) {
    QDir(entry).removeRecursively();
    if (!QDir().mkpath(entry)) {
        return false;
    }
    QStringList names;
    for (const QString& path : made) {
        names << QFileInfo(path).fileName();
        if (!QFile::copy(path, QDir(entry).filePath(names.back()))) {
            return false;
        }
    }
    QFile manifest(QDir(entry).filePath(kManifest));
    return manifest.open(QIODevice::WriteOnly) && manifest.write(names.join(u'\n').toUtf8()) >= 0;
}

}  // namespace

std::optional<QStringList> CachedClassArchives(const QByteArray& key, const QString& folder,
                                               const std::function<std::optional<QStringList>()>& make,
                                               QString& error) {
    const QString entry =
        QDir(CacheFolder())
            .filePath(QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex()));
    QLockFile lock(entry + u".lock"_qs);
    // Making a grade of classes may take minutes under load: only a maker that died leaves the lock stale.
    lock.setStaleLockTime(0);
    if (!lock.tryLock(kWaitForMakerMs)) {
        error = u"the class cache stayed locked: "_qs + entry;
        return std::nullopt;
    }
    QFile manifest(QDir(entry).filePath(kManifest));
    if (!manifest.open(QIODevice::ReadOnly)) {
        std::optional<QStringList> made = make();
        if (made && !Keep(*made, entry)) {
            error = u"the made classes could not be kept in "_qs + entry;
            return std::nullopt;
        }
        return made;
    }
    QStringList copied;
    for (const QString& name : QString::fromUtf8(manifest.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        const QString target = QDir(folder).filePath(name);
        QFile::remove(target);
        if (!QFile::copy(QDir(entry).filePath(name), target) ||
            !QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner)) {
            error = u"the kept class could not be copied: "_qs + name;
            return std::nullopt;
        }
        copied << target;
    }
    return copied;
}

}  // namespace tests
