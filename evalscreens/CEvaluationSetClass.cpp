/*
 * Runs the set-up, unit switching, saving and message routing of the attitude entry screen.
 * WM_SCREEN_INIT leads to initScreen, which settles the subject and then fills the term choice and
 * the unit choice; filling the units ends in selectUnit, which loads one unit into the grid.
 * Changes of term, unit or pre-test choice and the item editor first pass a save question, because
 * the rows in memory belong to a single unit. Save stores those rows through the main frame's
 * evaluation setting and clears the edit state on success. Buttons arrive through onCommand and
 * grid notices through onMessage, and both hand entry work on to the class's other methods.
 */
#include "evalscreens/CEvaluationSetClass.h"

#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/CScoreEvalBase.h"
#include "app/CShellState.h"
#include "app/RestrictedControls.h"
#include "app/ScreenProtocol.h"
#include "app/ScreenRegistry.h"
#include "classcontext/CClassContext.h"
#include "classdata/ClassArchiveQueries.h"
#include "common/CConfig.h"
#include "common/MessageCaptions.h"
#include "controls/grid/GridMessages.h"
#include "evalscreens/EvaluationSetIds.h"
#include "evaluation/CDbEvaluationSetting.h"
#include "platform/sound/VoicePlayer.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"
#include "scores/CScoreSubjectKeyBoardDlg.h"

#include <QAbstractButton>

