/*
 * Reads the integer at the start of a text by hand, skipping blanks, taking one sign and clamping
 * the digits to the int range.
 */
#include "platform/text/LeadingNumber.h"

#include "platform/text/Halfwidth.h"

#include <QString>

#include <algorithm>
#include <limits>

namespace platform::text {

int leadingNumber(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r'))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Held to the int range as the C library's conversion does.
    constexpr long long kLimit = std::numeric_limits<int>::max();
    long long value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        // Stopping at 2147483648 keeps the product from overflowing however many digits follow,
        // yet leaves room for the lowest int: "99999999999" gives 2147483647, and with a "-"
        // before it -2147483648.
        value = std::min(value * 10 + (text[i].unicode() - u'0'), kLimit + 1);
    }
    if (negative) {
        return static_cast<int>(std::max(-value, -kLimit - 1));
    }
    return static_cast<int>(std::min(value, kLimit));
}

int leadingNumberAnyWidth(QStringView text) {
    // An ideographic space becomes an ordinary one here, so leadingNumber skips it.
    return leadingNumber(toHalfwidthNumber(text));
}

}  // namespace platform::text
