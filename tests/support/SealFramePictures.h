#pragma once

#include "tests/support/TestData.h"

#include <QDir>
#include <QFile>
#include <QString>

namespace tests {

// Puts the pictures of a folder of resources/ into the program folder's Image/<imageFolder>, as the installation
// does; the number of pictures copied.
inline int installResourcePictures(const QString& programFolder, const QString& resourceFolder,
                                   const QString& imageFolder) {
    const QString target = programFolder + QStringLiteral("/Image/") + imageFolder + u'/';
    QDir().mkpath(target);
    const QDir source(QDir::cleanPath(testDataFile(QStringLiteral("../../resources/") + resourceFolder)));
    int copied = 0;
    for (const QString& name : source.entryList({QStringLiteral("*.jpg")})) {
        copied += QFile::copy(source.filePath(name), target + name) ? 1 : 0;
    }
    return copied;
}

// The seal frame pictures of resources/stuff into Image/Stuff.
inline int installSealFramePictures(const QString& programFolder) {
    return installResourcePictures(programFolder, QStringLiteral("stuff"), QStringLiteral("Stuff"));
}

// The moral sheets' pictures of resources/moral into Image/Moral.
inline int installMoralPictures(const QString& programFolder) {
    return installResourcePictures(programFolder, QStringLiteral("moral"), QStringLiteral("Moral"));
}

}  // namespace tests