namespace evalscreens {

namespace {

using platform::ui::MessageButtons;
using platform::ui::MessageIcon;

QString setClassText(const char16_t* s) {
    return QString::fromUtf16(s);
}

// The controls a mode of the user may find disabled.
constexpr int kRestricted[] = {app::kLockSettingsButton, app::kLockCheck};

}  // namespace

CEvaluationSetClass::CEvaluationSetClass(QWidget* parent) : CScoreEvalSetBase(kEvaluationSetDialog, parent) {}

CEvaluationSetClass::~CEvaluationSetClass() = default;

// Binds the dialog's controls to the member objects, so it has to succeed before initScreen
// touches the grid or the choices. A failure of the base or of the grid's creation returns false
// at once and leaves the remaining controls unbound.
bool CEvaluationSetClass::onInitDialog() {
    if (!CScoreEvalSetBase::onInitDialog()) {
        return false;
    }
    if (!m_grid.Create(kEntryGrid, this)) {
        return false;
    }
    if (app::CMainFrame* frame = app::GetMainFrame()) {
        m_grid.setStatusBar(frame->GetStatusBar());
    }
    m_termChoice.SubclassDlgItem(app::kTermChoice, this);
    m_unitChoice.SubclassDlgItem(app::kUnitChoice, this);
    m_termChoice.SetSelChangeDelay(kChoiceDelayMs);
    m_unitChoice.SetSelChangeDelay(kChoiceDelayMs);
    SetSubjectCode(screenSettings().currentSubjectCode);
    // Only 3 and 5 levels exist here: a stored 3 stays 3, and any other value, such as 0 or 4,
    // becomes 5. The rules' steps are derived from this settled number, not from the raw setting.
    m_levels = screenSettings().classSetting.evaluationLevels == 3 ? 3 : 5;
    m_rules.steps = classdata::EvaluationStepsOf(m_levels);
    for (size_t i = 0; i < m_fiveMarks.size(); ++i) {
        m_fiveMarks[i].SubclassDlgItem(kFiveLevelMarkButtons[i], this);
    }
    for (size_t i = 0; i < m_threeMarks.size(); ++i) {
        m_threeMarks[i].SubclassDlgItem(kThreeLevelMarkButtons[i], this);
    }
    const std::array<int, 4> heads = {kNumberHead, kAbsenceHead, kItemsHead, kNameHead};
    for (size_t i = 0; i < heads.size(); ++i) {
        m_heads[i].SubclassDlgItem(heads[i], this);
    }
    // Both sets of mark buttons are bound, but one is shown. The two conditions are exact
    // opposites, so the sets never appear together.
    for (const int id : kThreeLevelMarkButtons) {
        showItem(id, m_levels == 3);
    }
    for (const int id : kFiveLevelMarkButtons) {
        showItem(id, m_levels != 3);
    }
    styleControls();
    app::DisableRestrictedControls(kRestricted, common::GetConfig(), *this, !context().subjectButtons().empty());
    return true;
}

// Gives null when the parent is missing or is another kind of widget, so callers have to test the
// result.
app::CEvaluation* CEvaluationSetClass::evaluationPage() const {
    return dynamic_cast<app::CEvaluation*>(parentWidget());
}

bool CEvaluationSetClass::isReadOnly() const {
    return isLocked() || !context().assignedSubjects().contains(subjectCode());
}

// Reads the box on the screen, not the unit's stored flag. selectUnit therefore has to set the box
// before it asks this, and during onLockClicked the box can differ from the stored state. A
// missing box counts as unlocked.
bool CEvaluationSetClass::isUnitLocked() const {
    const auto* lock = itemAs<QAbstractButton>(app::kLockCheck);
    return lock && lock->isChecked();
}

// ---- initialisation (WM_APP+2)

void CEvaluationSetClass::takeOverallForm() {
    // An input form above 0 makes the overall evaluation numeric; 0 or less leaves it as marks.
    // The form belongs to the current subject, so this has to run again after the subject may have
    // changed.
    m_rules.numericOverall = classdata::CurrentSubjectInputForm(context()) > 0;
}

void CEvaluationSetClass::initScreen() {
    // The unit of an earlier subject is dropped first, so nothing below can work with it before
    // fillUnitChoice picks a new one.
    m_unitCode.clear();
    m_unit = nullptr;
    takeOverallForm();
    ApplyLockState();
    defineFixedColumns();
    // Kept for comparison, since the reset on the next line may change the class's current
    // subject. The lock state applied above was for this subject and is applied again if the
    // number differs.
    const int opened = subjectCode();
    classdata::ResetCurrentSubjectIfSpecial();
    // The screen shows the subject the class has current after it, as the page's button and the item editor do.
    SetSubjectCode(screenSettings().currentSubjectCode);
    if (subjectCode() != opened) {
        ApplyLockState();
    }
    takeOverallForm();
    fillTermChoice();
    fillUnitChoice();

    const bool hasPupils = context().roster().HasActivePupils();
    if (app::CEvaluation* page = evaluationPage(); page && hasPupils) {
        // The page's keyboard may be absent or of another type; the cast then gives null and no
        // target is set.
        if (auto* keyboard = dynamic_cast<scores::CScoreSubjectKeyBoardDlg*>(page->keyboard())) {
            keyboard->SetTarget(this);
        }
        app::CShellState* shell = app::GetShellState();
        app::CMainBase* menu = shell ? shell->mainMenu() : nullptr;
        if (menu && menu->keyboardRestore()) {
            // The request is cleared before it is carried out, so it is served once and a later
            // initialisation does not repeat it. The keyboard is closed before the toggle, so that
            // the toggle starts from the closed state.
            menu->SetKeyboardRestore(false);
            page->CloseKeyboard();
            page->ToggleKeyboard(*this);
        }
    }
    const bool assigned = context().assignedSubjects().contains(subjectCode());
    enableItem(app::kLockSettingsButton, assigned && app::IsScreenAvailable(app::kLockEditorDialog));
    if (!hasPupils) {
        // With no active pupils there is nothing to enter. Disabling the direct children is
        // enough, because Qt disables a widget's descendants along with it. The early return also
        // skips giving the grid the focus.
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            child->setEnabled(false);
        }
        return;
    }
    m_grid.setFocus();
    m_grid.ClearUndo(true);
}

void CEvaluationSetClass::fillTermChoice() {
    const auto& terms = screenSettings().termSelection;
    m_termChoice.ResetContent();
    for (const classcontext::_stTermInfo& term : terms) {
        m_termChoice.AddItem(term.termName, term.termCode);
    }
    m_termPosition = screenSettings().currentTermPosition();
    // A class whose year was divided anew may keep a term it no longer has: the first term stands for it.
    if (m_termPosition < 0 || m_termPosition >= static_cast<int>(terms.size())) {
        m_termPosition = 0;
        screenSettings().setCurrentTermPosition(m_termPosition);
    }
    // m_termPosition already holds this position, so a selection notice for it finds no difference
    // in onTermChanged and ends there without a save question or a reload.
    m_termChoice.SetCurSel(m_termPosition);
}

