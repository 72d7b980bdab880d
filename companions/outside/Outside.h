#pragma once

#include "companions/CompanionMessage.h"

#include <QString>

namespace companions {

// The launcher of a take-out copy. The take-out puts it beside the take-out folder under the name the take-out
// screen tells the teacher; it starts the copy of the program in that folder, the folder as its working folder,
// and ends.
inline constexpr char16_t kOutsideMissing[] =
    u"%1が見つかりません。\nこのファイルを%2フォルダと同じフォルダに置いてください。";
inline constexpr char16_t kOutsideStartFailed[] = u"%1を起動できませんでした。";

// 0 when the copy started; 1 when it is missing or could not start (told, with its path below the launcher's
// folder).
int RunOutside(const QString& ownFolder, const Tell& tell);

}  // namespace companions
