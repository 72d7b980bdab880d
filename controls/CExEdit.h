#pragma once

#include <QPlainTextEdit>

#include <any>

namespace platform::ui {
class Dialog;
}

namespace controls {

// The grid's in-cell editor, also a plain edit on a few dialogs. It decides which keys end the edit, reports the
// ending key and the final text to its parent (WM_EXEDIT_ENDEDIT), can report the live text on every key release
// (WM_EXEDIT_TEXTCHANGE), and collects the reading (kana) of the text composed with the input method.
class CExEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit CExEdit(QWidget* parent = nullptr);

    // Takes over the template edit of the id; false when the dialog has none.
    bool SubclassDlgItem(int id, platform::ui::Dialog* dialog);

    // Begins a new edit: the font (when set) applied, the text, committed text and reading emptied, the edit
    // no longer ended.
    void Reset();

    void SetCellContext(std::any cell) { m_cell = std::move(cell); }
    const std::any& cellContext() const { return m_cell; }
    void SetEditFont(const QFont* font) { m_font = font; }
    // Losing the focus does not end the edit.
    void SetFocusNoticeOff(bool on) { m_focusNoticeOff = on; }
    // Report the text on every key release.
    void SetLiveText(bool on) { m_liveText = on; }
    // Only Tab and the arrow keys pass; every other key is swallowed and there is no context menu.
    void SetReadOnlyNavigation(bool on) { m_readOnlyNavigation = on; }
    // Enter and the arrow keys stay in the editor.
    void SetMultiLine(bool on);
    void SetAlignment(Qt::Alignment alignment);
    // Japanese input while the editor has the focus (open), or plain characters only (closed).
    void SetInputMethodOpen(bool open);
    bool isInputMethodOpen() const;

    QString text() const { return toPlainText(); }
    void setText(const QString& text) { setPlainText(text); }
    // The text at the end of the edit, Tab characters removed.
    const QString& committedText() const { return m_committed; }
    // The readings of the compositions completed during the edit, in order.
    const QString& readingText() const { return m_reading; }
    bool hasEnded() const { return m_ended; }
    // Ends the edit as the key would: hides, commits and reports it (the grid ends an open edit this way).
    void EndEdit(int key) { endEdit(key, Qt::NoModifier); }
    // The most characters the text may hold (platform/text/WholeCharacters.h: 𠮷 and 葛󠄀 count one, a line break
    // two, as it is stored); -1 for no limit.
    void SetTextLimit(int limit) { m_limit = limit; }
    int textLimit() const { return m_limit; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // A one-line editor takes the first line of a pasted text, and nothing of a blank one.
    void insertFromMimeData(const QMimeData* source) override;

private:
    void endEdit(int key, Qt::KeyboardModifiers modifiers);
    void commitText();
    void holdToLimit(int position, int added);

    std::any m_cell;
    QString m_committed;
    QString m_reading;
    QString m_pendingReading;
    bool m_focusNoticeOff = false;
    bool m_liveText = false;
    const QFont* m_font = nullptr;
    bool m_readOnlyNavigation = false;
    bool m_multiLine = false;
    bool m_ended = false;
    int m_limit = -1;
    bool m_cutting = false;
};

// Whether a text is kana only (hiragana, katakana, the long vowel mark): the form a composition has before
// conversion.
bool isKanaReading(const QString& text);

}  // namespace controls
