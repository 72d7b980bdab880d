/*
 * Keeps the grid's undo history and plays its steps back and forth. Edits gather records in lists
 * of their own, and PushUndoStep files such a list as one step at the end of m_undoSteps.
 * m_redoDepth counts the undone steps at that end, and applyStep moves this border while it writes
 * old or new values into the cells. Meanwhile m_undoSuspended keeps the parent's handlers from
 * recording, adding or clearing steps.
 */
#include "controls/grid/CExGrid.h"
#include "controls/grid/GridMessages.h"

#include <algorithm>

namespace controls {

void CExGrid::AddUndoRecord(GridUndoRecordPtr record, GridUndoList& list) const {
    if (record && m_undoEnabled && !m_undoSuspended) {
        list.push_back(std::move(record));
    }
}

void CExGrid::PushUndoStep(GridUndoList list) {
    if (!m_undoEnabled || m_undoSuspended || list.empty()) {
        return;
    }
    // A new step after an undo drops the steps that were undone.
    m_undoSteps.resize(m_undoSteps.size() - static_cast<size_t>(m_redoDepth));
    // With five steps and two of them undone, three are left here and the new one becomes the
    // fourth.
    m_redoDepth = 0;
    m_undoSteps.push_back(std::move(list));
    if (m_undoSteps.size() > static_cast<size_t>(kMaxUndoSteps)) {
        m_undoSteps.erase(m_undoSteps.begin());
    }
    notify(WM_EXGRID_UNDOCHANGED);
}

void CExGrid::AppendUndoStep(const GridUndoList& list) {
    if (!m_undoEnabled || m_undoSuspended || list.empty()) {
        return;
    }
    if (m_undoSteps.empty()) {
        m_undoSteps.push_back(list);
    } else {
        // With nothing undone, a single Undo then takes back the added records together with the
        // step they joined.
        auto& newest = m_undoSteps.back();
        newest.insert(newest.end(), list.begin(), list.end());
    }
    notify(WM_EXGRID_UNDOCHANGED);
}

GridUndoList CExGrid::GetLastUndoStep() const {
    return m_undoSteps.empty() ? GridUndoList{} : m_undoSteps.back();
}

void CExGrid::ClearUndo(bool notifyParent) {
    if (!m_undoEnabled || m_undoSuspended) {
        return;
    }
    m_undoSteps.clear();
    m_redoDepth = 0;
    if (notifyParent) {
        notify(WM_EXGRID_UNDOCHANGED);
    }
}

void CExGrid::Undo() {
    if (m_redoDepth < undoStepCount()) {
        applyStep(false);
    }
}

void CExGrid::Redo() {
    if (m_redoDepth > 0) {
        applyStep(true);
    }
}

// Looks up the cell that stands at the record's column and row now. Custom kinds are for the
// parent to apply and give null.
GridCell* CExGrid::recordCell(const GridUndoRecord& record) const {
    switch (record.kind) {
        case GridUndoKind::Text:
        case GridUndoKind::Flags:
        case GridUndoKind::BackColor:
        case GridUndoKind::TabStop:
            return GetCell(record.column, record.row);
        default:
            return nullptr;
    }
}

void CExGrid::applyStep(bool redo) {
    // Both directions land on the same index: with three steps and none undone, Undo applies index
    // 2 and then raises the depth to 1; Redo first lowers it to 0 and finds index 2 again.
    if (redo) {
        --m_redoDepth;
    }
    const GridUndoList step = m_undoSteps[m_undoSteps.size() - 1 - static_cast<size_t>(m_redoDepth)];
    m_undoSuspended = true;

    // The screen's payload records come last, after every cell is back.
    GridUndoList ordered;
    std::copy_if(step.begin(), step.end(), std::back_inserter(ordered),
                 [](const auto& r) { return r->kind != GridUndoKind::CustomPayload; });
    std::copy_if(step.begin(), step.end(), std::back_inserter(ordered),
                 [](const auto& r) { return r->kind == GridUndoKind::CustomPayload; });
    const int customNotice = redo ? WM_EXGRID_REDOCUSTOM : WM_EXGRID_UNDOCUSTOM;
    for (const auto& record : ordered) {
        GridCell* cell = recordCell(*record);
        const std::int64_t value = redo ? record->newValue : record->oldValue;
        switch (record->kind) {
            case GridUndoKind::Text:
                if (cell) {
                    cell->text = redo ? record->newText : record->oldText;
                    // The handler may remove the cell. A false answer drops the pointer, so that
                    // the check box notice below does not use it.
                    if (!notifyCell(WM_EXGRID_CELLCHANGED, cell)) {
                        cell = nullptr;
                    }
                }
                break;
            case GridUndoKind::Flags:
                if (cell) {
                    cell->flags = static_cast<int>(value);
                }
                break;
            case GridUndoKind::BackColor:
                if (cell) {
                    cell->backColor = static_cast<ColorRef>(value);
                }
                break;
            case GridUndoKind::TabStop:
                if (cell) {
                    cell->tabStop = value != 0;
                }
                break;
            case GridUndoKind::CustomFlag:
                notify(customNotice, GridCustomUndoNotice{record->kind, value != 0, 0, nullptr});
                break;
            case GridUndoKind::CustomPayload:
                notify(customNotice, GridCustomUndoNotice{record->kind, false, record->customId,
                                                          redo ? &record->newPayload : &record->oldPayload});
                break;
        }
        if (cell && cell->type == GridCellType::CheckBox && !notifyCell(WM_EXGRID_CELLCLICK, cell)) {
            cell = nullptr;
        }
        repaintCell(cell);
    }
    if (!redo) {
        ++m_redoDepth;
    }
    // Goes by the first record as it was recorded, not as sorted above. When that is a custom one
    // there is no cell, and the selection stays as it is.
    if (GridCell* first = step.empty() ? nullptr : recordCell(*step.front())) {
        ClearSelection();
        SetCurrentCell(first, true);
        SelectCell(first);
        ScrollCellIntoView(first, 0);
    }
    notify(WM_EXGRID_UNDOCHANGED);
    m_undoSuspended = false;
    update();
}

}  // namespace controls
