/*
 * Gives entry screens built around one grid their common behaviour: undo, saving on close,
 * locking, the Enter direction and a place for the keyboard. In onMessage a close query leads to
 * ConfirmSave, a showing to OnAfterShow, and a change of the undo stack to the undo buttons here
 * and on the subject page's keyboard. The grid's undo steps also stand for unsaved changes, so
 * clearing them declares the input saved or given up. The context comes from the main frame, and
 * onInitDialog fails without it.
 */
#include "app/CScoreEvalSetBase.h"

#include "app/CMainFrame.h"
#include "app/CScoreEvalBase.h"
#include "app/CriteriaPopup.h"
#include "app/LockedLabel.h"
#include "app/ScreenColours.h"
#include "app/ScreenProtocol.h"
#include "app/ScreenRegistry.h"
#include "classcontext/CClassContext.h"
#include "common/CConfig.h"
#include "common/MessageCaptions.h"
#include "controls/grid/GridConstants.h"
#include "controls/grid/GridMessages.h"
#include "platform/paint/BrushSlots.h"
#include "platform/text/WholeCharacters.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"

#include <algorithm>

namespace app {

namespace {

using platform::ui::MessageButtons;
using platform::ui::MessageIcon;

// The undo and redo pictures: one for the normal, selected, hover and focus states, one disabled, one pressed.
constexpr int kUndoPicture = 10177;
constexpr int kUndoDisabledPicture = 10178;
constexpr int kUndoPressedPicture = 10179;
constexpr int kRedoPicture = 10174;
constexpr int kRedoDisabledPicture = 10175;
constexpr int kRedoPressedPicture = 10176;
// Relayout keeping the scroll positions.
constexpr int kRefreshKeepingScroll = 4;
// Scrolls a cell to the top left where the content allows.
constexpr int kScrollToTopLeft = 1;
constexpr int kLockShown = 5;
constexpr int kLockHidden = 0;

// A null control, as for an id this screen lacks, is skipped by the cast. setCheckable comes first
// because setChecked does nothing on a button that is not checkable.
void setPressed(QWidget* control, bool pressed) {
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setCheckable(true);
        button->setChecked(pressed);
        button->update();
    }
}

}  // namespace

CScoreEvalSetBase::CScoreEvalSetBase(int dialogId, QWidget* parent)
    : Dialog(dialogId, platform::ui::WindowKind::Screen, parent) {
    m_grid.setNumberReadBack(true);
    // HasNoUnsavedChanges counts undo steps, so without undo the save question would not come.
    m_grid.setUndoEnabled(true);
    if (CMainFrame* frame = GetMainFrame()) {
        m_context = &frame->ClassContext();
        m_settings = &m_context->screen();
    }
}

CScoreEvalSetBase::~CScoreEvalSetBase() = default;

bool CScoreEvalSetBase::onInitDialog() {
    app::FillWithFrameBrush(*this, platform::paint::kMainBackgroundBrush);
    if (!m_context) {
        return false;
    }
    m_externalWorkLabel.SubclassDlgItem(kExternalWorkLabel, this);
    m_keyboardButton.SubclassDlgItem(kKeyboardButton, this);
    if (m_undo.SubclassDlgItem(kUndoButton, this)) {
        m_undo.SetPictures(
            {kUndoPicture, kUndoPicture, kUndoDisabledPicture, kUndoPicture, kUndoPicture, kUndoPressedPicture});
    }
    if (m_redo.SubclassDlgItem(kRedoButton, this)) {
        m_redo.SetPictures(
            {kRedoPicture, kRedoPicture, kRedoDisabledPicture, kRedoPicture, kRedoPicture, kRedoPressedPicture});
    }
    // Dialogs not built yet are not on offer.
    if (!IsScreenAvailable(kLockEditorDialog)) {
        enableItem(kLockSettingsButton, false);
    }
    if (!IsScreenAvailable(kCriteriaPopupDialog)) {
        enableItem(kCriteriaButton, false);
    }
    return true;
}

// Null when the parent is not a subject page, so callers check before using the page or its
// keyboard.
CScoreEvalBase* CScoreEvalSetBase::subjectPage() const {
    return dynamic_cast<CScoreEvalBase*>(parentWidget());
}

