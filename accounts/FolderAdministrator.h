#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace accounts {

// Whatever changes which classes the program opens (another data folder, the folders the administrator reads) is
// decided by the data folder's own administrator, by the password of the account its configuration holds.

// The administrator's password, asked for and checked against the configuration's account; nullopt after telling a
// wrong one, when the user cancelled, or when no administrator is registered there.
std::optional<QString> AskAdministratorPassword(QWidget* parent, const QString& configArchive);

// True when the configuration holds no administrator, or when the administrator's password was typed; false after
// telling a wrong one, or when the user cancelled.
bool AdministratorAgrees(QWidget* parent, const QString& configArchive);

inline constexpr char16_t kAdminPasswordCaption[] = u"管理者の確認";
inline constexpr char16_t kAdminPasswordQuestion[] = u"管理者のパスワードを入力してください。";

}  // namespace accounts
