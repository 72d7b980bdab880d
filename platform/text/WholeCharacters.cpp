#include "platform/text/WholeCharacters.h"

namespace platform::text {

namespace {

constexpr char16_t kReplacementCharacter = 0xFFFD;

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

}  // namespace

QString leftWholeCharacters(const QString& text, qsizetype units) {
    if (units <= 0) {
        return {};
    }
    if (text.size() <= units) {
        return text;
    }
    const bool cutsPair = text[units - 1].isHighSurrogate() && text[units].isLowSurrogate();
    return text.left(cutsPair ? units - 1 : units);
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
