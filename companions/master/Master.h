#pragma once

#include "companions/CompanionMessage.h"

#include <QString>

namespace companions {

// Where Master finds the program: in the folder "Talliard2019" beside itself, which it starts in.
inline constexpr char16_t kMasterProgram[] = u"Talliard2019/talliard";
inline constexpr char16_t kMasterMissing[] =
    u"Talliard2019/talliardが見つかりません。\nmasterをTalliard2019フォルダと同じフォルダに配置してください。";
inline constexpr char16_t kMasterStartFailed[] = u"Talliard2019/talliardを起動できませんでした。";
// An update cut short left its journal beside the program: the updater there puts the installation back and
// starts the program itself.
inline constexpr char16_t kMasterJournal[] = u"Talliard2019/RenovoJournal.json";
inline constexpr char16_t kMasterUpdater[] = u"Talliard2019/renovo";
inline constexpr char16_t kMasterRecoveryFailed[] =
    u"前回のアップデートが途中で終了したままです。\nTalliard2019/renovoを起動できませんでした。";

// Starts the program below Master's folder, its own folder as the working folder, and ends; when an update was cut
// short there, the updater instead, to put the installation back first (a half-replaced program may not even
// start). 0 when it started; 1 when it is missing or could not start (told).
int RunMaster(const QString& ownFolder, const Tell& tell);

}  // namespace companions
