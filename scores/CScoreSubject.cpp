#include "scores/CScoreSubject.h"

#include "app/CMainFrame.h"
#include "app/CScoreEvalBase.h"
#include "app/ControlFonts.h"
#include "app/ScreenProtocol.h"
#include "app/ScreenRegistry.h"
#include "classcontext/CClassContext.h"
#include "common/MessageCaptions.h"
#include "controls/grid/GridMessages.h"
#include "platform/paint/PaintConstants.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/Prompts.h"
#include "scores/CScoreSubjectEnlargedDisp.h"
#include "scores/CScoreSubjectKeyBoardDlg.h"
#include "scores/ScorePainting.h"
#include "scores/ScoreTables.h"
#include "scores/ScoreText.h"

#include <QAbstractButton>
#include <QMetaObject>
#include <QResizeEvent>

namespace scores {

namespace {

using platform::ui::MessageButtons;
using platform::ui::MessageIcon;

// Layout (pixels).
constexpr int kScoreSubjectGridLeft = 26;
constexpr int kScoreSubjectGridTop = 95;
constexpr int kGridWidth = 713;
constexpr int kBarLeft = 740;
constexpr int kScoreSubjectBarWidth = 23;
constexpr int kGridHeightLess = 105;
constexpr int kScoreSubjectRowHeight = 21;
constexpr int kEnlargedHeight = 231;
constexpr int kEnlargedLeft = 24;
constexpr int kEnlargedWidth = 716;
constexpr int kFrameLeft = 24;
constexpr int kFrameTop = 30;
// The header above the grid: three rows of 21 pixels (name, side, full marks).
constexpr int kHeadTop = 31;
constexpr int kHeadRow = 21;
constexpr int kHeadHeight = 63;
constexpr int kScoreSubjectColumnWidth = 63;
constexpr int kFirstScoreX = 359;
constexpr int kTotalX = 674;
constexpr int kTotalWidth = 64;
const QRect kLeftHead(25, 31, 334, 63);
const QRect kMiddleHead(359, 31, 222, 63);
const QRect kRightHead(581, 31, 157, 63);

// Fonts of the main frame.
constexpr int kScoreSubjectDialogFont = 0;
constexpr int kScoreSubjectLabelFont = 1;
constexpr int kScoreSubjectArrowFont = 19;

constexpr app::ControlFont kFonts[] = {
    {kTotalLabel, kScoreSubjectDialogFont},        {kTotalPointsLabel, kScoreSubjectDialogFont},
    {kNumberLabel, kScoreSubjectDialogFont},       {kNameHeadLabel, kScoreSubjectDialogFont},
    {kPointsHeadLabel, kScoreSubjectDialogFont},   {kViewpointHeadLabel, kScoreSubjectDialogFont},
    {kAbsenceHeadLabel, kScoreSubjectDialogFont},  {app::kMoveRightScore, kScoreSubjectArrowFont},
    {app::kMoveDownScore, kScoreSubjectArrowFont}, {kTermLabel, kScoreSubjectLabelFont},
    {kUnitLabel, kScoreSubjectLabelFont},
};

}  // namespace

CScoreSubject::CScoreSubject(QWidget* parent)
    : CScoreSubjectBase(kScoreSubjectDialog, kPerTestMode, parent), m_data(&context()) {}

CScoreSubject::~CScoreSubject() = default;

bool CScoreSubject::onInitDialog() {
    if (!CScoreSubjectBase::onInitDialog()) {
        return false;
    }
    m_fullMarks.SubclassDlgItem(kFullMarksButton, this);
    m_numberHead.SubclassDlgItem(kNumberLabel, this);
    m_absenceHead.SubclassDlgItem(kAbsenceHeadLabel, this);
    m_viewpointHead.SubclassDlgItem(kViewpointHeadLabel, this);
    m_nameHead.SubclassDlgItem(kNameHeadLabel, this);
    m_pointsHead.SubclassDlgItem(kPointsHeadLabel, this);
    return m_grid.Create(kScoreGrid, this);
}

// ---- initialisation (WM_APP+2)

void CScoreSubject::initScreen() {
    RestorePageKeyboard();
    TakeEnlargedViewChoice();
    TakeSubject();
    ApplyLockState();
    if (isReadOnly()) {
        enableItem(app::kKeyboardButton, false);
        enableItem(kPasteButton, false);
    }
    app::ApplyControlFonts(*this, kFonts);
    defineColumns();

    FillTermChoice();
    FillUnitList();
    RefreshCriteria(0);
    FillInputModeChoice();
    TakeLanguageMerge();
    if (auto* enlarge = itemAs<QAbstractButton>(kEnlargeCheck)) {
        enlarge->setChecked(m_enlargedOn);
    }

    StyleHeaderLabels();
    for (controls::CExStatic* label : {&m_numberHead, &m_absenceHead, &m_viewpointHead, &m_nameHead, &m_pointsHead}) {
        label->SetNoFrame(true);
        label->SetFormat(kCentredOneLine);
    }
    for (const int id : {kTotalPointsLabel, kTotalLabel}) {
        controls::CExStatic& label = headerLabel(id);
        label.SetFormat(kCentredOneLine);
        label.SetBackColor(kLightCyan);
        label.SetBorder(1, kRuleGrey);
    }
    layout();
    LoadGrid();
    SelectDirectionButton(StoredDirectionButton());
    ForgetEdits(false);
    if (app::CScore* page = scorePage()) {
        if (auto* keyboard = dynamic_cast<CScoreSubjectKeyBoardDlg*>(page->keyboard())) {
            keyboard->SetTarget(this);
        }
    }

    const bool editable = isEditableSubject();
    enableItem(app::kLockSettingsButton, editable && app::IsScreenAvailable(app::kLockEditorDialog));
    enableItem(app::kLockCheck, editable && !isLocked() && !m_unitCode.isEmpty());
    if (!context().roster().HasActivePupils()) {
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            child->setEnabled(false);
        }
        enableItem(app::kLockSettingsButton, editable && app::IsScreenAvailable(app::kLockEditorDialog));
        enableItem(app::kCriteriaButton, app::IsScreenAvailable(app::kCriteriaPopupDialog));
    }
    m_grid.ClearUndo(true);
}

