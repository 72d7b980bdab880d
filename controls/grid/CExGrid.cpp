/*
 * Sets up the grid widget and connects it to its surroundings: the dialog it sits in, the parent
 * window that receives its notices, the status bar and the shared editor and list. One editor and
 * one list serve all cells, and the end of an edit comes back as a message through event(), which
 * passes it to OnEndEdit. Create puts the grid in a dialog and Setup then resets its view and
 * style. Notices sent to the parent run its handler at once, so code that goes on using a cell
 * must check what notifyCell returns.
 */
#include "controls/grid/CExGrid.h"

#include "controls/CExEdit.h"
#include "controls/CExList.h"
#include "controls/ControlMessages.h"
#include "controls/grid/GridMessages.h"
#include "controls/grid/GridTexts.h"
#include "platform/paint/Font.h"
#include "platform/ui/AppMessageBox.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Prompts.h"

#include <QFocusEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>

namespace controls {

namespace {

// One speaker shared by all grids; as a function-local static it exists from the first use, and it
// stays empty until the program installs one.
std::function<void(int)>& numberSpeaker() {
    static std::function<void(int)> speaker;
    return speaker;
}

QFont gridFace(int height, int weight) {
    return platform::paint::makeQFont({QString::fromUtf16(kGridFace), height, weight});
}

}  // namespace

CExGrid::CExGrid(QWidget* parent) : QWidget(parent) {
    m_gridFont = gridFace(kGridFontHeight, 0);
    m_buttonFont = gridFace(kButtonFontHeight, kHeavyWeight);
    m_arrowFont = gridFace(kArrowFontHeight, kHeavyWeight);
    // Must be read before the two counter fonts below, which take their name, size and weight from
    // it.
    m_countSettings = common::GetConfig().gridCount();
    m_counterBoxFont = platform::paint::makeQFont(
        {m_countSettings.fontName, m_countSettings.fontSize, m_countSettings.bold ? kBoldWeight : 0});
    m_cellCounterFont = gridFace(m_countSettings.cellFontSize, kHeavyWeight);
    setFont(m_gridFont);

    m_statusTimer = new QTimer(this);
    m_statusTimer->setSingleShot(true);
    m_statusTimer->setInterval(kStatusTimerMs);
    // The stored text is emptied together with the pane, so statusText() does not report a message
    // that is no longer shown.
    connect(m_statusTimer, &QTimer::timeout, this, [this] {
        m_statusText.clear();
        writeStatusPane({});
    });
    m_dragTimer = new QTimer(this);
    m_dragTimer->setInterval(kDragScrollTimerMs);
    connect(m_dragTimer, &QTimer::timeout, this, [this] { onDragScrollTimer(); });

    m_editor = new CExEdit(this);
    m_editor->setProperty("controlId", kEditorId);
    m_editor->hide();
    // The parent hears of the editor's keys as of the grid's own.
    m_editor->installEventFilter(this);
    // A counter cell's box counts what the editor holds however it came there: a key, the input method, a paste.
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] {
        if (m_editCell && m_editCell->control == m_editor && m_editCell->hasFlag(kCellCounter)) {
            m_liveEditorText = m_editor->toPlainText();
            update();
        }
    });
    m_list = new CExList(this);
    m_list->setProperty("controlId", kListId);
    m_list->hide();
    // A list that closes without a choice (an empty one) still ends its edit.
    m_list->installEventFilter(this);

    m_ownVertical = new QScrollBar(Qt::Vertical, this);
    m_ownHorizontal = new QScrollBar(Qt::Horizontal, this);
    m_ownVertical->hide();
    m_ownHorizontal->hide();
    connectBar(m_ownVertical, true);
    connectBar(m_ownHorizontal, false);

    m_contextMenu = new QMenu(this);

    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt reports mouse moves only while a button is held.
    setMouseTracking(true);
    // Qt no longer erases the background before a paint event, so the drawing has to cover the
    // whole area it is asked for.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CExGrid::~CExGrid() {
    // The window that would hear of a stored edit is going away too: an open edit is dropped.
    m_destroying = true;
    RemoveAll(true);
}

// The placeholder supplies parent, geometry and stacking order, so all three are taken before it
// is hidden. It is deleted later, from the event loop, and setItem makes the dialog find the grid
// under the same id. Without a parent or a placeholder nothing is changed.
bool CExGrid::Create(int controlId, platform::ui::Dialog* parent) {
    QWidget* placeholder = parent ? parent->item(controlId) : nullptr;
    if (!placeholder) {
        return false;
    }
    setParent(placeholder->parentWidget());
    setGeometry(placeholder->geometry());
    stackUnder(placeholder);
    placeholder->hide();
    placeholder->deleteLater();
    parent->setItem(controlId, this);
    setProperty("controlId", controlId);
    m_controlId = controlId;
    // setParent hides a widget, so it has to be shown again.
    show();
    return true;
}

