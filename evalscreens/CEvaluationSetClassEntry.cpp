/*
 * Turns input on the evaluation grid into values of the rows in m_rows, and keeps both sides
 * undoable. Keyboard numbers, marks, letter keys and clicks write a grid cell; onCellChanged then
 * copies the cell's text into the row and, for an item, has CalcTotalEvaluation renew the overall
 * evaluation. Row images before and after a change gather in m_pending and extra cell records in
 * m_pendingCells. An entry method first pushes its own undo step and then calls
 * flushRowRecords(false), which appends what has gathered to that step. Whole-unit commands flush
 * into a step of their own instead.
 */
#include "app/CMainFrame.h"
#include "app/ScreenGuard.h"
#include "classdata/DisplayTables.h"
#include "controls/grid/GridMessages.h"
#include "evalscreens/CEvaluationSetClass.h"
#include "evalscreens/EvaluationSetIds.h"
#include "platform/sound/VoicePlayer.h"
#include "platform/ui/HeldInput.h"

#include <QKeyEvent>

#include <algorithm>
#include <map>

namespace evalscreens {

namespace {

QString text(const char16_t* s) {
    return QString::fromUtf16(s);
}

// The custom undo records of the screen: a row's values before or after a change.
constexpr int kRowImageRecord = 1;
// Payload of the custom record: each record holds two of these, one for undo and one for redo.
// onRowImage finds it again by its exact type, so the type put into the record and the one cast to
// there must stay the same.
struct RowImage {
    int row = -1;
    evaluation::_stUnitAttitudeEval values;
};

constexpr int kRepaintAll = 3;

// A clip of -1 means silence, and without a main frame nothing is played.
void playClip(int clip) {
    if (app::CMainFrame* frame = app::GetMainFrame(); frame && clip != -1) {
        frame->PlayVoiceClip(clip);
    }
}

}  // namespace

// ---- keyboard entry

bool CEvaluationSetClass::checkKeyboardEntry(EntryKind kind) {
    // The checks run from the whole screen down to the cell. A read-only screen or a missing unit
    // refuses silently, while a locked unit, an absent pupil, a locked overall evaluation and an
    // entry of the wrong kind in an item column tell the user why.
    if (isReadOnly() || m_unitCode.isEmpty()) {
        return false;
    }
    if (isUnitLocked()) {
        tell(kUnitLockedMessage);
        return false;
    }
    // Absence is let through before the cell checks. The test for an absent row further down would
    // otherwise keep ToggleAbsence from taking an absence back.
    if (kind == EntryKind::Absence) {
        return true;
    }
    const controls::GridCellRef current = m_grid.GetCurrentCell();
    if (!current.column || current.row < 0) {
        return false;
    }
    if (isRowAbsent(current.row)) {
        tell(kAbsentMessage);
        return false;
    }
    const bool wantsNumber = kind == EntryKind::Number;
    // An item column takes the kind its item is defined for. A number typed on a mark item gives
    // kNumberIntoMarkMessage, a mark typed on a numeric item gives kMarkIntoNumberMessage.
    if (const classcontext::_stEvalItem* item = itemOfColumn(current.column->name)) {
        if (IsNumericItem(*item) == wantsNumber) {
            return true;
        }
        tell(wantsNumber ? kNumberIntoMarkMessage : kMarkIntoNumberMessage);
        return false;
    }
    // Without the unit's criteria row the overall evaluation is neither entered nor computed.
    if (current.column->name == text(kOverallColumn) && m_rules.criteria && m_rules.numericOverall == wantsNumber) {
        if (isRowLockedTotal(current.row)) {
            tell(kOverallLockedMessage);
            return false;
        }
        return true;
    }
    // Reached for columns that are neither item nor overall, and for an overall column without
    // criteria or of the other kind; these refuse without a message.
    return false;
}

void CEvaluationSetClass::InputMark(const QString& mark, int voiceClip) {
    if (!checkKeyboardEntry(EntryKind::Mark)) {
        return;
    }
    // The cell is read before the mark is set, because the Return key sent at the end moves the
    // current cell on.
    const controls::GridCellRef current = m_grid.GetCurrentCell();
    controls::GridUndoList undo;
    setCellMark(current.column->index, current.row, mark, &undo);
    // The step has to be pushed before the flush: flushRowRecords(false) appends the row images to
    // a step that is already there, so that one undo takes back the cell and the row's values
    // together.
    m_grid.PushUndoStep(std::move(undo));
    flushRowRecords(false);
    m_grid.HandleKey(Qt::Key_Return, Qt::NoModifier);
    playClip(voiceClip);
}

void CEvaluationSetClass::SetCellInput(int value, int sound) {
    if (!checkKeyboardEntry(EntryKind::Number)) {
        return;
    }
    // The value -1 stands for kMaxNumber, so a single key can enter the highest number; any other
    // value, such as 57, is taken as it is.
    const int number = value == -1 ? kMaxNumber : value;
    const controls::GridCellRef current = m_grid.GetCurrentCell();
    controls::GridUndoList undo;
    const bool stored = m_grid.SetCellTextAt(current.column->index, current.row, QString::number(number), std::nullopt,
                                             false, true, &undo);
    m_grid.PushUndoStep(std::move(undo));
    flushRowRecords(false);
    // When the grid did not store the number, or it lies above kMaxNumber, the cursor stays on the
    // cell and nothing is spoken, so the user can enter it again.
    if (!stored || number > kMaxNumber) {
        return;
    }
    m_grid.HandleKey(Qt::Key_Return, Qt::NoModifier);
    if (app::CMainFrame* frame = app::GetMainFrame()) {
        // Here -1 does not mean silence as it does in playClip: the entered number itself is
        // spoken, and any other value names a clip.
        if (sound == -1) {
            frame->SpeakNumber(number);
        } else {
            frame->PlayVoiceClip(sound);
        }
    }
}

void CEvaluationSetClass::ToggleAbsence() {
    if (!checkKeyboardEntry(EntryKind::Absence)) {
        return;
    }
    const int row = m_grid.GetCurrentCell().row;
    const std::optional<QString> box = m_grid.GetCellText(text(kAbsenceColumn), row);
    // A box text has two digits, ticked and changeable, as checkText builds them. Only the
    // changeable states "01" and "11" are toggled; "00" and "10" are left alone.
    if (!box || (*box != u"01" && *box != u"11")) {
        return;
    }
    // This is the state to come, not the present one: an unticked "01" makes absent true and the
    // box becomes "11".
    const bool absent = *box == u"01";
    controls::GridUndoList undo;
    m_grid.SetCellText(text(kAbsenceColumn), row, absent ? u"11"_qs : u"01"_qs, false, true, &undo);
    // The box's own change is pushed before ApplyAbsence, whose flush appends the row's flags,
    // emptied cells and values to this step. One undo then covers the whole absence.
    m_grid.PushUndoStep(std::move(undo));
    ApplyAbsence(row, absent);
    if (row + 1 < m_grid.GetRowCount()) {
        m_grid.HandleKey(Qt::Key_Down, Qt::NoModifier);
    }
}

// ---- the mark buttons and the letter keys

void CEvaluationSetClass::PutMark(int markIndex, int sound) {
    // Makes much the same checks as checkKeyboardEntry but refuses silently, except for a mark on
    // a numeric cell. It can be reached with any current cell, since acceptsMark lets columns
    // through that are neither item nor overall, and those are turned away here.
    if (m_grid.readOnly()) {
        return;
    }
    const controls::GridCellRef current = m_grid.GetCurrentCell();
    if (!current.column || current.row < 0 || isRowAbsent(current.row)) {
        return;
    }
    const QString& column = current.column->name;
    const bool overall = column == text(kOverallColumn);
    const classcontext::_stEvalItem* item = itemOfColumn(column);
    if (!overall && !item) {
        return;
    }
    if (overall && (isRowLockedTotal(current.row) || !m_rules.criteria)) {
        return;
    }
    // The cell's own flags count as well, because a single cell can be closed while its column is
    // open.
    const controls::GridCell* cell = m_grid.GetCell(column, current.row);
    if (!cell || cell->isLockedOrDisabled()) {
        return;
    }
    if (overall ? m_rules.numericOverall : IsNumericItem(*item)) {
        tell(kMarkIntoNumberMessage);
        return;
    }
    // The index is turned into a mark by the unit's step settings; an index that yields no mark
    // changes nothing.
    const std::optional<QString> mark = MarkOfIndex(markIndex, m_rules.steps);
    if (!mark) {
        return;
    }
    // A mark put on the same mark arrives as a cell set to its old value: its input flag is set there.
    controls::GridUndoList undo;
    setCellMark(current.column->index, current.row, *mark, &undo);
    m_grid.PushUndoStep(std::move(undo));
    flushRowRecords(false);
    m_grid.HandleKey(Qt::Key_Return, Qt::NoModifier);
    // Clearing a cell makes no sound, whatever clip was passed.
    if (markIndex != kClearMark) {
        playClip(sound);
    }
}

void CEvaluationSetClass::keyPressEvent(QKeyEvent* event) {
    // Letters held with Ctrl, Alt or Shift go on to the base class. A plain A to E is accepted
    // here even if the current column then ignores it.
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
    if (plain && event->key() >= Qt::Key_A && event->key() <= Qt::Key_E) {
        onLetterKey(event->key());
        event->accept();
        return;
    }
    CScoreEvalSetBase::keyPressEvent(event);
}

void CEvaluationSetClass::onLetterKey(int key) {
    const controls::GridCellRef current = m_grid.GetCurrentCell();
    if (!current.column) {
        return;
    }
    const classcontext::_stEvalItem* item = itemOfColumn(current.column->name);
    // For a column that is no item, the kind of the overall evaluation decides. This is a coarse
    // filter before the delay; applyLetterKey and PutMark check the cell again when the key takes
    // effect.
    const bool markColumn = item ? !IsNumericItem(*item) : !m_rules.numericOverall;
    if (!markColumn) {
        return;
    }
    // Each letter waits its moment in turn: one typed ahead marks the cell current after the earlier one moved on.
    platform::ui::holdInput(this, kLetterKeyDelayMs,
                            [this, key] { app::RunGuarded([this, key] { applyLetterKey(key); }); });
}

bool CEvaluationSetClass::acceptsMark(int column) const {
    const controls::GridColumn* found = m_grid.column(column);
    if (!found) {
        return false;
    }
    if (found->name == text(kOverallColumn)) {
        return !m_rules.numericOverall;
    }
    const classcontext::_stEvalItem* item = itemOfColumn(found->name);
    // A column that belongs to no item passes here, unlike in isMarkColumn; PutMark refuses it
    // afterwards.
    return !item || !IsNumericItem(*item);
}

void CEvaluationSetClass::applyLetterKey(int key) {
    // Runs after the delay, so the current cell and the lock are read afresh: both may have
    // changed since the key was pressed.
    const controls::GridCellRef current = m_grid.GetCurrentCell();
    if (isLocked() || !current.column || !acceptsMark(current.column->index)) {
        return;
    }
    // With three levels the letters end at C: the key D gives index 3, which is not below 3, and
    // is ignored. Any other level count allows A to E.
    const int marks = m_levels == 3 ? 3 : 5;
    const int index = key - Qt::Key_A;
    if (index < 0 || index >= marks) {
        return;
    }
    // The clips of the marks follow each other in mark order, so C, with index 2, plays
    // kFirstMarkClip + 2.
    PutMark(index, platform::sound::kFirstMarkClip + index);
}

// ---- clicks and cell notices

void CEvaluationSetClass::cycleMark(int row, int column) {
    // Steps from the text now shown to the mark that follows it in the unit's steps; a cell
    // without text counts as empty.
    const QString next = NextMark(m_grid.GetCellTextAt(column, row).value_or(QString()), m_rules.steps);
    controls::GridUndoList undo;
    setCellMark(column, row, next, &undo);
    m_grid.PushUndoStep(std::move(undo));
    flushRowRecords(false);
}

void CEvaluationSetClass::onCellClicked(const QString& column, int row) {
    if (column == text(kAbsenceColumn)) {
        // The box is not toggled here. The row is brought into line with the state the box already
        // shows.
        ApplyAbsence(row, isRowAbsent(row));
        return;
    }
    if (column == text(kOverallLockColumn)) {
        const controls::GridColumn* overall = m_grid.column(text(kOverallColumn));
        if (m_grid.readOnly() || !overall || isRowAbsent(row)) {
            return;
        }
        // The lock box only opens or closes the overall cell; its value stays as it is. Without
        // criteria the cell stays closed even when the box is unticked.
        const bool closed = isRowLockedTotal(row) || !m_rules.criteria || isReadOnly();
        m_grid.SetCellFlagsAt(overall->index, row, closed ? kFlagsReadOnly : controls::kCellResetFlags,
                              controls::kFlagsReplace);
        m_grid.Refresh(kRepaintAll);
        return;
    }
    if (m_grid.undoRunning() || !isMarkColumn(column)) {
        return;
    }
    const controls::GridColumn* found = m_grid.column(column);
    const controls::GridCell* cell = m_grid.GetCell(column, row);
    if (!found || !cell || cell->isLockedOrDisabled()) {
        return;
    }
    if (column == text(kOverallColumn) && (isRowLockedTotal(row) || !m_rules.criteria)) {
        return;
    }
    // An item's change recomputes the row's overall evaluation as every cell change does.
    cycleMark(row, found->index);
}

void CEvaluationSetClass::onCellChanged(const QString& column, int row) {
    const std::optional<QString> shown = m_grid.GetCellText(column, row);
    evaluation::_stUnitAttitudeEval* values = rowAt(row);
    if (!shown || !values) {
        return;
    }
    // The two boxes are copied before the undo test below, so that an undo or redo of a box also
    // carries its state into the row.
    if (column == text(kOverallLockColumn)) {
        values->locked = *shown == u"11";
        return;
    }
    if (column == text(kAbsenceColumn)) {
        values->absent = *shown == u"11";
        return;
    }
    const controls::GridColumn* found = m_grid.column(column);
    if (!m_grid.readOnly() && found) {
        // The colour is set ahead of the undo test too, as it depends on the text alone and must
        // follow a text that an undo brings back.
        m_grid.SetCellColors(found->index, row, controls::kKeepColor, classdata::EvaluationMarkColour(*shown));
    }
    // An undo or redo puts the row's values back from its record.
    if (m_grid.undoRunning() || m_loading) {
        return;
    }
    const bool overall = column == text(kOverallColumn);
    const int index = itemIndexOf(column);
    const classcontext::_stEvalItem* item = itemOfColumn(column);
    if (!overall && !item) {
        return;
    }
    // m_recording is off while an outer change is already taking the row's image; a nested notice
    // then updates the values without recording them twice.
    const bool recording = m_recording && m_grid.undoEnabled();
    const evaluation::_stUnitAttitudeEval before = ValuesImage(*values);
    if (item) {
        ApplyItemText(values->items[static_cast<size_t>(index)], *item, *shown, m_rules.steps);
        if (!isRowLockedTotal(row)) {
            // Recording is off during the computation because the image pushed below spans both
            // the item and the overall evaluation. The earlier state is put back rather than true,
            // so nested calls keep it off.
            const bool was = m_recording;
            m_recording = false;
            CalcTotalEvaluation(row);
            m_recording = was;
        }
    } else {
        ApplyOverallText(*values, *shown, m_rules);
    }
    if (recording) {
        m_pending.push_back({row, before, ValuesImage(*values)});
    }
}

void CEvaluationSetClass::onCellSetToOldValue(const QString& column, int row) {
    evaluation::_stUnitAttitudeEval* values = rowAt(row);
    // An empty cell set to empty again is no entry. Otherwise the value is unchanged and just its
    // entered flag rises, for instance when the user confirms a computed overall mark by entering
    // the same one.
    if (!values || m_grid.GetCellText(column, row).value_or(QString()).isEmpty()) {
        return;
    }
    // What was entered again counts as entered: the number of a numeric cell, the mark of a mark cell.
    if (column == text(kOverallColumn)) {
        (m_rules.numericOverall ? values->overallNumberEntered : values->overallMarkEntered) = true;
        return;
    }
    const classcontext::_stEvalItem* item = itemOfColumn(column);
    if (!item) {
        return;
    }
    evaluation::_stAttitudeItemValue& value = values->items[static_cast<size_t>(itemIndexOf(column))];
    (IsNumericItem(*item) ? value.numberEntered : value.markEntered) = true;
}

// ---- the overall evaluation and absence

void CEvaluationSetClass::CalcTotalEvaluation(int row) {
    evaluation::_stUnitAttitudeEval* values = rowAt(row);
    const controls::GridColumn* column = m_grid.column(text(kOverallColumn));
    // Without criteria nothing is computed and the row keeps the overall values it has.
    if (!values || !column || !m_rules.criteria) {
        return;
    }
    const bool recording = m_recording && m_grid.undoEnabled() && !m_grid.undoRunning();
    const evaluation::_stUnitAttitudeEval before = ValuesImage(*values);
    const OverallResult result = ComputeOverall(*values, m_items, *m_rules.criteria, m_rules.steps);
    // Number and mark are both stored, whichever of them the cell shows. The entered flags fall
    // because the values now come from the computation and not from the user.
    values->overallNumber = result.number;
    values->overallMark = result.mark;
    values->overallMarkEntered = false;
    values->overallNumberEntered = false;
    // The cell's records always join the step, so that an undo shows the overall evaluation it puts back.
    controls::GridUndoList cells;
    if (m_rules.numericOverall) {
        // A change notice from this write can lead back into onCellChanged, which must not record
        // an image of its own; the one pushed at the end covers the row.
        const bool was = m_recording;
        m_recording = false;
        m_grid.SetCellTextAt(column->index, row,
                             result.number == classdata::kNoNumber ? QString() : QString::number(result.number),
                             std::nullopt, true, true, &cells);
        m_recording = was;
    } else if (controls::GridCell* cell = m_grid.GetCell(column->index, row)) {
        // The mark goes through SetCellValue, so colour and repaint are seen to here, cell by
        // cell.
        m_grid.SetCellValue(cell, result.mark, std::nullopt, false, false, false, &cells);
        m_grid.SetCellColors(column->index, row, controls::kKeepColor, classdata::EvaluationMarkColour(result.mark));
        m_grid.InvalidateCell(nullptr, cell);
    }
    m_pendingCells.insert(m_pendingCells.end(), cells.begin(), cells.end());
    if (recording) {
        m_pending.push_back({row, before, ValuesImage(*values)});
    }
}

void CEvaluationSetClass::ApplyAbsence(int row, bool absent) {
    evaluation::_stUnitAttitudeEval* values = rowAt(row);
    const controls::GridColumn* overall = m_grid.column(text(kOverallColumn));
    if (!values || !overall) {
        return;
    }
    // Loading and a running undo change the look of the row without recording it. The absence flag
    // itself is not set here but in onCellChanged, from the box.
    const bool record = !m_loading && m_grid.undoEnabled() && !m_grid.undoRunning();
    const evaluation::_stUnitAttitudeEval before = ValuesImage(*values);
    controls::GridUndoList cells;
    std::vector<int> valueColumns;
    // Only the shown item columns and the overall column take part; the unused item columns keep
    // their disabled state.
    for (int i = 0; i < shownItems(); ++i) {
        valueColumns.push_back(kFirstItemColumn + i);
    }
    valueColumns.push_back(overall->index);
    if (absent) {
        for (const int column : valueColumns) {
            m_grid.SetCellFlagsAt(column, row, kFlagsReadOnly, controls::kFlagsReplace, &cells);
            m_grid.SetCellValue(m_grid.GetCell(column, row), QString(), std::nullopt, false, false, false, &cells);
        }
        m_grid.SetRowColors(row, controls::kKeepColor, kAbsentGrey);
        values->overallMark.clear();
        values->overallNumber = classdata::kNoNumber;
        values->overallMarkEntered = false;
        values->overallNumberEntered = false;
        // This clears the items beyond the shown columns as well, since the row holds a value for
        // each used item. The image taken above is what lets an undo bring them back.
        for (evaluation::_stAttitudeItemValue& value : values->items) {
            value.mark.clear();
            value.number = classdata::kNoNumber;
            value.markEntered = false;
            value.numberEntered = false;
        }
    } else {
        m_grid.SetRowColors(row, controls::kKeepColor, row % 2 ? kOddRowCyan : kEvenRowWhite);
        const bool open = !isReadOnly();
        for (int i = 0; i < kItemColumns; ++i) {
            // With three shown items, columns 0 to 2 get the flags for entry or reading and the
            // columns from 3 on have the disabled flag added.
            const int flags = i >= shownItems() ? kFlagsDisabled : open ? controls::kCellResetFlags : kFlagsReadOnly;
            m_grid.SetCellFlagsAt(kFirstItemColumn + i, row, flags,
                                  i >= shownItems() ? controls::kFlagsAdd : controls::kFlagsReplace, &cells);
        }
        // The row colour set above covers the light blue of the two overall columns, so it is laid
        // over them again.
        if (!m_grid.readOnly()) {
            m_grid.SetCellColors(overall->index, row, kLightBlue, controls::kKeepColor);
            m_grid.SetCellColors(kOverallLockColumnIndex, row, kLightBlue, controls::kKeepColor);
        }
        const bool closed = !open || isRowLockedTotal(row) || !m_rules.criteria;
        m_grid.SetCellFlagsAt(overall->index, row, closed ? kFlagsReadOnly : controls::kCellResetFlags,
                              controls::kFlagsReplace, &cells);
    }
    if (!m_grid.readOnly()) {
        for (const int column : valueColumns) {
            m_grid.SetCellTabStop(column, row, !absent, &cells);
        }
    }
    m_grid.Refresh(kRepaintAll);
    if (!record) {
        return;
    }
    m_pendingCells.insert(m_pendingCells.end(), cells.begin(), cells.end());
    // Taking an absence back changes flags and colours but none of the values, so there is no
    // image to record; the emptied cells stay empty until something is entered or undone.
    if (absent) {
        m_pending.push_back({row, before, ValuesImage(*values)});
    }
    flushRowRecords(false);
}

// ---- whole-unit commands

void CEvaluationSetClass::RecalcAllTotals() {
    if (m_grid.readOnly() || isReadOnly() || !m_rules.criteria) {
        return;
    }
    for (int row = 0; row < static_cast<int>(m_rows.size()); ++row) {
        if (!isRowLockedTotal(row)) {
            CalcTotalEvaluation(row);
        }
    }
    // The totals of the whole unit form one step, so a single undo takes the recalculation back.
    // Rows with a locked overall evaluation were passed over.
    flushRowRecords(true);
    m_grid.Refresh(kRepaintAll);
}

void CEvaluationSetClass::LinkAllValues() {
    if (isReadOnly() || m_unitCode.isEmpty()) {
        return;
    }
    const bool recording = m_grid.undoEnabled();
    for (int row = 0; row < static_cast<int>(m_rows.size()); ++row) {
        evaluation::_stUnitAttitudeEval& values = m_rows[static_cast<size_t>(row)];
        const evaluation::_stUnitAttitudeEval before = ValuesImage(values);
        // Works on the stored values alone and writes no grid cell. That is why the images are
        // taken here by hand and m_changed is set at the end.
        LinkRowValues(values, m_items, m_rules, isRowLockedTotal(row));
        if (recording) {
            m_pending.push_back({row, before, ValuesImage(values)});
        }
    }
    flushRowRecords(true);
    m_changed = true;
}

void CEvaluationSetClass::LockAllTotals(bool lock) {
    const controls::GridColumn* overall = m_grid.column(text(kOverallColumn));
    if (m_grid.readOnly() || isReadOnly() || !overall) {
        return;
    }
    m_grid.CheckColumn(text(kOverallLockColumn), lock);
    for (int row = 0; row < static_cast<int>(m_rows.size()); ++row) {
        // The overall cell of an absent row stays read-only even when the unit is unlocked.
        // ApplyAbsence opens it, by the lock box, once the absence is taken back.
        if (isRowAbsent(row)) {
            continue;
        }
        const bool closed = lock || !m_rules.criteria;
        m_grid.SetCellFlagsAt(overall->index, row, closed ? kFlagsReadOnly : controls::kCellResetFlags,
                              controls::kFlagsReplace);
    }
    m_grid.Refresh(kRepaintAll);
}

// ---- undo

void CEvaluationSetClass::flushRowRecords(bool ownStep) {
    // While an undo runs, or with undo switched off, the gathered records are dropped; otherwise
    // they would join the next, unrelated step.
    if (!m_grid.undoEnabled() || m_grid.undoRunning()) {
        m_pending.clear();
        m_pendingCells.clear();
        return;
    }
    // One record per row: the earliest image before and the latest after.
    std::map<int, RowImages> merged;
    for (RowImages& images : m_pending) {
        // If row 4 changed from A to B and then from B to C, the first image is inserted whole and
        // the second only replaces its after part, leaving A to C.
        const auto [at, fresh] = merged.try_emplace(images.row, images);
        if (!fresh) {
            at->second.after = std::move(images.after);
        }
    }
    controls::GridUndoList list = std::move(m_pendingCells);
    for (auto& [row, images] : merged) {
        m_grid.AddUndoRecord(controls::MakeCustomUndoRecord(RowImage{row, std::move(images.before)},
                                                            RowImage{row, std::move(images.after)}, kRowImageRecord),
                             list);
    }
    m_pending.clear();
    m_pendingCells.clear();
    // With ownStep false the caller must have pushed a step just before, because the records are
    // appended to it.
    if (ownStep) {
        m_grid.PushUndoStep(std::move(list));
    } else {
        m_grid.AppendUndoStep(list);
    }
}

void CEvaluationSetClass::onRowImage(const std::any* payload) {
    // The pointer form of any_cast gives null for a payload of another type instead of throwing,
    // so foreign records are passed over. A row that no longer exists is ignored too.
    const auto* image = payload ? std::any_cast<RowImage>(payload) : nullptr;
    if (!image) {
        return;
    }
    if (evaluation::_stUnitAttitudeEval* values = rowAt(image->row)) {
        RestoreValues(*values, image->values);
    }
}

}  // namespace evalscreens
