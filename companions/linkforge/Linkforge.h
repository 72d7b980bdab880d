#pragma once

#include "companions/CompanionMessage.h"

#include <QString>

namespace companions {

// The program Linkforge expects beside itself, and the shortcut it makes to it.
inline constexpr char16_t kLinkforgeProgram[] = u"talliard";
inline constexpr char16_t kShortcutName[] = u"Talliard2019";
// The program's icon, installed beside it.
inline constexpr char16_t kProgramIcon[] = u"talliard.png";
inline constexpr char16_t kLinkforgeMissing[] =
    u"talliardが見つかりません。\nlinkforgeをtalliardと同じフォルダに配置してください。";
inline constexpr char16_t kShortcutFailedFormat[] = u"ショートカットを作成できませんでした。\n%1";

// Where the shortcut goes: the desktop, and the applications folder of the menus.
struct ShortcutFolders {
    QString desktop;
    QString applications;
    static ShortcutFolders ofUser();
};

// Puts "Talliard2019.desktop" for the program beside Linkforge into both folders. 0 when both were written;
// 1 when the program is missing or a shortcut could not be written (told).
int RunLinkforge(const QString& ownFolder, const ShortcutFolders& folders, const Tell& tell);

}  // namespace companions