// Band colours and the hint text are reset here, so a screen sets its own after this call. A row
// height below 1 is raised to 1. Columns and cells are left as they are.
void CExGrid::Setup(int rowHeight, int styleFlags, const std::optional<QFont>& defaultColumnFont) {
    m_scrollX = 0;
    m_scrollY = 0;
    m_mouseState = 0;
    m_style = styleFlags;
    m_rowHeight = std::max(rowHeight, 1);
    m_relayout = true;
    m_pasteRunning = false;
    m_deleteRunning = false;
    m_suppressNextMove = false;
    m_bandColor1 = kBandColor1;
    m_bandColor2 = kBandColor2;
    m_ownHint.clear();
    // A read-only grid keeps the default column font it had; the argument is ignored.
    if (!m_readOnly) {
        m_defaultColumnFont = defaultColumnFont;
    }
    activateWindow();
    setFocus();
}

void CExGrid::setNumberSpeaker(std::function<void(int)> speaker) {
    numberSpeaker() = std::move(speaker);
}

// The link works one way: for two grids to clear each other, each must be added to the other. Null
// and the grid itself are ignored.
void CExGrid::addFocusPartner(CExGrid* grid) {
    if (grid && grid != this) {
        m_focusPartners.emplace_back(grid);
    }
}

void CExGrid::notify(int message, std::any payload) const {
    platform::ui::sendMessage(parent(), message, std::move(payload));
}

// A missing cell, or one without a column, sends nothing and counts as success. A posted notice
// also returns true at once, because its handler has not run yet and cannot have removed anything.
bool CExGrid::notifyCell(int message, const GridCell* cell, bool post) const {
    if (!cell || !cell->column) {
        return true;
    }
    GridCellNotice notice{cell->column, cell->column->name, cell->column->positionOf(cell)};
    if (post) {
        platform::ui::postMessage(parent(), message, notice);
        return true;
    }
    // The handler may delete the very cell the caller holds, so the pointer cannot be tested
    // afterwards. The removal count is compared instead: 7 before and 8 after gives false, and the
    // caller must not touch the cell again.
    const std::uint64_t removals = m_cellRemovals;
    platform::ui::sendMessage(parent(), message, notice);
    return m_cellRemovals == removals;
}

void CExGrid::showMessage(const QString& text, platform::ui::MessageIcon icon) const {
    platform::ui::messageBox(platform::ui::mainWindow(), text, platform::ui::applicationTitle(), icon);
}

void CExGrid::speakNumber(int value) {
    if (numberSpeaker()) {
        numberSpeaker()(value);
    }
}

void CExGrid::writeStatusPane(const QString& text) {
    // The QPointer turns null when the assigned bar is destroyed, and the text then goes to the
    // main window's bar.
    if (CExStatusBar* bar = m_statusBar ? m_statusBar.data() : mainStatusBar()) {
        bar->SetPaneText(0, text);
    }
}

void CExGrid::ShowStatusText(const QString& text) {
    m_statusText = text;
    writeStatusPane(text);
    // Starting a running timer restarts it, so a second message gets its full time instead of the
    // remainder of the first one's.
    m_statusTimer->start();
}

// The input method is on only for a cell that carries kCellImeOn; no current cell switches it off.
// The attribute is touched only when it changes.
void CExGrid::setImeFor(const GridCell* cell) {
    const bool on = cell && cell->hasFlag(kCellImeOn);
    if (testAttribute(Qt::WA_InputMethodEnabled) != on) {
        setAttribute(Qt::WA_InputMethodEnabled, on);
    }
}

void CExGrid::focusInEvent(QFocusEvent* event) {
    // Partners are held as QPointers, so a grid destroyed since it was added is skipped. Their
    // current cell is cleared without a notice.
    for (const auto& partner : m_focusPartners) {
        if (partner) {
            partner->ClearSelection();
            partner->SetCurrentCell(nullptr, false);
            partner->update();
        }
    }
    m_hasFocus = true;
    setImeFor(m_current);
    repaintCell(m_current);
    QWidget::focusInEvent(event);
}

void CExGrid::focusOutEvent(QFocusEvent* event) {
    m_hasFocus = false;
    repaintCell(m_current);
    QWidget::focusOutEvent(event);
}

// Handles messages before QWidget sees them. Both the payload type and the id must match before an
// edit message is acted on and its result set to 1; any other message is still consumed here, with
// its result left alone.
bool CExGrid::event(QEvent* e) {
    if (e->type() == platform::ui::MessageEvent::eventType()) {
        auto* message = static_cast<platform::ui::MessageEvent*>(e);
        if (const auto* ended = platform::ui::payloadAs<EditEnded>(message->payload());
            ended && message->id() == WM_EXEDIT_ENDEDIT) {
            OnEndEdit(ended->key, ended->modifiers, ended->cell, ended->byClick);
            message->setResult(1);
        } else if (const auto* live = platform::ui::payloadAs<EditTextChanged>(message->payload());
                   live && message->id() == WM_EXEDIT_TEXTCHANGE) {
            // The pointer form of any_cast gives null instead of throwing when the context holds
            // something else, and OnLiveText then receives a null cell.
            const auto* cell = std::any_cast<GridCell*>(&live->cell);
            OnLiveText(live->text, cell ? *cell : nullptr);
            message->setResult(1);
        }
        return true;
    }
    // Tab and Shift+Tab move between cells instead of moving the focus on.
    if (e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        // QWidget::event would use these keys for focus changes before keyPressEvent could see
        // them. Qt reports Shift+Tab as Key_Backtab, hence both codes.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::event(e);
}

}  // namespace controls
