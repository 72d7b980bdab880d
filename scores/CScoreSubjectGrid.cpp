/*
 * Carries one unit's scores between the pupil records and the score grid. BuildGrid chooses the
 * shown viewpoints into m_shown and fills one grid row per pupil, so a row's index is also the
 * pupil's index in the records. Scores typed or filled in go into the grid cells first, and
 * CollectGrid later takes the changed rows back into the records. The unit's lock and a pupil's
 * absence both decide which cells accept scores, which is why ApplyUnitLock and SetRowAbsent both
 * go through applyRowLook.
 */
#include "app/CMainFrame.h"
#include "classcontext/CClassContext.h"
#include "common/MessageCaptions.h"
#include "platform/ui/Prompts.h"
#include "scores/CScoreSubject.h"
#include "scores/CScoreSubjectEnlargedDisp.h"
#include "scores/KeyboardScoreEntry.h"
#include "scores/LanguageMerge.h"
#include "scores/ScoreTables.h"
#include "scores/ScoreText.h"
#include "scores/ViewpointColumns.h"

#include <algorithm>

namespace scores {

namespace {

using controls::GridUndoList;
using platform::ui::MessageButtons;
using platform::ui::MessageIcon;

// Column names belong to positions, not to viewpoints: the same name can carry another viewpoint
// after the next build, and m_shown tells which one it is now.
QString viewpointColumn(int shown) {
    return text(kViewpointColumnNames[static_cast<size_t>(shown)]);
}

// A missing score becomes empty text, so it stays distinct from an entered 0, which shows as "0".
// collectRow turns the empty text back into kNoScore.
QString scoreText(int score) {
    return score == kNoScore ? QString() : QString::number(score);
}

// The absence box: ticked when absent, changeable while the unit is open.
QString absenceBox(bool absent, bool changeable) {
    // Two digits, absence first: an absent pupil in an open unit gives "11", the same pupil in a
    // locked unit "10". isRowAbsent reads only the first digit.
    return QString(absent ? u'1' : u'0') + QString(changeable ? u'1' : u'0');
}

// A 国語 part of 言語 at one or else two ランク after it; null when the unit has none.
_stUnitScoreEntry* findPart(_stUnitScorePupil& pupil, int part, int languageRank) {
    // The nearer rank wins: for 言語 at rank 3, rank 4 is tried before rank 5. collectRow makes the
    // same search backwards, so both must change together.
    _stUnitScoreEntry* entry = FindUnitScoreEntry(pupil, part, languageRank + 1);
    return entry ? entry : FindUnitScoreEntry(pupil, part, languageRank + 2);
}

constexpr int kSeparatorRows = 5;
constexpr int kScoreSubjectGridRefreshFromOrigin = 1;
constexpr int kScoreSubjectGridRepaintAll = 3;

}  // namespace

void CScoreSubject::tell(const char16_t* message) {
    platform::ui::messageBox(this, text(message), text(common::kErrorCaption), MessageIcon::Information);
}

// Gives the index into m_shown, or -1 for the number, name, absence and total columns and for
// viewpoint columns the unit leaves empty.
int CScoreSubject::shownColumnOf(const QString& columnName) const {
    for (int i = 0; i < static_cast<int>(m_shown.size()); ++i) {
        if (columnName == viewpointColumn(i)) {
            return i;
        }
    }
    return -1;
}

// A missing entry is added with no score, so even reading a column through this method can extend
// the pupil's record.
_stUnitScoreEntry& CScoreSubject::entryOfColumn(_stUnitScorePupil& pupil, int shown) {
    const classcontext::_stUnitPointEval& column = m_shown[static_cast<size_t>(shown)];
    if (_stUnitScoreEntry* entry = FindUnitScoreEntry(pupil, column.viewpointCode, column.rank)) {
        return *entry;
    }
    return AddUnitScoreEntry(pupil, column.viewpointCode, column.rank, kNoScore);
}

// Absence is read from the grid's box, not from the record; a row without such a cell counts as
// present.
bool CScoreSubject::isRowAbsent(int row) const {
    const std::optional<QString> box = m_grid.GetCellText(text(kAbsenceColumn), row);
    return box && box->startsWith(u'1');
}

void CScoreSubject::showHeaderLabels() {
    std::vector<int> sides;
    int fullMarks = 0;
    for (int i = 0; i < kViewpointColumns; ++i) {
        controls::CExStatic& name = headerLabel(kNameLabels[static_cast<size_t>(i)]);
        controls::CExStatic& side = headerLabel(kSideLabels[static_cast<size_t>(i)]);
        controls::CExStatic& points = headerLabel(kPointsLabels[static_cast<size_t>(i)]);
        // Positions past the unit's viewpoints are blanked as well, or labels of the unit shown
        // before would remain. They still add a side, which keeps the side table at one value per
        // viewpoint column.
        if (i >= static_cast<int>(m_shown.size())) {
            for (controls::CExStatic* label : {&name, &side, &points}) {
                label->setText({});
                label->SetBackColor(kHeaderGrey);
            }
            sides.push_back(controls::kSideNone);
            continue;
        }
        const classcontext::_stUnitPointEval& column = m_shown[static_cast<size_t>(i)];
        name.setText(column.viewpointName);
        name.SetBackColor(ViewpointColour(column.backColor));
        points.setText(QString::number(column.fullMarks));
        points.SetBackColor(kLightCyan);
        side.setText(text(column.back ? kBackText : kFrontText));
        side.SetBackColor(column.back ? kBackSideColour : kFrontSideColour);
        sides.push_back(column.back ? controls::kSideBack : controls::kSideFront);
        fullMarks += column.fullMarks;
    }
    // A unit without a score column has no full marks to show.
    headerLabel(kTotalPointsLabel).setText(m_shown.empty() ? QString() : QString::number(fullMarks));
    m_grid.setSideTable(std::move(sides));
}

// Rebuilds the grid from the records alone, so typed scores survive only if CollectGrid has stored
// them before. m_shown has to be set first: the header labels, the cells, the limits and the
// absent rows' look are all worked out from it.
void CScoreSubject::BuildGrid() {
    m_shown = ShownViewpoints(m_criteria, subjectCode(), languageMerged(), kViewpointColumns);
    showHeaderLabels();
    const bool open = !isUnitLocked() && !isReadOnly();

    m_grid.DeleteAllRows();
    UnitScorePupils& pupils = m_data.pupils();
    for (_stUnitScorePupil& pupil : pupils) {
        // A pupil with no entries gets an empty one for each viewpoint of the criteria except
        // attitude, shown or not. The 言語 rule in collectRow can then find parts that have no
        // column of their own.
        if (pupil.entries.empty()) {
            for (const classcontext::_stUnitPointEval& row : m_criteria) {
                if (!IsAttitudeViewpoint(row)) {
                    pupil.entries.push_back({row.viewpointCode, row.rank, kNoScore, false});
                }
            }
        }
        m_grid.AppendIntCell(text(kNumberColumn), pupil.attendanceNo);
        m_grid.AddCell(text(kAbsenceColumn), controls::kAppendPosition, m_grid.rowHeight(),
                       absenceBox(pupil.absent, open));
        m_grid.AddCell(text(kNameColumn), controls::kAppendPosition, m_grid.rowHeight(), pupil.name);
        int sum = 0;
        // Tells a total of 0 from no total: scores of 0 and nothing else show "0", while a row
        // without a single score shows an empty total.
        bool entered = false;
        // Cells are appended column by column, so the unused viewpoint columns get an empty cell
        // too; otherwise they would have fewer cells than the pupils have rows.
        for (int i = 0; i < kViewpointColumns; ++i) {
            QString cell;
            if (i < static_cast<int>(m_shown.size())) {
                const int score = entryOfColumn(pupil, i).score;
                cell = scoreText(score);
                if (score != kNoScore) {
                    sum += score;
                    entered = true;
                }
            }
            m_grid.AddCell(viewpointColumn(i), controls::kAppendPosition, m_grid.rowHeight(), cell);
        }
        m_grid.AddCell(text(kTotalColumn), controls::kAppendPosition, m_grid.rowHeight(),
                       entered ? QString::number(sum) : QString());
    }

    for (int i = 0; i < kViewpointColumns; ++i) {
        const QString name = viewpointColumn(i);
        if (i < static_cast<int>(m_shown.size())) {
            m_grid.SetColumnLimit(name, controls::kLimitMinValue, 0);
            m_grid.SetColumnLimit(name, controls::kLimitMaxValue, m_shown[static_cast<size_t>(i)].fullMarks);
            m_grid.SetColumnGroup(name, kViewpointGroup);
            if (!open) {
                m_grid.SetColumnFlags(name, kFlagsLockedScore, controls::kFlagsReplace);
            }
        } else {
            m_grid.SetColumnFlags(name, kFlagsEmptyColumn, controls::kFlagsReplace);
            m_grid.SetColumnColors(name, kEmptyColumnColour, controls::kKeepColor);
            m_grid.SetColumnGroup(name, kEmptyColumnGroup);
        }
    }
    const int rows = static_cast<int>(pupils.size());
    for (int row = 0; row < rows; ++row) {
        // In an open unit this also empties the score cells of a pupil stored as absent; a locked
        // unit keeps showing the stored scores. No undo list takes part.
        if (pupils[static_cast<size_t>(row)].absent) {
            SetRowAbsent(row, true, nullptr);
        }
        // The gap after each fifth row is made of two insets, one on either side of the border.
        // With 12 pupils it falls between rows 4 and 5 and between rows 9 and 10, counted from 0;
        // the last row never gets one.
        if ((row + 1) % kSeparatorRows == 0 && row + 1 < rows) {
            m_grid.SetRowInsets(row, 0, 1);
            m_grid.SetRowInsets(row + 1, 1, 0);
        }
    }
    m_grid.RecalcExtent();
    m_grid.UpdateScrollBars(true);
    m_grid.Refresh(kScoreSubjectGridRefreshFromOrigin);
    m_grid.setSheetRowCount(rows);

    // The first build after a login goes back to the cell of the last logout (the first cell when the grid has
    // no such cell any more); later builds start at the first cell.
    classcontext::_stApplicationState& state = context().applicationState();
    const bool restore = state.restoreCurrentCell && !state.currentCellColumn.isEmpty();
    // Cleared before the attempt, so the logout cell is tried once even when the grid no longer
    // has it.
    state.restoreCurrentCell = false;
    if (!restore || m_grid.SetCellSelection(state.currentCellColumn, state.currentCellRow, 1, true) < 0) {
        m_grid.SetCellSelection(text(kNumberColumn), 0, 1, true);
    }
    // Has to stay last: filling the grid and emptying absent rows write to cells too, and those
    // writes must not count as the teacher's changes.
    m_grid.clearChangedCells();
}

// Sets a row's colours, its score cells' flags and tab stops, and the absent flag in the pupil's
// record. The record therefore learns of an absence at once, while scores wait for CollectGrid.
// Absence outranks the banding, in which even rows are white and odd rows tinted.
void CScoreSubject::applyRowLook(int row, bool absent) {
    const ColorRef band = row % 2 ? kOddRowColour : kWhite;
    m_grid.SetRowColors(row, kBlack, absent ? kAbsentRowColour : band);
    const bool open = !isUnitLocked() && !isReadOnly();
    for (int i = 0; i < kViewpointColumns; ++i) {
        // The viewpoint columns stand side by side in the grid, so a shown index becomes a grid
        // column by adding a fixed offset.
        const int column = kFirstViewpointColumn + i;
        if (i >= static_cast<int>(m_shown.size())) {
            // Done after the row colours, so the unused columns keep their own colour on every
            // row.
            m_grid.SetCellColors(column, row, kEmptyColumnColour, controls::kKeepColor);
        } else if (open) {
            m_grid.SetCellFlagsAt(column, row, absent ? kFlagsAbsentScore : kFlagsScoreCell, controls::kFlagsReplace);
            m_grid.SetCellTabStop(column, row, !absent);
        }
    }
    UnitScorePupils& pupils = m_data.pupils();
    // A grid row without a pupil record changes its look only.
    if (row >= 0 && row < static_cast<int>(pupils.size())) {
        pupils[static_cast<size_t>(row)].absent = absent;
    }
}

// Marking a pupil absent empties the shown score cells, unless the unit is locked. Going back to
// present brings no scores back; the texts removed are there only for the caller's undo list, when
// one is passed.
void CScoreSubject::SetRowAbsent(int row, bool absent, GridUndoList* undo) {
    if (m_unitCode.isEmpty()) {
        return;
    }
    if (absent && !isUnitLocked()) {
        for (int i = 0; i < static_cast<int>(m_shown.size()); ++i) {
            m_grid.SetCellTextAt(kFirstViewpointColumn + i, row, QString(), std::nullopt, true, true, undo);
        }
    }
    applyRowLook(row, absent);
    m_grid.Refresh(kScoreSubjectGridRepaintAll);
}

// Brings the columns, absence boxes and rows into line with the lock. Column flags are replaced
// first and the rows follow, so absent rows of an open unit end up with their own flags.
void CScoreSubject::ApplyUnitLock() {
    const bool hadEdits = !HasNoUnsavedChanges();
    const bool open = !isUnitLocked() && !isReadOnly();
    for (int i = 0; i < static_cast<int>(m_shown.size()); ++i) {
        m_grid.SetColumnFlags(viewpointColumn(i), open ? kFlagsOpenScore : kFlagsLockedScore, controls::kFlagsReplace);
    }
    for (int row = 0; row < m_grid.GetRowCount(); ++row) {
        if (controls::GridCell* box = m_grid.GetCell(text(kAbsenceColumn), row)) {
            // Keeps the tick and renews only the second digit: "11" becomes "10" when the unit is
            // locked. The text is set on the cell itself, without an undo list.
            box->text = absenceBox(box->isChecked(), open);
        }
        applyRowLook(row, isRowAbsent(row));
    }
    // The lock changes looks, not scores, so the edited state found at the start is put back; when
    // there were no edits, whatever the rewriting left behind is forgotten too.
    SetEdited(hadEdits);
    if (!hadEdits) {
        ForgetEdits(true);
    }
    if (CScoreSubjectEnlargedDisp* popup = enlargedView()) {
        popup->SetLocked(isUnitLocked());
        popup->update();
    }
    m_grid.Refresh(kScoreSubjectGridRepaintAll);
}

// Adds up what the cells hold now, not the records. Cells of 40, empty and 0 give "40"; only a row
// with all cells empty gets an empty total.
void CScoreSubject::writeRowTotal(int row) {
    int sum = 0;
    bool any = false;
    for (int i = 0; i < kViewpointColumns; ++i) {
        const QString cell = m_grid.GetCellText(viewpointColumn(i), row).value_or(QString()).left(kScoreTextLength);
        if (!cell.isEmpty()) {
            sum += cell.toInt();
            any = true;
        }
    }
    m_grid.SetCellText(text(kTotalColumn), row, any ? QString::number(sum) : QString(), false, false);
}

// Returns true when nothing is left to save. It only moves the grid's contents into the records
// and stores nothing itself.
bool CScoreSubject::CollectGrid() {
    // The unit's lock as stored, not the box: a tick of the box saves what was typed before the lock is taken.
    if ((m_unit && m_unit->scoreLocked) || isReadOnly()) {
        // Nothing could be typed: the records hold the stored rows, which the 言語 rule must not rewrite.
        return HasNoUnsavedChanges();
    }
    // Only the rows the teacher changed: a row nobody touched keeps its record as it was read, and the 言語 rule
    // never rewrites it.
    for (const int row : ChangedRows()) {
        // collectRow indexes the records without a check, so the row has to exist both in the grid
        // and among the pupils.
        if (row < m_grid.GetRowCount() && row < static_cast<int>(m_data.pupils().size())) {
            collectRow(row);
        }
    }
    return HasNoUnsavedChanges();
}

// Hands out a pointer to the score inside the entry, so a split writes straight into the pupil's
// record; it must not be kept once entries may be added. A null entry gives an empty part, and an
// entry missing from the criteria has full marks of 0.
LanguagePart CScoreSubject::languagePart(_stUnitScoreEntry* entry) const {
    if (!entry) {
        return {};
    }
    for (const classcontext::_stUnitPointEval& row : m_criteria) {
        if (row.viewpointCode == entry->viewpointCode && row.rank == entry->rank) {
            return {&entry->score, row.fullMarks};
        }
    }
    return {&entry->score, 0};
}

// Takes one row into its record. In 国語 a 言語 score is split over its parts, and a part's score is
// summed into 言語. Columns are handled from left to right, so when 言語 and one of its parts are both
// shown, the later column has the last word.
void CScoreSubject::collectRow(int row) {
    _stUnitScorePupil& pupil = m_data.pupils()[static_cast<size_t>(row)];
    const bool japanese = subjectCode() == kJapaneseSubject;
    for (int i = 0; i < static_cast<int>(m_shown.size()); ++i) {
        const QString cell = m_grid.GetCellText(viewpointColumn(i), row).value_or(QString()).left(kScoreTextLength);
        const int value = cell.isEmpty() ? kNoScore : cell.toInt();
        _stUnitScoreEntry& entry = entryOfColumn(pupil, i);
        entry.score = value;
        const int code = entry.viewpointCode;
        const int rank = entry.rank;
        if (!japanese) {
            continue;
        }
        if (code == kLanguageViewpoint) {
            SplitLanguageScore(value, languagePart(findPart(pupil, kKanjiViewpoint, rank)),
                               languagePart(findPart(pupil, kWordsViewpoint, rank)));
        } else if (code == kKanjiViewpoint || code == kWordsViewpoint) {
            // The search of findPart turned round: a part at rank 5 looks for 言語 at rank 4, then
            // at rank 3.
            _stUnitScoreEntry* language = FindUnitScoreEntry(pupil, kLanguageViewpoint, rank - 1);
            language = language ? language : FindUnitScoreEntry(pupil, kLanguageViewpoint, rank - 2);
            if (!language) {
                continue;
            }
            // Both parts are looked up again from the rank of the 言語 found, so the sum uses the
            // parts that belong to it; a part the pupil lacks goes in as kNoScore.
            const _stUnitScoreEntry* kanji = findPart(pupil, kKanjiViewpoint, language->rank);
            const _stUnitScoreEntry* words = findPart(pupil, kWordsViewpoint, language->rank);
            language->score = SumLanguageParts(kanji ? kanji->score : kNoScore, words ? words->score : kNoScore);
        }
    }
    pupil.absent = isRowAbsent(row);
}

// ---- entry from the keyboards, the enlarged view and the buttons

void CScoreSubject::SetCellInput(int value, int sound) {
    // Nothing happens without a word where there is nothing to enter into; a locked unit, an
    // absent pupil and a score over the full marks are told to the teacher. The lock is tested
    // before absence, so at most one message appears.
    if (isReadOnly() || m_unitCode.isEmpty() || m_shown.empty()) {
        return;
    }
    if (isUnitLocked()) {
        tell(kUnitLockedMessage);
        return;
    }
    const controls::GridCellRef current = m_grid.GetCurrentCell();
    if (!current.column || current.row < 0) {
        return;
    }
    if (isRowAbsent(current.row)) {
        tell(kAbsentMessage);
        return;
    }
    // With the cursor on the number, name, absence or total column, the entry is dropped silently.
    const int shown = shownColumnOf(current.column->name);
    if (shown < 0) {
        return;
    }
    const int fullMarks = m_shown[static_cast<size_t>(shown)].fullMarks;
    const std::optional<int> score = WriteKeyboardScore(m_grid, current, value, fullMarks);
    if (!score) {
        tell(kOverFullMarksMessage);
        return;
    }
    // Sounds the score that was written, which need not be the value passed in; a refused entry
    // makes no sound here.
    SoundKeyboardScore(*score, sound);
}

void CScoreSubject::ToggleAbsence() {
    if (isReadOnly() || m_unitCode.isEmpty()) {
        return;
    }
    if (isUnitLocked()) {
        tell(kUnitLockedMessage);
        return;
    }
    const int row = m_grid.GetCurrentCell().row;
    if (row < 0) {
        return;
    }
    const bool absent = !isRowAbsent(row);
    // The box and the emptied scores share one undo list, so a single undo brings both back.
    GridUndoList undo;
    m_grid.SetCellText(text(kAbsenceColumn), row, absenceBox(absent, true), false, true, &undo);
    SetRowAbsent(row, absent, &undo);
    m_grid.PushUndoStep(std::move(undo));
    // Moves on to the next pupil, so several absences can be entered one after another; on the
    // last row the cursor stays.
    if (row + 1 < m_grid.GetRowCount()) {
        m_grid.HandleKey(Qt::Key_Down, Qt::NoModifier);
    }
}

void CScoreSubject::FillAllFullMarks() {
    if (isReadOnly() || m_unitCode.isEmpty()) {
        return;
    }
    if (isUnitLocked()) {
        tell(kUnitLockedMessage);
        return;
    }
    const int answer = platform::ui::messageBox(this, text(kFullMarksQuestion), text(kFullMarksCaption),
                                                MessageIcon::Information, MessageButtons::OkCancel);
    if (answer != platform::ui::IDOK) {
        return;
    }
    // Scores already entered are overwritten and absent pupils are left out. All rows share one
    // list, so one undo takes back the whole fill.
    GridUndoList undo;
    for (int row = 0; row < m_grid.GetRowCount(); ++row) {
        if (isRowAbsent(row)) {
            continue;
        }
        for (int i = 0; i < static_cast<int>(m_shown.size()); ++i) {
            m_grid.SetCellTextAt(kFirstViewpointColumn + i, row,
                                 QString::number(m_shown[static_cast<size_t>(i)].fullMarks), std::nullopt, true, true,
                                 &undo);
        }
    }
    m_grid.PushUndoStep(std::move(undo));
    m_grid.Refresh(kScoreSubjectGridRepaintAll);
    m_grid.SetCellSelection(text(kNumberColumn), 0, 1, true);
}

}  // namespace scores
