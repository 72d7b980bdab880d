// The criteria screen's edits: the threshold rule, the change buttons, the save, the reset to the masters, the
// cancel and the leave question.
#include "app/ScreenGuard.h"
#include "app/ScreenProtocol.h"
#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "common/MessageCaptions.h"
#include "controls/grid/GridMessages.h"
#include "evalscreens/CEvalPoint.h"
#include "evalscreens/EvalPointIds.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/Prompts.h"
#include "store/CExceptionAppDb.h"
#include "store/ClassValues.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace evalscreens {

using namespace evalpoint;
using platform::ui::MessageButtons;
using platform::ui::MessageIcon;

namespace {

using store::classxml::kFiveLevels;

// The text must end in a zero character, because no length is passed to the conversion.
QString pointEditText(const char16_t* t) {
    return QString::fromUtf16(t);
}

}  // namespace

// Values must fall strictly from mark to mark: 80, 60, 40 passes, while 80, 60, 60 is refused at
// the third mark because equal scores count as out of order. Only the first marks() entries are
// looked at, so whatever the rest hold has no effect. The first broken rule is told and ends the
// check, so the user sees one message at a time.
bool CEvalPoint::CheckThresholds(const std::array<int, 4>& values, int group, int line) {
    const auto refuse = [this](const QString& message) {
        platform::ui::messageBox(this, message, pointEditText(common::kErrorCaption),
                                 platform::ui::MessageIcon::Information);
        return false;
    };
    // Empty cells are looked for before the order. Otherwise 80, empty, 40 would be reported as a
    // wrong order, since 40 is above the -1 that stands for the empty cell.
    for (int m = 0; m < marks(); ++m) {
        if (values[static_cast<std::size_t>(m)] < 0) {
            return refuse(pointEditText(kMissingValues));
        }
    }
    for (int m = 1; m < marks(); ++m) {
        if (values[static_cast<std::size_t>(m)] >= values[static_cast<std::size_t>(m - 1)]) {
            const QString order = pointEditText(m_levels == kFiveLevels ? kFiveLevelOrder : kThreeLevelOrder);
            // The change buttons pass -1 for the line as well, so this return must come before the
            // titles and group names are indexed below.
            if (group < 0) {
                return refuse(pointEditText(kOrderRule).arg(order));
            }
            return refuse(pointEditText(kGroupOrderRule)
                              .arg(m_lines[static_cast<std::size_t>(line)].title,
                                   m_data.groups[static_cast<std::size_t>(group)].name, order));
        }
    }
    return true;
}

// Reads marks() neighbouring cells from firstColumn on. A missing, empty or non-numeric cell gives
// -1, which the checks treat as not filled in. Entries past marks() also stay -1, so a caller that
// stores the array has to replace them first.
std::array<int, 4> CEvalPoint::readValues(controls::CExGrid& grid, int row, int firstColumn) const {
    std::array<int, 4> values = {-1, -1, -1, -1};
    for (int m = 0; m < marks(); ++m) {
        bool number = false;
        const int value = grid.GetCellTextAt(firstColumn + m, row).value_or(QString()).toInt(&number);
        values[static_cast<std::size_t>(m)] = number ? value : -1;
    }
    return values;
}

// Changes only the main grid; m_data keeps the saved values until a save succeeds. Grey groups are
// passed over here, so the bulk changes can run over every line and group without checking for
// them.
void CEvalPoint::writeValues(int line, int group, const std::array<int, 4>& values) {
    if (isGrey(line, group)) {
        return;
    }
    for (int m = 0; m < marks(); ++m) {
        m_main.SetCellTextAt(columnOf(group, m), line, QString::number(values[static_cast<std::size_t>(m)]),
                             std::nullopt, true, false);
    }
}

// ---- the change buttons

