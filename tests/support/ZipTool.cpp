/*
 * Finds an installed 7-Zip program and runs it to its end, with both output channels merged into
 * one text.
 */
#include "tests/support/ZipTool.h"

#include "tests/support/ExternalTools.h"

#include <QProcess>
#include <QStandardPaths>

namespace tests {

QString zipToolPath() {
    // Debian's 7zip calls it 7zz; other systems may have only the older name.
    const QString older = QStandardPaths::findExecutable(QStringLiteral("7z"));
    const QString current = QStandardPaths::findExecutable(QStringLiteral("7zz"));
    // The older name serves only when it alone is installed; with neither, requiredTool is asked
    // for 7zz.
    return current.isEmpty() && !older.isEmpty() ? older : requiredTool(QStringLiteral("7zz"));
}

ToolResult runZipTool(const QStringList& arguments, const QString& folder) {
    QProcess process;
    if (!folder.isEmpty()) {
        process.setWorkingDirectory(folder);
    }
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(zipToolPath(), arguments);
    // A run of more than 60 seconds gives -1 and no output too.
    if (!process.waitForStarted() || !process.waitForFinished(60000)) {
        return {};
    }
    return {process.exitCode(), QString::fromUtf8(process.readAll())};
}

}  // namespace tests
