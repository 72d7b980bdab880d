#pragma once

#include <QString>
#include <QStringView>

namespace platform::text {

// The text with the full-width forms of ASCII and the ideographic space made ASCII ("Ａ" A, "１２" 12, "　" a
// blank), as a teacher's input method leaves what the program writes half-width; kana and kanji stay.
QString toHalfwidthAscii(QStringView text);

// A number as a teacher may have typed or pasted it, made ASCII: the full-width forms as above, and the minus sign
// (U+2212) that some input methods give for "－". Only the characters of a number change.
QString toHalfwidthNumber(QStringView text);

}  // namespace platform::text
