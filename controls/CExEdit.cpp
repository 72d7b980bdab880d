/*
 * Edits one text and reports its end to the parent with the key that ended it. An edit starts with
 * Reset and ends either through endEdit, by key or by call, or through focusOutEvent; both hide
 * the editor, store the committed text and set m_ended. Input method events pass through on their
 * way to the base class so that the kana reading can be collected. Changes to the document, typed,
 * pasted or set by code, run through holdToLimit.
 */
#include "controls/CExEdit.h"

#include "controls/ControlMessages.h"
#include "controls/TextLimit.h"
#include "platform/text/PastedLine.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/InputMethod.h"
#include "platform/ui/VirtualKeys.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTextBlock>

namespace controls {

namespace {

using namespace platform::ui;

QString withoutTabs(QString text) {
    text.remove(u'\t');
    return text;
}

}  // namespace

bool isKanaReading(const QString& text) {
    if (text.isEmpty()) {
        return false;
    }
    // One character outside the two kana blocks fails the whole text: かんじ passes, while かんj, still
    // half typed, does not. Half-width katakana lie outside the blocks too.
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const bool kana = (u >= 0x3041 && u <= 0x309F) || (u >= 0x30A0 && u <= 0x30FF) || u == 0x30FC;
        if (!kana) {
            return false;
        }
    }
    return true;
}

CExEdit::CExEdit(QWidget* parent) : QPlainTextEdit(parent) {
    // Lets Tab reach keyPressEvent in an editable text, where it ends the edit, instead of moving
    // the focus.
    setTabChangesFocus(false);
    SetMultiLine(false);
    // The connection belongs to the document present now; an editor given another document would
    // no longer hold its text to the limit.
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int added) { holdToLimit(position, added); });
}

void CExEdit::holdToLimit(int position, int added) {
    if (m_limit < 0 || m_cutting) {
        return;
    }
    // Cutting the text changes the document and so signals contentsChange again; the flag turns
    // that inner call away.
    m_cutting = true;
    HoldDocumentToLimit(*document(), position, added, m_limit);
    m_cutting = false;
}

bool CExEdit::SubclassDlgItem(int id, Dialog* dialog) {
    QWidget* old = dialog ? dialog->item(id) : nullptr;
    if (auto* line = qobject_cast<QLineEdit*>(old)) {
        setPlainText(line->text());
        setReadOnly(line->isReadOnly());
        SetAlignment(line->alignment());
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(old)) {
        setPlainText(plain->toPlainText());
        setReadOnly(plain->isReadOnly());
        SetMultiLine(true);
    } else {
        return false;
    }
    return dialog->replaceItem(id, this);
}

void CExEdit::Reset() {
    // Only a pointer to the font is kept, so the font must still exist at each Reset.
    if (m_font) {
        setFont(*m_font);
    }
    clear();
    m_committed.clear();
    m_reading.clear();
    m_pendingReading.clear();
    m_focusNoticeOff = false;
    // While m_ended is set, focusOutEvent reports nothing, so an editor that is used again needs
    // this before its next edit. The limit, the cell and the mode switches keep their values.
    m_ended = false;
}

