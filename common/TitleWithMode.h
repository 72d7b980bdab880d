#pragma once

#include <QString>

namespace common {

// The text followed by the separator and " [ 管理者モード ]" in administrator mode, else "[ 専科モード ]" in
// special-subject-teacher mode, else the text alone. The windows take their titles from it (app/WindowTitles.h).
QString TitleWithMode(const QString& text, const QString& separator);

inline constexpr char16_t kTakeOutTitleSuffix[] = u" - [ 持ち出しモード ]";

}  // namespace common
