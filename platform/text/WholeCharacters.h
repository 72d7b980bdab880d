#pragma once

#include <QString>
#include <QStringView>

namespace platform::text {

// Texts are counted in UTF-16 units, and a character outside the Basic Multilingual Plane (𠮷) takes two of them, a
// surrogate pair. Files that hold UTF-16 must never be given half of one.

// The text cut to at most `units` UTF-16 units, never between the two halves of a pair: a pair that would be cut
// goes whole.
QString leftWholeCharacters(const QString& text, qsizetype units);

// True when the text holds a half of a pair without its other half.
bool hasLoneSurrogate(QStringView text);

// The text with every half of a pair that stands alone replaced by U+FFFD, the replacement character; the length
// stays the same.
QString withLoneSurrogatesReplaced(QStringView text);

}  // namespace platform::text
