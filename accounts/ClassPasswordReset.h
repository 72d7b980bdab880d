#pragma once

#include "platform/ui/Prompts.h"

#include <QString>

#include <optional>

namespace accounts {

// Why a new class password cannot be taken, as the user is told (caption "エラー").
struct PasswordRefusal {
    QString message;
    platform::ui::MessageIcon icon = platform::ui::MessageIcon::None;
};

// The checks of a new password and its confirmation: printable ASCII only, not empty on removable media (a class
// there must have one), and both the same. An empty pair elsewhere removes the password.
std::optional<PasswordRefusal> CheckNewPassword(const QString& password, const QString& confirmation);

// Stores the new password (its hash) in the class's list row and in its settings; true when both were saved.
bool ResetClassPassword(const QString& classArchive, const QString& password);

inline constexpr char16_t kPasswordCharactersMessage[] =
    u"パスワードの中に使用できない文字が含まれています。\nパスワードに指定できる文字は半角の英数字，および記号だけです"
    u"。";
inline constexpr char16_t kNewPasswordMissingMessage[] = u"パスワードを入力してください。";
inline constexpr char16_t kPasswordMissingOnRemovableMessage[] =
    u"新しいパスワードが未入力です。\nUSBメモリ等のリムーバブルディスクでのご利用時には，\n"
    u"必ずパスワードを設定して下さい。";
inline constexpr char16_t kPasswordMismatchMessage[] = u"新しいパスワードに誤りがあります。";
inline constexpr char16_t kPasswordChangedMessage[] = u"パスワードを変更しました。";
inline constexpr char16_t kPasswordChangeFailedMessage[] = u"パスワードの変更に失敗しました。";

}  // namespace accounts