bool CEvalPoint::changeGroup(int group) {
    // The input grid's first row is laid out like the main grid, so columnOf finds the group's
    // inputs: with three marks, group 2 starts at column 6.
    const std::array<int, 4> values = readValues(m_input, 0, columnOf(group, 0));
    if (!CheckThresholds(values, -1, -1)) {
        return false;
    }
    for (int l = 0; l < lineCount(); ++l) {
        writeValues(l, group, values);
    }
    return true;
}

bool CEvalPoint::changeLine(int line) {
    // The row change grid has one row per main grid line, with the values from column 0 and the
    // button right after them at column marks().
    const std::array<int, 4> values = readValues(m_rowChange, line, 0);
    if (!CheckThresholds(values, -1, -1)) {
        return false;
    }
    for (int g = 0; g < static_cast<int>(m_data.groups.size()); ++g) {
        writeValues(line, g, values);
    }
    return true;
}

bool CEvalPoint::changeSubjectWide() {
    // In the top bar, row 1 is for this subject and row 0 for every subject. The values start at
    // column 1 in both.
    const std::array<int, 4> values = readValues(m_topBar, 1, 1);
    if (!CheckThresholds(values, -1, -1)) {
        return false;
    }
    for (int l = 0; l < lineCount(); ++l) {
        for (int g = 0; g < static_cast<int>(m_data.groups.size()); ++g) {
            writeValues(l, g, values);
        }
    }
    return true;
}

// Unlike the other changes, this one is written to the store at once instead of waiting for a
// save, which is why it asks first. The subject is then loaded again so that the grids show what
// was stored.
void CEvalPoint::changeAllSubjects() {
    classcontext::CClassContext* ctx = context();
    const std::array<int, 4> values = readValues(m_topBar, 0, 1);
    if (!ctx || !CheckThresholds(values, -1, -1)) {
        return;
    }
    if (platform::ui::messageBox(this, pointEditText(kAllSubjectsQuestion), pointEditText(common::kChangeCaption),
                                 platform::ui::MessageIcon::Question,
                                 platform::ui::MessageButtons::YesNo) != platform::ui::IDYES) {
        return;
    }
    std::array<int, 4> written = values;
    // An unused mark is stored as 0, not as the -1 left by the reading: with three marks, 80, 60,
    // 40, -1 becomes 80, 60, 40, 0.
    for (int m = marks(); m < 4; ++m) {
        written[static_cast<std::size_t>(m)] = 0;
    }
    if (ChangeAllSubjects(*ctx, written) != CriteriaWrite::Saved) {
        platform::ui::messageBox(this, pointEditText(kAllSubjectsFailed), pointEditText(common::kErrorCaption),
                                 platform::ui::MessageIcon::Information);
        return;
    }
    loadSubject(m_data.subjectCode);
}

void CEvalPoint::onCellClick(controls::CExGrid& grid, int column, int row) {
    if (!editable()) {
        return;
    }
    bool changed = false;
    // The grid that was clicked decides the scope of the change. In the group button grid the
    // column number is the group itself; in the other two only the button column reacts, and
    // clicks on the value cells do nothing.
    if (&grid == &m_groupButtons) {
        changed = changeGroup(column);
    } else if (&grid == &m_rowChange && column == marks()) {
        changed = changeLine(row);
    } else if (&grid == &m_topBar && column == marks() + 1) {
        // The change of every subject reloads the screen itself.
        row == 0 ? changeAllSubjects() : void(changed = changeSubjectWide());
    }
    // A refused change leaves the inputs as the user typed them.
    if (changed) {
        refreshInputs();
        m_main.Refresh(3);
    }
}

// ---- save, reset, cancel

