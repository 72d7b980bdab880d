/*
 * Answers with the override if one is set, else with Qt's application folder, and before the
 * application object exists with the folder of /proc/self/exe.
 */
#include "platform/fs/ProgramFolder.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace platform::fs {

namespace {

QString& overridden() {
    static QString folder;
    return folder;
}

QString withSeparator(QString folder) {
    if (!folder.endsWith(u'/')) {
        folder += u'/';
    }
    return folder;
}

}  // namespace

QString programFolder() {
    if (!overridden().isEmpty()) {
        return overridden();
    }
    if (QCoreApplication::instance()) {
        return withSeparator(QCoreApplication::applicationDirPath());
    }
    // The section drops the last part: /opt/app/prog becomes /opt/app.
    return withSeparator(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2));
}

void overrideProgramFolder(const QString& folder) {
    overridden() = folder.isEmpty() ? QString() : withSeparator(folder);
}

}  // namespace platform::fs
