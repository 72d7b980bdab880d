#pragma once

#include <QString>

namespace common {

// The text followed by the separator and " [ 管理者モード ]" in administrator mode, else "[ 専科モード ]" in
// special-subject-teacher mode, else the text alone. The windows take their titles from it (app/WindowTitles.h).
QString TitleWithMode(const QString& text, const QString& separator);

inline constexpr char16_t kTakeOutTitleSuffix[] = u" - [ 持ち出しモード ]";
inline constexpr char16_t kClassTitleFormat[] = u"%1 - %2年%3組 %4先生 -";

// The application title: the product title, followed by " - [ 持ち出しモード ]" when the program runs on a taken-out
// copy, so that the teacher can always tell the copy from the class at school.
QString ApplicationTitle();
// The title of an open class, which the application title begins: "… - 3年1組 山田 花子先生 -".
QString ClassTitle(int grade, const QString& className, const QString& teacherName);

}  // namespace common
