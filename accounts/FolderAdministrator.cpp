/*
 * Puts a password prompt between the user and a change of data folder. One function fetches the
 * checked password itself, the other reduces it to yes or no for callers that don't need it.
 */
#include "accounts/FolderAdministrator.h"

#include "accounts/CDbClassList.h"
#include "accounts/ClassInfo.h"
#include "accounts/LoginScreenIds.h"
#include "classdata/SecretChecks.h"
#include "common/MessageCaptions.h"
#include "platform/ui/Prompts.h"

namespace accounts {

std::optional<QString> AskAdministratorPassword(QWidget* parent, const QString& configArchive) {
    if (!HasAdminAccount(configArchive)) {
        return std::nullopt;
    }
    std::optional<QString> typed =
        platform::ui::prompter().askPassword({parent, QString::fromUtf16(kAdminPasswordCaption),
                                              QString::fromUtf16(kAdminPasswordQuestion), kPasswordLength});
    if (!typed) {
        return std::nullopt;
    }
    // Reached only with a typed password: cancelling has already returned without a message, so
    // the message box stands for a wrong password alone.
    if (!classdata::CheckSecret(classdata::SecretOwner::Admin(configArchive), classdata::SecretField::Password,
                                *typed)) {
        platform::ui::messageBox(parent, QString::fromUtf16(login::kWrongPasswordMessage),
                                 QString::fromUtf16(common::kPasswordErrorCaption));
        return std::nullopt;
    }
    return typed;
}

// The account is tested here first because nullopt from the prompt also stands for "no
// administrator", which has to count as agreement.
bool AdministratorAgrees(QWidget* parent, const QString& configArchive) {
    return !HasAdminAccount(configArchive) || AskAdministratorPassword(parent, configArchive).has_value();
}

}  // namespace accounts