void CScoreEvalSetBase::onCommand(int id, int code) {
    switch (id) {
        case kUndoButton:
            OnUndo();
            return;
        case kRedoButton:
            OnRedo();
            return;
        case kLockSettingsButton:
            OpenLockEditor();
            return;
        case kCriteriaButton:
            ToggleCriteriaPopup();
            return;
        case kKeyboardButton:
            ToggleKeyboard();
            return;
        default:
            Dialog::onCommand(id, code);
    }
}

long CScoreEvalSetBase::onMessage(int message, const std::any& payload) {
    switch (message) {
        case WM_SCREEN_MAYCLOSE:
            return ConfirmSave();
        case WM_SCREEN_SHOWN:
            return OnAfterShow();
        case WM_SCREEN_CELLSTATE:
            // The payload holds a pointer to the asker's query, which is filled in place; a
            // payload of another type is ignored.
            if (CellStateQuery* const* query = platform::ui::payloadAs<CellStateQuery*>(payload)) {
                GetCurrentCellState(**query);
            }
            return 0;
        case controls::WM_EXGRID_UNDOCHANGED:
            return OnUndoStackChanged();
        default:
            return Dialog::onMessage(message, payload);
    }
}

void CScoreEvalSetBase::onTimer(int id) {
    if (id != kShowCellTimer) {
        return;
    }
    // Stopped at the first tick, so that later ones do not pull the view back to the current cell.
    stopTimer(kShowCellTimer);
    if (controls::GridCell* cell = m_grid.currentCell()) {
        m_grid.ScrollCellIntoView(cell, kScrollToTopLeft);
    }
}

bool CScoreEvalSetBase::HasNoUnsavedChanges() const {
    // An edit that bypasses the grid's undo stack would not count here and could be lost without a
    // question.
    return m_grid.undoStepCount() == 0;
}

// Yes saves, and a failed save keeps the screen open; No goes on without saving; Cancel returns -1
// instead of kScreenMayClose, which calls off the close.
long CScoreEvalSetBase::ConfirmSave() {
    if (HasNoUnsavedChanges()) {
        return kScreenMayClose;
    }
    const int answer = platform::ui::messageBox(this, QString::fromUtf16(kEditedSaveQuestion),
                                                QString::fromUtf16(common::kSaveCaption), MessageIcon::Question,
                                                MessageButtons::YesNoCancel);
    if (answer == platform::ui::IDCANCEL) {
        return -1;
    }
    if (answer == platform::ui::IDYES) {
        const platform::ui::WaitCursor wait;
        if (!Save()) {
            return -1;
        }
    }
    // Reached after Yes and No alike: with no steps left, a second close query passes without
    // asking again.
    m_grid.ClearUndo(true);
    return kScreenMayClose;
}

long CScoreEvalSetBase::OnAfterShow() {
    setTimer(kShowCellTimer, 0);
    const common::CConfig& config = common::GetConfig();
    if (m_context && !m_context->roster().HasActivePupils() && !config.adminMode() && !config.specialTeacherMode()) {
        platform::ui::messageBox(this, QString::fromUtf16(kNoRosterMessage), QString::fromUtf16(kNoRosterCaption),
                                 MessageIcon::Exclamation);
    }
    return 1;
}

void CScoreEvalSetBase::ApplyLockState() {
    m_locked = PaintLockedControl(m_externalWorkLabel, m_subjectCode);
    // Being unlocked is not enough: a subject missing from the assigned ones leaves m_locked false
    // and the controls still off.
    const bool editable = !m_locked && m_context && m_context->assignedSubjects().contains(m_subjectCode);
    for (const int id : {kSaveButton, kCancelButton, kLockCheck}) {
        enableItem(id, editable);
    }
    // Shown or hidden, not enabled: the enabled state belongs to OnUndoStackChanged, and so
    // neither method overwrites the other.
    showItem(kUndoButton, editable);
    showItem(kRedoButton, editable);
    OnLockStateChanged(editable ? kLockShown : kLockHidden);
}

// The buttons step through the units of kUnitChoice: with five entries, index 0 turns previous off
// and index 4 turns next off; a single entry chosen turns both off.
void CScoreEvalSetBase::UpdatePupilStepButtons() {
    const auto* units = itemAs<QComboBox>(kUnitChoice);
    const int count = units ? units->count() : 0;
    if (count == 0 || !m_context || !m_context->roster().HasActivePupils()) {
        enableItem(kPreviousUnitButton, false);
        enableItem(kNextUnitButton, false);
        return;
    }
    enableItem(kPreviousUnitButton, units->currentIndex() != 0);
    enableItem(kNextUnitButton, units->currentIndex() != count - 1);
}

