#include "program/ShippedArchives.h"

#include "common/CConfig.h"
#include "common/ConfigPaths.h"
#include "common/RunMode.h"
#include "platform/fs/AtomicFile.h"
#include "platform/fs/FolderAccess.h"
#include "platform/ui/AppMessageBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace program {

namespace {

QString& overridden() {
    static QString folder;
    return folder;
}

}  // namespace

QString shippedArchiveFolder() {
    if (!overridden().isEmpty()) {
        return overridden();
    }
    return QCoreApplication::applicationDirPath() + u"/shipped/"_qs;
}

void overrideShippedArchiveFolder(const QString& folder) {
    overridden() = folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/';
}

bool ProvideShippedArchives() {
    if (common::runMode().takeOut) {
        return true;
    }
    const QString dataFolder = QDir::cleanPath(common::GetConfig().dataPaths().dataFolder);
    if (!QFileInfo(QFileInfo(dataFolder).absolutePath()).isDir()) {
        return true;
    }
    // A data folder that is there but cannot be used is named by the login's data-folder check.
    const platform::fs::FolderAccess access = platform::fs::folderAccess(dataFolder);
    if (access == platform::fs::FolderAccess::Unreadable || access == platform::fs::FolderAccess::Unwritable) {
        return false;
    }
    QDir().mkpath(dataFolder);
    // Classes imported from other installations are copied there; the import refuses a folder that is missing.
    QDir().mkpath(common::GetConfig().dataPaths().outsideFolder);
    QStringList failed;
    for (const QString& target :
         {common::GetConfigArchivePath(), common::GetBaseArchivePath(), common::GetClassTemplateArchivePath(),
          common::GetFormatTemplateArchivePath(), common::GetInterannualArchivePath()}) {
        if (QFileInfo::exists(target)) {
            continue;
        }
        // The output-format template lies in the data folder's Format folder.
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!platform::fs::copyFileReplacing(shippedArchiveFolder() + QFileInfo(target).fileName(), target)) {
            failed << target;
        }
    }
    if (failed.isEmpty()) {
        return true;
    }
    platform::ui::appMessageBox(QString::fromUtf16(kShippedArchiveCopyFailed).arg(failed.join(u'\n')));
    return false;
}

}  // namespace program
