#pragma once

#include "tests/support/TestData.h"

#include <QDir>
#include <QFile>
#include <QString>

namespace tests {

// Puts the seal frame pictures of resources/stuff into the program folder's Image/Stuff, as the installation does;
// the number of pictures copied.
inline int installSealFramePictures(const QString& programFolder) {
    const QString target = programFolder + QStringLiteral("/Image/Stuff/");
    QDir().mkpath(target);
    const QDir frames(QDir::cleanPath(testDataFile(QStringLiteral("../../resources/stuff"))));
    int copied = 0;
    for (const QString& name : frames.entryList({QStringLiteral("*.jpg")})) {
        copied += QFile::copy(frames.filePath(name), target + name) ? 1 : 0;
    }
    return copied;
}

}  // namespace tests
