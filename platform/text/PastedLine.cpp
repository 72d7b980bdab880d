#include "platform/text/PastedLine.h"

#include <QRegularExpression>

#include <algorithm>

namespace platform::text {

// An empty text counts as blank too.
bool IsBlankPaste(const QString& pasted) {
    return std::all_of(pasted.begin(), pasted.end(),
                       [](QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; });
}

std::optional<QString> PastedLine(const QString& pasted) {
    // CR LF comes first so that the pair is one break.
    static const QRegularExpression lineBreak(u"\r\n|\r|\n"_qs);
    for (QString line : pasted.split(lineBreak)) {
        // Tabs go before the blank test, and the spaces of the chosen line stay: "\t\r\n 12\tA"
        // gives " 12A".
        line.remove(u'\t');
        if (!IsBlankPaste(line)) {
            return line;
        }
    }
    return std::nullopt;
}

}  // namespace platform::text