// Rebuilds the unit list for the subject, the current term and the pre-test flag, then loads a
// unit. m_unitCodes and the entries of the choice are filled in the same loop and must keep the
// same order, because a selected position is used directly as an index into m_unitCodes.
void CEvaluationSetClass::fillUnitChoice() {
    classcontext::CClassContext& ctx = context();
    classcontext::CUnitList::Units units;
    ctx.units().SelectUnits(units, subjectCode(), ctx.CurrentTermCode(),
                            screenSettings().values.Flag(classcontext::kRowEvaluationPreTest),
                            classcontext::TermSystem::Either);
    m_unitCodes.clear();
    m_unitChoice.ResetContent();
    for (const classcontext::_stClassUnit* unit : units) {
        m_unitCodes.push_back(unit->unitCode);
        m_unitChoice.AddItem(unit->unitName, unit->unitCode);
    }
    // A term without units clears everything that describes a unit, including the criteria, so
    // that no later calculation uses those of the previous unit. Index -1 also makes
    // RefreshCriteria show an empty unit code.
    if (m_unitCodes.empty()) {
        m_unitCode.clear();
        m_unit = nullptr;
        m_unitIndex = -1;
        m_rules.criteria.reset();
        enableItem(app::kLockCheck, false);
        RefreshCriteria(-1);
        // The grid is opened for the load and closed after it. The same pairing surrounds the
        // other calls of LoadGrid in this class, and what follows the load decides whether the
        // user may type.
        m_grid.setReadOnly(false);
        LoadGrid();
        m_grid.setReadOnly(true);
        if (app::CScoreEvalBase* page = subjectPage()) {
            page->ShowSubjectCaption(std::nullopt);
        }
        enableEditButtons();
        return;
    }
    m_grid.setReadOnly(false);
    const QString remembered = ctx.GetCurrentUnitCode();
    const auto found = std::find(m_unitCodes.begin(), m_unitCodes.end(), remembered);
    // The unit the class remembers is taken up again if it is still listed; otherwise the first
    // one is used. With codes X, Y and Z, a remembered Z gives 2 and an unlisted code gives 0.
    const int chosen = found == m_unitCodes.end() ? 0 : static_cast<int>(found - m_unitCodes.begin());
    m_unitChoice.SetCurSel(chosen);
    selectUnit(chosen);
    enableEditButtons();
}

// Being editable depends on there being a unit and on the subject, not on the unit's own lock;
// that lock acts through the grid's read-only state. The lock box thus stays usable on a locked
// unit, so that it can be unticked.
void CEvaluationSetClass::enableEditButtons() {
    const bool editable = !m_unitCodes.empty() && !isReadOnly();
    for (const int id : {kLockAllButton, kUnlockAllButton, app::kSaveButton, app::kCancelButton, app::kLockCheck,
                         kLinkAllButton, kRecalcAllButton}) {
        enableItem(id, editable);
    }
    enableItem(kItemEditButton, editable && app::IsScreenAvailable(kEvEditDialog));
    for (const int id : kThreeLevelMarkButtons) {
        enableItem(id, editable);
    }
    for (const int id : kFiveLevelMarkButtons) {
        enableItem(id, editable);
    }
    enableItem(app::kKeyboardButton, !isReadOnly());
    // Has to stay last: the loop above may just have enabled the lock box, which is one of the
    // restricted controls.
    app::DisableRestrictedControls(kRestricted, common::GetConfig(), *this, !context().subjectButtons().empty());
}

// ---- units

