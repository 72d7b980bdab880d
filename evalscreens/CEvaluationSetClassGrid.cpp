/*
 * Builds the evaluation grid for one subject and unit and answers what its columns and cells stand
 * for. LoadGrid copies the subject's items, redefines the columns, adds a row for each pupil,
 * fills in the stored values and then applies flags, absences and the start cell, in that order.
 * An item column is named by its index, and the same index leads into m_items and into a row's
 * items. Grid row n and m_rows[n] belong to the same pupil, which the entry code relies on.
 */
#include "app/CMainFrame.h"
#include "classcontext/CClassContext.h"
#include "classdata/DisplayTables.h"
#include "evalscreens/CEvaluationSetClass.h"
#include "evalscreens/EvaluationSetIds.h"
#include "evaluation/CDbEvaluationSetting.h"

#include <QAbstractButton>

#include <algorithm>

namespace evalscreens {

namespace {

QString gridText(const char16_t* s) {
    return QString::fromUtf16(s);
}

// An item column's name is its index in decimal, "3" for index 3; itemIndexOf is the way back.
QString itemColumn(int i) {
    return QString::number(i);
}

constexpr int kSeparatorRows = 5;
constexpr int kRefreshFromOrigin = 1;

}  // namespace

// ---- what a cell is

int CEvaluationSetClass::itemIndexOf(const QString& column) {
    // A name that is not a number, or a number outside the item columns, gives -1, so the fixed
    // and overall columns are told apart from items by this alone.
    bool number = false;
    const int index = column.toInt(&number);
    return number && index >= 0 && index < kItemColumns ? index : -1;
}

const classcontext::_stEvalItem* CEvaluationSetClass::itemOfColumn(const QString& column) const {
    const int index = itemIndexOf(column);
    // Null also for an item column that exists but has no item behind it, so callers need one test
    // for both cases.
    return index >= 0 && index < shownItems() ? m_items[static_cast<size_t>(index)] : nullptr;
}

int CEvaluationSetClass::shownItems() const {
    // A subject may use more items than there are columns. The surplus has no cell but keeps its
    // values in m_rows.
    return std::min(static_cast<int>(m_items.size()), kItemColumns);
}

bool CEvaluationSetClass::isMarkColumn(const QString& column) const {
    if (column == gridText(kOverallColumn)) {
        return !m_rules.numericOverall;
    }
    const classcontext::_stEvalItem* item = itemOfColumn(column);
    return item && !IsNumericItem(*item);
}

bool CEvaluationSetClass::isRowAbsent(int row) const {
    // Both digits must be 1, so the "10" of a ticked box on a read-only screen does not match.
    // LoadGrid looks at the first digit alone for that reason.
    return m_grid.GetCellText(gridText(kAbsenceColumn), row).value_or(QString()) == u"11";
}

bool CEvaluationSetClass::isRowLockedTotal(int row) const {
    return m_grid.GetCellText(gridText(kOverallLockColumn), row).value_or(QString()) == u"11";
}

evaluation::_stUnitAttitudeEval* CEvaluationSetClass::rowAt(int row) {
    // The pointer leads into m_rows and holds until buildRows fills the list anew. A row out of
    // range gives null, which callers test for.
    return row >= 0 && row < static_cast<int>(m_rows.size()) ? &m_rows[static_cast<size_t>(row)] : nullptr;
}

// The first digit is the tick, the second tells whether it can be changed: a ticked box gives "11"
// on an open screen and "10" on a read-only one.
QString CEvaluationSetClass::checkText(bool ticked) const {
    // A locked subject's boxes cannot be changed.
    return QString(ticked ? u'1' : u'0') + QString(isReadOnly() ? u'0' : u'1');
}

// ---- columns

void CEvaluationSetClass::defineFixedColumns() {
    m_grid.Setup(kRowHeight, kGridStyle);
    m_grid.setExternalScrollBars(kGridScrollBar, 0);
    using controls::GridCellType;
    // These three columns take positions 0 to 2 and do not depend on the subject, so LoadGrid
    // leaves them standing and redefines only the ones after them.
    m_grid.DefineColumn(gridText(kNumberColumn), 0, kNumberWidth, controls::GridCellType::Text, kFlagsReadOnly);
    m_grid.DefineColumn(gridText(kAbsenceColumn), 1, kNumberWidth, controls::GridCellType::CheckBox, kFlagsCheckBox);
    m_grid.DefineColumn(gridText(kNameColumn), 2, kNameWidth, controls::GridCellType::Text, kFlagsName);
}

void CEvaluationSetClass::defineColumns() {
    using controls::GridCellType;
    // Cell flags and font depend on whether an item or the overall evaluation is numeric, so a
    // change of subject or unit needs the columns removed and defined again.
    for (int i = 0; i < kItemColumns; ++i) {
        m_grid.DeleteColumn(itemColumn(i));
    }
    m_grid.DeleteColumn(gridText(kOverallColumn));
    m_grid.DeleteColumn(gridText(kOverallLockColumn));
    const app::CMainFrame* frame = app::GetMainFrame();
    const platform::paint::Font* numberFont = frame ? frame->GetFont(kNumberCellFont) : nullptr;
    const std::optional<QFont> numeric = numberFont ? std::optional<QFont>(numberFont->qfont()) : std::nullopt;
    for (int i = 0; i < kItemColumns; ++i) {
        // Columns without an item are defined as mark cells for the time being; applyColumnFlags
        // disables them later.
        const bool isNumber = i < shownItems() && IsNumericItem(*m_items[static_cast<size_t>(i)]);
        m_grid.DefineColumn(itemColumn(i), kFirstItemColumn + i, kItemWidth, controls::GridCellType::Text,
                            isNumber ? kFlagsNumberCell : kFlagsMarkCell, isNumber ? numeric : std::nullopt);
    }
    m_grid.DefineColumn(gridText(kOverallColumn), kOverallColumnIndex, kItemWidth, controls::GridCellType::Text,
                        m_rules.numericOverall ? kFlagsNumberCell : kFlagsMarkCell,
                        m_rules.numericOverall ? numeric : std::nullopt);
    m_grid.DefineColumn(gridText(kOverallLockColumn), kOverallLockColumnIndex, kItemWidth,
                        controls::GridCellType::CheckBox, kFlagsCheckBox);
}

// ---- loading

void CEvaluationSetClass::LoadGrid() {
    if (auto* pretest = itemAs<QAbstractButton>(kPretestCheck)) {
        pretest->setChecked(screenSettings().values.Flag(classcontext::kRowEvaluationPreTest));
    }
    UpdatePretestCheck(kPretestCheck);
    UsedItems used;
    context().evalItems().GetUsedItemsOfSubject(used, subjectCode());
    // The items are copied so that the screen does not depend on the context's list. m_items
    // points into the copies, so the pointers are taken in a second pass, once the copies have
    // stopped growing.
    m_itemCopies.clear();
    for (const classcontext::_stEvalItem* item : used) {
        m_itemCopies.push_back(*item);
    }
    m_items.clear();
    for (const classcontext::_stEvalItem& item : m_itemCopies) {
        m_items.push_back(&item);
    }
    UpdatePupilStepButtons();

    // The old rows go before their columns are redefined, and the new rows come after, since they
    // need cells in the new columns.
    m_grid.DeleteAllRows();
    defineColumns();
    buildRows();
    showStoredRows();
    selectDirection(context().applicationState().attitudeDirection);
    // Flags need the rows with their stored locks, and must come before the absences below, whose
    // read-only cells would otherwise be overwritten.
    applyColumnFlags();
    // While this is set, onCellChanged stores no entries and ApplyAbsence records no undo, so
    // showing an absent row does not count as a change.
    m_loading = true;
    for (int row = 0; row < static_cast<int>(m_rows.size()); ++row) {
        const QString box = m_grid.GetCellText(gridText(kAbsenceColumn), row).value_or(QString());
        if (box.startsWith(u'1')) {
            ApplyAbsence(row, true);
        }
    }
    m_loading = false;
    // Whatever gathered during loading is dropped, so the screen starts unchanged and the first
    // undo step belongs to the user.
    m_pending.clear();
    m_pendingCells.clear();
    m_grid.clearChangedCells();
    m_changed = false;
    if (m_unitCode.isEmpty()) {
        m_grid.setReadOnly(true);
    }
    for (int i = 0; i < kItemColumns; ++i) {
        m_grid.SetColumnGroup(itemColumn(i), kItemGroup);
    }
    m_grid.SetColumnGroup(gridText(kOverallColumn), kOverallGroup);
    m_grid.SetColumnGroup(gridText(kOverallLockColumn), kOverallLockGroup);
    selectStartCell();
}

void CEvaluationSetClass::buildRows() {
    m_rows.clear();
    const int height = m_grid.rowHeight();
    // The rows go in 得点入力順, the order the teacher enters in.
    std::vector<const classcontext::_stPupilInfo*> pupils = context().roster().ActivePupils();
    // The sort is stable, so pupils with the same entryOrder stay in roster order.
    std::stable_sort(pupils.begin(), pupils.end(),
                     [](const auto* a, const auto* b) { return a->entryOrder < b->entryOrder; });
    // Each pupil gets a cell in every column and one entry in m_rows within the same pass, which
    // keeps the two indexes equal.
    for (const classcontext::_stPupilInfo* pupil : pupils) {
        m_grid.AppendIntCell(gridText(kNumberColumn), pupil->attendanceNo);
        m_grid.AddCell(gridText(kAbsenceColumn), controls::kAppendPosition, height, QString());
        m_grid.AddCell(gridText(kNameColumn), controls::kAppendPosition, height, pupil->name);
        for (int i = 0; i < kItemColumns; ++i) {
            m_grid.AddCell(itemColumn(i), controls::kAppendPosition, height, QString());
        }
        m_grid.AddCell(gridText(kOverallColumn), controls::kAppendPosition, height, QString());
        m_grid.AddCell(gridText(kOverallLockColumn), controls::kAppendPosition, height, QString());
        evaluation::_stUnitAttitudeEval row;
        row.pupilId = pupil->pupilId;
        // Every used item has its value, those beyond the item columns too, so that a save keeps them.
        for (const classcontext::_stEvalItem* item : m_items) {
            evaluation::_stAttitudeItemValue value;
            value.itemCode = item->itemCode;
            row.items.push_back(value);
        }
        m_rows.push_back(std::move(row));
    }
    const int rows = static_cast<int>(m_rows.size());
    // Leaves a gap after every fifth row. With 12 rows it falls between rows 4 and 5 and between 9
    // and 10, counted from 0; with 10 rows only the first remains, as no row follows row 9.
    for (int row = kSeparatorRows - 1; row + 1 < rows; row += kSeparatorRows) {
        m_grid.SetRowInsets(row, 0, 1);
        m_grid.SetRowInsets(row + 1, 1, 0);
    }
    const QString marks = gridText(m_levels == 3 ? kThreeLevelMarkList : kFiveLevelMarkList);
    for (int i = 0; i < kItemColumns; ++i) {
        const classcontext::_stEvalItem* item = i < shownItems() ? m_items[static_cast<size_t>(i)] : nullptr;
        // Numeric columns accept 0 to kMaxNumber. The others, including those without an item,
        // take the marks of the current level count.
        if (item && IsNumericItem(*item)) {
            m_grid.SetColumnLimit(itemColumn(i), controls::kLimitMinValue, 0);
            m_grid.SetColumnLimit(itemColumn(i), controls::kLimitMaxValue, kMaxNumber);
        } else {
            m_grid.SetColumnLimit(itemColumn(i), controls::kLimitAllowedValues, 0, &marks);
        }
    }
    if (m_rules.numericOverall) {
        m_grid.SetColumnLimit(gridText(kOverallColumn), controls::kLimitMinValue, 0);
        m_grid.SetColumnLimit(gridText(kOverallColumn), controls::kLimitMaxValue, kMaxNumber);
    } else {
        m_grid.SetColumnLimit(gridText(kOverallColumn), controls::kLimitAllowedValues, 0, &marks);
    }
}

void CEvaluationSetClass::showStoredRows() {
    evaluation::UnitAttitudeMap stored;
    // Without a unit or a main frame the map stays empty, and every row is shown blank with its
    // boxes unticked.
    if (app::CMainFrame* frame = app::GetMainFrame(); frame && !m_unitCode.isEmpty()) {
        frame->EvaluationSetting().LoadUnitAttitude(stored, m_unitCode);
    }
    const int rows = static_cast<int>(m_rows.size());
    for (int row = 0; row < rows; ++row) {
        // Both boxes get a text before the lookup, so that pupils without stored values also have
        // a valid box state to toggle.
        for (const QString& box : {gridText(kAbsenceColumn), gridText(kOverallLockColumn)}) {
            if (controls::GridCell* cell = m_grid.GetCell(box, row)) {
                cell->text = checkText(false);
            }
        }
        evaluation::_stUnitAttitudeEval& screenRow = m_rows[static_cast<size_t>(row)];
        const auto found = stored.find(screenRow.pupilId);
        if (found == stored.end()) {
            continue;
        }
        screenRow.ApplyValues(found->second);
        showRowCells(row);
        // The text is put straight into the cell, past the setters the entry code uses, so loading
        // leaves no undo records.
        m_grid.GetCell(gridText(kAbsenceColumn), row)->text = checkText(screenRow.absent);
        m_grid.GetCell(gridText(kOverallLockColumn), row)->text = checkText(screenRow.locked);
    }
}

void CEvaluationSetClass::showRowCells(int row) {
    const evaluation::_stUnitAttitudeEval& values = m_rows[static_cast<size_t>(row)];
    const auto show = [this, row](const QString& column, const QString& shown) {
        if (controls::GridCell* cell = m_grid.GetCell(column, row)) {
            cell->text = shown;
            cell->textColor = classdata::EvaluationMarkColour(shown);
        }
    };
    for (int i = 0; i < shownItems(); ++i) {
        // The index fits both lists because buildRows added the row's values in the order of
        // m_items.
        const evaluation::_stAttitudeItemValue& value = values.items[static_cast<size_t>(i)];
        const bool numeric = IsNumericItem(*m_items[static_cast<size_t>(i)]);
        show(itemColumn(i),
             numeric ? (value.number == classdata::kNoNumber ? QString() : QString::number(value.number)) : value.mark);
    }
    show(gridText(kOverallColumn),
         m_rules.numericOverall
             ? (values.overallNumber == classdata::kNoNumber ? QString() : QString::number(values.overallNumber))
             : values.overallMark);
}

void CEvaluationSetClass::applyColumnFlags() {
    const bool open = !isReadOnly();
    for (int i = 0; i < kItemColumns; ++i) {
        if (i >= shownItems()) {
            m_grid.SetColumnFlags(itemColumn(i), kFlagsDisabled, controls::kFlagsAdd);
        } else if (!open) {
            m_grid.SetColumnFlags(itemColumn(i), kFlagsReadOnly, controls::kFlagsReplace);
        }
    }
    // A unit without criteria has no overall evaluation to enter or compute.
    if (!open || !m_rules.criteria) {
        m_grid.SetColumnFlags(gridText(kOverallColumn), kFlagsReadOnly, controls::kFlagsReplace);
    }
    for (const QString& column : {gridText(kOverallColumn), gridText(kOverallLockColumn)}) {
        m_grid.SetColumnColors(column, kLightBlue, controls::kKeepColor);
    }
    // On a read-only screen the whole overall column is already closed, so the locks of single
    // rows need no flags.
    if (!open) {
        return;
    }
    for (int row = 0; row < static_cast<int>(m_rows.size()); ++row) {
        // Taken from the stored value and not from the box; an absent row is dealt with afterwards
        // by ApplyAbsence.
        if (m_rows[static_cast<size_t>(row)].locked) {
            m_grid.SetCellFlags(gridText(kOverallColumn), row, kFlagsReadOnly, controls::kFlagsReplace);
        }
    }
}

void CEvaluationSetClass::selectStartCell() {
    m_grid.ClearSelection();
    classcontext::_stApplicationState& state = context().applicationState();
    const bool restore = state.restoreCurrentCell && !state.currentCellColumn.isEmpty();
    if (restore) {
        // The saved position is used once; clearing the flag makes the next load start at the
        // first cell.
        state.restoreCurrentCell = false;
    }
    // A saved column or row may no longer exist for this subject or unit. A negative result then
    // falls back to the first item in row 0.
    if (!restore || m_grid.SetCellSelection(state.currentCellColumn, state.currentCellRow, 1, true) < 0) {
        m_grid.SetCellSelection(itemColumn(0), 0, 1, true);
    }
    m_grid.RecalcExtent();
    m_grid.UpdateScrollBars(true);
    m_grid.Refresh(kRefreshFromOrigin);
}

void CEvaluationSetClass::setCellMark(int column, int row, const QString& mark, controls::GridUndoList* undo) {
    m_grid.SetCellTextAt(column, row, mark, std::nullopt, false, true, undo);
    // The colour is not part of the undo list. When an undo changes the text back, onCellChanged
    // sets the colour again. The caller pushes the list it passed in.
    m_grid.SetCellColors(column, row, controls::kKeepColor, classdata::EvaluationMarkColour(mark));
}

}  // namespace evalscreens
