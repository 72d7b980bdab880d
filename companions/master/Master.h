#pragma once

#include "companions/CompanionMessage.h"

#include <QString>

namespace companions {

// Where Master finds the program: in the folder "Talliard2019" beside itself, which it starts in.
inline constexpr char16_t kMasterProgram[] = u"Talliard2019/talliard";
inline constexpr char16_t kMasterMissing[] =
    u"Talliard2019/talliardが見つかりません。\nmasterをTalliard2019フォルダと同じフォルダに配置してください。";
inline constexpr char16_t kMasterStartFailed[] = u"Talliard2019/talliardを起動できませんでした。";

// Starts the program below Master's folder, its own folder as the working folder, and ends. 0 when it started;
// 1 when it is missing or could not start (told).
int RunMaster(const QString& ownFolder, const Tell& tell);

}  // namespace companions
