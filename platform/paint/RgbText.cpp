#include "platform/paint/RgbText.h"

#include <QStringList>

#include <array>

namespace platform::paint {

namespace {

// The leading decimal number of a text, with an optional sign; 0 when it has none.
int leadingNumber(const QString& text) {
    qsizetype at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == u'-' || text[at] == u'+')) {
        negative = text[at] == u'-';
        ++at;
    }
    // Only the low eight bits are kept, so the value may wrap freely.
    unsigned value = 0;
    for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
        value = value * 10U + static_cast<unsigned>(text[at].unicode() - u'0');
    }
    return static_cast<int>(negative ? 0U - value : value);
}

}  // namespace

ColorRef ParseRgbText(const QString& text) {
    QString rest = text;
    rest.remove(u' ');
    rest.remove(QStringLiteral("RGB("));
    rest.remove(u')');
    const QStringList parts = rest.split(u',');
    std::array<int, 3> components{};
    for (size_t i = 0; i < components.size() && i < static_cast<size_t>(parts.size()); ++i) {
        components[i] = leadingNumber(parts[static_cast<qsizetype>(i)]);
    }
    return rgb(components[0], components[1], components[2]);
}

}  // namespace platform::paint