void CScoreSubject::defineColumns() {
    m_grid.Setup(kScoreSubjectRowHeight, 127);
    using controls::GridCellType;
    m_grid.DefineColumn(text(kNumberColumn), 0, 30, GridCellType::Text, kFlagsNumberCell);
    m_grid.DefineColumn(text(kAbsenceColumn), 1, 30, GridCellType::CheckBox, kFlagsAbsenceCell);
    m_grid.DefineColumn(text(kNameColumn), 2, 273, GridCellType::Text, kFlagsNameCell);
    for (int i = 0; i < kViewpointColumns; ++i) {
        m_grid.DefineColumn(text(kViewpointColumnNames[static_cast<size_t>(i)]), kFirstViewpointColumn + i,
                            kScoreSubjectColumnWidth, GridCellType::Text, kFlagsScoreCell);
    }
    m_grid.DefineColumn(text(kTotalColumn), kTotalColumnIndex, kTotalWidth, GridCellType::Text, kFlagsNumberCell);
    m_grid.SetColumnGroup(text(kAbsenceColumn), kAbsenceGroup);
    m_grid.setExternalScrollBars(kVerticalBar, 0);
    if (app::CMainFrame* frame = app::GetMainFrame()) {
        m_grid.setStatusBar(frame->GetStatusBar());
    }
    m_grid.setEnterMoveMode(controls::kEnterMoveSideGroups);
    m_grid.setEnterMoveArmed(true);
}

// ---- units

