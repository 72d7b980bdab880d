#pragma once

#include <QStringView>

namespace platform::text {

// The whole number a text starts with, as the C library reads it: leading blanks skipped, a sign, then ASCII digits
// up to the first other character ("4年" 4, " 2番" 2, "2.0" 2), held to the int range; 0 when it starts with none
// ("", "年", a full-width "２"). The one reading of a number field in a teacher's file and of a typed number.
int leadingNumber(QStringView text);

}  // namespace platform::text