bool CEvalPoint::Save() {
    classcontext::CClassContext* ctx = context();
    if (!ctx || !IsChanged() || !editable()) {
        return true;
    }
    const int groups = static_cast<int>(m_data.groups.size());
    for (int l = 0; l < lineCount(); ++l) {
        for (int g = 0; g < groups; ++g) {
            if (isGrey(l, g)) {
                continue;
            }
            const std::array<int, 4> values = readValues(m_main, l, columnOf(g, 0));
            // Tested ahead of the threshold rule because that rule's message for missing values
            // names neither the line nor the group. The range ends at marks(), since the unused
            // entry is always -1 and would refuse every three-mark subject.
            if (std::any_of(values.begin(), values.begin() + marks(), [](int v) { return v < 0; })) {
                platform::ui::messageBox(this,
                                         pointEditText(kEmptyCell)
                                             .arg(m_lines[static_cast<std::size_t>(l)].title,
                                                  m_data.groups[static_cast<std::size_t>(g)].name),
                                         pointEditText(common::kErrorCaption), platform::ui::MessageIcon::Information);
                return false;
            }
            if (!CheckThresholds(values, g, l)) {
                return false;
            }
        }
    }
    // The screen's rows take the grid's values only once they are stored: a cancel goes back to what was saved.
    SubjectCriteria edited = m_data;
    for (int l = 0; l < lineCount(); ++l) {
        for (int g = 0; g < groups; ++g) {
            std::array<int, 4> values = readValues(m_main, l, columnOf(g, 0));
            for (int m = marks(); m < 4; ++m) {
                values[static_cast<std::size_t>(m)] = 0;
            }
            // One group of cells can stand for several table rows, and each of them gets the same
            // values.
            for (const RowRef& ref : m_lines[static_cast<std::size_t>(l)].groups[static_cast<std::size_t>(g)]) {
                rowsOf(edited, ref.table)[ref.index].values = values;
            }
        }
    }
    const CriteriaWrite result = SaveSubjectCriteria(*ctx, edited);
    if (result != CriteriaWrite::Saved) {
        // A refused save was told by the store; a table that could not be read is told here.
        if (result == CriteriaWrite::NotSelected) {
            platform::ui::messageBox(this, pointEditText(kQueryFailed), pointEditText(common::kErrorCaption),
                                     platform::ui::MessageIcon::Information);
        }
        return false;
    }
    // From here on the saved values are what a cancel restores. Clearing the changed cells makes
    // IsChanged false, so leaving right after a save asks nothing.
    m_data = std::move(edited);
    m_main.clearChangedCells();
    m_main.ClearUndo(false);
    refreshInputs();
    return true;
}

// Puts the master values into the grid only. m_data is left alone, so a cancel afterwards still
// brings back the last saved values.
void CEvalPoint::Reset() {
    classcontext::CClassContext* ctx = context();
    if (!ctx || !editable()) {
        return;
    }
    if (platform::ui::messageBox(this,
                                 ctx->GetSubjectName(m_data.subjectCode) + pointEditText(evalpoint::kResetQuestion),
                                 pointEditText(common::kResetCaption), platform::ui::MessageIcon::Question,
                                 platform::ui::MessageButtons::OkCancel) != platform::ui::IDOK) {
        return;
    }
    // The masters are read into a copy, so a failed read does not touch the screen's own rows.
    SubjectCriteria initial = m_data;
    if (!ReadMasterCriteria(*ctx, initial)) {
        logout();
        return;
    }
    fillGrids(initial);
    selectFirstCells();
    // Nothing is stored until the save; the screen counts as changed.
    if (lineCount() > 0) {
        // Writing the first cell's own text back marks it as changed; without a changed cell, Save
        // would return early and store nothing. One is enough, because Save reads every group that
        // is not grey and not just the changed cells.
        m_main.SetCellTextAt(columnOf(0, 0), 0, m_main.GetCellTextAt(columnOf(0, 0), 0).value_or(QString()),
                             std::nullopt, true, false);
    }
}

// Nothing is read from the store: the grids are filled again from m_data, which still holds the
// values last loaded or saved.
void CEvalPoint::Discard() {
    if (!IsChanged() || !editable()) {
        return;
    }
    if (platform::ui::messageBox(this, pointEditText(kDiscardQuestion), pointEditText(common::kCancelCaption),
                                 platform::ui::MessageIcon::Question,
                                 platform::ui::MessageButtons::OkCancel) != platform::ui::IDOK) {
        return;
    }
    fillGrids(m_data);
    selectFirstCells();
}

