#pragma once

#include <QString>
#include <QStringView>

namespace platform::text {

// A character is what the teacher sees as one: a base with the variation selectors and combining marks that follow it
// (葛󠄀, a decomposed が), a character outside the Basic Multilingual Plane that UTF-16 holds as a surrogate pair
// (𠮷). A line break counts as it is stored, CR LF two, as every limit has always counted it. Every length limit of the
// program counts and cuts through the two functions below, so that no limit counts 𠮷 as two and no cut parts a
// character: a file given half of one stores "?" in its place, a name cut from its selector becomes another family's
// name.

// What a limit measures.
enum class Measure {
    Characters,  // each character one
    Width,       // the width of a name in bytes: a character whose base is below U+0080 one, any other two
    Columns,     // the columns a text takes on screen: ASCII and half-width katakana one, any other two
    Units,       // the UTF-16 units a file format bounds (a sheet name); a cut still takes characters whole
};

// The length of the text in the measure.
qsizetype countCharacters(QStringView text, Measure measure = Measure::Characters);

// The longest start of the text within `limit` in the measure, made of whole characters; empty when the limit is 0
// or less.
QString cutCharacters(const QString& text, qsizetype limit, Measure measure = Measure::Characters);

// The text cut to at most `units` UTF-16 units, never inside a character.
inline QString leftWholeCharacters(const QString& text, qsizetype units) {
    return cutCharacters(text, units, Measure::Units);
}

// True when the text holds a half of a pair without its other half.
bool hasLoneSurrogate(QStringView text);

// The text with every half of a pair that stands alone replaced by U+FFFD, the replacement character; the length
// stays the same.
QString withLoneSurrogatesReplaced(QStringView text);

}  // namespace platform::text
