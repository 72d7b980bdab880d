/*
 * Turns mouse input into selection, cell clicks, edits and scrolling. A press sets m_mouseState to
 * 1, the first move with the left button held makes it 2 and starts the drag timer, and endPress
 * returns it to 0. While dragging, the cells covered are only a preview; the release turns them
 * into selection. Presses on a cell's own button go a separate way through m_buttonDown and never
 * start a drag.
 */
#include "controls/grid/CExGrid.h"
#include "controls/grid/GridMessages.h"
#include "controls/grid/GridTexts.h"
#include "platform/ui/WheelTurn.h"

#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>

#include <utility>

namespace controls {

namespace {

bool ctrlHeld(Qt::KeyboardModifiers modifiers, int style) {
    return (modifiers & Qt::ControlModifier) || (style & kGridCtrlAlwaysHeld);
}

Qt::KeyboardModifiers plainModifiers(Qt::KeyboardModifiers modifiers) {
    return modifiers & ~Qt::KeypadModifier;
}

}  // namespace

// Takes a point in widget coordinates and returns the master of a merged area instead of the inner
// cell that was hit. Null means outside the client area, right of the last column or below the
// last cell. A point on a shared border belongs to the cell on its right or below it.
GridCell* CExGrid::HitTest(QPoint point) const {
    if (!clientRect().contains(point)) {
        return nullptr;
    }
    const QPoint content = point + QPoint(m_scrollX, m_scrollY);
    int left = 0;
    for (GridColumn* column : m_columns) {
        if (!column) {
            continue;
        }
        if (content.x() >= left && content.x() < left + column->width) {
            int top = 0;
            for (const auto& cell : column->cells) {
                if (content.y() >= top && content.y() < top + cell->height) {
                    return cell->areaMaster();
                }
                top += cell->height;
            }
            return nullptr;
        }
        left += column->width;
    }
    return nullptr;
}

void CExGrid::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    m_lastMouse = point;
    if (event->button() == Qt::LeftButton) {
        onLeftButtonDown(point, plainModifiers(event->modifiers()));
    } else if (event->button() == Qt::RightButton) {
        onRightButtonDown(point, plainModifiers(event->modifiers()));
    }
    event->accept();
}

void CExGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click is a press like any other.
    mousePressEvent(event);
}

void CExGrid::onLeftButtonDown(QPoint point, Qt::KeyboardModifiers modifiers) {
    m_mouseState = 1;
    // Kept in content coordinates, so that the start of a drag stays on its cell while the grid
    // scrolls underneath.
    m_pressPoint = point + QPoint(m_scrollX, m_scrollY);
    setFocus(Qt::MouseFocusReason);
    GridCell* hit = HitTest(point);
    // The button of a check-box or button cell takes its own clicks.
    if (hit && (hit->type == GridCellType::CheckBox || hit->type == GridCellType::Button) && buttonTakesClicks(hit) &&
        buttonArea(hit, cellRect(hit).translated(-m_scrollX, -m_scrollY)).contains(point)) {
        // The click itself waits for the release. State 0 keeps the press from becoming a drag
        // selection.
        m_mouseState = 0;
        m_buttonDown = hit;
        repaintCell(hit);
        return;
    }
    const bool ctrl = ctrlHeld(modifiers, m_style);
    const bool shift = (modifiers & Qt::ShiftModifier) && (m_style & kGridMultiSelect);
    if (!hit || (modifiers & Qt::AltModifier)) {
        return;
    }
    // A false answer to the notice ends the press before current cell, selection or open edit are
    // touched.
    if (hit->hasFlag(kCellSelectable) && hit->hasFlag(kCellClickable) && !notifyCell(WM_EXGRID_CELLMOUSEDOWN, hit)) {
        return;
    }
    GridCell* cell = hit->areaMaster();
    if (!cell->hasFlag(kCellSelectable)) {
        return;
    }
    // With Shift the current cell stays, as it is the fixed corner of the range.
    if (!shift) {
        SetCurrentCell(cell, true);
    }
    m_pressed = cell;
    // A plain press on the one cell already selected arms m_secondClick, and the release then
    // opens the edit. If another cell is being edited, this press only ends that edit.
    if (m_selection.size() == 1 && m_selection.front() == cell && !shift && !ctrl) {
        if (!m_editCell || m_editCell == cell) {
            m_secondClick = cell;
        } else {
            endEdit();
        }
        return;
    }
    if (m_editCell && m_editCell != cell) {
        endEdit();
    }
    if (ctrl && !shift) {
        if (cell->state & kStateSelected) {
            DeselectCell(cell);
            // Dropping out of the pressed state keeps a small movement before the release from
            // selecting the cell again.
            m_mouseState = 0;
        } else {
            SelectCell(cell);
        }
    } else if (!ctrl && !shift) {
        ClearSelection();
        SelectCell(cell);
    } else if (shift && m_current) {
        // The range from the current cell to the pointer is shown as a preview first and becomes
        // selection when the button goes up.
        ClearSelection();
        std::vector<GridCell*> cells;
        CollectCellsInRect(QRect(cellRect(m_current).topLeft(), m_pressPoint), cells);
        replacePreview(std::move(cells));
    } else {
        if (!ctrl) {
            ClearSelection();
        }
        SelectCell(cell);
    }
}

