/*
 * Lays out a class's scores as an editable grid, one row per pupil and one column per shown score,
 * with a total column closing each group, and turns edits back into the tally table. BuildGrid
 * derives m_columns and m_cellPlaces from the table, and the grids, the headings and later lookups
 * go by that same column number, so it has to run before the methods that index them. An edit
 * reaches OnCellChanged, which refreshes the affected totals from the text in the grid; the table
 * keeps its old scores until CollectGrid copies the changed rows into it.
 */
#include "app/CMainFrame.h"
#include "classcontext/CClassContext.h"
#include "classcontext/ClassTestList.h"
#include "platform/ui/Prompts.h"
#include "reports/book/ReportConstants.h"
#include "scores/CScorePoint.h"
#include "scores/KeyboardScoreEntry.h"
#include "scores/LanguageMerge.h"
#include "scores/ScoreTables.h"
#include "scores/ScoreText.h"
#include "scores/TallyHeading.h"

#include <map>
#include <tuple>

namespace scores {

namespace {

using controls::GridUndoList;

constexpr int kSeparatorRows = 5;
constexpr int kScorePointGridRowHeight = 21;
constexpr int kScorePointGridColumnWidth = 63;
constexpr int kRelayoutKeepingScroll = 4;
constexpr int kRepaintAll = 3;
constexpr int kSelectAndMakeCurrent = 1;

// Tells a score from a blank or an absence mark. Digits are not checked, so callers rely on a cell
// holding a number, the mark or nothing; toInt would add 0 for other text.
bool isNumber(const QString& cell) {
    return !cell.isEmpty() && cell != QString::fromUtf16(kAbsentMark);
}

using CellKey = std::tuple<QString, int, int>;  // unit, viewpoint, rank

}  // namespace

// The first pupil alone decides the columns. fillRows then reads each pupil through the same group
// and cell positions without a bounds check, so all pupils in the table must have the same groups
// and cells in the same order. m_columns and m_cellPlaces grow in step: one index describes the
// same grid column in both.
void CScorePoint::buildColumns() {
    m_columns.clear();
    m_cellPlaces.clear();
    const TallyTable& table = m_data->table();
    if (table.empty()) {
        return;
    }
    const std::vector<classcontext::_stUnitPointEval>& criteria = context().criteria();
    const _stTallyPupil& first = table.front();
    // Noted from all of the first pupil's cells, including those isShown leaves out below, so
    // languageSwitchRewrites also knows of scores that have no column.
    m_languageOfUnit.clear();
    for (const _stTallyGroup& group : first.groups) {
        for (const _stTallyScore& cell : group.cells) {
            m_languageOfUnit[cell.unitCode].Note(cell.viewpointCode);
        }
    }
    for (int g = 0; g < static_cast<int>(first.groups.size()); ++g) {
        const _stTallyGroup& group = first.groups[static_cast<size_t>(g)];
        bool any = false;
        for (int c = 0; c < static_cast<int>(group.cells.size()); ++c) {
            const _stTallyScore& cell = group.cells[static_cast<size_t>(c)];
            if (!isShown(cell.unitCode, cell.viewpointCode)) {
                continue;
            }
            _stTallyColumn column;
            if (const classcontext::_stClassUnit* unit = findUnit(cell.unitCode)) {
                column.unit = *unit;
            }
            // The codes are written again after the copy so that a column whose unit or criteria
            // row is not found still carries the keys that collectRow and the lock checks look up.
            column.unit.unitCode = cell.unitCode;
            if (const classcontext::_stUnitPointEval* row =
                    classcontext::FindCriteriaRow(criteria, cell.unitCode, cell.viewpointCode, cell.rank)) {
                column.criteria = *row;
            }
            column.criteria.unitCode = cell.unitCode;
            column.criteria.viewpointCode = cell.viewpointCode;
            column.criteria.rank = cell.rank;
            column.criteria.back = cell.back;
            m_columns.push_back(std::move(column));
            m_cellPlaces.emplace_back(g, c);
            any = true;
        }
        // A group with no shown cell gets no total. Otherwise the total directly follows its
        // scores, and (-1, -1) marks it as having no cell in the table. Two shown cells in group 0
        // and one in group 1 give (0,0), (0,1), (-1,-1), (1,0), (-1,-1).
        if (any) {
            _stTallyColumn total;
            total.total = true;
            total.criteria.viewpointCode = group.viewpointCode;
            total.criteria.unitCode = group.unitCode;
            m_columns.push_back(std::move(total));
            m_cellPlaces.emplace_back(-1, -1);
        }
    }
}

// Returns a half-open range: the first score column of the group and the total's own index, which
// loops leave out. The walk left stops at the previous total or at column 0, so with totals at 2
// and 5, column 5 gives {3, 5}.
std::pair<int, int> CScorePoint::groupColumns(int totalColumn) const {
    int first = totalColumn;
    while (first > 0 && !m_columns[static_cast<size_t>(first - 1)].total) {
        --first;
    }
    return {first, totalColumn};
}

// Walks right to the total that closes the column's group. A total column returns itself, and the
// result is m_columns.size() when no total follows, so it must be compared with the size before
// indexing.
int CScorePoint::groupTotalColumn(int column) const {
    int total = column;
    while (total < static_cast<int>(m_columns.size()) && !m_columns[static_cast<size_t>(total)].total) {
        ++total;
    }
    return total;
}

// The order of the steps matters: the columns come first, then the heading page, then the rows,
// then the class totals, which are summed from the text fillRows put in the grid. Locks come after
// the rows because painting an absent cell replaces its flags.
void CScorePoint::BuildGrid() {
    buildColumns();
    m_grid.RemoveAll();
    m_totalsGrid.RemoveAll();
    const int count = static_cast<int>(m_columns.size());
    for (int c = 0; c < count; ++c) {
        const bool total = m_columns[static_cast<size_t>(c)].total;
        m_grid.DefineColumn(columnName(c), c, kScorePointGridColumnWidth, controls::GridCellType::Text,
                            total ? kFlagsReadOnlyCell : kFlagsOpenScore);
        m_totalsGrid.DefineColumn(columnName(c), c, kScorePointGridColumnWidth, controls::GridCellType::Text,
                                  kFlagsReadOnlyCell);
    }
    // The page is dropped and inserted anew so that merges and borders of the previous column
    // layout do not remain. BuildHeadings writes to page 0 and needs it to exist.
    if (m_book.pageAt(0)) {
        m_book.DeletePage(0);
    }
    m_book.InsertPage(0);
    BuildHeadings();

    const bool filled = !m_data->table().empty();
    m_heading->SetDrawingSuspended(!filled);
    enableItem(kLanguageCheck, filled && subjectCode() == kJapaneseSubject);
    // A lock on a single unit does not disable the buttons; ApplyCellLocks and enterableColumn
    // deal with it column by column.
    const bool editable = filled && !isLocked() && isEditableSubject();
    for (const int id : {kPasteButton, app::kSaveButton, app::kCancelButton, kAbsenceToggleButton}) {
        enableItem(id, editable);
    }
    fillRows();

    // Separators after every fifth row and after every total but the last column.
    for (int row = kSeparatorRows - 1; row + 1 < m_rows; row += kSeparatorRows) {
        // With 12 rows the gaps fall after rows 4 and 9. With exactly 5 rows there is none, since
        // the second inset needs a row below the gap.
        for (controls::CExGrid* grid : {&m_pupilGrid, &m_grid}) {
            grid->SetRowInsets(row, 0, 1);
            grid->SetRowInsets(row + 1, 1, 0);
        }
    }
    std::vector<int> sides;
    for (int c = 0; c < count; ++c) {
        const _stTallyColumn& column = m_columns[static_cast<size_t>(c)];
        sides.push_back(column.total ? controls::kSideNone
                                     : (column.criteria.back ? controls::kSideBack : controls::kSideFront));
        if (column.total && c + 1 < count) {
            for (controls::CExGrid* grid : {&m_grid, &m_totalsGrid}) {
                grid->SetColumnInsets(c, 0, 1);
                grid->SetColumnInsets(c + 1, 1, 0);
            }
        }
    }
    m_grid.setSideTable(std::move(sides));
    for (int row = 0; row < 2 && count > 0; ++row) {
        for (int c = 0; c < count; ++c) {
            m_totalsGrid.AddCell(columnName(c), controls::kAppendPosition, kScorePointGridRowHeight, QString());
        }
    }
    // Both rows of the totals grid have to exist by now: writeColumnTotals sets text in rows 0 and
    // 1 and adds no row itself.
    for (int c = 0; c < count; ++c) {
        writeColumnTotals(c);
    }
    m_totalsGrid.SetRowColors(0, kBlack, kClassTotalColour);
    m_totalsGrid.SetRowColors(1, kBlack, kClassAverageColour);

    ApplyCellLocks();
    m_grid.setFocus();
    for (controls::CExGrid* grid : {&m_grid, &m_pupilGrid, &m_totalsGrid}) {
        grid->RecalcExtent();
        grid->UpdateScrollBars(true);
        grid->Refresh(kRelayoutKeepingScroll);
    }
    m_heading->ScrollToStart();
    m_heading->Refresh();
    m_grid.setSheetRowCount(m_rows);

    // The flag is dropped before the attempt, so a remembered cell is restored by one build at
    // most. With nothing to restore, or a negative result from SetCellSelection, the first row of
    // the first column is selected instead.
    classcontext::_stApplicationState& state = context().applicationState();
    const bool restore = state.restoreCurrentCell && !state.currentCellColumn.isEmpty();
    state.restoreCurrentCell = false;
    if (!restore ||
        m_grid.SetCellSelection(state.currentCellColumn, state.currentCellRow, kSelectAndMakeCurrent, true) < 0) {
        m_grid.SetCellSelection(columnName(0), 0, kSelectAndMakeCurrent, true);
    }
    // Cleared again after the totals, locks and selection, so the grid starts out with no changed
    // cells and CollectGrid sees just what is edited afterwards.
    m_grid.clearChangedCells();
}

// Rows are appended in table order, so grid row r is entry r of the table, and collectRow depends
// on that. m_rows counts score rows, not listed pupils: with an empty table the roster is still
// listed without its transferred pupils, while m_rows stays 0 and the row loops elsewhere do
// nothing.
void CScorePoint::fillRows() {
    m_grid.DeleteAllRows();
    m_pupilGrid.DeleteAllRows();
    m_rows = 0;
    const TallyTable& table = m_data->table();
    if (table.empty()) {
        for (const classcontext::_stPupilInfo& pupil : context().roster().AllPupils()) {
            if (!pupil.transferred) {
                m_pupilGrid.AppendIntCell(text(kPupilNumberColumn), pupil.attendanceNo);
                m_pupilGrid.AddCell(text(kPupilNameColumn), controls::kAppendPosition, kScorePointGridRowHeight,
                                    pupil.name);
            }
        }
        m_pupilGrid.clearChangedCells();
        return;
    }
    const int count = static_cast<int>(m_columns.size());
    for (const _stTallyPupil& pupil : table) {
        m_pupilGrid.AppendIntCell(text(kPupilNumberColumn), pupil.attendanceNo);
        m_pupilGrid.AddCell(text(kPupilNameColumn), controls::kAppendPosition, kScorePointGridRowHeight, pupil.name);
        int sum = 0;
        bool anyNumber = false;
        bool anyAbsent = false;
        for (int c = 0; c < count; ++c) {
            const auto [g, i] = m_cellPlaces[static_cast<size_t>(c)];
            QString cellText;
            if (g >= 0) {
                const _stTallyScore& cell = pupil.groups[static_cast<size_t>(g)].cells[static_cast<size_t>(i)];
                if (cell.absent) {
                    cellText = text(kAbsentMark);
                    anyAbsent = true;
                } else if (cell.score != kNoScore) {
                    cellText = QString::number(cell.score);
                    sum += cell.score;
                    anyNumber = true;
                }
            } else {
                // The running values cover the cells since the previous total. The scores 8,
                // absent, 7 show 15; absences without a score show the mark where byUnit() holds
                // and a blank elsewhere. writeGroupTotal follows the same rule, so a total looks
                // the same after an edit as after a rebuild.
                cellText = anyNumber ? QString::number(sum) : anyAbsent && byUnit() ? text(kAbsentMark) : QString();
                sum = 0;
                anyNumber = false;
                anyAbsent = false;
            }
            m_grid.AddCell(columnName(c), controls::kAppendPosition, kScorePointGridRowHeight, cellText);
        }
        ++m_rows;
    }
    for (int c = 0; c < count; ++c) {
        const _stTallyColumn& column = m_columns[static_cast<size_t>(c)];
        if (!column.total) {
            m_grid.SetColumnLimit(columnName(c), controls::kLimitMinValue, 0);
            m_grid.SetColumnLimit(columnName(c), controls::kLimitMaxValue, column.criteria.fullMarks);
        }
        // Total columns go through this loop too, so a total that shows the mark is painted like
        // the absent scores beside it. No undo list is passed, as filling the grid is not a step
        // to take back.
        for (int row = 0; row < m_rows; ++row) {
            if (m_grid.GetCellTextAt(c, row) == text(kAbsentMark)) {
                paintAbsentCell(c, row, nullptr);
            }
        }
    }
    m_grid.clearChangedCells();
    m_pupilGrid.clearChangedCells();
}

// Replaces the flags instead of adding to them, so a lock flag set earlier on the cell is lost.
// The text is left to the caller. ToggleAbsence passes an undo list; the calls that merely follow
// from other changes pass null.
void CScorePoint::paintAbsentCell(int column, int row, GridUndoList* undo) {
    m_grid.SetCellFlagsAt(column, row, kFlagsReadOnlyCell, controls::kFlagsReplace, undo);
    m_grid.SetCellColors(column, row, kEmptyColumnColour, kBlack, undo);
    m_grid.SetCellTabStop(column, row, false, undo);
}

// Has to reset the same three things paintAbsentCell sets: flags, colours and tab stop. A total
// goes back to read-only, not to open. The background follows the row's parity, so row 3 gets
// kOddRowColour and row 4 kWhite.
void CScorePoint::paintPresentCell(int column, int row, GridUndoList* undo) {
    const bool total = m_columns[static_cast<size_t>(column)].total;
    m_grid.SetCellFlagsAt(column, row, total ? kFlagsReadOnlyCell : kFlagsOpenScore, controls::kFlagsReplace, undo);
    m_grid.SetCellColors(column, row, row % 2 ? kOddRowColour : kWhite, kBlack, undo);
    m_grid.SetCellTabStop(column, row, true, undo);
}

// Works on whole score columns. Totals are skipped because they are read-only from the start, and
// a column whose unit is not found keeps its flags. In an open column absent cells are skipped as
// well: adding kCellSelectable there would change the read-only flags paintAbsentCell gave them.
void CScorePoint::ApplyCellLocks() {
    for (int c = 0; c < static_cast<int>(m_columns.size()); ++c) {
        const _stTallyColumn& column = m_columns[static_cast<size_t>(c)];
        const classcontext::_stClassUnit* unit = column.total ? nullptr : findUnit(column.unit.unitCode);
        if (!unit) {
            continue;
        }
        const bool locked = unit->scoreLocked || isLocked();
        for (int row = 0; row < m_rows; ++row) {
            if (locked) {
                m_grid.SetCellFlagsAt(c, row, controls::kCellLocked, controls::kFlagsAdd);
            } else if (m_grid.GetCellTextAt(c, row) != text(kAbsentMark)) {
                m_grid.SetCellFlagsAt(c, row, controls::kCellLocked, controls::kFlagsClear);
                m_grid.SetCellFlagsAt(c, row, controls::kCellSelectable, controls::kFlagsAdd);
            }
        }
    }
}

// ---- totals

bool CScorePoint::counted(int column, int row) const {
    // Decides whether a pupil takes part in the column's average. A total counts as soon as one
    // score of its group does, and the recursion goes one level deep because groupColumns returns
    // no totals. A blank score does not count.
    const _stTallyColumn& c = m_columns[static_cast<size_t>(column)];
    if (c.total) {
        const auto [first, last] = groupColumns(column);
        for (int i = first; i < last; ++i) {
            if (counted(i, row)) {
                return true;
            }
        }
        return false;
    }
    const QString cell = m_grid.GetCellTextAt(column, row).value_or(QString());
    if (cell == text(kAbsentMark)) {
        return context().applicationState().absentCountsAsZero;
    }
    return !cell.isEmpty();
}

// Works from the grid's text, so for a total column that text must already be up to date. The
// average is an integer division that drops the fraction: 8, 9 and one absence give 17 / 2 = 8, or
// 17 / 3 = 5 where an absence counts as zero.
void CScorePoint::writeColumnTotals(int column) {
    int sum = 0;
    int count = 0;
    bool anyNumber = false;
    for (int row = 0; row < m_rows; ++row) {
        const QString cell = m_grid.GetCellTextAt(column, row).value_or(QString());
        if (isNumber(cell)) {
            sum += cell.toInt();
            ++count;
            anyNumber = true;
        } else if (counted(column, row)) {
            // An absent pupil counts as 0 where the class says so.
            ++count;
        }
    }
    // Without a single score the class has no total here: an all-absent group shows empty like its columns.
    m_totalsGrid.SetCellTextAt(column, 0, anyNumber ? QString::number(sum) : QString(), std::nullopt, true, false);
    // Whenever anyNumber is set, count is at least 1, so the division never meets a zero.
    m_totalsGrid.SetCellTextAt(column, 1, anyNumber ? QString::number(sum / count) : QString(), std::nullopt, true,
                               false);
}

// Adds up the cells' text rather than the table, so edits not yet collected are included. One
// number in the group is enough for a sum; absences beside it add nothing.
void CScorePoint::writeGroupTotal(int totalColumn, int row) {
    const auto [first, last] = groupColumns(totalColumn);
    int sum = 0;
    bool anyNumber = false;
    bool absent = false;
    for (int c = first; c < last; ++c) {
        const QString cell = m_grid.GetCellTextAt(c, row).value_or(QString());
        if (isNumber(cell)) {
            sum += cell.toInt();
            anyNumber = true;
        } else if (cell == text(kAbsentMark)) {
            absent = true;
        }
    }
    const bool showAbsent = byUnit() && absent && !anyNumber;
    m_grid.SetCellTextAt(totalColumn, row,
                         anyNumber ? QString::number(sum) : (showAbsent ? text(kAbsentMark) : QString()), std::nullopt,
                         true, true);
    // Painted either way, because an edit can turn the total from the mark into a number or back.
    // Without byUnit() a total never shows the mark and keeps its look.
    if (byUnit()) {
        showAbsent ? paintAbsentCell(totalColumn, row, nullptr) : paintPresentCell(totalColumn, row, nullptr);
    }
}

// The pupil's group total is written first, since writeColumnTotals(total) reads that very cell.
// Total columns are turned away at the top, so a change reported for the total just written would
// end here instead of starting another round.
void CScorePoint::OnCellChanged(int column, int row) {
    if (column < 0 || column >= static_cast<int>(m_columns.size()) || m_columns[static_cast<size_t>(column)].total ||
        row < 0 || row >= m_rows) {
        return;
    }
    const int total = groupTotalColumn(column);
    if (total < static_cast<int>(m_columns.size())) {
        writeGroupTotal(total, row);
        writeColumnTotals(total);
    }
    writeColumnTotals(column);
    m_totalsGrid.Refresh(kRepaintAll);
}

// ---- collecting

_stTallyScore* CScorePoint::findScoreCell(_stTallyPupil& pupil, const QString& unitCode, int viewpointCode, int rank) {
    // Returns the first match as a pointer into the pupil's own cells, so writing through it
    // changes that pupil. Null means no cell has all three keys.
    for (_stTallyGroup& group : pupil.groups) {
        for (_stTallyScore& cell : group.cells) {
            if (cell.unitCode == unitCode && cell.viewpointCode == viewpointCode && cell.rank == rank) {
                return &cell;
            }
        }
    }
    return nullptr;
}

bool CScorePoint::CollectGrid() {
    // Only the rows the teacher changed: a row nobody touched keeps what was read, and the 言語 rule never rewrites
    // it.
    for (const int row : ChangedRows()) {
        // Rows beyond the table are passed over; when the table is empty m_rows is 0 and nothing
        // is collected.
        if (row < m_rows && row < static_cast<int>(m_data->table().size())) {
            collectRow(row);
        }
    }
    return HasNoUnsavedChanges();
}

// A missing cell gives an empty part, and a cell without a criteria row gets 0 full marks. The
// part holds the address of the cell's score, so a write through it lands directly in the pupil's
// row.
LanguagePart CScorePoint::languagePart(_stTallyScore* cell) const {
    if (!cell) {
        return {};
    }
    const classcontext::_stUnitPointEval* row =
        classcontext::FindCriteriaRow(context().criteria(), cell->unitCode, cell->viewpointCode, cell->rank);
    return {&cell->score, row ? row->fullMarks : 0};
}

// Cells are looked up by unit, viewpoint and rank instead of m_cellPlaces, because a linked 言語
// score or part may have no column of its own. The map points into the pupil's cells, so none may
// be added or removed while it is in use. try_emplace keeps the first of duplicate keys, the one
// findScoreCell would return.
void CScorePoint::collectRow(int row) {
    _stTallyPupil& pupil = m_data->table()[static_cast<size_t>(row)];
    std::map<CellKey, _stTallyScore*> cells;
    for (_stTallyGroup& group : pupil.groups) {
        for (_stTallyScore& cell : group.cells) {
            cells.try_emplace(CellKey{cell.unitCode, cell.viewpointCode, cell.rank}, &cell);
        }
    }
    const auto find = [&](const QString& unit, int viewpoint, int rank) -> _stTallyScore* {
        const auto at = cells.find(CellKey{unit, viewpoint, rank});
        return at == cells.end() ? nullptr : at->second;
    };
    // A part is expected one or two ranks after its language score: for language rank 1, rank 2 is
    // tried and then rank 3. The result is null when neither exists.
    const auto part = [&](const QString& unit, int viewpoint, int languageRank) {
        _stTallyScore* cell = find(unit, viewpoint, languageRank + 1);
        return cell ? cell : find(unit, viewpoint, languageRank + 2);
    };
    const bool japanese = subjectCode() == kJapaneseSubject;
    for (int c = 0; c < static_cast<int>(m_columns.size()); ++c) {
        const _stTallyColumn& column = m_columns[static_cast<size_t>(c)];
        if (column.total) {
            continue;
        }
        const QString& unit = column.unit.unitCode;
        _stTallyScore* cell = find(unit, column.criteria.viewpointCode, column.criteria.rank);
        if (!cell || !isUnitOpen(unit)) {
            // A closed unit's cells hold the stored rows, which the 言語 rule must not rewrite.
            continue;
        }
        const QString shown = m_grid.GetCellTextAt(c, row).value_or(QString()).left(kScoreTextLength);
        cell->absent = shown == text(kAbsentMark);
        // A blank and an absence both store kNoScore; the absent flag set just before is what
        // tells them apart.
        cell->score = cell->absent || shown.isEmpty() ? kNoScore : shown.toInt();
        if (!japanese) {
            continue;
        }
        // A language score is passed down: SplitLanguageScore gets it with the full marks of both
        // parts, and each part that exists takes over the absence.
        if (cell->viewpointCode == kLanguageViewpoint) {
            _stTallyScore* kanji = part(unit, kKanjiViewpoint, cell->rank);
            _stTallyScore* words = part(unit, kWordsViewpoint, cell->rank);
            SplitLanguageScore(cell->score, languagePart(kanji), languagePart(words));
            for (_stTallyScore* p : {kanji, words}) {
                if (p) {
                    p->absent = cell->absent;
                }
            }
        } else if (cell->viewpointCode == kKanjiViewpoint || cell->viewpointCode == kWordsViewpoint) {
            // The opposite way: a part at rank 3 looks for its language score at rank 2, then at
            // rank 1. The sum is redone at each part's column, so after the first part it may
            // still include the other's old score, and the last part visited settles it.
            _stTallyScore* language = find(unit, kLanguageViewpoint, cell->rank - 1);
            language = language ? language : find(unit, kLanguageViewpoint, cell->rank - 2);
            if (!language) {
                continue;
            }
            const _stTallyScore* kanji = part(unit, kKanjiViewpoint, language->rank);
            const _stTallyScore* words = part(unit, kWordsViewpoint, language->rank);
            language->score = SumLanguageParts(kanji ? kanji->score : kNoScore, words ? words->score : kNoScore);
            language->absent = cell->absent;
        }
    }
}

// ---- entry from the keyboard and the buttons

bool CScorePoint::isUnitOpen(const QString& unitCode) const {
    // A unit that is not found counts as open, as there is no scoreLocked to read; the general
    // lock and the subject still decide.
    const classcontext::_stClassUnit* unit = findUnit(unitCode);
    return !isLocked() && isEditableSubject() && !(unit && unit->scoreLocked);
}

// Locked units are left out because collectRow skips them, so nothing in them would be rewritten.
bool CScorePoint::languageSwitchRewrites() const {
    for (const auto& [unitCode, held] : m_languageOfUnit) {
        if (held.language && held.parts && isUnitOpen(unitCode)) {
            return true;
        }
    }
    return false;
}

// Shared check for typed scores and absence. It stays silent on a general lock, a subject that
// cannot be edited or no current cell, and shows a message for a total or a locked unit. Absent
// cells pass, since ToggleAbsence has to reach them. The pointer leads into m_columns and holds
// until buildColumns runs again.
const _stTallyColumn* CScorePoint::enterableColumn(const controls::GridCellRef& current) {
    if (isLocked() || !isEditableSubject() || !current.column || current.row < 0) {
        return nullptr;
    }
    const _stTallyColumn& column = m_columns[static_cast<size_t>(current.column->index)];
    if (column.total) {
        tell(kTotalNotEnterableMessage);
        return nullptr;
    }
    const classcontext::_stClassUnit* unit = findUnit(column.unit.unitCode);
    if (unit && unit->scoreLocked) {
        tell(kUnitLockedMessage);
        return nullptr;
    }
    return &column;
}

void CScorePoint::SetCellInput(int value, int sound) {
    const controls::GridCellRef current = m_grid.GetCurrentCell();
    const _stTallyColumn* column = enterableColumn(current);
    if (!column) {
        return;
    }
    // An absence has to be lifted with ToggleAbsence before a score can be typed into the cell.
    if (m_grid.GetCellTextAt(current.column->index, current.row) == text(kAbsentMark)) {
        tell(kAbsentMessage);
        return;
    }
    const std::optional<int> score = WriteKeyboardScore(m_grid, current, value, column->criteria.fullMarks);
    if (!score) {
        tell(kOverFullMarksMessage);
        return;
    }
    SoundKeyboardScore(*score, sound);
}

// Absence applies to a pupil's whole unit: all score columns with the current unit code change
// together, and the current cell alone decides the direction. Lifting an absence leaves the cells
// blank and does not bring earlier scores back. The changes share one undo list, so they form a
// single undo step.
void CScorePoint::ToggleAbsence() {
    const controls::GridCellRef current = m_grid.GetCurrentCell();
    const _stTallyColumn* column = enterableColumn(current);
    if (!column) {
        return;
    }
    const int at = current.column->index;
    const int row = current.row;
    const bool absent = m_grid.GetCellTextAt(at, row) == text(kAbsentMark);
    const QString unitCode = column->unit.unitCode;
    GridUndoList undo;
    for (int c = 0; c < static_cast<int>(m_columns.size()); ++c) {
        const _stTallyColumn& other = m_columns[static_cast<size_t>(c)];
        if (other.total || other.unit.unitCode != unitCode) {
            continue;
        }
        if (absent) {
            paintPresentCell(c, row, &undo);
            m_grid.SetCellTextAt(c, row, QString(), std::nullopt, true, true, &undo);
        } else {
            paintAbsentCell(c, row, &undo);
            m_grid.SetCellTextAt(c, row, text(kAbsentMark), std::nullopt, true, true, &undo);
        }
    }
    m_grid.PushUndoStep(std::move(undo));
    m_grid.Refresh(kRepaintAll);
    moveAfterAbsence(at, row);
}

// The column is a score column, because enterableColumn turns totals away. lastScore steps back
// over the closing total, so the selection stays put on the last pupil's last score. With
// unitScoreDirection1 it moves down one row, otherwise to the right.
void CScorePoint::moveAfterAbsence(int column, int row) {
    const int count = static_cast<int>(m_columns.size());
    int lastScore = count - 1;
    while (lastScore > 0 && m_columns[static_cast<size_t>(lastScore)].total) {
        --lastScore;
    }
    const bool lastRow = row + 1 >= m_rows;
    if (lastRow && column == lastScore) {
        return;
    }
    if (context().applicationState().unitScoreDirection1) {
        if (!lastRow) {
            m_grid.SetCellSelection(columnName(column), row + 1, kSelectAndMakeCurrent, true);
        }
        return;
    }
    // Passes the rest of the unit, which was toggled along with this cell, and then the total.
    // With columns A, A, total, B and column 0 toggled, target goes to 2 and then to 3. If that
    // runs past the last column, the current one stays selected.
    const QString& unit = m_columns[static_cast<size_t>(column)].unit.unitCode;
    int target = column + 1;
    while (target < count && !m_columns[static_cast<size_t>(target)].total &&
           m_columns[static_cast<size_t>(target)].unit.unitCode == unit) {
        ++target;
    }
    for (int step = 0; step < 2 && target < count && m_columns[static_cast<size_t>(target)].total; ++step) {
        ++target;
    }
    m_grid.SetCellSelection(columnName(target < count ? target : column), row, kSelectAndMakeCurrent, true);
}

}  // namespace scores
