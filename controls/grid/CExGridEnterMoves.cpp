/*
 * Moves the current cell of a grid for Enter, forwards or backwards, so that it can walk through
 * neighbouring columns of one side group before it changes row. runEnterMove picks a move style by
 * m_enterMoveMode and hands it a fresh EnterMoveContext. The styles look up m_sideTable and press
 * keys through HandleKey, which can change m_current, so a position read after a press belongs to
 * the new cell. The table index is therefore taken before a step and passed on to its later parts.
 * m_enterDirection belongs to the grid, and some paths leave it pointing down.
 */
#include "controls/grid/CExGrid.h"

#include <optional>

namespace controls {

// The current cell and the keys of one Enter move on a score sheet. Every step presses one of the grid's own
// keys, so that its skips, wraps and notices apply.
struct CExGrid::EnterMoveContext {
    CExGrid& grid;
    Qt::KeyboardModifiers modifiers;
    int tableOffset = 0;  // table index = column index - offset

    GridCell* cell() const { return grid.m_current; }
    // Needs a current cell with a column; runEnterMove checks both once, before the first press.
    int row() const { return cell()->column->positionOf(cell()); }
    int table() const { return cell()->column->index - tableOffset; }
    // The side value of a table index; none outside the table.
    std::optional<int> side(int t) const {
        if (t < 0 || t >= static_cast<int>(grid.m_sideTable.size())) {
            return std::nullopt;
        }
        return grid.m_sideTable[static_cast<size_t>(t)];
    }
    // The first test keeps two indexes outside the table from matching as two empty values. Two
    // kSideNone columns inside the table do match.
    bool sameSide(int t, int other) const { return side(other) && side(other) == side(t); }
    bool nonZero(int t) const { return side(t).value_or(kSideNone) != kSideNone; }
    // Any value other than kSideNone and kSideFront counts as a back side, not just kSideBack.
    bool backSide(int t) const {
        const int value = side(t).value_or(kSideNone);
        return value != kSideNone && value != kSideFront;
    }
    int rows() const { return grid.m_sheetRowCount; }

    // True when the current cell moved.
    bool press(int key) {
        const GridCell* before = cell();
        grid.HandleKey(key, modifiers);
        return cell() != before;
    }
    void enter() { press(Qt::Key_Return); }
    // One Enter with the direction up, the direction restored after it.
    void enterUpwards() {
        // The direction is the grid's own state and would outlast this move if it were not put
        // back.
        const int saved = grid.m_enterDirection;
        grid.m_enterDirection = kDirUp;
        enter();
        grid.m_enterDirection = saved;
    }
    // Unlike enterUpwards, this leaves the new direction in force after the move.
    void directionDown() { grid.m_enterDirection = kDirDown; }
    // Presses a key while a condition holds and the key still moves.
    template <class Condition>
    void pressWhile(int key, Condition holds) {
        // The condition is tested before the first press, so there may be no press at all. The
        // guard ends the loop when keys keep moving the cell but the condition stays true.
        for (int guard = kMaxCellsPerColumn * 2; guard > 0 && holds(); --guard) {
            if (!press(key)) {
                break;
            }
        }
    }

