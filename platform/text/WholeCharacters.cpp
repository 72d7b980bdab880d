
#include "platform/text/WholeCharacters.h"

#include <QTextBoundaryFinder>

#include <limits>

namespace platform::text {

namespace {

constexpr char16_t kReplacementCharacter = 0xFFFD;
// Below this unit no character is more than its one unit: combining marks, selectors and surrogates all lie above.
constexpr char16_t kFirstJoiningUnit = 0x0300;
constexpr char16_t kFirstWideUnit = 0x80;
constexpr char16_t kFirstHalfwidthKatakana = 0xFF61;
constexpr char16_t kLastHalfwidthKatakana = 0xFF9F;
constexpr char16_t kHalfwidthVoicedMark = 0xFF9E;
constexpr char16_t kHalfwidthSemiVoicedMark = 0xFF9F;

bool narrowBase(char16_t base, Measure measure) {
    return base < kFirstWideUnit ||
           (measure == Measure::Columns && base >= kFirstHalfwidthKatakana && base <= kLastHalfwidthKatakana);
}

// Whether the unit at `at` belongs to a pair: a high half followed by a low one, or a low half after a high one.
bool paired(QStringView text, qsizetype at) {
    const QChar c = text[at];
    if (c.isHighSurrogate()) {
        return at + 1 < text.size() && text[at + 1].isLowSurrogate();
    }
    if (c.isLowSurrogate()) {
        return at > 0 && text[at - 1].isHighSurrogate();
    }
    return true;
}

// True when every unit is a character of its own, so that the measure needs no boundary search.
bool unitsAreCharacters(QStringView text) {
    for (const QChar c : text) {
        if (c.unicode() >= kFirstJoiningUnit || c == u'\r') {
            return false;
        }
    }
    return true;
}

// The half-width sound marks (ﾞ, ﾟ) join the kana before them into one character, but stand in a cell of their own.
bool halfwidthSoundMark(QChar c) {
    return c.unicode() == kHalfwidthVoicedMark || c.unicode() == kHalfwidthSemiVoicedMark;
}

qsizetype measureOf(QStringView character, Measure measure) {
    if (character == u"\r\n") {
        return 2;  // a line break as it is stored
    }
    switch (measure) {
        case Measure::Characters:
            return 1;
        case Measure::Width:
        case Measure::Columns: {
            const qsizetype cell = measure == Measure::Width ? 2 : 1;
            qsizetype width = narrowBase(character.front().unicode(), measure) ? 1 : 2;
            for (const QChar c : character.mid(1)) {
                width += halfwidthSoundMark(c) ? cell : 0;
            }
            return width;
        }
        case Measure::Units:
            return character.size();
    }
    return 1;
}

// Walks the characters of the text in order, adding their measure, and stops before the first that would take the
// sum past `limit`. Returns the units walked and the sum.
struct Walked {
    qsizetype units = 0;
    qsizetype measure = 0;
};
Walked walk(QStringView text, qsizetype limit, Measure measure) {
    Walked walked;
    if (text.isEmpty()) {
        return walked;
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end > start; end = finder.toNextBoundary()) {
        const qsizetype next = walked.measure + measureOf(text.mid(start, end - start), measure);
        if (next > limit) {
            break;
        }
        walked = {end, next};
        start = end;
    }
    return walked;
}

}  // namespace

qsizetype countCharacters(QStringView text, Measure measure) {
    if (measure == Measure::Units) {
        return text.size();
    }
    if (unitsAreCharacters(text)) {
        if (measure == Measure::Characters) {
            return text.size();
        }
        qsizetype width = 0;
        for (const QChar c : text) {
            width += narrowBase(c.unicode(), measure) ? 1 : 2;
        }
        return width;
    }
    return walk(text, std::numeric_limits<qsizetype>::max(), measure).measure;
}

QString cutCharacters(const QString& text, qsizetype limit, Measure measure) {
    if (limit <= 0) {
        return {};
    }
    // Each character is at least one unit and at most two cells wide.
    const qsizetype widest = measure == Measure::Width || measure == Measure::Columns ? 2 * text.size() : text.size();
    if (widest <= limit) {
        return text;
    }
    return text.left(walk(text, limit, measure).units);
}

bool hasLoneSurrogate(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isSurrogate() && !paired(text, i)) {
            return true;
        }
    }
    return false;
}

QString withLoneSurrogatesReplaced(QStringView text) {
    QString whole = text.toString();
    for (qsizetype i = 0; i < whole.size(); ++i) {
        if (whole[i].isSurrogate() && !paired(text, i)) {
            whole[i] = QChar(kReplacementCharacter);
        }
    }
    return whole;
}

}  // namespace platform::text
