#pragma once

#include <QString>

#include <optional>

namespace platform::text {

// What a one-line field takes of a pasted text: its first line that holds something (a spreadsheet cell comes with
// a CR LF after it), without tab characters, which only the grid's range paste reads as cell boundaries. None for a
// text that is blank (nothing but spaces, tabs and line breaks): a blank pasted changes nothing.
std::optional<QString> PastedLine(const QString& pasted);

// Whether a pasted text is blank: nothing but ASCII spaces, tabs and line breaks.
bool IsBlankPaste(const QString& pasted);

}  // namespace platform::text