void CScoreSubject::FillUnitList() {
    classcontext::CClassContext& ctx = context();
    classcontext::CUnitList::Units units;
    ctx.units().SelectUnits(units, subjectCode(), termCode(),
                            screenSettings().values.Flag(classcontext::kRowScorePreTest),
                            classcontext::TermSystem::Either);
    m_unitCodes.clear();
    m_unitChoice.ResetContent();
    for (const classcontext::_stClassUnit* unit : units) {
        m_unitCodes.push_back(unit->unitCode);
        m_unitChoice.AddItem(unit->unitName, unit->unitCode);
    }
    const QString remembered = ctx.GetCurrentUnitCode();
    const auto found = std::find(m_unitCodes.begin(), m_unitCodes.end(), remembered);
    const int chosen =
        m_unitCodes.empty() ? -1 : static_cast<int>(found == m_unitCodes.end() ? 0 : found - m_unitCodes.begin());
    m_unitChoice.SetCurSel(chosen);
    m_unitCode = chosen < 0 ? QString() : m_unitCodes[static_cast<size_t>(chosen)];
    lookUpUnit();
    if (!m_unitCode.isEmpty()) {
        ctx.SetCurrentUnitCode(m_unitCode);
    }

    const bool haveUnits = !m_unitCodes.empty();
    enableItem(kLanguageCheck, haveUnits && subjectCode() == kJapaneseSubject);
    const bool editable = haveUnits && !isReadOnly();
    for (const int id : {kPasteButton, app::kSaveButton, app::kCancelButton, app::kLockCheck, kFullMarksButton}) {
        enableItem(id, editable);
    }
    RefreshCriteria(chosen);
    if (auto* lock = itemAs<QAbstractButton>(app::kLockCheck)) {
        lock->setChecked(m_unit && m_unit->scoreLocked);
    }
    updateUnitCaption();
    if (CScoreSubjectEnlargedDisp* popup = enlargedView()) {
        popup->SetLocked(isUnitLocked());
    }
}

void CScoreSubject::lookUpUnit() {
    m_unit = m_unitCode.isEmpty() ? nullptr : context().units().FindUnit(m_unitCode);
}

void CScoreSubject::updateUnitCaption() {
    if (app::CScore* page = scorePage()) {
        page->ShowSubjectCaption(m_unit ? std::optional<QString>(m_unit->testCode) : std::nullopt);
    }
}

bool CScoreSubject::isUnitLocked() const {
    const auto* lock = itemAs<QAbstractButton>(app::kLockCheck);
    return lock && lock->isChecked();
}

void CScoreSubject::OnUnitChanged() {
    const int chosen = m_unitChoice.GetCurSel();
    if (chosen < 0 || chosen >= static_cast<int>(m_unitCodes.size()) ||
        m_unitCodes[static_cast<size_t>(chosen)] == m_unitCode) {
        return;
    }
    if (AskToSave() != app::kScreenMayClose) {
        const auto previous = std::find(m_unitCodes.begin(), m_unitCodes.end(), m_unitCode);
        m_unitChoice.SetCurSel(static_cast<int>(previous - m_unitCodes.begin()));
        return;
    }
    m_unitCode = m_unitCodes[static_cast<size_t>(chosen)];
    lookUpUnit();
    context().SetCurrentUnitCode(m_unitCode);
    LoadGrid();
    ForgetEdits(false);
    RefreshCriteria(chosen);
    if (auto* lock = itemAs<QAbstractButton>(app::kLockCheck)) {
        lock->setChecked(m_unit && m_unit->scoreLocked);
    }
    ApplyUnitLock();
    updateUnitCaption();
    refreshEnlargedView();
    if (isReadOnly()) {
        ApplyLockState();
    }
    UpdatePupilStepButtons();
}

void CScoreSubject::stepUnit(int step) {
    const int count = m_unitChoice.count();
    const int target = std::clamp(m_unitChoice.GetCurSel() + step, 0, std::max(count - 1, 0));
    if (count == 0 || target == m_unitChoice.GetCurSel()) {
        return;
    }
    m_unitChoice.SetCurSel(target);
    OnUnitChanged();
}

void CScoreSubject::refreshEnlargedView() {
    if (CScoreSubjectEnlargedDisp* popup = enlargedView()) {
        popup->SetLocked(isUnitLocked());
        popup->Build();
        popup->FollowScreenColumn();
    }
}

// ---- the base's operations

