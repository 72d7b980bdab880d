#include "sentences/screens/SentenceEditLimit.h"

#include "controls/TextLimit.h"
#include "sentences/SentenceText.h"

#include <QPlainTextEdit>

namespace sentences::screens {

void HoldToSentenceLength(QPlainTextEdit& edit) {
    // A sentence wraps at the edit's width, as the printed form wraps it.
    edit.setLineWrapMode(QPlainTextEdit::WidgetWidth);
    edit.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QTextDocument* document = edit.document();
    QObject::connect(document, &QTextDocument::contentsChange, &edit, [document](int position, int, int added) {
        controls::HoldDocumentToLimit(*document, position, added, kSentenceLength);
    });
}

}  // namespace sentences::screens
