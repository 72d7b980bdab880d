#pragma once

#include <QString>

namespace tests {

class PaperTexts;

// A teacher's text of exactly `length` UTF-16 units, as a teacher writes one: phrases of a report's Japanese with
// their commas and full stops, no two texts of different seeds alike over a few characters, so that a text found on
// paper is this one and no other. Every character reads back unchanged from a PDF (no spaces, no forms that the PDF's
// text folds), so its length on paper can be counted.
enum class TextKind {
    Sentence,  // kanji and kana with commas and full stops
    Words,     // kanji and kana, no punctuation: a name, a title
    Kana,      // hiragana only: a reading
};
QString TeacherText(int seed, int length, TextKind kind = TextKind::Sentence);

// How many characters of the typed text the paper reads, counted from its start: the longest beginning of the text
// (blanks left out) that the paper's text holds. A text carried on to another line reads on; one cut short stops.
int CharactersOnPaper(const QString& typed, const QString& paperText);
// Wherever the paper shows the text (its first `shown` characters), how many of its characters follow there: the
// fewest of all those places, so that a text printed whole in one place and cut short in another counts as cut;
// -1 when the paper does not show it.
int FewestCharactersOnPaper(const QString& typed, const QString& paperText, int shown);

// The texts the printer drew that a teacher can read, every sheet in turn, in the order they were drawn: a text whose
// ink its cell's clip cuts is left out. A PDF's text still holds the characters a clip hides; this does not.
QString ReadableDrawnText(const PaperTexts& paper);

}  // namespace tests