void CScoreSubject::LoadGrid() {
    RestoreSavedMerge();
    m_criteria.clear();
    if (!m_unitCode.isEmpty()) {
        for (const classcontext::_stUnitPointEval* row :
             classcontext::FindCriteriaRowsOfUnit(context().criteria(), m_unitCode)) {
            m_criteria.push_back(*row);
        }
    }
    if (!m_data.Load(m_unitCode)) {
        return;
    }
    BuildGrid();
    UpdatePupilStepButtons();
    UpdatePretestCheck(kPretestCheck);
    if (auto* pretest = itemAs<QAbstractButton>(kPretestCheck); pretest && pretest->isEnabledTo(this)) {
        pretest->setChecked(screenSettings().values.Flag(classcontext::kRowScorePreTest));
    }
}

bool CScoreSubject::Save() {
    CollectGrid();
    // The rows of the pupils the teacher changed, and no other's.
    const std::set<int> rows = ChangedRows();
    UnitScorePupils& pupils = m_data.pupils();
    UnitScorePupils changed;
    for (const int row : rows) {
        if (row < static_cast<int>(pupils.size())) {
            changed.push_back(pupils[static_cast<size_t>(row)]);
        }
    }
    if (!m_data.Save(m_unitCode, changed)) {
        return false;
    }
    auto saved = changed.begin();
    for (const int row : rows) {
        if (row < static_cast<int>(pupils.size())) {
            pupils[static_cast<size_t>(row)] = *saved++;
        }
    }
    ForgetEdits(true);
    MarkMergeSaved();
    return true;
}

std::any CScoreSubject::CopyRecords() const {
    return m_data.pupils();
}

void CScoreSubject::PutBackRecords(const std::any& records) {
    if (const auto* pupils = std::any_cast<UnitScorePupils>(&records)) {
        m_data.pupils() = *pupils;
    }
}

void CScoreSubject::RefreshCriteria(int unitIndex) {
    const bool known = unitIndex >= 0 && unitIndex < static_cast<int>(m_unitCodes.size());
    ShowUnitCriteria(known ? m_unitCodes[static_cast<size_t>(unitIndex)] : QString());
}

void CScoreSubject::ReloadForTerm() {
    FillUnitList();
    LoadGrid();
    ForgetEdits(true);
    ApplyUnitLock();
    refreshEnlargedView();
}

void CScoreSubject::ApplyLanguageMerge(bool merged) {
    if ((isReadOnly() || isUnitLocked()) && HasNoUnsavedChanges()) {
        // Nothing could be typed: the stored rows are shown the other way, never rewritten by the split rule.
        SetMerged(merged);
        BuildGrid();
        refreshEnlargedView();
        return;
    }
    SetEdited(true);
    // The values are taken by the rule of the view that was shown, and shown in the other view's columns.
    CollectGrid();
    SetMerged(merged);
    BuildGrid();
    SetEdited(true);
    refreshEnlargedView();
}

void CScoreSubject::RevertToSaved() {
    if (m_data.Load(m_unitCode)) {
        BuildGrid();
    }
    ForgetEdits(false);
    refreshEnlargedView();
}

void CScoreSubject::CreateEnlargedView() {
    CScoreSubjectBase::CreateEnlargedView();
    if (CScoreSubjectEnlargedDisp* popup = enlargedView()) {
        popup->SetLocked(isUnitLocked());
    }
    layout();
}

void CScoreSubject::Reload() {
    lookUpUnit();
    if (!m_unit) {
        return;
    }
    if (auto* lock = itemAs<QAbstractButton>(app::kLockCheck)) {
        lock->setChecked(m_unit->scoreLocked);
    }
    ApplyUnitLock();
    m_grid.Refresh(3);
}

// ---- commands and notices

