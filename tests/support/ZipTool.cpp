#include "tests/support/ZipTool.h"

#include <QProcess>
#include <QStandardPaths>

namespace tests {

QString zipToolPath() {
    for (const char* name : {"7zz", "7z"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!path.isEmpty()) {
            return path;
        }
    }
    return {};
}

ToolResult runZipTool(const QStringList& arguments, const QString& folder) {
    QProcess process;
    if (!folder.isEmpty()) {
        process.setWorkingDirectory(folder);
    }
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(zipToolPath(), arguments);
    if (!process.waitForStarted() || !process.waitForFinished(60000)) {
        return {};
    }
    return {process.exitCode(), QString::fromUtf8(process.readAll())};
}

}  // namespace tests