void CEvaluationSetClass::lookUpCriteria() {
    // Emptied first, so that a unit without a criteria row, or no unit at all, ends with no
    // criteria instead of those of the unit before.
    m_rules.criteria.reset();
    if (!m_unit) {
        return;
    }
    if (const classcontext::_stUnitPointEval* row = classdata::FindAttitudeCriteria(context(), *m_unit)) {
        m_rules.criteria = classdata::ThresholdsOf(*row);
    }
}

// Makes the unit at this position current and loads it. The index must lie within m_unitCodes; it
// is not checked here. Nothing is asked about unsaved edits either, so callers settle that
// beforehand.
void CEvaluationSetClass::selectUnit(int index) {
    m_unitIndex = index;
    m_unitCode = m_unitCodes[static_cast<size_t>(index)];
    // A borrowed pointer into the context's units, which may be null. The uses of it below test
    // for that.
    m_unit = context().units().FindUnit(m_unitCode);
    lookUpCriteria();
    context().SetCurrentUnitCode(m_unitCode);
    app::CMainFrame* frame = app::GetMainFrame();
    if (frame && frame->criteriaPopup()) {
        RefreshCriteria(index);
    }
    m_grid.setReadOnly(false);
    if (auto* lock = itemAs<QAbstractButton>(app::kLockCheck)) {
        // The box takes the stored lock before the load, because isUnitLocked reads the box when
        // the grid's read-only state is set afterwards.
        lock->setChecked(m_unit && m_unit->attitudeLocked);
    }
    LoadGrid();
    m_grid.setReadOnly(isUnitLocked());
    m_grid.ClearUndo(true);
    updateUnitCaption();
    // m_toldNoCriteria holds one code, the last one told. Choosing the same unit again stays
    // silent, but after units A and B have both been told, going back to A tells it again. A
    // read-only screen is not told, as nothing can be entered there.
    if (!m_rules.criteria && m_toldNoCriteria != m_unitCode && !isReadOnly()) {
        m_toldNoCriteria = m_unitCode;
        platform::ui::messageBox(this, setClassText(kNoCriteriaMessage), setClassText(kNoticeCaption),
                                 platform::ui::MessageIcon::Information);
    }
}

void CEvaluationSetClass::updateUnitCaption() {
    if (app::CScoreEvalBase* page = subjectPage()) {
        page->ShowSubjectCaption(m_unit ? std::optional<QString>(m_unit->testCode) : std::nullopt);
    }
}

void CEvaluationSetClass::onUnitChanged() {
    const int chosen = m_unitChoice.GetCurSel();
    // Comparing with m_unitIndex stops a notice for the unit already loaded, including one that
    // could follow from putting the choice back below.
    if (chosen < 0 || chosen >= static_cast<int>(m_unitCodes.size()) || chosen == m_unitIndex) {
        return;
    }
    if (!askToSave()) {
        m_unitChoice.SetCurSel(m_unitIndex);
        return;
    }
    selectUnit(chosen);
    enableEditButtons();
}

void CEvaluationSetClass::stepUnit(int step) {
    const int count = m_unitChoice.count();
    if (count == 0) {
        return;
    }
    // The step stops at both ends instead of wrapping round. With 4 units and position 3, a step
    // of 1 gives 4, which is clamped to 3 and found unchanged. The empty list has to leave
    // earlier, since std::clamp needs its upper bound not to be below the lower one.
    const int target = std::clamp(m_unitChoice.GetCurSel() + step, 0, count - 1);
    if (target == m_unitChoice.GetCurSel()) {
        return;
    }
    m_unitChoice.SetCurSel(target);
    onUnitChanged();
}

bool CEvaluationSetClass::askToSave() {
    if (HasNoUnsavedChanges()) {
        return true;
    }
    const int answer =
        platform::ui::messageBox(this, setClassText(app::kEditedSaveQuestion), setClassText(common::kSaveCaption),
                                 platform::ui::MessageIcon::Question, platform::ui::MessageButtons::YesNoCancel);
    // True means the caller may go on. Yes counts only if the save succeeds. No leaves the edits
    // in place, and onTermChanged and onPretestClicked then drop them through discardEdits.
    return answer == platform::ui::IDNO || (answer == platform::ui::IDYES && Save());
}

