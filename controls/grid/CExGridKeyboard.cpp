/*
 * Turns key strokes into cell moves, button clicks, edits and clipboard commands. A press goes
 * first to an open edit control, then to F2, then to HandleKey, and last to the step that starts
 * an edit from a typed character; the first step that takes it ends the chain. HandleKey passes
 * direction keys to moveByKey, which walks with NextCell until takesCell accepts a cell. The walk
 * starts at m_current and ends by replacing m_selection, while m_shiftAnchor holds the fixed
 * corner of a Shift range between strokes.
 */
#include "controls/grid/CExGrid.h"
#include "controls/grid/GridMessages.h"

#include "controls/CExEdit.h"
#include "controls/CExList.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>

namespace controls {

namespace {

bool isEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool isArrow(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

bool isNavigationKey(int key) {
    return isEnter(key) || key == Qt::Key_Tab || isArrow(key);
}

// Gives 0 for anything but the four directions, so that "no direction" stays so when
// KeyToDirection reverses it.
int opposite(int direction) {
    switch (direction) {
        case kDirLeft:
            return kDirRight;
        case kDirRight:
            return kDirLeft;
        case kDirUp:
            return kDirDown;
        case kDirDown:
            return kDirUp;
        default:
            return 0;
    }
}

// Tab runs across the Enter direction: right when Enter goes down.
int tabDirection(int enterDirection) {
    switch (enterDirection) {
        case kDirDown:
            return kDirRight;
        case kDirRight:
            return kDirDown;
        case kDirUp:
            return kDirLeft;
        case kDirLeft:
            return kDirUp;
        default:
            return 0;
    }
}

}  // namespace

int CExGrid::KeyToDirection(int key, Qt::KeyboardModifiers modifiers) const {
    // Ctrl, Alt and Shift all reverse Enter and Tab but leave the arrows alone, and
    // kGridCtrlAlwaysHeld reverses them without any modifier. With m_enterDirection down and that
    // style off, Enter goes down, Shift+Enter up, Tab right and Shift+Tab left.
    const bool modified =
        (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) || (m_style & kGridCtrlAlwaysHeld);
    switch (key) {
        case Qt::Key_Left:
            return kDirLeft;
        case Qt::Key_Up:
            return kDirUp;
        case Qt::Key_Right:
            return kDirRight;
        case Qt::Key_Down:
            return kDirDown;
        case Qt::Key_Tab:
            return modified ? opposite(tabDirection(m_enterDirection)) : tabDirection(m_enterDirection);
        default:
            break;
    }
    if (isEnter(key)) {
        return modified ? opposite(m_enterDirection) : m_enterDirection;
    }
    return 0;
}

// Makes one step and looks at neither flags nor merged areas; moveByKey judges the result. When
// there is nowhere to go it returns the cell it was given, and callers read that equality as the
// end of the road.
GridCell* CExGrid::NextCell(GridCell* cell, int key, Qt::KeyboardModifiers modifiers) const {
    if (!cell || !cell->column) {
        return cell;
    }
    const GridColumn* own = cell->column;
    const int row = own->positionOf(cell);
    const int index = own->index;
    const GridColumn* first = column(0);
    const GridColumn* last = m_columns.empty() ? nullptr : m_columns.back();
    // An empty column asks cellAt for row -1 here; orSelf turns the missing cell into "stay where
    // you are".
    const auto lastCellOf = [](const GridColumn* c) { return c ? c->cellAt(c->cellCount() - 1) : nullptr; };
    const auto orSelf = [cell](GridCell* found) { return found ? found : cell; };
    const bool verticalWrap = m_style & kGridVerticalWrap;
    // In a grid of one column, wrapping sideways would make Right act as Down, so it is switched
    // off there.
    const bool horizontalWrap = (m_style & kGridHorizontalWrap) && columnCount() > 1;

    switch (KeyToDirection(key, modifiers)) {
        case kDirUp:
            if (row > 0) {
                return own->cellAt(row - 1);
            }
            if (!verticalWrap) {
                return cell;
            }
            // From the top row Up goes on at the bottom of the column to the left. From the first
            // column it reaches the last cell of the last column, and only with the wrap-around
            // style set as well.
            if (index > 0) {
                return orSelf(lastCellOf(column(index - 1)));
            }
            return (m_style & kGridVerticalWrapAround) ? orSelf(lastCellOf(last)) : cell;
        case kDirDown:
            if (row + 1 < own->cellCount()) {
                return own->cellAt(row + 1);
            }
            if (!verticalWrap) {
                return cell;
            }
            if (const GridColumn* next = column(index + 1)) {
                return orSelf(next->cellAt(0));
            }
            return (m_style & kGridVerticalWrapAround) && first ? orSelf(first->cellAt(0)) : cell;
        case kDirRight:
            if (const GridColumn* next = column(index + 1)) {
                // The row number is kept across columns; a neighbour too short to have that row
                // leaves the move at its own cell.
                return orSelf(next->cellAt(row));
            }
            if (!horizontalWrap || !first) {
                return cell;
            }
            // Past the last column the move goes on one row lower in the first: with three
            // columns, column 2 row 1 leads to column 0 row 2. Below the last row only the
            // wrap-around style leads back to the top.
            if (GridCell* below = first->cellAt(row + 1)) {
                return below;
            }
            return (m_style & kGridHorizontalWrapAround) ? orSelf(first->cellAt(0)) : cell;
        case kDirLeft:
            if (const GridColumn* previous = column(index - 1)) {
                return orSelf(previous->cellAt(row));
            }
            if (!horizontalWrap || !last) {
                return cell;
            }
            if (row > 0) {
                return orSelf(last->cellAt(row - 1));
            }
            return (m_style & kGridHorizontalWrapAround) ? orSelf(lastCellOf(last)) : cell;
        default:
            return cell;
    }
}

bool CExGrid::HandleKey(int key) {
    return HandleKey(key, QGuiApplication::keyboardModifiers());
}

bool CExGrid::HandleKey(int key, Qt::KeyboardModifiers modifiers) {
    // Qt reports Shift+Tab as a key of its own. Folding it into Tab with Shift lets everything
    // below, including the notice to the owner, deal with one Tab key.
    if (key == Qt::Key_Backtab) {
        key = Qt::Key_Tab;
        modifiers |= Qt::ShiftModifier;
    }
    const bool ctrl = (modifiers & Qt::ControlModifier) || (m_style & kGridCtrlAlwaysHeld);
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool alt = modifiers & Qt::AltModifier;
    const bool sheetMode = m_enterMoveMode == kEnterMoveSideGroups || m_enterMoveMode == kEnterMoveUnitGroups ||
                           m_enterMoveMode == kEnterMoveViewpointRuns;
    if (isEnter(key) && sheetMode && m_enterMoveArmed && !alt) {
        // The false result lets keyPressEvent carry on to its edit-opening step; Enter is accepted
        // at its end in any case.
        runEnterMove(ctrl || shift, modifiers);
        return false;
    }
    // In this mode the owner is told of the key and decides the move; moveByKey then keeps the
    // start cell as its target.
    if (m_enterMoveMode == kEnterMoveForwardKeys && isNavigationKey(key)) {
        notify(WM_EXGRID_NAVKEY, GridNavKeyNotice{key});
    }
    if (KeyToDirection(key, modifiers) != 0) {
        return moveByKey(key, modifiers);
    }
    // With kGridCtrlAlwaysHeld set this is never true: Escape and the page keys then return false,
    // and A, C and V work without Ctrl being pressed.
    const bool plain = !ctrl && !shift && !alt;
    switch (key) {
        case Qt::Key_Escape:
            if (plain) {
                ClearSelection();
                return true;
            }
            return false;
        case Qt::Key_Space:
            return !m_readOnly && spaceKey(modifiers);
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            if (plain) {
                OnVScroll(key == Qt::Key_PageUp ? kScrollPageBack : kScrollPageForward, 0);
                return true;
            }
            return false;
        case Qt::Key_Delete:
            if (m_readOnly) {
                return false;
            }
            ClearSelectedCells();
            update();
            return true;
        default:
            break;
    }
    if (ctrl && !shift && !alt) {
        switch (key) {
            case Qt::Key_A:
                SelectAll();
                return true;
            case Qt::Key_C:
                OnCopy();
                return true;
            case Qt::Key_V:
                OnPaste();
                return true;
            default:
                break;
        }
    }
    return false;
}

// Decides whether a move may stop at the candidate. An arrow's first step takes any selectable
// cell, even one without a tab stop, but later steps need the tab stop. Enter and Tab need a tab
// stop in the start cell's column group at every step, and past the first step they also refuse
// the inner cells of merged areas.
bool CExGrid::takesCell(const GridCell* candidate, const GridCell* start, bool enterOrTab, bool firstStep) const {
    if (!candidate->hasFlag(kCellSelectable)) {
        return false;
    }
    const bool sameGroup = candidate->column->group == start->column->group;
    if (firstStep) {
        return !enterOrTab || (candidate->tabStop && sameGroup);
    }
    if (enterOrTab) {
        return candidate->tabStop && sameGroup && !candidate->isMergedInner();
    }
    return candidate->tabStop;
}

// Returns true on every path, so a key with a direction counts as handled even when no cell could
// be reached.
bool CExGrid::moveByKey(int key, Qt::KeyboardModifiers modifiers) {
    const bool shift = (modifiers & Qt::ShiftModifier) && (m_style & kGridMultiSelect);
    // Selection may be empty while a cell is still current, as after Escape. Selecting it again
    // first means that a move which finds no target still leaves the current cell selected.
    if (m_current && m_selection.empty()) {
        SelectCell(m_current);
    }
    if (!m_current) {
        GridCell* first = GetCell(0, 0);
        if (first && first->hasFlag(kCellSelectable) && !first->hasFlag(kCellDisabled)) {
            SetCurrentCell(first, false);
        }
    }
    if (!m_current) {
        return true;
    }
    // Starting from the master lets the loop below recognise the inner cells of the area by
    // comparing their master with the start.
    m_current = m_current->areaMaster();
    GridCell* start = m_current;
    // The anchor outlives a series of Shift moves, so the range keeps growing or shrinking around
    // the same corner; the first move without Shift drops it. Without kGridMultiSelect, Shift
    // never opens a range.
    if (!shift) {
        m_shiftAnchor = nullptr;
    } else if (!m_shiftAnchor) {
        m_shiftAnchor = start;
    }
    const bool enterOrTab = isEnter(key) || key == Qt::Key_Tab;
    // Every cell at most once: a wrap that never comes back to the start still ends.
    int steps = 0;
    for (GridColumn* each : m_columns) {
        steps += each ? each->cellCount() : 0;
    }
    GridCell* candidate = NextCell(start, key, modifiers);
    // The inner cells of the merged area the move starts from are the start itself: the first step is the first
    // cell past the area (at the grid's edge, none).
    for (int left = steps; candidate != start && candidate->merge.master == start && left > 0; --left) {
        // A master in row 2 spanning three rows, moved down, passes rows 3 and 4 and comes out at
        // row 5. If the area ends the column and nothing wraps, NextCell gives row 4 again, and
        // falling back to the start ends the loop.
        GridCell* next = NextCell(candidate, key, modifiers);
        candidate = next == candidate ? start : next;
    }
    GridCell* target = nullptr;
    if (m_enterMoveMode == kEnterMoveForwardKeys) {
        target = start;
    } else if (takesCell(candidate, start, enterOrTab, true)) {
        target = candidate;
    } else {
        for (GridCell* from = candidate; steps-- >= 0;) {
            GridCell* next = NextCell(from, key, modifiers);
            // The same cell again means the edge, and the start cell means a full round. Both give
            // up the move and leave current cell and selection as they are.
            if (next == from || next == start) {
                return true;
            }
            if (takesCell(next, start, enterOrTab, false)) {
                target = next;
                break;
            }
            from = next;
        }
        if (!target) {
            return true;
        }
    }
    ScrollCellIntoView(target, 0);
    SetCurrentCell(target, true);
    // Only the arrows extend a range; Enter and Tab with Shift move backwards and select the one
    // target cell.
    if (shift && isArrow(key) && m_shiftAnchor) {
        // The rectangle in content coordinates, so that a scrolled grid selects the cells it shows.
        const QRect area(cellRect(m_shiftAnchor).topLeft(), cellRect(target).topLeft());
        // The top-left corners of the two cells are enough, as CollectCellsInRect takes every row
        // and column the rectangle touches.
        std::vector<GridCell*> cells;
        CollectCellsInRect(area, cells);
        ClearSelection();
        SelectCells(cells);
    } else {
        ClearSelection();
        SelectCell(target);
    }
    update();
    return true;
}

// Works on the first selected cell, which need not be the current one. A true result ends the key
// press; false lets the space go on and perhaps start an edit.
bool CExGrid::spaceKey(Qt::KeyboardModifiers modifiers) {
    if (m_selection.empty()) {
        return false;
    }
    GridCell* cell = m_selection.front();
    switch (cell->type) {
        case GridCellType::CheckBox:
        case GridCellType::Button:
            if (cell->isLockedOrDisabled()) {
                return false;
            }
            // An inactive check box still takes the space without being clicked, so the key does
            // not go on to open an edit in it.
            if (cell->type == GridCellType::Button || cell->isCheckActive()) {
                ClickCellButton(cell, modifiers);
                setFocus();
            }
            return true;
        case GridCellType::List:
            BeginEdit(cell);
            return true;
        case GridCellType::Text:
            if (cell->hasFlag(kCellClickable)) {
                notifyCell(WM_EXGRID_CELLCLICK, cell);
            }
            return false;
    }
    return false;
}

bool CExGrid::forwardToOpenEdit(QKeyEvent* e) {
    // Keys struck before the edit opened were already on their way to the grid: they belong to the edit.
    QWidget* control = editorServesEdit() ? static_cast<QWidget*>(m_editor)
                       : (m_editCell && m_editCell->control == m_list && m_list->isVisible()) ? m_list
                                                                                              : nullptr;
    // A key the control does not take comes back up to the grid: the grid's own handling takes it then.
    if (!control || m_forwardingKey) {
        return false;
    }
    // sendEvent runs to its end before returning, and a key the control ignores travels up to this
    // grid within that call. The flag makes the nested call decline, which would otherwise send
    // the key to the control again without end.
    m_forwardingKey = true;
    QCoreApplication::sendEvent(control, e);
    m_forwardingKey = false;
    // The event has already passed through the control and, if ignored there, the grid, so the
    // widgets around the grid must not see it again.
    e->accept();
    return true;
}

// Releases take the same route as presses, so the edit control gets both halves of a stroke.
void CExGrid::keyReleaseEvent(QKeyEvent* e) {
    if (!forwardToOpenEdit(e)) {
        QWidget::keyReleaseEvent(e);
    }
}

void CExGrid::keyPressEvent(QKeyEvent* e) {
    if (forwardToOpenEdit(e)) {
        return;
    }
    m_editBlocked = false;
    const Qt::KeyboardModifiers modifiers = e->modifiers() & ~Qt::KeypadModifier;
    // F2 opens the editor before anything else hears of it.
    if (e->key() == Qt::Key_F2 && openEditorFromKey(e->key(), {}, modifiers)) {
        e->accept();
        return;
    }
    if (!(modifiers & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) &&
        !testAttribute(Qt::WA_InputMethodEnabled)) {
        // Sent only for keys without Ctrl, Shift or Alt and while input methods are off for the
        // grid. It comes before HandleKey, so the owner hears of the key before the current cell
        // changes.
        notify(WM_EXGRID_KEYDOWN, GridKeyDownNotice{e->key()});
    }
    // A pressed or dragging mouse keeps keys out of HandleKey, so that the selection does not
    // change under the drag.
    if (!m_editCell && !(modifiers & Qt::AltModifier) && m_mouseState == 0) {
        if (HandleKey(e->key(), modifiers)) {
            // With no cell being edited, Esc has only cleared the selection: it is the window's key too, which
            // decides it (a dialog's キャンセル; a screen stays).
            if (e->key() == Qt::Key_Escape) {
                e->ignore();
                return;
            }
            e->accept();
            return;
        }
    }
    // The character the key types: printable characters and Backspace start an edit.
    if ((!e->text().isEmpty() || e->key() == Qt::Key_Backspace) && openEditorFromKey(e->key(), e->text(), modifiers)) {
        e->accept();
        return;
    }
    // Enter belongs to the grid even when it does not move, and so does Esc while a cell is being edited: they
    // never close the dialog around it.
    if (isEnter(e->key()) || e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    // What is left goes to Qt's default handling, which ignores the key and so offers it to the
    // parent widget.
    QWidget::keyPressEvent(e);
}

}  // namespace controls