void CExEdit::SetMultiLine(bool on) {
    m_multiLine = on;
    setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void CExEdit::SetAlignment(Qt::Alignment alignment) {
    QTextOption option = document()->defaultTextOption();
    // Only the horizontal part is taken; a line edit's alignment usually carries a vertical flag
    // as well.
    option.setAlignment(alignment & Qt::AlignHorizontal_Mask);
    document()->setDefaultTextOption(option);
}

void CExEdit::SetInputMethodOpen(bool open) {
    setInputMethodOpen(this, open);
}

bool CExEdit::isInputMethodOpen() const {
    return platform::ui::isInputMethodOpen(this);
}

void CExEdit::commitText() {
    m_committed = withoutTabs(toPlainText());
}

void CExEdit::endEdit(int key, Qt::KeyboardModifiers modifiers) {
    // Set before hide(), because hiding a focused editor takes its focus away, and focusOutEvent
    // would otherwise report the same edit as ended by focus loss. The text is committed before
    // the message so that the parent can read it while handling it.
    m_ended = true;
    hide();
    commitText();
    sendMessage(parentWidget(), WM_EXEDIT_ENDEDIT, EditEnded{key, m_cell, modifiers});
}

void CExEdit::keyPressEvent(QKeyEvent* e) {
    const int key = virtualKeyOf(e->key());
    const bool arrow = key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
    if (m_readOnlyNavigation) {
        if (key == VK_TAB || arrow) {
            QPlainTextEdit::keyPressEvent(e);
        } else {
            e->accept();
        }
        return;
    }
    const bool ending = key == VK_ESCAPE || key == VK_TAB || (!m_multiLine && (key == VK_RETURN || arrow));
    if (!ending) {
        QPlainTextEdit::keyPressEvent(e);
        return;
    }
    // Left and Right leave the editor only from the edges of the text. In "abc" with the caret at
    // 1 both just move it; Right ends the edit at 3 and Left at 0. A selection counts from its
    // start: with all of "abc" selected, Left ends the edit and Right stays inside.
    const int caret = textCursor().selectionStart();
    const int length = static_cast<int>(toPlainText().size());
    if ((key == VK_LEFT && caret != 0) || (key == VK_RIGHT && caret < length)) {
        QPlainTextEdit::keyPressEvent(e);
        return;
    }
    e->accept();
    // Qt marks keys of the numeric pad with KeypadModifier; the parent is given only the modifiers
    // that remain.
    endEdit(key, e->modifiers() & ~Qt::KeypadModifier);
}

void CExEdit::keyReleaseEvent(QKeyEvent* e) {
    QPlainTextEdit::keyReleaseEvent(e);
    if (m_liveText) {
        sendMessage(parentWidget(), WM_EXEDIT_TEXTCHANGE, EditTextChanged{toPlainText(), m_cell});
    }
}

void CExEdit::focusOutEvent(QFocusEvent* e) {
    QPlainTextEdit::focusOutEvent(e);
    if (m_readOnlyNavigation || m_focusNoticeOff || m_ended) {
        return;
    }
    // Read before hide(), after which the answer would be false in any case.
    const bool wasVisible = isVisible();
    QWidget* receiver = QApplication::focusWidget();
    // In global coordinates, as QCursor::pos() is.
    const QRect frame(mapToGlobal(QPoint(0, 0)), size());
    if (receiver && receiver == parentWidget() && frame.contains(QCursor::pos()) && wasVisible) {
        return;  // a click inside the editor that the grid took first
    }
    hide();
    commitText();
    m_ended = true;
    // VK_END stands here for an end by loss of focus, not for a pressed key; the last field tells
    // whether the mouse caused it.
    const EditEnded ended{VK_END, m_cell, Qt::NoModifier, e->reason() == Qt::MouseFocusReason};
    sendMessage(parentWidget(), WM_EXEDIT_ENDEDIT, ended);
    if (wasVisible) {
        sendMessage(parentWidget(), WM_EXEDIT_ENDEDIT, ended);
    } else {
        postMessage(parentWidget(), WM_EXEDIT_ENDEDIT, ended);
    }
}

void CExEdit::inputMethodEvent(QInputMethodEvent* e) {
    if (!m_readOnlyNavigation) {
        // The reading is the composition as it stood in kana, before it was converted.
        if (isKanaReading(e->preeditString())) {
            // For 漢字 the composition passes through かんじ, which is kept here. The converted 漢字 is
            // not kana and leaves it alone, so the commit of 漢字 adds かんじ to the reading.
            m_pendingReading = e->preeditString();
        }
        if (!e->commitString().isEmpty()) {
            m_reading += isKanaReading(e->commitString()) ? e->commitString() : m_pendingReading;
            // Emptied so that a later commit without a kana stage does not add this reading again.
            m_pendingReading.clear();
        }
    }
    QPlainTextEdit::inputMethodEvent(e);
}

void CExEdit::insertFromMimeData(const QMimeData* source) {
    if (m_readOnlyNavigation) {
        return;
    }
    if (m_multiLine || !source || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    if (const std::optional<QString> line = platform::text::PastedLine(source->text())) {
        // Replaces the selection, if there is one, and is held to the limit like typed text.
        insertPlainText(*line);
    }
}

void CExEdit::contextMenuEvent(QContextMenuEvent* e) {
    if (m_readOnlyNavigation) {
        e->accept();
        return;
    }
    QPlainTextEdit::contextMenuEvent(e);
}

void CExEdit::mousePressEvent(QMouseEvent* e) {
    if (m_readOnlyNavigation && e->button() == Qt::RightButton) {
        e->accept();
        return;
    }
    QPlainTextEdit::mousePressEvent(e);
}

}  // namespace controls
