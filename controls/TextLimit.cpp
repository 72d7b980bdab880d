#include "controls/TextLimit.h"

#include "platform/text/WholeCharacters.h"

#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace controls {

namespace {

using platform::text::countCharacters;

// A character's part of the limit: a line feed stands for the line break as it is stored.
qsizetype heldMeasure(QStringView character, int lineBreakUnits) {
    return character == u"\n" ? lineBreakUnits : countCharacters(character);
}

}  // namespace

void HoldDocumentToLimit(QTextDocument& document, int position, int added, int limit, int lineBreakUnits) {
    if (limit < 0 || added <= 0) {
        return;
    }
    const QString text = document.toPlainText();
    const qsizetype over = countCharacters(text) + text.count(u'\n') * (lineBreakUnits - 1) - limit;
    if (over <= 0) {
        return;
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // What came in may have joined the character after it (a mark typed before another mark): the cut starts at the
    // end of that character.
    finder.setPosition(std::min<qsizetype>(position + added, text.size()));
    const qsizetype end = finder.isAtBoundary() ? finder.position() : finder.toNextBoundary();
    qsizetype start = end;
    for (qsizetype removed = 0; start > position && removed < over;) {
        finder.setPosition(start);
        const qsizetype boundary = finder.toPreviousBoundary();
        if (boundary < 0) {
            break;
        }
        // Marks that came in joined to a base that was there go without it.
        const qsizetype previous = std::max<qsizetype>(boundary, position);
        removed += heldMeasure(QStringView(text).mid(previous, start - previous), lineBreakUnits);
        start = previous;
    }
    QTextCursor cursor(&document);
    cursor.setPosition(static_cast<int>(start));
    cursor.setPosition(static_cast<int>(end), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

}  // namespace controls
