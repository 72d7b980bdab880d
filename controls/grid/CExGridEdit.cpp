#include "controls/CExEdit.h"
#include "controls/CExList.h"
#include "controls/grid/CExGrid.h"
#include "controls/grid/GridCellValidation.h"
#include "controls/grid/GridMessages.h"
#include "platform/text/Kana.h"
#include "platform/ui/OpenEdits.h"
#include "platform/ui/VirtualKeys.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QScrollBar>

#include <cmath>

namespace controls {

namespace {

using namespace platform::ui;

int qtKeyOf(int virtualKey) {
    switch (virtualKey) {
        case VK_TAB:
            return Qt::Key_Tab;
        case VK_RETURN:
            return Qt::Key_Return;
        case VK_ESCAPE:
            return Qt::Key_Escape;
        case VK_LEFT:
            return Qt::Key_Left;
        case VK_UP:
            return Qt::Key_Up;
        case VK_RIGHT:
            return Qt::Key_Right;
        case VK_DOWN:
            return Qt::Key_Down;
        default:
            return Qt::Key_End;
    }
}

// Cells keep Windows line breaks; the editor works with line feeds.
QString toEditorText(QString text) {
    return text.replace(u"\r\n"_qs, u"\n"_qs);
}

QString fromEditorText(QString text) {
    return text.replace(u"\n"_qs, u"\r\n"_qs);
}

// A character that replaces a cell's text when typed on it: printable, not a control character.
bool isTypedCharacter(const QString& typed) {
    return !typed.isEmpty() && std::all_of(typed.begin(), typed.end(), [](QChar c) { return c.isPrint(); });
}

int digitsOf(int value) {
    return value > 0 ? static_cast<int>(std::log10(static_cast<double>(value))) + 1 : 1;
}

}  // namespace

void CExGrid::BeginEdit(GridCell* cell) {
    if (!cell || m_editBlocked || m_readOnly || (cell->state & kStateEditing)) {
        return;
    }
    const bool text = cell->type == GridCellType::Text;
    if ((!text && cell->type != GridCellType::List) || cell->isLockedOrDisabled() ||
        (text && cell->hasFlag(kCellNoEditor))) {
        return;
    }
    if (m_editCell && m_editCell != cell) {
        endEdit();
    }
    platform::ui::editOpened(this);
    // A cell made current without scrolling (by the program, or before the grid had its size) comes into view:
    // an editor placed outside the view would close at once and drop the key that opened it.
    ScrollCellIntoView(cell, 0);
    const QFont font = cell->font ? *cell->font : m_defaultColumnFont.value_or(m_gridFont);
    cell->state |= kStateEditing;
    m_editCell = cell;
    m_editorCell = cell;
    if (!text) {
        cell->control = m_list;
        m_list->clear();
        m_list->setFont(font);
        m_list->SetCellContext(cell);
        const QStringList items = cell->reading.split(u';', Qt::SkipEmptyParts);
        for (const QString& item : items) {
            auto* row = new QListWidgetItem(item, m_list);
            row->setSizeHint(QSize(cell->column->width, cell->height));
        }
        if (m_list->count() > 0) {
            m_list->setCurrentRow(0);
        }
        placeEditControls();
        m_list->show();
        m_list->raise();
        m_list->activateWindow();
        m_list->setFocus();
        repaintCell(cell);
        return;
    }

    ColorRef back = cell->backColor;
    if (back == kDefaultColor) {
        const bool odd = (m_style & kGridBanded) && (cell->column->positionOf(cell) / std::max(m_bandSize, 1)) % 2;
        back = odd ? m_bandColor2 : m_bandColor1;
    }
    m_editor->Reset();
    QPalette palette = m_editor->palette();
    palette.setColor(QPalette::Base, platform::paint::toQColor(back));
    m_editor->setPalette(palette);
    m_editor->setFont(font);
    m_editor->SetAlignment(cell->hasFlag(kCellCentred) ? Qt::AlignHCenter
                           : cell->hasFlag(kCellRight) ? Qt::AlignRight
                                                       : Qt::AlignLeft);
    // Free text keeps Enter and the arrows; multi-line cells wrap unless they scroll sideways.
    m_editor->SetMultiLine(cell->hasFlag(kCellFreeText));
    const bool wraps = cell->hasFlag(kCellMultiLine) && !cell->hasFlag(kCellEditorScrolls);
    m_editor->setLineWrapMode(wraps ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    m_editor->setVerticalScrollBarPolicy(cell->hasFlag(kCellMultiLine) ? Qt::ScrollBarAsNeeded
                                                                       : Qt::ScrollBarAlwaysOff);
    m_editor->SetCellContext(cell);
    m_editor->SetTextLimit(-1);
    m_editor->setText(toEditorText(cell->text));
    m_editor->selectAll();
    int limit = kEditorTextLimit;
    if (cell->hasLimit(kLimitMaxValue)) {
        limit = digitsOf(cell->limits.maxValue);
    }
    if (cell->hasLimit(kLimitMaxChars)) {
        limit = cell->limits.maxChars;
    }
    if (cell->hasLimit(kLimitMaxBytes)) {
        limit = cell->maxBytes;
    }
    m_editor->SetTextLimit(limit);
    m_editor->SetFocusNoticeOff(m_style & kGridKeepEditOnFocusLoss);
    m_editor->SetLiveText(m_liveText);
    m_editor->SetInputMethodOpen(cell->hasFlag(kCellImeOn));
    cell->control = m_editor;
    m_liveEditorText = cell->text;
    placeEditControls();
    if (m_editCell != cell) {
        return;  // the cell lies outside the view
    }
    m_editor->show();
    m_editor->raise();
    m_editor->setFocus();
    update();
}

void CExGrid::releaseEditControl(GridCell* cell) {
    if (m_editorCell == cell) {
        m_editorCell = nullptr;
    }
    if (cell) {
        cell->control = nullptr;
    }
    // The focus stays with the grid rather than going on to the next control of the screen.
    if (!m_destroying && (m_editor->hasFocus() || m_list->hasFocus())) {
        m_editor->SetFocusNoticeOff(true);
        setFocus();
    }
    if (m_editor->isVisible()) {
        m_editor->SetFocusNoticeOff(true);
        m_editor->hide();
    }
    if (m_list->isVisible()) {
        m_list->hide();
    }
}

void CExGrid::endEdit() {
    GridCell* cell = m_editCell;
    if (!cell) {
        return;
    }
    cell->state &= ~kStateEditing;
    m_editCell = nullptr;
    const bool editorServes = m_editorCell == cell && cell->control == m_editor && !m_editor->hasEnded();
    if (m_destroying || !editorServes) {
        // The list ends only with a choice or Esc: closed any other way it stores nothing.
        releaseEditControl(cell);
        m_liveEditorText.clear();
        repaintCell(cell);
        return;
    }
    // As when the editor loses the focus: what it holds is stored and nothing moves.
    if (m_editor->hasFocus()) {
        setFocus();
    }
    if (m_editorCell == cell && !m_editor->hasEnded()) {
        m_editor->EndEdit(VK_END);
    }
}

bool CExGrid::endOpenEdit() {
    GridCell* cell = m_editCell;
    if (!cell) {
        return true;
    }
    if (m_destroying || m_editorCell != cell || cell->control != m_editor || m_editor->hasEnded()) {
        endEdit();
        return true;
    }
    platform::ui::commitComposition(m_editor);
    const QString typed = m_editor->text();
    if (fromEditorText(typed).remove(u'\t') == cell->text) {
        // Opened and left as it was: nothing to store, and nothing marked changed.
        CommitEdit(Qt::Key_Escape, Qt::NoModifier, cell, {}, {});
        return true;
    }
    const std::uint64_t removals = m_cellRemovals;
    endEdit();
    if ((!m_commitRefused && !m_refusedByOwner) || removals != m_cellRemovals) {
        return true;
    }
    // The refused value stays before the teacher to mend, and the way out waits.
    BeginEdit(cell);
    if (m_editCell == cell && cell->control == m_editor) {
        m_editor->setText(typed);
        m_editor->moveCursor(QTextCursor::End);
    }
    return false;
}

void CExGrid::OnEndEdit(int virtualKey, Qt::KeyboardModifiers modifiers, const std::any& cellContext, bool byClick) {
    const auto* context = std::any_cast<GridCell*>(&cellContext);
    GridCell* cell = context ? *context : nullptr;
    // The second notice of a lost focus, or a cell that went while its end was on its way.
    if (!cell || cell != m_editorCell || !cell->control) {
        return;
    }
    if (cell->column && (cell->column->defaultFlags & kColumnBandEditor) && !m_bandEditorRect.isEmpty()) {
        update(m_bandEditorRect);
    }
    const bool list = cell->type == GridCellType::List;
    const QString text = list ? m_list->committedText() : fromEditorText(m_editor->committedText());
    const QString reading = list ? QString() : m_editor->readingText();
    // A key ended the edit: the keyboard goes on in the grid. A lost focus leaves the focus where it went.
    if (virtualKey != VK_END) {
        setFocus();
    }
    CommitEdit(qtKeyOf(virtualKey), modifiers, cell, text, reading);
    // A press elsewhere took the focus from a value that is refused: the refusal has been told, and the press,
    // a way out like any other, does not act.
    if (byClick && (m_commitRefused || m_refusedByOwner)) {
        platform::ui::refuseThePressInFlight();
    }
}

void CExGrid::CommitEdit(int key, Qt::KeyboardModifiers modifiers, GridCell* cell, const QString& committedText,
                         const QString& reading) {
    if (!cell) {
        return;
    }
    cell->state &= ~kStateEditing;
    releaseEditControl(cell);
    if (m_editCell == cell) {
        m_editCell = nullptr;
    }
    const bool text = cell->type == GridCellType::Text;
    bool changed = false;
    bool digitsStored = false;
    m_commitRefused = false;
    m_refusedByOwner = false;
    if (key != Qt::Key_Escape) {
        if (text && cell->hasFlag(kCellDigits)) {
            GridUndoList list;
            digitsStored = SetCellValue(cell, committedText, std::nullopt, true, true, false, &list);
            m_commitRefused = !digitsStored;
            if (digitsStored) {
                if (m_numberReadBack && !cell->text.isEmpty()) {
                    speakNumber(leadingNumber(cell->text));
                }
                PushUndoStep(std::move(list));
            }
        } else if (text) {
            if (SetCellValue(cell, committedText, std::nullopt, true, false, false, nullptr)) {
                // Only a composition gives a reading; without one the cell keeps the reading it had.
                if (!reading.isEmpty()) {
                    cell->reading = cutText(platform::text::toFullwidthHiragana(reading), kMaxReading);
                }
                changed = true;
            } else {
                m_commitRefused = true;
            }
        } else if (cell->type == GridCellType::List) {
            SetCellValue(cell, committedText, std::nullopt, true, false, false, nullptr);
            changed = true;
        }
    }
    if (changed || digitsStored) {
        if (changed) {
            notifyCell(WM_EXGRID_CELLCHANGED, cell);
        }
        notify(WM_EXGRID_EDITDONE);
        if (text && !m_suppressNextMove) {
            HandleKey(key, modifiers);
        }
        m_suppressNextMove = false;
    }
    if (text) {
        m_liveEditorText.clear();
        update();
    } else {
        repaintCell(cell);
    }
}

void CExGrid::OnLiveText(const QString& text, GridCell* cell) {
    if (!cell || cell != m_editCell) {
        return;
    }
    if (AutoAdvanceReached(*cell, text)) {
        // No further digit fits: the value is stored as if the editor lost the focus, and the next cell opens.
        const bool acceptable = AutoAdvanceAcceptable(*cell, text);
        endEdit();
        if (acceptable) {
            HandleKey(Qt::Key_Return, Qt::NoModifier);
            openEditorFromKey(Qt::Key_F2, {}, Qt::NoModifier);
        }
        return;
    }
    m_liveEditorText = text;
    update();
}

bool CExGrid::openEditorFromKey(int key, const QString& typed, Qt::KeyboardModifiers modifiers) {
    const bool ctrl = (modifiers & Qt::ControlModifier) || (m_style & kGridCtrlAlwaysHeld);
    if (m_editCell || m_readOnly || ctrl || (modifiers & (Qt::AltModifier | Qt::ShiftModifier))) {
        return false;
    }
    const bool f2 = key == Qt::Key_F2;
    const bool backspace = key == Qt::Key_Backspace;
    if (!f2 && !backspace && !isTypedCharacter(typed)) {
        return false;
    }
    GridCell* target = m_current ? m_current : (m_selection.empty() ? nullptr : m_selection.front());
    if (!target) {
        return false;
    }
    switch (target->type) {
        case GridCellType::CheckBox:
        case GridCellType::Button:
            // Any character clicks the cell's button.
            if (!f2 && buttonTakesClicks(target)) {
                ClickCellButton(target, modifiers);
                setFocus();
            }
            return true;
        case GridCellType::Text:
            break;
        default:
            return false;
    }
    if (m_typingBlocked) {
        return true;
    }
    if (target->isLockedOrDisabled() || target->hasFlag(kCellNoEditor)) {
        if (backspace) {
            SetCellValue(target, {}, std::nullopt, false, true, true, nullptr);
            repaintCell(target);
        }
        return true;
    }
    BeginEdit(target);
    if (m_editCell != target) {
        return true;
    }
    m_editor->setText(f2 ? toEditorText(target->text) : (backspace ? QString() : typed));
    m_editor->moveCursor(QTextCursor::End);
    m_editor->ensureCursorVisible();
    return true;
}

void CExGrid::inputMethodEvent(QInputMethodEvent* e) {
    const bool composing = !e->preeditString().isEmpty() || !e->commitString().isEmpty();
    if (composing && !m_editCell) {
        // The composition goes on in the editor, which opens empty on the cell.
        GridCell* target = m_current ? m_current : (m_selection.empty() ? nullptr : m_selection.front());
        if (target && target->type == GridCellType::Text && !m_readOnly && !m_typingBlocked &&
            !target->isLockedOrDisabled() && !target->hasFlag(kCellNoEditor)) {
            BeginEdit(target);
            if (m_editCell == target) {
                m_editor->setText({});
            }
        } else if (target && (target->type == GridCellType::CheckBox || target->type == GridCellType::Button) &&
                   !m_readOnly && buttonTakesClicks(target) && !e->commitString().isEmpty()) {
            ClickCellButton(target, Qt::NoModifier);
        }
    }
    if (m_editCell && m_editCell->control == m_editor) {
        QCoreApplication::sendEvent(m_editor, e);
    }
    e->accept();
}

QRect CExGrid::editorGeometry(const QRect& cell) const {
    const GridColumn* column = m_editCell ? m_editCell->column : nullptr;
    if (column && (column->defaultFlags & kColumnBandEditor)) {
        const int h = m_defaultColumnFont ? QFontMetrics(*m_defaultColumnFont).height() : 0;
        const int d = (cell.height() - h - 2) / 2;
        return {cell.left() + 1, cell.top() + d + 2, cell.width() - 1, h + d + 1};
    }
    return {cell.left() + 1, cell.top() + 1, cell.width() - 1, cell.height() - 1};
}

void CExGrid::placeEditControls() {
    if (!m_editCell || m_editorCell != m_editCell) {
        return;
    }
    const QRect cell = cellRect(m_editCell).translated(-m_scrollX, -m_scrollY);
    if (!cell.intersects(clientRect())) {
        // An edited cell that scrolled out of view keeps what was typed.
        endEdit();
        return;
    }
    if (m_editCell->control == m_list) {
        placeList(cell);
        return;
    }
    m_editor->setGeometry(editorGeometry(cell));
    m_bandEditorRect = (m_editCell->column->defaultFlags & kColumnBandEditor) ? cell : QRect();
}

void CExGrid::placeList(const QRect& cell) {
    const int itemHeight = m_editCell->height;
    const int width = m_editCell->column->width + 2 * kListFrame;
    const int height = std::min(m_list->count() * itemHeight + 2 * kListFrame, clientRect().height());
    int top = cell.top();
    if (top + height > this->height()) {
        top = this->height() - height;
    }
    m_list->setGeometry(cell.left() + 1, top + 1, width, height);
}

bool CExGrid::editorServesEdit() const {
    return m_editCell && m_editorCell == m_editCell && m_editCell->control == m_editor && m_editor->isVisible();
}

bool CExGrid::advanceFullCell(QKeyEvent* key) {
    GridCell* cell = m_editCell;
    if (!m_liveText || !editorServesEdit() || !isTypedCharacter(key->text()) || m_editor->textCursor().hasSelection() ||
        !AutoAdvanceReached(*cell, m_editor->text())) {
        return false;
    }
    // A digit struck before the key that filled the cell was let go: the full cell moves on first, as that key's
    // release would have made it, and the digit starts the next cell.
    OnLiveText(m_editor->text(), cell);
    if (editorServesEdit()) {
        return false;
    }
    QCoreApplication::sendEvent(this, key);
    return true;
}

bool CExGrid::eventFilter(QObject* watched, QEvent* e) {
    if (watched == m_editor && e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (!(key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) &&
            !m_editor->isInputMethodOpen()) {
            notify(WM_EXGRID_KEYDOWN, GridKeyDownNotice{key->key()});
        }
        if (advanceFullCell(key)) {
            return true;
        }
    }
    // The list hides itself without a word when nothing is chosen in it.
    if (watched == m_list && e->type() == QEvent::Hide && m_editorCell && m_editorCell->control == m_list &&
        m_editCell == m_editorCell) {
        QTimer::singleShot(0, this, [this, cell = m_editorCell] {
            if (cell == m_editorCell && m_editCell == cell && !m_list->isVisible()) {
                CommitEdit(Qt::Key_Escape, Qt::NoModifier, cell, {}, {});
                setFocus();
            }
        });
    }
    return QWidget::eventFilter(watched, e);
}

}  // namespace controls