void CScoreEvalSetBase::UpdatePretestCheck(int checkBoxId) {
    auto* check = itemAs<QAbstractButton>(checkBoxId);
    if (!check || !m_context) {
        return;
    }
    const bool offered =
        m_context->units().HasSubTestUnit(m_context->CurrentTermCode(), m_context->screen().currentSubjectCode);
    if (!offered) {
        // Unchecked as well as disabled, or a tick from another subject or term would stay where
        // the user cannot remove it.
        check->setChecked(false);
    }
    check->setEnabled(offered);
}

void CScoreEvalSetBase::GetCurrentCellState(CellStateQuery& query) const {
    // Without a current column the query gets an empty name and row -1, whatever row the grid
    // reports.
    const controls::GridCellRef current = m_grid.GetCurrentCell();
    query.column = current.column
                       ? platform::text::cutCharacters(current.column->name, classcontext::kCellColumnNameLength)
                       : QString();
    query.row = current.column ? current.row : -1;
}

void CScoreEvalSetBase::OnUndo() {
    // The buttons are not set here; OnUndoStackChanged does that on the grid's
    // WM_EXGRID_UNDOCHANGED. The refresh keeps the scroll position, so the view does not jump.
    m_grid.Undo();
    m_grid.UpdateScrollBars(false);
    m_grid.Refresh(kRefreshKeepingScroll);
}

void CScoreEvalSetBase::OnRedo() {
    m_grid.Redo();
    m_grid.UpdateScrollBars(false);
    m_grid.Refresh(kRefreshKeepingScroll);
}

long CScoreEvalSetBase::OnUndoStackChanged() {
    const bool undo = m_grid.canUndo();
    const bool redo = m_grid.canRedo();
    enableItem(kUndoButton, undo);
    enableItem(kRedoButton, redo);
    OnUndoStateChanged(undo, redo);
    return 1;
}

// Does one of two jobs: with show given it only shows or hides the keys and ignores undo and redo;
// with nullopt it only sets their enabled state. Without a page or a keyboard nothing happens.
void CScoreEvalSetBase::setKeyboardUndoKeys(bool undo, bool redo, std::optional<bool> show) {
    CScoreEvalBase* page = subjectPage();
    platform::ui::Dialog* keyboard = page ? page->keyboard() : nullptr;
    if (!keyboard) {
        return;
    }
    if (show) {
        keyboard->showItem(kKeyboardUndo, *show);
        keyboard->showItem(kKeyboardRedo, *show);
    } else {
        keyboard->enableItem(kKeyboardUndo, undo);
        keyboard->enableItem(kKeyboardRedo, redo);
    }
}

void CScoreEvalSetBase::OnUndoStateChanged(bool undo, bool redo) {
    setKeyboardUndoKeys(undo, redo, std::nullopt);
}

void CScoreEvalSetBase::OnLockStateChanged(int show) {
    // Both false values go unused, because show is given.
    setKeyboardUndoKeys(false, false, show == kLockShown);
}

std::vector<CoveredPart> CScoreEvalSetBase::KeyboardCoveredParts() const {
    std::vector<CoveredPart> parts;
    // Only direct children have their geometry in this screen's coordinates. isVisibleTo(this)
    // also works while the screen itself is not shown yet.
    for (const QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // The grids' empty room is where the keyboard may stand; their rows count by themselves.
        if (platform::ui::controlIdOf(child) < 0 || !child->isVisibleTo(this) ||
            dynamic_cast<const controls::CExGrid*>(child)) {
            continue;
        }
        parts.push_back({child->geometry(), KeyboardCoverOf(*child)});
    }
    parts.push_back({RowsInUse(m_grid), kRowCover});
    parts.push_back({CurrentCellPlace(m_grid), kKeepInSight});
    return parts;
}

int CScoreEvalSetBase::KeyboardCoverOf(const QWidget&) const {
    return kControlCover;
}

// The band from the first row's top to the last row's bottom, over the full client width, in the
// coordinates of the grid's parent. It is empty for a grid without rows.
QRect CScoreEvalSetBase::RowsInUse(const controls::CExGrid& grid) {
    const int rows = grid.GetRowCount();
    const controls::GridCell* first = grid.GetCell(0, 0);
    const controls::GridCell* last = grid.GetCell(0, rows - 1);
    if (rows <= 0 || !first || !last) {
        return {};
    }
    const QRect client = grid.clientRect();
    const int top = grid.GetCellOrigin(first).y();
    const int bottom = grid.GetCellOrigin(last).y() + grid.cellRect(last).height();
    // QRect's corners are inclusive, hence bottom - 1: a last row at 330 with height 20 gives
    // bottom 350 and a rectangle ending at 349.
    const QRect used(QPoint(client.left(), top), QPoint(client.right(), bottom - 1));
    // Clipped while still in the grid's own coordinates, which drops rows outside the visible
    // part, and only then moved to the parent's.
    return (used & client).translated(grid.pos());
}

