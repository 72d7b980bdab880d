/*
 * Makes damaged copies of a byte array or a document's text, each choice drawn from one seeded
 * generator. Byte copies go through one to three line or byte changes applied one on another;
 * document copies lose or repeat one element. Both kinds advance the same state, so a copy depends
 * on the seed and on all earlier draws: adding or reordering a draw or call changes every copy
 * after it.
 */
#include "tests/robustness/Mutations.h"

#include <QRegularExpression>

#include <array>
#include <optional>
#include <utility>

namespace tests {

namespace {

// Bytes with a meaning to XML, ini, zip or text decoding.
constexpr std::array<char, 14> kTellingBytes = {'\0', '\xFF', '\xFE', '\x80', '<',  '>',  '"',
                                                '&',  '=',    '[',    ']',    '\n', '\r', 'P'};

// The span of the element that starts at the '<' at `from` up to the end of its closing tag (or of itself when it
// closes itself); nullopt when no element starts there or it does not close.
std::optional<std::pair<qsizetype, qsizetype>> elementAt(const QString& text, qsizetype from) {
    // For "<ab>x</ab>" at 0 the name ends at 3, the closing tag starts at 5, and the span is (0,
    // 10), its end exclusive.
    static const QRegularExpression nameEnds(QStringLiteral("[\\s/>]"));
    const qsizetype nameEnd = text.indexOf(nameEnds, from + 1);
    // Covers both no name end found (-1) and an empty name.
    if (nameEnd <= from + 1) {
        return std::nullopt;
    }
    const QString name = text.mid(from + 1, nameEnd - from - 1);
    const qsizetype tagEnd = text.indexOf(u'>', nameEnd);
    if (tagEnd < 0) {
        return std::nullopt;
    }
    if (text[tagEnd - 1] == u'/') {
        return std::make_pair(from, tagEnd + 1);
    }
    const QString closing = u"</"_qs + name + u'>';
    const qsizetype end = text.indexOf(closing, tagEnd);
    if (end < 0) {
        return std::nullopt;
    }
    return std::make_pair(from, end + closing.size());
}

}  // namespace

// splitmix64: fully defined, unlike the distributions of the standard library.
quint64 Mutations::random() {
    quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// A number from 0 to bound - 1; a bound of zero or less gives 0 and leaves the state as it was.
int Mutations::below(qsizetype bound) {
    return bound <= 0 ? 0 : static_cast<int>(random() % static_cast<quint64>(bound));
}

QByteArray Mutations::next(const QByteArray& original) {
    QByteArray bytes = original;
    const int changes = 1 + below(3);
    for (int i = 0; i < changes; ++i) {
        if (below(4) == 0) {
            changeLines(bytes);
        } else {
            changeBytes(bytes);
        }
    }
    return bytes;
}

QString Mutations::nextDocument(const QString& original) {
    // After eight failed attempts the text comes back unchanged.
    QString text = original;
    // An element start picked at random: not a closing tag, declaration or comment.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const qsizetype from = text.indexOf(u'<', below(text.size()));
        if (from < 0 || from + 1 >= text.size() || text[from + 1] == u'/' || text[from + 1] == u'?' ||
            text[from + 1] == u'!') {
            continue;
        }
        const auto span = elementAt(text, from);
        if (!span) {
            continue;
        }
        const QString element = text.mid(span->first, span->second - span->first);
        if (below(2) == 0) {
            text.remove(span->first, element.size());
        } else {
            text.insert(span->second, element);
        }
        break;
    }
    return text;
}

void Mutations::changeBytes(QByteArray& bytes) {
    // Drawn before the kind is chosen, even for kinds that use neither. For empty bytes `at` is 0,
    // so the cases that index must check first.
    const int at = below(bytes.size());
    const int length = 1 + below(16);
    switch (below(6)) {
        case 0:
            if (!bytes.isEmpty()) {
                bytes[at] = static_cast<char>(bytes[at] ^ (1 << below(8)));
            }
            break;
        case 1:
            if (!bytes.isEmpty()) {
                bytes[at] = kTellingBytes[static_cast<size_t>(below(kTellingBytes.size()))];
            }
            break;
        case 2: {
            QByteArray inserted;
            for (int k = 0; k < length; ++k) {
                inserted += static_cast<char>(random());
            }
            bytes.insert(at, inserted);
            break;
        }
        case 3:
            bytes.remove(at, length);
            break;
        case 4:
            // An `at` of 0 leaves nothing.
            bytes.truncate(at);
            break;
        default:
            // Copies 4 to 64 bytes, fewer near the end, to a place that may be the very end.
            bytes.insert(below(bytes.size() + 1), bytes.mid(at, 4 * length));
            break;
    }
}

void Mutations::changeLines(QByteArray& bytes) {
    // A pick on a newline selects the line after it: in "a\nb\n", pick 1 gives start 2 and end 4,
    // while pick 3 gives an empty span and no change.
    const qsizetype start = bytes.lastIndexOf('\n', below(bytes.size())) + 1;
    qsizetype end = bytes.indexOf('\n', start);
    end = end < 0 ? bytes.size() : end + 1;
    if (below(2) == 0) {
        bytes.remove(start, end - start);
    } else {
        bytes.insert(end, bytes.mid(start, end - start));
    }
}

}  // namespace tests