void CExGrid::replacePreview(std::vector<GridCell*> cells) {
    // The old preview has to be switched off while m_preview still lists its cells; after the
    // assignment they could no longer be found.
    SetDragPreview(false);
    m_preview = std::move(cells);
    SetDragPreview(true);
}

void CExGrid::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    m_lastMouse = point;
    if (m_buttonDown) {
        return;
    }
    if (m_mouseState == 0) {
        updateHint(point);
        return;
    }
    if (!(event->buttons() & Qt::LeftButton)) {
        return;
    }
    if (m_mouseState == 1) {
        m_mouseState = 2;
        // Dragging past the edge scrolls on until the button goes up.
        m_dragTimer->start();
    }
    updateDragPreview(point, plainModifiers(event->modifiers()));
}

void CExGrid::updateDragPreview(QPoint point, Qt::KeyboardModifiers modifiers) {
    if (!(m_style & kGridMultiSelect) || (modifiers & Qt::AltModifier)) {
        return;
    }
    const bool ctrl = ctrlHeld(modifiers, m_style);
    const bool shift = modifiers & Qt::ShiftModifier;
    // With Shift the rectangle starts at the current cell, otherwise where the button went down.
    // Both are content coordinates, which is why the scroll offset is added to the pointer below.
    const QPoint from = shift && m_current ? cellRect(m_current).topLeft() : m_pressPoint;
    // The first step of a plain drag drops the old selection; Ctrl or Shift adds to it.
    if (!ctrl && !shift && m_preview.empty()) {
        ClearSelection();
    }
    std::vector<GridCell*> cells;
    CollectCellsInRect(QRect(from, point + QPoint(m_scrollX, m_scrollY)), cells);
    if (cells.size() != m_preview.size()) {
        replacePreview(std::move(cells));
    }
}

void CExGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    const QPoint point = event->position().toPoint();
    const Qt::KeyboardModifiers modifiers = plainModifiers(event->modifiers());
    if (GridCell* button = m_buttonDown) {
        // endPress clears m_buttonDown and redraws the button as released, so the local pointer is
        // what the click goes by. Letting go outside the button cancels the click.
        endPress();
        if (buttonArea(button, cellRect(button).translated(-m_scrollX, -m_scrollY)).contains(point)) {
            ClickCellButton(button, modifiers);
        }
        m_editBlocked = false;
        event->accept();
        return;
    }
    endPress();
    if (m_secondClick) {
        const bool plain = !ctrlHeld(modifiers, m_style) && !(modifiers & (Qt::ShiftModifier | Qt::AltModifier));
        // The edit opens only while exactly one cell is selected and no modifier is held at the
        // release.
        if (plain && m_selection.size() == 1 && m_current) {
            BeginEdit(m_current);
        }
        m_secondClick = nullptr;
    }
    GridCell* hit = HitTest(point);
    // A click counts only if press and release fall on the same cell or merged area.
    if (hit && m_pressed && hit->areaMaster() == m_pressed && m_pressed->hasFlag(kCellClickable) &&
        !m_pressed->hasFlag(kCellDisabled)) {
        notifyCell(WM_EXGRID_CELLCLICK, m_pressed);
    }
    // The loop runs over a copy, so it does not depend on what SelectCell does to m_preview.
    const std::vector<GridCell*> previewed = m_preview;
    for (GridCell* cell : previewed) {
        if (!(cell->state & kStateSelected)) {
            SelectCell(cell);
        }
    }
    SetDragPreview(false);
    m_editBlocked = false;
    event->accept();
}