QRect CScoreEvalSetBase::CurrentCellPlace(const controls::CExGrid& grid) {
    const controls::GridCell* cell = grid.currentCell();
    if (!cell) {
        return {};
    }
    const QRect place(grid.GetCellOrigin(cell), grid.cellRect(cell).size());
    return (place & grid.clientRect()).translated(grid.pos());
}

// The parts are in this screen's coordinates and the keyboard's place is in its parent's, so area
// and parts are converted through global ones. preferred is in the parent's already. With the
// screen at 0, 90 on that parent, a part at 10, 20 becomes 10, 110.
QPoint CScoreEvalSetBase::FirstKeyboardPlace(QPoint preferred, QSize keyboard, const QWidget& keyboardParent) const {
    const auto toParent = [&](const QRect& r) {
        return QRect(keyboardParent.mapFromGlobal(mapToGlobal(r.topLeft())), r.size());
    };
    // On this screen, as far as the keyboard's parent shows it.
    const QRect area = toParent(rect()) & keyboardParent.rect();
    std::vector<CoveredPart> parts = KeyboardCoveredParts();
    for (CoveredPart& part : parts) {
        part.rect = toParent(part.rect);
    }
    return LeastCoveringPlace(area, keyboard, parts, preferred);
}

void CScoreEvalSetBase::ToggleKeyboard() {
    if (CScoreEvalBase* page = subjectPage()) {
        page->ToggleKeyboard(*this);
    }
}

bool CScoreEvalSetBase::IsSelectionChange(int code) {
    return code == platform::ui::CBN_EX_SELCHANGE || code == platform::ui::CBN_EX_SELCHANGE_DELAYED ||
           code == platform::ui::CBN_SELCHANGE;
}

void CScoreEvalSetBase::OpenLockEditor() {
    if (!HasNoUnsavedChanges()) {
        // OK and Cancel only: unlike ConfirmSave, this offers no way on without saving, and a
        // failed save stops here too.
        const int answer = platform::ui::messageBox(this, QString::fromUtf16(kEditedSaveQuestion),
                                                    QString::fromUtf16(common::kSaveCaption), MessageIcon::Question,
                                                    MessageButtons::OkCancel);
        if (answer != platform::ui::IDOK || !Save()) {
            return;
        }
    }
    m_grid.ClearUndo(true);
    if (std::unique_ptr<platform::ui::Dialog> editor = MakeScreen(kLockEditorDialog, *this)) {
        // setParent without flags would make the editor an embedded child; passing its own flags
        // keeps it a window.
        editor->setParent(this, editor->windowFlags());
        editor->doModal();
    }
    Reload();
    // Comes last, because the page may put another entry screen in the place of this one.
    if (CScoreEvalBase* page = subjectPage()) {
        page->SelectCurrentSubjectButton();
    }
}

void CScoreEvalSetBase::ToggleCriteriaPopup() {
    CMainFrame* frame = GetMainFrame();
    if (!frame) {
        return;
    }
    const auto* units = itemAs<QComboBox>(kUnitChoice);
    const int unitIndex = units ? units->currentIndex() : -1;
    // Made once and handed to the frame, so later calls only toggle it. If making or creating it
    // fails, nothing is stored and the next call tries again.
    if (!frame->criteriaPopup()) {
        std::unique_ptr<platform::ui::Dialog> popup = MakeScreen(kCriteriaPopupDialog, *this);
        // The frame owns the popup: it outlives the screens that show it.
        if (!popup) {
            return;
        }
        popup->setParent(frame, popup->windowFlags());
        if (!popup->create()) {
            return;
        }
        frame->SetCriteriaPopup(std::move(popup));
    }
    platform::ui::Dialog* popup = frame->criteriaPopup();
    if (popup->isVisible()) {
        popup->hide();
        return;
    }
    popup->show();
    // Filled at each showing, since the unit may have changed while the popup was hidden.
    RefreshCriteria(unitIndex);
}

