#pragma once

#include <QStringView>

namespace platform::text {

// The whole number a text starts with, as the C library reads it: leading blanks skipped, a sign, then ASCII digits
// up to the first other character ("4年" 4, " 2番" 2, "2.0" 2), held to the int range; 0 when it starts with none
// ("", "年", a full-width "２"). The one reading of a number field in a teacher's file and of a typed number.
int leadingNumber(QStringView text);
// The same reading of a number a teacher typed into a workbook cell, where the input method may have left the
// digits, the sign or the blanks full-width ("０７" 7, "１２番" 12, "－３" -3, "−３" -3).
int leadingNumberAnyWidth(QStringView text);

}  // namespace platform::text
