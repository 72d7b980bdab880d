#include "controls/TextLimit.h"

#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace controls {

void HoldDocumentToLimit(QTextDocument& document, int position, int added, int limit, int lineBreakUnits) {
    if (limit < 0 || added <= 0) {
        return;
    }
    const QString text = document.toPlainText();
    const int over = static_cast<int>(text.size() + text.count(u'\n') * (lineBreakUnits - 1)) - limit;
    if (over <= 0) {
        return;
    }
    const int end = std::min(position + added, static_cast<int>(text.size()));
    int start = end;
    for (int counted = 0; start > position && counted < over; --start) {
        counted += text[start - 1] == u'\n' ? lineBreakUnits : 1;
    }
    if (start > 0 && start < text.size() && text[start].isLowSurrogate() && text[start - 1].isHighSurrogate()) {
        --start;
    }
    QTextCursor cursor(&document);
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

}  // namespace controls