void CScoreEvalSetBase::ShowUnitCriteria(const QString& unitCode) {
    CMainFrame* frame = GetMainFrame();
    auto* popup = frame ? dynamic_cast<CriteriaPopup*>(frame->criteriaPopup()) : nullptr;
    if (!popup) {
        return;
    }
    // An empty or unknown code gives null, and SetUnit then gets empty strings, so the popup does
    // not keep the previous unit.
    const classcontext::_stClassUnit* unit =
        unitCode.isEmpty() || !m_context ? nullptr : m_context->units().FindUnit(unitCode);
    popup->SetUnit(unit ? unit->unitCode : QString(), unit ? unit->unitName : QString());
    popup->ShowUnitCriteria();
}

// Treats the group like radio buttons: ids in pressed go down, the rest of the group comes up, and
// the grid learns where Enter leads. Ids without a control are skipped, which lets the score and
// evaluation ids share one list.
void CScoreEvalSetBase::pressDirection(std::span<const int> pressed, std::span<const int> group, int move) {
    for (const int id : group) {
        setPressed(item(id), std::find(pressed.begin(), pressed.end(), id) != pressed.end());
    }
    m_grid.setEnterDirection(move);
}

namespace {

// The direction groups; the two-way group has its buttons under other ids on the evaluation screen.
constexpr std::array kMoveRight = {kMoveRightScore, kMoveRightEvaluation};
constexpr std::array kMoveDown = {kMoveDownScore, kMoveDownEvaluation};
constexpr std::array kTwoWay = {kMoveRightScore, kMoveRightEvaluation, kMoveDownScore, kMoveDownEvaluation};
// A group must hold each button its choices can press, or the button of an earlier choice would
// stay down.
constexpr std::array kFourWay = {kMoveRightScore, kMoveDownScore, kMoveDownBySide, kMoveDownFrontUpBack};
constexpr std::array kThreeWay = {kMoveRightScore, kMoveDownScore, kMoveDownByViewpoint};
constexpr std::array kRightScore = {kMoveRightScore};
constexpr std::array kDownScore = {kMoveDownScore};
constexpr std::array kDownBySide = {kMoveDownBySide};
constexpr std::array kDownFrontUpBack = {kMoveDownFrontUpBack};
constexpr std::array kDownByViewpoint = {kMoveDownByViewpoint};

}  // namespace

void CScoreEvalSetBase::SelectMoveRight() {
    pressDirection(kMoveRight, kTwoWay, controls::kDirRight);
}

void CScoreEvalSetBase::SelectMoveDown() {
    pressDirection(kMoveDown, kTwoWay, controls::kDirDown);
}

void CScoreEvalSetBase::SelectMoveOfFourByButton(int buttonId) {
    switch (buttonId) {
        case kMoveRightScore:
            SelectMoveRightOfFour();
            break;
        case kMoveDownScore:
            SelectMoveDownOfFour();
            break;
        case kMoveDownBySide:
            SelectMoveDownBySide();
            break;
        // An id that is none of the three above, known or not, ends here.
        default:
            SelectMoveDownFrontUpBack();
            break;
    }
}

void CScoreEvalSetBase::SelectMoveRightOfFour() {
    pressDirection(kRightScore, kFourWay, controls::kDirRight);
}

void CScoreEvalSetBase::SelectMoveDownOfFour() {
    pressDirection(kDownScore, kFourWay, controls::kDirDown);
}

void CScoreEvalSetBase::SelectMoveDownBySide() {
    // The grid gets the same kDirDown as for plain down; here only the pressed button tells the
    // choices apart.
    pressDirection(kDownBySide, kFourWay, controls::kDirDown);
}

void CScoreEvalSetBase::SelectMoveDownFrontUpBack() {
    pressDirection(kDownFrontUpBack, kFourWay, controls::kDirDown);
}

void CScoreEvalSetBase::SelectMoveRightOfThree() {
    // Same direction as SelectMoveRightOfFour, but within the other group: it releases
    // kMoveDownByViewpoint and leaves the by-side and front-up-back buttons alone.
    pressDirection(kRightScore, kThreeWay, controls::kDirRight);
}

void CScoreEvalSetBase::SelectMoveDownOfThree() {
    pressDirection(kDownScore, kThreeWay, controls::kDirDown);
}

void CScoreEvalSetBase::SelectMoveDownByViewpoint() {
    pressDirection(kDownByViewpoint, kThreeWay, controls::kDirDown);
}

}  // namespace app
