#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QString>

namespace tests {

// build/test-output/<suite>/: where a test leaves what it rendered, to be looked at.
inline QString testOutputFolder(const QString& suite) {
    const QString folder = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(u"../test-output/"_qs + suite);
    QDir().mkpath(folder);
    return QDir::cleanPath(folder);
}

}  // namespace tests
