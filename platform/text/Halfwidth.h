#pragma once

#include <QString>
#include <QStringView>

namespace platform::text {

// The text with the full-width forms of ASCII and the ideographic space made ASCII ("Ａ" A, "１２" 12, "　" a
// blank), as a teacher's input method leaves what the program writes half-width; kana and kanji stay.
QString toHalfwidthAscii(QStringView text);

}  // namespace platform::text
