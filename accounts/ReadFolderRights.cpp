/*
 * Narrows the configured read data folders to those that hold the account logged in with the same
 * password. KeepOwnReadFolders rebuilds the list in the shared configuration and then remembers
 * the account in a static; ReadFoldersMadeFor compares with it. InReadFolders asks the list as it
 * stands, so its answer fits an account only after the list was made for that one.
 */
#include "accounts/ReadFolderRights.h"

#include "accounts/AccountNames.h"
#include "accounts/TransientDocument.h"
#include "classdata/SecretChecks.h"
#include "common/CConfig.h"
#include "common/ConfigPaths.h"
#include "platform/xml/XPathText.h"
#include "store/XmlTableCursor.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace accounts {

namespace {

// The account the read-folder list was last made for; none before the first login of the run.
std::optional<ModeAccount>& madeFor() {
    static std::optional<ModeAccount> account;
    return account;
}

// The canonical path makes two spellings or a link to one folder compare equal. It is empty for a
// folder that does not exist, which is then compared by its cleaned text: "C:/a/../b" becomes
// "C:/b".
QString sameFolderKey(const QString& folder) {
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(folder) : canonical;
}

QString configArchiveOf(const QString& dataFolder) {
    return QDir(dataFolder).filePath(QFileInfo(common::GetConfigArchivePath()).fileName());
}

classdata::SecretOwner ownerIn(const ModeAccount& account, const QString& configArchive) {
    return account.kind == ModeAccount::Kind::Admin
               ? classdata::SecretOwner::Admin(configArchive)
               : classdata::SecretOwner::SpecialTeacher(account.name, configArchive);
}

// The account's stored password in the configuration; nullopt when it holds no such account (an administrator of
// another ID is another administrator).
std::optional<QString> storedPassword(const ModeAccount& account, const QString& configArchive) {
    if (!QFileInfo(configArchive).isFile()) {
        return std::nullopt;
    }
    const TransientDocument config(configArchive, documents::kConfigXml);
    store::XmlTableCursor cursor;
    if (!config.Open(cursor)) {
        return std::nullopt;
    }
    const bool admin = account.kind == ModeAccount::Kind::Admin;
    const bool selected =
        admin ? cursor.Select(tables::kAdmin)
              : cursor.Select(tables::kSpecialTeacher,
                              platform::xml::attributeCondition(fields::kSpecialTeacherName, account.name));
    // The administrator's row is selected without a condition, so its ID is compared here; a
    // teacher's name was already part of the selection.
    if (!selected || !cursor.HasRow() || (admin && cursor.GetString(fields::kAdminName) != account.name)) {
        return std::nullopt;
    }
    return cursor.GetString(fields::kPassword);
}

bool holdsAccount(const QString& folder, const ModeAccount& account, const QString& password,
                  const std::optional<QString>& ownStored) {
    const QString archive = configArchiveOf(folder);
    const std::optional<QString> stored = storedPassword(account, archive);
    // An account stored without a password gives no right to the folder, whatever was typed.
    if (!stored || stored->isEmpty()) {
        return false;
    }
    // The very form the login checked (a configuration copied whole) needs no second slow check.
    if (ownStored && *stored == *ownStored) {
        return true;
    }
    const TransientDocument config(archive, documents::kConfigXml);
    return classdata::CheckSecret(ownerIn(account, archive), classdata::SecretField::Password, password);
}

}  // namespace

void KeepOwnReadFolders(const ModeAccount& account, const QString& password) {
    common::CConfig& config = common::GetConfig();
    const QString own = sameFolderKey(config.dataPaths().dataFolder);
    const std::optional<QString> ownStored = storedPassword(account, common::GetConfigArchivePath());
    // Copied before the list is cleared, because the loop below adds to that same list.
    const QStringList found = config.readDataFolders();
    config.ClearReadDataFolders();
    for (const QString& folder : found) {
        // The folder logged in to is kept without a check, and testing it first spares it the slow
        // password check.
        if (sameFolderKey(folder) == own || holdsAccount(folder, account, password, ownStored)) {
            config.AddReadDataFolder(folder);
        }
    }
    madeFor() = account;
}

bool ReadFoldersMadeFor(const ModeAccount& account) {
    return madeFor() == account;
}

bool InReadFolders(const QString& archive) {
    const QString folder = sameFolderKey(QFileInfo(archive).absolutePath());
    const QStringList& read = common::GetConfig().readDataFolders();
    return std::any_of(read.begin(), read.end(), [&](const QString& each) { return sameFolderKey(each) == folder; });
}

}  // namespace accounts
