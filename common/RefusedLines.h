#pragma once

#include <QString>

#include <vector>

namespace common {

// A line of a teacher's file that an import did not take, and why. An import that cannot take a value as what it
// means refuses the line and says so by its number: it never takes the value as a blank, a 0 or no answer.
struct RefusedLine {
    int line = 0;  // the file's line, from 1
    QString reason;
};

// The lines one a line ("3行目：出席番号が読めません。"), cut after kListedRefusedLines with how many more there are,
// so that a file of any length gives a message that fits the screen.
inline constexpr int kListedRefusedLines = 10;
inline constexpr char16_t kRefusedLineFormat[] = u"%1行目：%2";
inline constexpr char16_t kMoreRefusedLines[] = u"ほか%1行";
QString RefusedLinesText(const std::vector<RefusedLine>& lines);

}  // namespace common