void CExGrid::endPress() {
    m_mouseState = 0;
    m_dragTimer->stop();
    // The pointer is cleared before the repaint, so that the cell is no longer the pressed button
    // when it is drawn.
    if (GridCell* button = std::exchange(m_buttonDown, nullptr)) {
        repaintCell(button);
    }
}

void CExGrid::onRightButtonDown(QPoint point, Qt::KeyboardModifiers modifiers) {
    // The right button selects as the left one does, but presses no cell button: its release goes to the menu.
    if (m_selection.size() < 2) {
        // Two or more selected cells are left alone, so that the menu's copy works on all of them.
        onLeftButtonDown(point, modifiers);
    }
    // Undoes the button press or drag state that onLeftButtonDown may have begun, and the next
    // line sees to it that a later release opens no edit.
    endPress();
    m_secondClick = nullptr;
    m_contextMenu->clear();
    m_contextMenu->addAction(QString::fromUtf16(gridtext::kMenuCopyText), this, [this] { OnCopy(); })
        ->setData(kMenuCopy);
    m_contextMenu->addAction(QString::fromUtf16(gridtext::kMenuPasteText), this, [this] { OnPaste(); })
        ->setData(kMenuPaste);
    if (!m_menuText.isEmpty()) {
        m_contextMenu->addAction(m_menuText, this, [this] { OnMenuCallerItem(); })->setData(kMenuCaller);
    }
    m_contextMenu->popup(mapToGlobal(point));
}

void CExGrid::wheelEvent(QWheelEvent* event) {
    const int delta = platform::ui::WheelTurn(*event);
    if (delta == 0) {
        // A touchpad's begin or end of a gesture: nothing to scroll.
        event->accept();
        return;
    }
    // A positive delta scrolls back, a negative one forward, and beyond kWheelPageDelta either way
    // it is a page instead of a line. Zero has already returned above.
    int code = kScrollLineBack;
    if (delta < -kWheelPageDelta) {
        code = kScrollPageForward;
    } else if (delta <= 0) {
        code = kScrollLineForward;
    } else if (delta > kWheelPageDelta) {
        code = kScrollPageBack;
    }
    if (event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier)) {
        ScrollHorizontally(code, 0);
    } else {
        OnVScroll(code, 0);
    }
    event->accept();
}

bool CExGrid::isDragScrolling() const {
    return m_dragTimer->isActive();
}

void CExGrid::onDragScrollTimer() {
    // The timer may fire once more after the drag has ended; it then stops itself.
    if (m_mouseState != 2) {
        m_dragTimer->stop();
        return;
    }
    const QRect client = clientRect();
    // A pointer resting outside the grid sends no move events, so the last known position decides.
    // The axes are tested separately, and a corner scrolls both ways.
    if (m_lastMouse.x() < client.left()) {
        ScrollHorizontally(kScrollLineBack, 0);
    } else if (m_lastMouse.x() > client.right()) {
        ScrollHorizontally(kScrollLineForward, 0);
    }
    if (m_lastMouse.y() < client.top()) {
        OnVScroll(kScrollLineBack, 0);
    } else if (m_lastMouse.y() > client.bottom()) {
        OnVScroll(kScrollLineForward, 0);
    }
}

void CExGrid::updateHint(QPoint point) {
    // Without a text cell under the pointer, or with kGridOwnHintOnly set, the grid's own hint is
    // written instead.
    const GridCell* cell = (m_style & kGridOwnHintOnly) ? nullptr : HitTest(point);
    m_hint = cell && cell->type == GridCellType::Text ? cell->text : m_ownHint;
    writeStatusPane(m_hint);
    m_statusTimer->start();
}

void CExGrid::leaveEvent(QEvent* event) {
    writeStatusPane({});
    m_statusTimer->start();
    QWidget::leaveEvent(event);
}

}  // namespace controls