// Clears the record of the edits but not the values in m_rows. Save can therefore use it once the
// rows are stored, while a caller that abandons edits also has to load the unit again.
void CEvaluationSetClass::discardEdits() {
    m_grid.clearChangedCells();
    m_grid.ClearUndo(true);
    m_changed = false;
}

void CEvaluationSetClass::onTermChanged() {
    const int chosen = m_termChoice.GetCurSel();
    if (chosen < 0 || chosen == m_termPosition) {
        return;
    }
    if (!askToSave()) {
        m_termChoice.SetCurSel(m_termPosition);
        return;
    }
    // The edits are dropped and the new position is stored before the units are filled, because
    // fillUnitChoice asks the context for its current term and loads a unit over the old rows.
    discardEdits();
    m_termPosition = chosen;
    screenSettings().setCurrentTermPosition(chosen);
    fillUnitChoice();
}

void CEvaluationSetClass::onPretestClicked() {
    auto* pretest = itemAs<QAbstractButton>(kPretestCheck);
    if (!pretest) {
        return;
    }
    if (!askToSave()) {
        // The box has already changed when its click arrives, so cancelling turns it back to match
        // the flag that is still stored.
        pretest->setChecked(!pretest->isChecked());
        return;
    }
    discardEdits();
    // Has to come before fillUnitChoice, which reads this flag to select the units.
    screenSettings().values.SetFlag(classcontext::kRowEvaluationPreTest, pretest->isChecked());
    fillUnitChoice();
}

void CEvaluationSetClass::onLockClicked() {
    auto* lock = itemAs<QAbstractButton>(app::kLockCheck);
    if (!lock || m_unitCode.isEmpty()) {
        return;
    }
    // The box already shows the state asked for, while the unit record still has the old one. The
    // old value is kept so that each way of giving up can restore the box.
    const bool locked = lock->isChecked();
    const bool stored = m_unit && m_unit->attitudeLocked;
    // Edits are saved before the lock changes, for ticking and unticking alike. Cancelling, or a
    // save that fails, leaves the lock as it was.
    if (!HasNoUnsavedChanges()) {
        const int answer =
            platform::ui::messageBox(this, setClassText(kLockSaveQuestion), setClassText(common::kSaveCaption),
                                     platform::ui::MessageIcon::None, platform::ui::MessageButtons::OkCancel);
        if (answer != platform::ui::IDOK || !Save()) {
            lock->setChecked(stored);
            return;
        }
    }
    app::CMainFrame* frame = app::GetMainFrame();
    if (!frame || !frame->EvaluationSetting().SetAttitudeLock(m_unitCode, locked)) {
        // The class keeps the lock it had: so does the box.
        lock->setChecked(stored);
        return;
    }
    // Memory follows only after the lock has been stored. m_unit points to a const record, so the
    // new state is written through the context's list, where selectUnit will find it next time.
    for (const auto& unit : context().units().AllUnits()) {
        if (unit->unitCode == m_unitCode) {
            unit->attitudeLocked = locked;
        }
    }
    m_grid.setReadOnly(locked);
    m_grid.Refresh(3);
}

void CEvaluationSetClass::onCancelClicked() {
    if (HasNoUnsavedChanges()) {
        return;
    }
    const int answer =
        platform::ui::messageBox(this, setClassText(kRevertQuestion), setClassText(common::kSaveCaption),
                                 platform::ui::MessageIcon::None, platform::ui::MessageButtons::OkCancel);
    if (answer != platform::ui::IDOK) {
        return;
    }
    // The lock is not part of what is reverted: its state is read here and given back to the grid
    // after the stored values are loaded.
    const bool locked = isUnitLocked();
    m_grid.setReadOnly(false);
    LoadGrid();
    m_grid.setReadOnly(locked);
    m_grid.ClearUndo(true);
}

