#pragma once

#include "accounts/ClassInfo.h"

#include <QString>

namespace accounts {

// The teacher's name lined up for the class list: what it lacks of ten full-width characters' width (a narrow
// character counting half) is put before it, one half-width space for each narrow character and full-width spaces
// for the rest. A name wider than that gets no fill.
QString FillTeacherName(const QString& name);

// The text of the class list's row: "　3 年 1 組" over the filled-out teacher's name with "先生"; for an archive that
// cannot be read, the class its file name names (or the file name) over why it cannot be logged into.
QString ClassRowText(const _stClassInfo& record);

// The width of the class list's names, in full-width characters.
inline constexpr int kTeacherNameColumns = 10;

}  // namespace accounts