    bool locked(const GridCell* c) const { return c && c->hasFlag(kCellLocked); }
    // Counts the locked cells directly next to the current one, downwards for step 1 and upwards
    // for -1. It ends at the first unlocked cell or where cellAt has no cell.
    int lockedRun(int step) const {
        int count = 0;
        for (int r = row() + step; const GridCell* c = cell()->column->cellAt(r); r += step) {
            if (!locked(c)) {
                break;
            }
            ++count;
        }
        return count;
    }
    // Rows down to the next cell that is not locked: on row 2 with rows 3 and 4 locked this is 3.
    int belowDistance() const { return 1 + lockedRun(1); }
    int aboveCount() const { return 1 + lockedRun(-1); }
    // Also true when only locked cells follow: with 5 rows, row 2 and rows 3 and 4 locked, 2 + 3
    // == 5.
    bool atLastRow() const { return row() + 1 == rows() || row() + belowDistance() == rows(); }
    // Also true when only locked cells lie above: on row 2 with rows 0 and 1 locked, aboveCount is
    // 3, which equals row + 1.
    bool atTop() const { return row() == 0 || aboveCount() == row() + 1; }
    // Plain Enter off the sheet's groups, one step towards a neighbour of the same group; true when that was the
    // whole move.
    bool plainOrWithinGroup(bool onSheet, int t, int towards) {
        if (!grid.m_sideMode || !onSheet) {
            enter();
            return true;
        }
        if (sameSide(t, t + towards)) {
            press(towards > 0 ? Qt::Key_Right : Qt::Key_Left);
            return true;
        }
        // The cell is at the edge of its group, so the caller still has to change row or column.
        return false;
    }
    void toGroupStart(int t) { grid.MoveToGroupEdge(t, Qt::Key_Left, modifiers); }
    void toGroupEnd(int t) { grid.MoveToGroupEdge(t, Qt::Key_Right, modifiers); }
    void toRunStart(int t) { grid.MoveToRunEdge(t, Qt::Key_Left, modifiers); }
    void toRunEnd(int t) { grid.MoveToRunEdge(t, Qt::Key_Right, modifiers); }
};

// Presses the key once for each neighbour with the same side value. With sides A, A, B and index
// 1, Left is pressed once and Right not at all.
void CExGrid::MoveToGroupEdge(int tableIndex, int key, Qt::KeyboardModifiers modifiers) {
    const int step = key == Qt::Key_Left ? -1 : 1;
    // The loop counts table indexes and doesn't look at m_current, so the caller must pass the
    // index of the column the cell is in.
    for (int t = tableIndex; t >= 0 && t < static_cast<int>(m_sideTable.size());) {
        const int next = t + step;
        if (next < 0 || next >= static_cast<int>(m_sideTable.size()) || m_sideTable[next] != m_sideTable[t]) {
            break;
        }
        HandleKey(key, modifiers);
        t = next;
    }
}

// Like MoveToGroupEdge, but a run ends only at kSideNone or the table's edge, so it crosses from
// one side value to another.
void CExGrid::MoveToRunEdge(int tableIndex, int key, Qt::KeyboardModifiers modifiers) {
    const int step = key == Qt::Key_Left ? -1 : 1;
    for (int t = tableIndex; t >= 0 && t < static_cast<int>(m_sideTable.size());) {
        const int next = t + step;
        if (next < 0 || next >= static_cast<int>(m_sideTable.size()) || m_sideTable[next] == kSideNone) {
            break;
        }
        HandleKey(key, modifiers);
        t = next;
    }
}

void CExGrid::runEnterMove(bool backward, Qt::KeyboardModifiers modifiers) {
    // Stays false during all the key presses below and is set again at the end, even when there
    // was no current cell.
    m_enterMoveArmed = false;
    if (m_current && m_current->column) {
        // Only the side group style shifts the table against the columns; for the others, table
        // index and column index are the same.
        EnterMoveContext m{*this, modifiers, m_enterMoveMode == kEnterMoveSideGroups ? kSideTableFirstColumn : 0};
        switch (m_enterMoveMode) {
            case kEnterMoveSideGroups:
                backward ? EnterMoveSideGroupsBack(m) : EnterMoveSideGroups(m);
                break;
            case kEnterMoveUnitGroups:
                backward ? EnterMoveUnitGroupsBack(m) : EnterMoveUnitGroups(m);
                break;
            case kEnterMoveViewpointRuns:
                backward ? EnterMoveViewpointRunsBack(m) : EnterMoveViewpointRuns(m);
                break;
            default:
                break;
        }
        // The pressed keys carried Shift as well, so the selection is cut back to the cell where
        // the move ended.
        if (backward && (modifiers & Qt::ShiftModifier) && m_current) {
            ClearSelection();
            SelectCell(m_current);
        }
    }
    m_enterMoveArmed = true;
}

void CExGrid::EnterMoveSideGroups(EnterMoveContext& m) {
    const int t = m.table();
    if (m.plainOrWithinGroup(m.side(t).has_value(), t, 1)) {
        return;
    }
    // A back side is walked from the bottom row to the top; at the top the move ends without a
    // press.
    if (m_backSideUpwards && m.backSide(t)) {
        if (!m.atTop()) {
            m.enterUpwards();
            m.toGroupStart(t);
        }
        return;
    }
    if (!m.atLastRow()) {
        m.enter();
        // Enter changed the row at the right end of the group, so the cell goes back to the
        // group's first column. With sides front, front, back, the end is index 1 and one Left
        // follows.
        m.toGroupStart(t);
        return;
    }
    // The next group is read upwards, so it is entered on this same bottom row.
    if (m_backSideUpwards && m.nonZero(t + 1)) {
        m.press(Qt::Key_Right);
        return;
    }
    m.directionDown();
    m.enter();
}

void CExGrid::EnterMoveSideGroupsBack(EnterMoveContext& m) {
    const int t = m.table();
    if (m.plainOrWithinGroup(m.side(t).has_value(), t, -1)) {
        return;
    }
    if (m_backSideUpwards && m.backSide(t)) {
        if (!m.atLastRow()) {
            m.enterUpwards();  // backwards, so downwards
            // Going backwards, a group is entered at its last column.
            m.toGroupEnd(t);
        } else if (t > 0) {
            m.press(Qt::Key_Left);
        }
        return;
    }
    if (!m.atTop()) {
        m.enter();
        m.toGroupEnd(t);
        return;
    }
    if (t > 0) {
        // The count is taken once, before the cell moves. It covers the locked cells above plus
        // one press that leaves the top row; the loop after it passes locked cells met there.
        for (int i = m.aboveCount(); i > 0; --i) {
            m.press(Qt::Key_Up);
        }
        m.pressWhile(Qt::Key_Up, [&] { return m.locked(m.cell()); });
    }
}

void CExGrid::EnterMoveUnitGroups(EnterMoveContext& m) {
    const int t = m.table();
    // Columns with kSideNone get a plain Enter here, whereas EnterMoveSideGroups treats
    // neighbouring ones as a group.
    if (m.plainOrWithinGroup(m.nonZero(t), t, 1)) {
        return;
    }
    if (m_backSideUpwards && m.backSide(t)) {
        if (m.row() > 0 && !m.atTop()) {
            m.enterUpwards();
            m.toGroupStart(t);
            return;
        }
        // Climbs over the locked cells that atTop looked past, up to row 0.
        m.pressWhile(Qt::Key_Up, [&] { return m.row() > 0; });
        // t + 2 is the column beyond one neighbour; when it lies outside the table, the move ends
        // at the top.
        if (!m.side(t + 2)) {
            return;
        }
        if (m.side(t + 2) != kSideFront) {
            m.press(Qt::Key_Right);
            m.press(Qt::Key_Right);
            m.pressWhile(Qt::Key_Down, [&] { return m.row() + 1 < m.rows(); });
        } else {
            // A front side is read from the top, so Return runs down to the last row and one more
            // Enter leaves the column.
            m.directionDown();
            m.pressWhile(Qt::Key_Return, [&] { return m.row() + 1 < m.rows(); });
            m.enter();
        }
        return;
    }
    if (!m.atLastRow()) {
        m.enter();
        m.toGroupStart(t);
        return;
    }
    if (m_backSideUpwards && m.nonZero(t + 1)) {
        m.press(Qt::Key_Right);
    } else if (m_backSideUpwards && m.side(t + 2) == kSideBack) {
        m.press(Qt::Key_Right);
        m.press(Qt::Key_Right);
    } else {
        m.enter();
    }
}

void CExGrid::EnterMoveUnitGroupsBack(EnterMoveContext& m) {
    const int t = m.table();
    if (m.plainOrWithinGroup(m.nonZero(t), t, -1)) {
        return;
    }
    if (m_backSideUpwards && m.backSide(t)) {
        if (!m.atLastRow()) {
            m.enterUpwards();  // backwards, so downwards
            m.toGroupEnd(t);
        } else if (t > 0) {
            if (m.nonZero(t - 1)) {
                m.press(Qt::Key_Left);
            } else if (m.side(t - 2) == kSideFront) {
                m_enterDirection = kDirRight;
                m.enter();  // backwards, so left
                m.directionDown();
            } else {
                m.press(Qt::Key_Left);
                m.press(Qt::Key_Left);
                m.pressWhile(Qt::Key_Up, [&] { return m.row() > 0; });
            }
        }
        return;
    }
    if (!m.atTop()) {
        m.enter();
        m.toGroupEnd(t);
        return;
    }
    if (t == 0) {
        return;
    }
    // The previous group is a back side, either directly to the left or behind one kSideNone
    // column. Read upwards, it ends at its top, so the move goes on up after the wrap.
    if (m_backSideUpwards &&
        (m.side(t - 1) == kSideBack || (m.side(t - 1) == kSideNone && m.side(t - 2) == kSideBack))) {
        m.directionDown();
        m.pressWhile(Qt::Key_Return, [&] { return !m.atTop(); });
        m.enter();  // wraps into the previous column
        m.pressWhile(Qt::Key_Return, [&] { return !m.atTop(); });
        return;
    }
    m.enter();
}

void CExGrid::EnterMoveViewpointRuns(EnterMoveContext& m) {
    // From an unlocked cell, steps repeat until they reach another unlocked cell or stop moving.
    // From a locked cell exactly one step is made.
    const bool startLocked = m.locked(m.cell());
    for (int guard = kMaxCellsPerColumn * kMaxColumns; guard > 0; --guard) {
        const GridCell* before = m.cell();
        // Read again in each round, because the last step may have changed the column.
        const int t = m.table();
        if (m_sideMode && m.nonZero(t)) {
            if (m.nonZero(t + 1)) {
                m.press(Qt::Key_Right);
            } else if (m.row() + 1 == m.rows()) {
                m.enter();
            } else {
                m.press(Qt::Key_Down);
                // Down keeps the column, so the walk back to the run's start counts from the old
                // index.
                m.toRunStart(t);
            }
        } else {
            m.enter();
        }
        if (startLocked || m.cell() == before || !m.locked(m.cell())) {
            break;
        }
    }
}

void CExGrid::EnterMoveViewpointRunsBack(EnterMoveContext& m) {
    const bool startLocked = m.locked(m.cell());
    for (int guard = kMaxCellsPerColumn * kMaxColumns; guard > 0; --guard) {
        const GridCell* before = m.cell();
        const int t = m.table();
        if (!m_sideMode || !m.nonZero(t)) {
            m.enter();
        } else if (m.nonZero(t - 1)) {
            m.press(Qt::Key_Left);
        } else if (m.row() > 0) {
            m.press(Qt::Key_Up);
            m.toRunEnd(t);
        } else if (t > 0) {
            m.enter();
        }
        if (startLocked || m.cell() == before || !m.locked(m.cell())) {
            break;
        }
    }
}

}  // namespace controls