void CScoreSubject::onCommand(int id, int code) {
    switch (id) {
        case app::kUnitChoice:
            if (IsSelectionChange(code)) {
                OnUnitChanged();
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
        case kFullMarksButton:
            FillAllFullMarks();
            return;
        case app::kMoveRightScore:
        case app::kMoveDownScore:
        case app::kMoveDownBySide:
        case app::kMoveDownFrontUpBack:
            SelectDirectionButton(id);
            return;
        default:
            CScoreSubjectBase::onCommand(id, code);
    }
}

long CScoreSubject::onMessage(int message, const std::any& payload) {
    const auto* notice = platform::ui::payloadAs<controls::GridCellNotice>(payload);
    switch (message) {
        case app::WM_SCREEN_INIT:
            initScreen();
            return 1;
        case app::WM_SCREEN_SHOWN: {
            const long answer = OnAfterShow();
            UpdatePupilStepButtons();
            return answer;
        }
        case controls::WM_EXGRID_CELLCLICK:
            if (notice && notice->columnName == text(kAbsenceColumn)) {
                controls::GridUndoList undo;
                SetRowAbsent(notice->row, isRowAbsent(notice->row), &undo);
                m_grid.AppendUndoStep(undo);
                refreshEnlargedView();
            }
            return 0;
        case controls::WM_EXGRID_CELLCHANGED:
            if (notice && shownColumnOf(notice->columnName) >= 0) {
                writeRowTotal(notice->row);
            } else if (notice && notice->columnName == text(kAbsenceColumn)) {
                // The box changed (also by undo and redo): the row's look follows it.
                applyRowLook(notice->row, isRowAbsent(notice->row));
                m_grid.Refresh(3);
            }
            if (notice && enlargedView() && notice->row == m_grid.GetCurrentCell().row) {
                enlargedView()->RefreshPupilChoice();
                enlargedView()->RefreshFromScreen();
            }
            return 0;
        case controls::WM_EXGRID_CURCELLCHANGED:
            if (CScoreSubjectEnlargedDisp* popup = enlargedView()) {
                popup->RefreshPupilChoice();
                popup->RefreshFromScreen();
                popup->FollowScreenColumn();
                popup->SetLockedByScreenRow();
            }
            return 0;
        case controls::WM_EXGRID_CELLMOUSEDOWN:
            if (CScoreSubjectEnlargedDisp* popup = enlargedView()) {
                popup->SetActive(false);
                popup->FollowScreenColumn();
            }
            return 0;
        default:
            return CScoreSubjectBase::onMessage(message, payload);
    }
}

void CScoreSubject::onPretestClicked() {
    if (!TakePretestChoice(kPretestCheck)) {
        return;
    }
    FillUnitList();
    LoadGrid();
    ApplyUnitLock();
    m_grid.ClearUndo(true);
    refreshEnlargedView();
}

void CScoreSubject::onLockClicked() {
    auto* lock = itemAs<QAbstractButton>(app::kLockCheck);
    if (!lock || m_unitCode.isEmpty()) {
        return;
    }
    const bool locked = lock->isChecked();
    const bool storedLock = m_unit && m_unit->scoreLocked;
    if (!HasNoUnsavedChanges()) {
        const int answer = platform::ui::messageBox(this, text(kLockSaveQuestion), text(common::kSaveCaption),
                                                    MessageIcon::None, MessageButtons::OkCancel);
        if (answer != platform::ui::IDOK || !Save()) {
            lock->setChecked(storedLock);
            return;
        }
    }
    if (!m_data.SetScoreLock(m_unitCode, locked)) {
        // The class keeps the lock it had: so does the box.
        lock->setChecked(storedLock);
        return;
    }
    for (const auto& unit : context().units().AllUnits()) {
        if (unit->unitCode == m_unitCode) {
            unit->scoreLocked = locked;
        }
    }
    if (CScoreSubjectEnlargedDisp* popup = enlargedView()) {
        popup->SetLocked(locked);
    }
    ApplyUnitLock();
    m_grid.Refresh(3);
}

// ---- layout and painting

void CScoreSubject::layout() {
    const int whole = std::max(height() - kGridHeightLess, 0) / kScoreSubjectRowHeight * kScoreSubjectRowHeight;
    m_gridHeight = std::max(whole - (m_enlargedOn ? kEnlargedHeight : 0), kScoreSubjectRowHeight);
    m_grid.setGeometry(kScoreSubjectGridLeft, kScoreSubjectGridTop, kGridWidth, m_gridHeight);
    if (QWidget* bar = item(kVerticalBar)) {
        bar->setGeometry(kBarLeft, kScoreSubjectGridTop, kScoreSubjectBarWidth, m_gridHeight);
    }
    if (CScoreSubjectEnlargedDisp* popup = enlargedView()) {
        popup->setGeometry(kEnlargedLeft, kScoreSubjectGridTop + m_gridHeight, kEnlargedWidth, kEnlargedHeight);
    }
    for (int i = 0; i < kViewpointColumns; ++i) {
        const int x = kFirstScoreX + kScoreSubjectColumnWidth * i;
        headerLabel(kNameLabels[static_cast<size_t>(i)]).setGeometry(x, kHeadTop, kScoreSubjectColumnWidth, kHeadRow);
        headerLabel(kSideLabels[static_cast<size_t>(i)])
            .setGeometry(x, kHeadTop + kHeadRow, kScoreSubjectColumnWidth, kHeadRow);
        headerLabel(kPointsLabels[static_cast<size_t>(i)])
            .setGeometry(x, kHeadTop + 2 * kHeadRow, kScoreSubjectColumnWidth, kHeadRow);
    }
    headerLabel(kTotalLabel).setGeometry(kTotalX, kHeadTop, kTotalWidth, 2 * kHeadRow);
    headerLabel(kTotalPointsLabel).setGeometry(kTotalX, kHeadTop + 2 * kHeadRow, kTotalWidth, kHeadRow);
    const std::pair<int, QRect> heads[] = {
        {kNumberLabel, QRect(kScoreSubjectGridLeft, kHeadTop, 30, kHeadHeight)},
        {kAbsenceHeadLabel, QRect(kScoreSubjectGridLeft + 30, kHeadTop, 30, kHeadHeight)},
        {kViewpointHeadLabel, QRect(kScoreSubjectGridLeft + 60, kHeadTop, 273, kHeadRow)},
        {kNameHeadLabel, QRect(kScoreSubjectGridLeft + 60, kHeadTop + kHeadRow, 273, kHeadRow)},
        {kPointsHeadLabel, QRect(kScoreSubjectGridLeft + 60, kHeadTop + 2 * kHeadRow, 273, kHeadRow)},
    };
    for (const auto& [id, place] : heads) {
        if (QWidget* label = item(id)) {
            label->setGeometry(place);
        }
    }
    KeyboardFollowsLayout();
}

void CScoreSubject::resizeEvent(QResizeEvent* event) {
    CScoreSubjectBase::resizeEvent(event);
    layout();
}

void CScoreSubject::paintEvent(QPaintEvent* event) {
    if (m_enlargedOn && !enlargedView() && !m_enlargedPending) {
        // Made after the paint: a child is not made while its parent paints.
        m_enlargedPending = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_enlargedPending = false;
                if (m_enlargedOn && !enlargedView()) {
                    CreateEnlargedView();
                }
            },
            Qt::QueuedConnection);
    }
    platform::paint::PaintContext pc(*this, event);
    pc.FillSolidRect(kLeftHead, kLightCyan);
    pc.FillSolidRect(kMiddleHead, kEmptyColumnColour);
    pc.FillSolidRect(kRightHead, kLightCyan);
    pc.OpenBrush(platform::paint::BRUSH_HOLLOW, kWhite);
    pc.OpenPen(platform::paint::kCosmeticPen, kRuleGrey, 1, platform::paint::PS_SOLID);
    const int bottom = kScoreSubjectGridTop + m_gridHeight;
    DrawRule(pc, kFrameLeft, kFrameTop, kBarLeft, kFrameTop);
    DrawRule(pc, kBarLeft, kFrameTop, kBarLeft, bottom);
    DrawRule(pc, kBarLeft, bottom, kFrameLeft, bottom);
    DrawRule(pc, kFrameLeft, bottom, kFrameLeft, kFrameTop);
    DrawRule(pc, kFrameLeft, kScoreSubjectGridTop - 1, kBarLeft, kScoreSubjectGridTop - 1);
    pc.ClosePen();
    pc.CloseBrush();
}

}  // namespace scores
