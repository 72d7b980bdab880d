#include "scores/CScoreSubjectBase.h"

#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/CScoreEvalBase.h"
#include "app/CShellState.h"
#include "app/ControlFonts.h"
#include "app/ScreenProtocol.h"
#include "app/ScreenRegistry.h"
#include "classcontext/CClassContext.h"
#include "common/MessageCaptions.h"
#include "controls/grid/GridColumn.h"
#include "controls/grid/GridMessages.h"
#include "controls/grid/GridUndoRecord.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WaitCursor.h"
#include "scores/CScoreSubjectEnlargedDisp.h"
#include "scores/CScoreSubjectKeyBoardDlg.h"
#include "scores/ScoreTables.h"
#include "scores/ScoreText.h"

#include <QAbstractButton>

namespace scores {

namespace {

using platform::ui::MessageButtons;
using platform::ui::MessageIcon;

// The undo record of a switch of the 言語 view that holds the cells, the changed rows and the records as each side of
// the switch had them.
constexpr int kMergeShownCells = 1;
// The grid's relayout that keeps its scroll positions.
constexpr int kRefreshKeepScroll = 4;

// The main frame's fonts of the labels and the header labels.
constexpr int kDialogFontSlot = 0;
constexpr int kLabelFontSlot = 1;

// What each direction button stores and which side options of the grid it sets.
struct DirectionButton {
    int button;
    bool direction1;
    bool direction2;
    bool direction3;
    bool sideAware;
    bool backUpward;
};
constexpr DirectionButton kDirectionButtons[] = {
    {app::kMoveRightScore, false, false, false, false, false},
    {app::kMoveDownScore, true, false, false, false, false},
    {app::kMoveDownByViewpoint, true, true, false, true, false},
    {app::kMoveDownBySide, true, true, false, true, false},
    {app::kMoveDownFrontUpBack, true, true, true, true, true},
};

// The seventeen header labels in the order of the base's label array.
constexpr std::array<int, 17> kHeaderLabelIds = {
    kPointsLabels[0], kPointsLabels[1], kPointsLabels[2], kPointsLabels[3],  kPointsLabels[4], kNameLabels[0],
    kNameLabels[1],   kNameLabels[2],   kNameLabels[3],   kNameLabels[4],    kSideLabels[0],   kSideLabels[1],
    kSideLabels[2],   kSideLabels[3],   kSideLabels[4],   kTotalPointsLabel, kTotalLabel};

}  // namespace

CScoreSubjectBase::CScoreSubjectBase(int dialogId, EntryMode mode, QWidget* parent)
    : CScoreEvalSetBase(dialogId, parent), m_entryMode(mode) {}

CScoreSubjectBase::~CScoreSubjectBase() {
    DestroyEnlargedView();
}

bool CScoreSubjectBase::onInitDialog() {
    if (!CScoreEvalSetBase::onInitDialog()) {
        return false;
    }
    m_termChoice.SubclassDlgItem(app::kTermChoice, this);
    m_unitChoice.SubclassDlgItem(app::kUnitChoice, this);
    m_inputMode.SubclassDlgItem(kInputModeChoice, this);
    m_paste.SubclassDlgItem(kPasteButton, this);
    for (size_t i = 0; i < m_labels.size(); ++i) {
        m_labels[i].SubclassDlgItem(kHeaderLabelIds[i], this);
    }
    TakeEnlargedViewChoice();
    return true;
}

controls::CExStatic& CScoreSubjectBase::headerLabel(int id) {
    const auto at = std::find(kHeaderLabelIds.begin(), kHeaderLabelIds.end(), id);
    return m_labels[static_cast<size_t>(at - kHeaderLabelIds.begin())];
}

CScoreSubjectEnlargedDisp* CScoreSubjectBase::enlargedView() const {
    return m_enlarged.data();
}

std::vector<app::CoveredPart> CScoreSubjectBase::KeyboardCoveredParts() const {
    std::vector<app::CoveredPart> parts = CScoreEvalSetBase::KeyboardCoveredParts();
    // The headings: the labels above the grid and the strip down to it, as wide as the grid.
    const QRect grid = m_grid.geometry();
    QRect headings;
    for (const controls::CExStatic& label : m_labels) {
        if (label.isVisibleTo(this) && label.parentWidget() == this) {
            headings |= label.geometry();
        }
    }
    if (!headings.isEmpty() && headings.top() < grid.top()) {
        parts.push_back({QRect(QPoint(grid.left(), headings.top()), QPoint(grid.right(), grid.top() - 1)) | headings,
                         app::kKeepInSight});
    }
    if (m_enlarged && !m_enlarged->isHidden()) {
        parts.push_back({m_enlarged->geometry(), app::kViewCover});
        // The current pupil's digits are what the view is there for: rows are given up for them where the screen
        // has room above.
        const QRect digits = m_enlarged->DigitsPlace();
        if (!digits.isEmpty()) {
            parts.push_back({digits.translated(m_enlarged->pos()), app::kDigitsCover});
        }
    }
    return parts;
}

app::CScore* CScoreSubjectBase::scorePage() const {
    return dynamic_cast<app::CScore*>(parentWidget());
}

bool CScoreSubjectBase::isEditableSubject() const {
    return context().assignedSubjects().contains(subjectCode());
}

bool CScoreSubjectBase::HasNoUnsavedChanges() const {
    // A subject out on another computer is never written here, whatever its view switches did.
    if (!isEditableSubject() || isLocked()) {
        return true;
    }
    if (m_edited) {
        return false;
    }
    if (m_grid.changedCells().empty()) {
        return true;
    }
    m_edited = true;
    return false;
}

void CScoreSubjectBase::SetMerged(bool merged) {
    m_merged = merged;
    context().applicationState().languageAndKanji = merged;
}

void CScoreSubjectBase::RestoreSavedMerge() {
    SetMerged(m_savedMerged);
    if (auto* check = itemAs<QAbstractButton>(kLanguageCheck); check && subjectCode() == kJapaneseSubject) {
        check->setChecked(m_savedMerged);
    }
}

long CScoreSubjectBase::AskToSave() {
    const long answer = ConfirmSave();
    if (answer == app::kScreenMayClose && m_merged != m_savedMerged) {
        // Not saved: the merge goes with the other edits.
        RestoreSavedMerge();
    }
    return answer;
}

void CScoreSubjectBase::ForgetEdits(bool notify) {
    m_grid.ClearUndo(notify);
    m_grid.clearChangedCells();
    m_changedRows.clear();
    m_edited = false;
}

const std::set<int>& CScoreSubjectBase::ChangedRows() {
    for (const controls::GridCellRef& cell : m_grid.changedCells()) {
        if (cell.row >= 0) {
            m_changedRows.insert(cell.row);
        }
    }
    return m_changedRows;
}

// ---- initialisation

void CScoreSubjectBase::RestorePageKeyboard() {
    app::CScore* page = scorePage();
    app::CShellState* shell = app::GetShellState();
    app::CMainBase* menu = shell ? shell->mainMenu() : nullptr;
    if (!page || !menu || !context().roster().HasActivePupils() || !menu->keyboardRestore()) {
        return;
    }
    menu->SetKeyboardRestore(false);
    page->CloseKeyboard();
    page->ToggleKeyboard(*this);
}

void CScoreSubjectBase::TakeEnlargedViewChoice() {
    m_enlargedOn = screenSettings().values.Flag(classcontext::kRowEnlargeEntryFields);
}

void CScoreSubjectBase::TakeSubject() {
    SetSubjectCode(screenSettings().currentSubjectCode);
}

void CScoreSubjectBase::FillTermChoice() {
    const auto& terms = screenSettings().termSelection;
    m_termChoice.ResetContent();
    for (const classcontext::_stTermInfo& term : terms) {
        m_termChoice.AddItem(term.termName, term.termCode);
    }
    int position = screenSettings().currentTermPosition();
    if ((position < 0 || position >= static_cast<int>(terms.size())) && !terms.empty()) {
        // A term kept from a division the class no longer has (3学期 after a change to two halves): the screens
        // start from the first.
        position = 0;
        screenSettings().setCurrentTermPosition(position);
    }
    m_termChoice.SetCurSel(position);
    m_termCode =
        position >= 0 && position < static_cast<int>(terms.size()) ? terms[static_cast<size_t>(position)].termCode : 0;
}

void CScoreSubjectBase::FillInputModeChoice() {
    m_inputMode.ResetContent();
    for (const char16_t* mode : kInputModeTexts) {
        m_inputMode.AddItem(text(mode));
    }
    m_inputMode.SetCurSel(m_entryMode - 1);
    const app::ControlFont font{kInputModeLabel, kLabelFontSlot};
    app::ApplyControlFonts(*this, {&font, 1});
}

void CScoreSubjectBase::TakeLanguageMerge() {
    m_merged = context().applicationState().languageAndKanji;
    m_savedMerged = m_merged;
    auto* check = itemAs<QAbstractButton>(kLanguageCheck);
    if (!check) {
        return;
    }
    if (subjectCode() == kJapaneseSubject) {
        check->setChecked(m_merged);
    } else {
        check->setEnabled(false);
    }
}

void CScoreSubjectBase::StyleHeaderLabels() {
    const app::CMainFrame* frame = app::GetMainFrame();
    const platform::paint::Font* font = frame ? frame->GetFont(kDialogFontSlot) : nullptr;
    for (controls::CExStatic& label : m_labels) {
        label.SetBackColor(kHeaderGrey);
        label.SetBorder(1, kRuleGrey);
        label.SetFormat(kCentredOneLine);
        if (font) {
            label.setFont(font->qfont());
        }
    }
}

// ---- commands

void CScoreSubjectBase::onCommand(int id, int code) {
    switch (id) {
        case app::kTermChoice:
            if (IsSelectionChange(code)) {
                onTermChanged();
            }
            return;
        case kInputModeChoice:
            if (IsSelectionChange(code)) {
                onInputModeChanged();
            }
            return;
        case kLanguageCheck:
            onLanguageMergeClicked();
            return;
        case app::kCancelButton:
            onCancelClicked();
            return;
        case app::kSaveButton: {
            const platform::ui::WaitCursor wait;
            Save();
            return;
        }
        case kPasteButton:
            m_grid.OnPaste();
            return;
        case kEnlargeCheck:
            onEnlargeClicked();
            return;
        default:
            CScoreEvalSetBase::onCommand(id, code);
    }
}

long CScoreSubjectBase::onMessage(int message, const std::any& payload) {
    switch (message) {
        case app::WM_SCREEN_MAYCLOSE: {
            const long answer = AskToSave();
            DestroyEnlargedView();
            return answer;
        }
        case controls::WM_EXGRID_UNDOCUSTOM:
        case controls::WM_EXGRID_REDOCUSTOM:
            if (const auto* notice = platform::ui::payloadAs<controls::GridCustomUndoNotice>(payload);
                notice && notice->kind == controls::GridUndoKind::CustomFlag) {
                if (auto* check = itemAs<QAbstractButton>(kLanguageCheck)) {
                    check->setChecked(notice->flag);
                }
                ApplyLanguageMerge(notice->flag);
            } else if (notice && notice->customId == kMergeShownCells && notice->payload) {
                // After the view is back: its records and cells as they were.
                if (const auto* state = std::any_cast<ViewState>(notice->payload)) {
                    putBack(*state);
                }
            }
            return 0;
        default:
            return CScoreEvalSetBase::onMessage(message, payload);
    }
}

void CScoreSubjectBase::onTermChanged() {
    const auto& terms = screenSettings().termSelection;
    const int chosen = m_termChoice.GetCurSel();
    if (chosen < 0 || chosen >= static_cast<int>(terms.size()) ||
        terms[static_cast<size_t>(chosen)].termCode == m_termCode) {
        return;
    }
    if (AskToSave() != app::kScreenMayClose) {
        m_termChoice.SetCurSel(screenSettings().currentTermPosition());
        return;
    }
    screenSettings().setCurrentTermPosition(chosen);
    m_termCode = terms[static_cast<size_t>(chosen)].termCode;
    ReloadForTerm();
}

void CScoreSubjectBase::onInputModeChanged() {
    const int chosen = m_inputMode.GetCurSel() + 1;
    app::CScore* page = scorePage();
    if (chosen == m_entryMode || !page) {
        return;
    }
    // A mode whose screen is not built yet is not on offer.
    const int dialog = chosen == kPerTestMode     ? kScoreSubjectDialog
                       : chosen == kUnitTallyMode ? kScoreUnitDialog
                                                  : kScorePointDialog;
    if (!app::IsScreenAvailable(dialog)) {
        m_inputMode.SetCurSel(m_entryMode - 1);
        return;
    }
    bool opened = false;
    switch (chosen) {
        case kPerTestMode:
            opened = page->OpenScoreSubject();
            break;
        case kUnitTallyMode:
            opened = page->OpenScoreUnit();
            break;
        case kViewpointTallyMode:
            opened = page->OpenScorePoint();
            break;
        default:
            break;
    }
    // This screen goes once the handler returns; a refused switch keeps it and its choice.
    if (!opened) {
        m_inputMode.SetCurSel(m_entryMode - 1);
    }
}

void CScoreSubjectBase::onLanguageMergeClicked() {
    auto* check = itemAs<QAbstractButton>(kLanguageCheck);
    if (!check) {
        return;
    }
    const bool merge = check->isChecked();
    const int answer = platform::ui::messageBox(this, text(merge ? kMergeQuestion : kSplitQuestion),
                                                text(kApplyCaption), MessageIcon::None, MessageButtons::OkCancel);
    if (answer != platform::ui::IDOK) {
        check->setChecked(!merge);
        return;
    }
    controls::GridUndoList step;
    m_grid.AddUndoRecord(controls::MakeFlagUndoRecord(controls::GridUndoKind::CustomFlag, !merge, merge, QString(), -1),
                         step);
    m_grid.PushUndoStep(std::move(step));
    ViewState before = viewState();
    ApplyLanguageMerge(merge);
    controls::GridUndoList shown;
    m_grid.AddUndoRecord(controls::MakeCustomUndoRecord(std::move(before), viewState(), kMergeShownCells), shown);
    m_grid.AppendUndoStep(shown);
}

CScoreSubjectBase::ViewState CScoreSubjectBase::viewState() {
    return {shownCells(), ChangedRows(), CopyRecords()};
}

void CScoreSubjectBase::putBack(const ViewState& state) {
    // The switch taken back or again has run the rule of the view it left over the records: they are set to what
    // they were, so that a save writes what is shown and, for what was not typed, what was stored.
    PutBackRecords(state.records);
    m_changedRows = state.changedRows;
    showCells(state.cells);
}

std::vector<CScoreSubjectBase::ShownCell> CScoreSubjectBase::shownCells() const {
    std::vector<ShownCell> cells;
    for (int c = 0; c < m_grid.columnCount(); ++c) {
        const controls::GridColumn* column = m_grid.column(c);
        for (int row = 0; column && row < column->cellCount(); ++row) {
            cells.push_back({column->name, row, m_grid.GetCellTextAt(c, row).value_or(QString())});
        }
    }
    return cells;
}

void CScoreSubjectBase::showCells(const std::vector<ShownCell>& cells) {
    for (const ShownCell& shown : cells) {
        const int column = m_grid.GetColumnIndex(shown.column);
        if (column >= 0 && m_grid.GetCellTextAt(column, shown.row) != shown.text) {
            m_grid.SetCellTextAt(column, shown.row, shown.text, std::nullopt, true, true);
        }
    }
    m_grid.Refresh(kRefreshKeepScroll);
}

void CScoreSubjectBase::onCancelClicked() {
    if (HasNoUnsavedChanges() && m_merged == m_savedMerged) {
        return;
    }
    const int answer = platform::ui::messageBox(this, text(kRevertQuestion), text(common::kCancelCaption),
                                                MessageIcon::None, MessageButtons::OkCancel);
    if (answer != platform::ui::IDOK) {
        return;
    }
    RestoreSavedMerge();
    RevertToSaved();
    m_grid.ClearUndo(true);
}

void CScoreSubjectBase::onEnlargeClicked() {
    if (m_enlargedOn) {
        m_enlargedOn = false;
        screenSettings().values.SetFlag(classcontext::kRowEnlargeEntryFields, false);
        if (auto* check = itemAs<QAbstractButton>(kEnlargeCheck)) {
            check->setChecked(false);
        }
        DestroyEnlargedView();
    } else {
        m_enlargedOn = true;
        screenSettings().values.SetFlag(classcontext::kRowEnlargeEntryFields, true);
        if (!m_enlarged) {
            CreateEnlargedView();
        }
        if (app::CScore* page = scorePage()) {
            page->PlaceKeyboard(this);
        }
    }
    update();
}

// ---- the enlarged view

void CScoreSubjectBase::CreateEnlargedView() {
    if (auto* check = itemAs<QAbstractButton>(kEnlargeCheck)) {
        check->setChecked(true);
    }
    DestroyEnlargedView();
    auto* popup = new CScoreSubjectEnlargedDisp(*this);
    if (!popup->create()) {
        delete popup;
        return;
    }
    popup->setParent(this, Qt::Widget);
    m_enlarged = popup;
    popup->setGeometry(CScoreSubjectEnlargedDisp::kDefaultPlace);
    popup->Build();
    popup->show();
    popup->FollowScreenColumn();

    app::CScore* page = scorePage();
    auto* keyboard = page ? dynamic_cast<CScoreSubjectKeyBoardDlg*>(page->keyboard()) : nullptr;
    if (keyboard && page->isKeyboardShown() && context().applicationState().softKeyboard == 0) {
        // The popup offers its own number entry.
        keyboard->ToggleNumberPad();
    }
}

void CScoreSubjectBase::DestroyEnlargedView() {
    if (m_enlarged) {
        delete m_enlarged.data();
        m_enlarged = nullptr;
        KeyboardFollowsLayout();
    }
}

void CScoreSubjectBase::KeyboardFollowsLayout() {
    app::CScore* page = scorePage();
    auto* keyboard = page ? dynamic_cast<CScoreSubjectKeyBoardDlg*>(page->keyboard()) : nullptr;
    if (keyboard && keyboard->target() == this) {
        keyboard->FollowTarget();
    }
}

void CScoreSubjectBase::SelectDirectionButton(int buttonId) {
    for (const DirectionButton& d : kDirectionButtons) {
        if (d.button == buttonId) {
            classcontext::_stApplicationState& state = context().applicationState();
            state.unitScoreDirection1 = d.direction1;
            state.unitScoreDirection2 = d.direction2;
            state.unitScoreDirection3 = d.direction3;
            m_grid.setSideMode(d.sideAware, d.backUpward);
        }
    }
    if (m_entryMode != kViewpointTallyMode) {
        SelectMoveOfFourByButton(buttonId);
        return;
    }
    switch (buttonId) {
        case app::kMoveRightScore:
            SelectMoveRightOfThree();
            break;
        case app::kMoveDownScore:
            SelectMoveDownOfThree();
            break;
        default:
            SelectMoveDownByViewpoint();
            break;
    }
}

int CScoreSubjectBase::StoredDirectionButton() const {
    const classcontext::_stApplicationState& state = context().applicationState();
    if (!state.unitScoreDirection1) {
        return app::kMoveRightScore;
    }
    if (!state.unitScoreDirection2) {
        return app::kMoveDownScore;
    }
    if (m_entryMode == kViewpointTallyMode) {
        return app::kMoveDownByViewpoint;
    }
    return state.unitScoreDirection3 ? app::kMoveDownFrontUpBack : app::kMoveDownBySide;
}

bool CScoreSubjectBase::TakePretestChoice(int checkId) {
    auto* pretest = itemAs<QAbstractButton>(checkId);
    if (!pretest) {
        return false;
    }
    if (AskToSave() != app::kScreenMayClose) {
        pretest->setChecked(!pretest->isChecked());
        return false;
    }
    ForgetEdits(false);
    screenSettings().values.SetFlag(classcontext::kRowScorePreTest, pretest->isChecked());
    return true;
}

}  // namespace scores