void CEvaluationSetClass::onItemEditClicked() {
    if (!HasNoUnsavedChanges()) {
        const int answer =
            platform::ui::messageBox(this, setClassText(kItemEditSaveQuestion), setClassText(common::kSaveCaption),
                                     platform::ui::MessageIcon::Question, platform::ui::MessageButtons::YesNoCancel);
        // Cancel and a failed save both keep the editor closed and the edits intact. After No the
        // unit is loaded again, so that the rows no longer hold the abandoned values while the
        // editor is open.
        if (answer == platform::ui::IDCANCEL || (answer == platform::ui::IDYES && !Save())) {
            return;
        }
        if (answer == platform::ui::IDNO) {
            discardEdits();
            const bool locked = isUnitLocked();
            m_grid.setReadOnly(false);
            LoadGrid();
            m_grid.setReadOnly(locked);
        }
    }
    m_grid.ClearUndo(true);
    // Remembered because the current subject may be another one when the editor closes. In that
    // case the page is told to select that subject's button and Reload is skipped, since Reload
    // fills the units by this screen's own subject code.
    const int subject = screenSettings().currentSubjectCode;
    if (std::unique_ptr<platform::ui::Dialog> editor = app::MakeScreen(kEvEditDialog, *this)) {
        // The window flags are passed along because QWidget::setParent with a parent alone would
        // clear them and turn the dialog into an embedded child. The unique_ptr still owns the
        // editor and destroys it at the end of this block, which also detaches it from this
        // parent.
        editor->setParent(this, editor->windowFlags());
        editor->doModal();
    }
    if (screenSettings().currentSubjectCode != subject) {
        if (app::CScoreEvalBase* page = subjectPage()) {
            page->SelectCurrentSubjectButton();
        }
        return;
    }
    Reload();
}

void CEvaluationSetClass::Reload() {
    // The input form is taken first, because fillUnitChoice ends in loading a unit and the rules
    // should be settled by then.
    takeOverallForm();
    fillTermChoice();
    fillUnitChoice();
}

void CEvaluationSetClass::selectDirection(bool down) {
    if (down) {
        SelectMoveDown();
    } else {
        SelectMoveRight();
    }
    context().applicationState().attitudeDirection = down;
}

// ---- save

bool CEvaluationSetClass::HasNoUnsavedChanges() const {
    // Both sources count: the grid's changed cells and m_changed. Either one alone makes the
    // screen unsaved.
    return m_grid.changedCells().empty() && !m_changed;
}

bool CEvaluationSetClass::Save() {
    const platform::ui::WaitCursor wait;
    app::CMainFrame* frame = app::GetMainFrame();
    // Having nothing to save counts as success, so a caller waiting for Save may go on.
    if (HasNoUnsavedChanges()) {
        if (frame) {
            frame->RunSaveAnimation();
        }
        return true;
    }
    if (!frame || m_unitCode.isEmpty()) {
        return false;
    }
    // A failed save has been told; the edits, the changed cells and the undo steps stay for another try.
    if (!frame->EvaluationSetting().SaveUnitAttitude(m_rows, m_unitCode)) {
        return false;
    }
    // Reached only after the rows were stored, so dropping the undo steps and the changed cells
    // here loses no input.
    discardEdits();
    return true;
}

void CEvaluationSetClass::RefreshCriteria(int unitIndex) {
    // An index outside the list is allowed and leads to an empty unit code; fillUnitChoice passes
    // -1 for this when the term has no units.
    const bool known = unitIndex >= 0 && unitIndex < static_cast<int>(m_unitCodes.size());
    ShowUnitCriteria(known ? m_unitCodes[static_cast<size_t>(unitIndex)] : QString());
}

// ---- commands and notices

