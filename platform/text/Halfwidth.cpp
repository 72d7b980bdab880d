
/*
 * Maps full-width ASCII and the ideographic space to ASCII unit by unit, so the length stays the
 * same; the variant for numbers adds the minus sign.
 */
#include "platform/text/Halfwidth.h"

namespace platform::text {

QString toHalfwidthAscii(QStringView text) {
    // U+FF01 to U+FF5E stand for "!" to "~" in their order.
    constexpr char16_t kFirstFullwidthAscii = 0xFF01;
    constexpr char16_t kLastFullwidthAscii = 0xFF5E;
    constexpr char16_t kFullwidthAsciiDistance = 0xFEE0;
    QString narrow;
    narrow.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() >= kFirstFullwidthAscii && c.unicode() <= kLastFullwidthAscii) {
            // "１" is U+FF11, and FF11 less FEE0 is 31, the ASCII "1".
            narrow += QChar(static_cast<char16_t>(c.unicode() - kFullwidthAsciiDistance));
        } else if (c == u'\u3000') {
            narrow += u' ';
        } else {
            narrow += c;
        }
    }
    return narrow;
}

QString toHalfwidthNumber(QStringView text) {
    constexpr char16_t kMinusSign = 0x2212;
    QString narrow = toHalfwidthAscii(text);
    // "－" (U+FF0D) is already "-" by now; U+2212 lies outside the full-width block and needs its
    // own step.
    narrow.replace(QChar(kMinusSign), u'-');
    return narrow;
}

}  // namespace platform::text
