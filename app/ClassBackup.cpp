/*
 * Decides at logout whether the open class's archive is backed up, and makes the backup. The
 * settings are tested first, and only then is the archive itself opened to look for work. True
 * also covers the cases where no backup was due; false means the rotation failed and the user has
 * been told.
 */
#include "app/ClassBackup.h"

#include "classcontext/CClassContext.h"
#include "common/CConfig.h"
#include "platform/notices/Notices.h"
#include "store/Backups.h"
#include "store/ClassXml.h"
#include "store/XmlTableCursor.h"

#include <QFileInfo>

namespace app {

bool ClassHoldsWork(const QString& archive) {
    store::XmlTableCursor cursor;
    // An archive that cannot be opened counts as holding no work, so the logout goes on without a
    // backup.
    if (!cursor.Open(archive, store::classxml::kDocument)) {
        return false;
    }
    // Either table is enough: a roster without scores is already work.
    return cursor.Exists(store::classxml::kRosterTable, {}) || cursor.Exists(store::classxml::kUnitScoreTable, {});
}

bool BackUpClassAtLogout(const classcontext::CClassContext& context) {
    const classcontext::_stClassSetting& setting = context.screen().classSetting;
    const common::CConfig& config = common::GetConfig();
    if (context.externalWork() || config.adminMode() || !setting.autoBackup) {
        return true;
    }
    const QString archive = context.archivePath();
    // A class another copy of the program deleted meanwhile has no archive left to back up.
    if (!QFileInfo::exists(archive) || !ClassHoldsWork(archive)) {
        return true;
    }
    const QString baseName = store::BackupBaseName(QFileInfo(archive).fileName());
    if (store::RotateBackups(archive, setting.autoBackupFolder, baseName, config.autoBackupGenerations()) != 0) {
        platform::notices::tell(QString::fromUtf16(kAutoBackupFailed), platform::notices::MessageButtons::Ok,
                                platform::notices::MessageIcon::Exclamation);
        return false;
    }
    return true;
}

}  // namespace app