void CEvaluationSetClass::onCommand(int id, int code) {
    for (size_t i = 0; i < kThreeLevelMarkButtons.size(); ++i) {
        if (id == kThreeLevelMarkButtons[i]) {
            // The three-level set has 4 buttons, and its last one clears. Position 3 would
            // otherwise mean the fourth mark, so it is turned into kClearMark, while positions 0
            // to 2 are used as they are.
            const int mark = i + 1 == kThreeLevelMarkButtons.size() ? kClearMark : static_cast<int>(i);
            PutMark(mark, mark == kClearMark ? -1 : platform::sound::kFirstMarkClip + mark);
            return;
        }
    }
    for (size_t i = 0; i < kFiveLevelMarkButtons.size(); ++i) {
        if (id == kFiveLevelMarkButtons[i]) {
            const int mark = static_cast<int>(i);
            // In the five-level set a button's position is its mark index, so the order of
            // kFiveLevelMarkButtons matters. Clips are counted from kFirstMarkClip in the same
            // order: mark 2 plays kFirstMarkClip + 2, and clearing plays none.
            PutMark(mark, mark == kClearMark ? -1 : platform::sound::kFirstMarkClip + mark);
            return;
        }
    }
    switch (id) {
        case app::kTermChoice:
            // The choice boxes also send other codes; those end here without reaching the base.
            if (IsSelectionChange(code)) {
                onTermChanged();
            }
            return;
        case app::kUnitChoice:
            if (IsSelectionChange(code)) {
                onUnitChanged();
            }
            return;
        case app::kPreviousUnitButton:
            stepUnit(-1);
            return;
        case app::kNextUnitButton:
            stepUnit(1);
            return;
        case kPretestCheck:
            onPretestClicked();
            return;
        case app::kLockCheck:
            onLockClicked();
            return;
        case app::kSaveButton:
            Save();
            return;
        case app::kCancelButton:
            onCancelClicked();
            return;
        case kItemEditButton:
            onItemEditClicked();
            return;
        case kLockAllButton:
            LockAllTotals(true);
            return;
        case kUnlockAllButton:
            LockAllTotals(false);
            return;
        case kRecalcAllButton:
            RecalcAllTotals();
            return;
        case kLinkAllButton:
            LinkAllValues();
            return;
        case app::kMoveRightEvaluation:
            selectDirection(false);
            return;
        case app::kMoveDownEvaluation:
            selectDirection(true);
            return;
        default:
            CScoreEvalSetBase::onCommand(id, code);
    }
}

long CEvaluationSetClass::onMessage(int message, const std::any& payload) {
    // Read once for the three cell notices. It is null when a message carries another payload, so
    // each of those cases tests it before use.
    const auto* notice = platform::ui::payloadAs<controls::GridCellNotice>(payload);
    switch (message) {
        case app::WM_SCREEN_INIT:
            initScreen();
            return 1;
        case app::WM_SCREEN_SHOWN: {
            // The base's answer is held back so that the pupil step buttons can be updated after
            // the base has finished showing.
            const long answer = OnAfterShow();
            UpdatePupilStepButtons();
            return answer;
        }
        case controls::WM_EXGRID_CELLCLICK:
            if (notice) {
                onCellClicked(notice->columnName, notice->row);
            }
            return 0;
        case controls::WM_EXGRID_CELLCHANGED:
            if (notice) {
                onCellChanged(notice->columnName, notice->row);
            }
            return 0;
        case controls::WM_EXGRID_CELLSET:
            if (notice) {
                onCellSetToOldValue(notice->columnName, notice->row);
            }
            return 0;
        case controls::WM_EXGRID_EDITDONE:
            flushRowRecords(false);
            return 0;
        case controls::WM_EXGRID_KEYDOWN:
            if (const auto* key = platform::ui::payloadAs<controls::GridKeyDownNotice>(payload)) {
                onLetterKey(key->key);
            }
            return 0;
        case controls::WM_EXGRID_UNDOCUSTOM:
        // Undo and redo share one path: the record kept with the step is handed to onRowImage,
        // which brings the row's values in m_rows into line with the grid.
        case controls::WM_EXGRID_REDOCUSTOM:
            if (const auto* custom = platform::ui::payloadAs<controls::GridCustomUndoNotice>(payload)) {
                onRowImage(custom->payload);
            }
            return 0;
        default:
            return CScoreEvalSetBase::onMessage(message, payload);
    }
}

void CEvaluationSetClass::tell(const char16_t* message) {
    platform::ui::messageBox(this, setClassText(message), setClassText(common::kErrorCaption),
                             platform::ui::MessageIcon::Information);
}

}  // namespace evalscreens
