/*
 * Measures how far a text is a plain decimal number, and converts it when that covers the whole
 * text. The scan settles the syntax, so std::from_chars only ever sees a sign, digits and a point.
 */
#include "platform/text/DecimalNumber.h"

#include <QByteArray>

#include <charconv>
#include <cmath>

namespace platform::text {

namespace {

// Compared by range because QChar::isDigit also accepts the digits of other scripts and full-width
// ones.
bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

}  // namespace

// A second point ends the number: "1.2.3" gives 3, for "1.2". A sign or a point without a digit
// ("-", ".") gives 0.
qsizetype DecimalNumberLength(QStringView text, DecimalSign sign) {
    qsizetype i = 0;
    if (sign == DecimalSign::Allowed && i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        ++i;
    }
    qsizetype digits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (isDigit(text[i])) {
            ++digits;
        } else if (text[i] == u'.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    return digits > 0 ? i : 0;
}

std::optional<double> DecimalNumber(QStringView text, DecimalSign sign) {
    const qsizetype length = DecimalNumberLength(text, sign);
    // The test for 0 also catches the empty text, whose length would otherwise match and whose
    // front() must not be read.
    if (length == 0 || length != text.size()) {
        return std::nullopt;
    }
    // from_chars takes no "+"; what is left is plain ASCII by the check above.
    const QStringView unsigned_ = text.front() == u'+' ? text.mid(1) : text;
    const QByteArray ascii = unsigned_.toLatin1();
    double value = 0.0;
    const char* end = ascii.constData() + ascii.size();
    const auto [stop, error] = std::from_chars(ascii.constData(), end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value)) {
        return std::nullopt;  // too large for a double
    }
    return value;
}

}  // namespace platform::text