// Answering yes lets the user leave only if the save succeeds, so a refused value keeps the screen
// open. Answering no leaves the edits in the grid, and closing the question without a choice
// counts as staying.
bool CEvalPoint::leaveCheck() {
    if (!IsChanged()) {
        return true;
    }
    switch (platform::ui::messageBox(this, pointEditText(evalpoint::kEditedQuestion),
                                     pointEditText(common::kSaveCaption), platform::ui::MessageIcon::Question,
                                     platform::ui::MessageButtons::YesNoCancel)) {
        case platform::ui::IDYES:
            return Save();
        case platform::ui::IDNO:
            return true;
        default:
            return false;
    }
}

void CEvalPoint::SelectSubject(int subjectCode) {
    auto* combo = itemAs<QComboBox>(evalpoint::kSubjectCombo);
    // The combo box already shows the new choice when the user picked it there, so it is set to
    // the subject m_data holds. Signals are blocked so that this does not start another subject
    // change.
    const auto back = [&] {
        if (combo) {
            const QSignalBlocker quiet(combo);
            combo->setCurrentIndex(combo->findData(m_data.subjectCode));
        }
    };
    if (subjectCode == m_data.subjectCode) {
        return;
    }
    // The question has to come before the load, which replaces the values that the user may still
    // want to save.
    if (!leaveCheck() || !loadSubject(subjectCode)) {
        back();
        return;
    }
    back();
}

void CEvalPoint::logout() {
    // Nothing is left to ask about when the logout asks this screen.
    m_main.clearChangedCells();
    app::EndSession(false, QString::fromUtf16(store::kDatabaseOpenFailedLogoutMessage));
}

// ---- messages

void CEvalPoint::onCommand(int id, int code) {
    switch (id) {
        case evalpoint::kSubjectCombo:
            if (code == platform::ui::CBN_SELCHANGE) {
                if (auto* combo = itemAs<QComboBox>(evalpoint::kSubjectCombo)) {
                    SelectSubject(combo->currentData().toInt());
                }
            }
            break;
        case kRightButton:
        case kDownButton:
            setDirection(id == kRightButton);
            break;
        case evalpoint::kResetButton:
            Reset();
            break;
        case kSaveButton:
            Save();
            break;
        case evalpoint::kCancelButton:
            Discard();
            break;
        default:
            Dialog::onCommand(id, code);
    }
}

long CEvalPoint::onMessage(int message, const std::any& payload) {
    switch (message) {
        case app::WM_SCREEN_INIT:
            initialise();
            return 1;
        // A screen that was never initialised has no edits to ask about and may close at once.
        // Otherwise -1 tells the sender that the user stays.
        case app::WM_SCREEN_MAYCLOSE:
            if (!m_initialised) {
                return app::kScreenMayClose;
            }
            return leaveCheck() ? app::kScreenMayClose : -1;
        case controls::WM_EXGRID_CELLCLICK: {
            const auto* notice = std::any_cast<controls::GridCellNotice>(&payload);
            // The pointer form of any_cast gives null for a payload of another type instead of
            // throwing.
            if (!notice || !notice->column) {
                return 0;
            }
            for (controls::CExGrid* grid : {&m_groupButtons, &m_rowChange, &m_topBar}) {
                // The notice carries the column but not its grid, and column numbers repeat from
                // grid to grid, so the grid is found by comparing column pointers. Clicks in the
                // grids not listed here match nothing and are ignored.
                if (grid->column(notice->column->index) == notice->column) {
                    onCellClick(*grid, notice->column->index, notice->row);
                    break;
                }
            }
            return 0;
        }
        default:
            return Dialog::onMessage(message, payload);
    }
}

}  // namespace evalscreens
