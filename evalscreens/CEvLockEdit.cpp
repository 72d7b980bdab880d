/*
 * Shows one row per unit in a grid, with a score tick and an attitude tick, and writes the changed
 * rows through the evaluation-setting service. Row n of the grid is entry n of m_locks:
 * LoadLocks() fills both in step and SaveLocks() reads the ticks back by that index. The grid's
 * changed-cell marks are the record of unsaved edits, so leaving a subject goes through
 * settleChanges() or a save before they are cleared. Because a failed read can close the class,
 * the context and the service are fetched anew through the main frame instead of being kept.
 */
#include "evalscreens/CEvLockEdit.h"

#include "app/CMainFrame.h"
#include "app/CScoreEvalSetBase.h"
#include "app/ControlFonts.h"
#include "app/LockedLabel.h"
#include "app/ProgramIcon.h"
#include "app/ScreenColours.h"
#include "classcontext/CClassContext.h"
#include "classcontext/ClassContextLoaders.h"
#include "classdata/EvaluationMarks.h"
#include "common/MessageCaptions.h"
#include "evalscreens/LockEditIds.h"
#include "evalscreens/RuledGrid.h"
#include "evaluation/CDbEvaluationSetting.h"
#include "platform/paint/BrushSlots.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/PaintContext.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/Prompts.h"

#include <QComboBox>

#include <map>

namespace evalscreens {

using namespace lockedit;
using platform::ui::MessageButtons;
using platform::ui::MessageIcon;

namespace {

// Relayout from the origin.
constexpr int kEvLockEditRefreshFromOrigin = 1;

// The buttons the dialog draws itself, in the order of its button members.
constexpr std::array kEvLockEditSkinnedButtons = {kScoreLockAll,         kScoreUnlockAll,     kAttitudeLockAll,
                                                  kAttitudeUnlockAll,    kSaveAndCloseButton, lockedit::kApplyButton,
                                                  lockedit::kCloseButton};
// What a taken-out subject disables.
constexpr std::array kSavingControls = {kScoreLockAll,      kScoreUnlockAll,     kAttitudeLockAll,
                                        kAttitudeUnlockAll, kSaveAndCloseButton, lockedit::kApplyButton};
constexpr std::array kFonts = {app::ControlFont{lockedit::kNameHeader, lockedit::kTextFont},
                               app::ControlFont{lockedit::kScoreHeader, lockedit::kTextFont},
                               app::ControlFont{lockedit::kAttitudeHeader, lockedit::kTextFont},
                               app::ControlFont{lockedit::kSubjectChoice, lockedit::kTextFont},
                               app::ControlFont{lockedit::kSubjectLabel, lockedit::kButtonFont},
                               app::ControlFont{lockedit::kScoreLockGroup, lockedit::kButtonFont},
                               app::ControlFont{lockedit::kAttitudeLockGroup, lockedit::kButtonFont},
                               app::ControlFont{kScoreLockAll, lockedit::kButtonFont},
                               app::ControlFont{kScoreUnlockAll, lockedit::kButtonFont},
                               app::ControlFont{kAttitudeLockAll, lockedit::kButtonFont},
                               app::ControlFont{kAttitudeUnlockAll, lockedit::kButtonFont},
                               app::ControlFont{kSaveAndCloseButton, lockedit::kButtonFont},
                               app::ControlFont{lockedit::kApplyButton, lockedit::kButtonFont},
                               app::ControlFont{lockedit::kCloseButton, lockedit::kButtonFont}};

// A check-box cell: ticked or not, and changeable or not.
QString checkText(bool checked, bool changeable) {
    // Ticked and changeable gives 11, ticked in a taken-out subject 10, unticked and changeable
    // 01.
    return QString(checked ? u'1' : u'0') + QChar(changeable ? u'1' : u'0');
}

}  // namespace

CEvLockEdit::CEvLockEdit(QWidget* parent) : Dialog(lockedit::kTemplate, platform::ui::WindowKind::Dialog, parent) {}

// Null without a main frame or an open class. SaveLocks() asks again after writing instead of
// relying on an earlier answer, since the class may have been closed meanwhile.
classcontext::CClassContext* CEvLockEdit::context() const {
    app::CMainFrame* frame = app::GetMainFrame();
    return frame && frame->IsClassOpen() ? &frame->ClassContext() : nullptr;
}

evaluation::CDbEvaluationSetting* CEvLockEdit::service() const {
    app::CMainFrame* frame = app::GetMainFrame();
    return frame && frame->IsClassOpen() ? &frame->EvaluationSetting() : nullptr;
}

// Has to run before createGrid(), which takes the attitude column's name from m_attitudeName;
// onInitDialog() makes up for a missing call.
void CEvLockEdit::SetSubject(int subjectCode) {
    m_subjectCode = subjectCode;
    m_attitudeName = classdata::AttitudeViewpointNameOf(subjectCode);
}

bool CEvLockEdit::onInitDialog() {
    if (!context() || !service()) {
        return false;
    }
    if (m_attitudeName.isEmpty()) {
        SetSubject(m_subjectCode);
    }
    setWindowTitle(QString::fromUtf16(lockedit::kCaption));
    app::UseProgramIcon(*this);
    // Button and control id are paired by position, so the id table needs an entry for each member
    // of m_buttons, in the same order.
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i].SubclassDlgItem(kEvLockEditSkinnedButtons[i], this);
    }
    m_externalWork.SubclassDlgItem(kExternalWorkLabel, this);
    app::ApplyControlFonts(*this, kFonts);
    app::FillWithFrameBrush(*this, platform::paint::kMainBackgroundBrush);
    createGrid();
    if (!LoadLocks()) {
        return false;
    }
    fillSubjectChoice();
    return true;
}

void CEvLockEdit::createGrid() {
    if (!CreateDialogGrid(m_grid, lockedit::kGrid, *this, lockedit::kRowHeight, lockedit::kGridStyle)) {
        return;
    }
    using controls::GridCellType;
    m_grid.DefineColumn(QString::fromUtf16(lockedit::kNameColumnName), lockedit::kNameColumn, lockedit::kNameWidth,
                        controls::GridCellType::Text, kNameFlags);
    m_grid.DefineColumn(QString::fromUtf16(kScoreColumnName), kScoreColumn, kScoreWidth,
                        controls::GridCellType::CheckBox, kCheckFlags);
    m_grid.DefineColumn(m_attitudeName, kAttitudeColumn, kAttitudeWidth, controls::GridCellType::CheckBox, kCheckFlags);
    m_grid.setExternalScrollBars(lockedit::kScrollBar, 0);
    placeTable();
}

// The grid, its scroll bar and the header texts sit in the ruled frame the dialog draws.
void CEvLockEdit::placeTable() {
    // The width of the grid's own border, both sides together, added so that the three columns fit
    // inside it in full.
    const int frameWidth = m_grid.width() - m_grid.clientRect().width();
    const int gridWidth = lockedit::kNameWidth + kScoreWidth + kAttitudeWidth + frameWidth;
    // The height is one less than the distance to the frame's bottom, so that the grid stops short
    // of the line paintEvent() draws there.
    m_grid.setGeometry(kHeaderLeft, kHeaderBottom, gridWidth, lockedit::kFrameBottom - 1 - kHeaderBottom);
    if (QWidget* bar = item(lockedit::kScrollBar)) {
        bar->setGeometry(kHeaderLeft + gridWidth, kBarTopRule, kBarRight - kHeaderLeft - gridWidth,
                         kBarBottomRule - kBarTopRule);
    }
    const int headerHeight = kHeaderBottom - lockedit::kHeaderTop;
    // The labels leave the divider lines uncovered. With dividers at 100 and 200 the score label
    // gets x 101 and width 99, so it covers 101 to 199.
    const std::array<std::pair<int, QRect>, 3> headers = {
        std::pair{lockedit::kNameHeader,
                  QRect(kHeaderLeft, lockedit::kHeaderTop, lockedit::kFirstDivider - kHeaderLeft, headerHeight)},
        std::pair{lockedit::kScoreHeader, QRect(lockedit::kFirstDivider + 1, lockedit::kHeaderTop,
                                                kSecondDivider - lockedit::kFirstDivider - 1, headerHeight)},
        std::pair{lockedit::kAttitudeHeader, QRect(kSecondDivider + 1, lockedit::kHeaderTop,
                                                   lockedit::kHeaderRight - kSecondDivider - 1, headerHeight)}};
    for (const auto& [id, rect] : headers) {
        if (QWidget* header = item(id)) {
            header->setGeometry(rect);
            app::SetTextColour(header, kFrameColour);
        }
    }
}

void CEvLockEdit::fillSubjectChoice() {
    auto* choice = itemAs<QComboBox>(lockedit::kSubjectChoice);
    const classcontext::CClassContext* ctx = context();
    if (!choice || !ctx) {
        return;
    }
    choice->clear();
    // The context numbers the user's subjects in the class's order as the subject pages' buttons.
    for (const auto& [button, code] : ctx->subjectButtons()) {
        // The combo index is later used as the button number, by takeChosenSubject() and
        // SubjectChanged(), so the buttons have to come in order from 0 without gaps.
        choice->addItem(ctx->GetSubjectName(code), code);
    }
    // Set before the combo moves, so that a selection notice for it finds the index unchanged and
    // SubjectChanged() returns at once.
    m_previousChoice = ctx->GetButtonOfSubjectAt(ctx->screen().currentSubjectPosition());
    choice->setCurrentIndex(m_previousChoice);
}

// Can be called again for another subject: the rows are replaced only after the read has
// succeeded. The order matters. m_takenOut is needed by addRow(), the attitude flags need the
// rows, and the change marks are cleared after the filling so that it does not count as an edit.
bool CEvLockEdit::LoadLocks() {
    evaluation::CDbEvaluationSetting* locks = service();
    if (!locks) {
        return false;
    }
    m_takenOut = app::PaintLockedControl(m_externalWork, m_subjectCode);
    for (const int id : kSavingControls) {
        enableItem(id, !m_takenOut);
    }
    if (!locks->LoadUnitLocks(m_subjectCode, m_locks)) {
        return false;
    }
    m_grid.DeleteAllRows();
    for (const evaluation::_stUnitLockState& lock : m_locks) {
        addRow(lock);
    }
    applyTestKind();
    m_grid.RecalcExtent();
    m_grid.UpdateScrollBars(true);
    m_grid.Refresh(kEvLockEditRefreshFromOrigin);
    m_grid.clearChangedCells();
    m_grid.ClearUndo(false);
    return true;
}

void CEvLockEdit::addRow(const evaluation::_stUnitLockState& lock) {
    const bool changeable = !m_takenOut;
    m_grid.AddCell(lockedit::kNameColumn, controls::kAppendPosition, lockedit::kRowHeight, lock.unitName);
    m_grid.AddCell(kScoreColumn, controls::kAppendPosition, lockedit::kRowHeight,
                   checkText(lock.scoreLocked, changeable));
    m_grid.AddCell(kAttitudeColumn, controls::kAppendPosition, lockedit::kRowHeight,
                   checkText(lock.attitudeLocked, changeable));
}

// A subject without tests has no attitude entry: its column cannot be changed and its bulk buttons go.
void CEvLockEdit::applyTestKind() {
    const classcontext::CClassContext* ctx = context();
    const classcontext::_stClassTestInfo* test = nullptr;
    // Takes the first term that has a test record for the subject. Without any record, or without
    // a context, withoutTests stays false and the attitude column is not disabled here.
    for (int term = kFirstTermCode; ctx && !test && term <= kLastTermCode; ++term) {
        test = ctx->tests().FindTest(m_subjectCode, term);
    }
    const bool withoutTests = test && test->testKind == kNoTestsKind;
    for (int row = 0; row < m_grid.GetRowCount(); ++row) {
        m_grid.SetCellFlagsAt(kAttitudeColumn, row, controls::kCellDisabled,
                              withoutTests ? controls::kFlagsAdd : controls::kFlagsClear);
    }
    // Shown again as well as hidden, since the previous subject of the same dialog may have been
    // one without tests.
    for (const int id : {lockedit::kAttitudeLockGroup, kAttitudeLockAll, kAttitudeUnlockAll}) {
        showItem(id, !withoutTests);
    }
}

// Reads the tick from the start of the cell's text, where checkText() put it; a missing cell reads
// as unticked.
bool CEvLockEdit::isChecked(int columnIndex, int row) const {
    return m_grid.GetCellTextAt(columnIndex, row)
        .value_or(QString())
        .startsWith(QString::fromUtf16(controls::kCheckedActive));
}

// Takes the ticks from the grid and copies them into m_locks before writing. It leaves the change
// marks to the callers, which keep them when it returns false, so a failed save can be tried
// again. With no changed rows the service still gets an empty map.
bool CEvLockEdit::SaveLocks() {
    evaluation::CDbEvaluationSetting* locks = service();
    if (!locks) {
        return false;
    }
    // No input may reach the grid while its changes are being walked and written. The dialog is
    // enabled again on the single path below, so an early return must not be put in between.
    setEnabled(false);
    std::map<int, evaluation::_stUnitLockState> rows;
    for (const controls::GridCellRef& changed : m_grid.changedCells()) {
        if (changed.row < 0 || changed.row >= static_cast<int>(m_locks.size())) {
            continue;
        }
        evaluation::_stUnitLockState& lock = m_locks[static_cast<size_t>(changed.row)];
        lock.scoreLocked = isChecked(kScoreColumn, changed.row);
        lock.attitudeLocked = isChecked(kAttitudeColumn, changed.row);
        // Keyed by row, so a unit with both ticks changed is written once: two marks on row 2
        // leave one entry rows[2] with both flags.
        rows[changed.row] = lock;
    }
    const bool saved = locks->SaveUnitLocks(rows, m_subjectCode);
    // The entry screens read the flags from the class's unit list.
    if (classcontext::ClassContextLoaders* loaders = classcontext::InstalledClassContextLoaders();
        saved && loaders && context()) {
        loaders->LoadClassUnits(*context());
    }
    setEnabled(true);
    return saved;
}

// The grid's own CheckColumn() goes by name, so the index is turned into a column first; an
// undefined column or a taken-out subject changes nothing.
void CEvLockEdit::CheckColumn(int columnIndex, bool checked) {
    const controls::GridColumn* column = m_grid.column(columnIndex);
    if (!column || m_takenOut) {
        return;
    }
    m_grid.CheckColumn(column->name, checked);
    m_grid.Refresh(kEvLockEditRefreshFromOrigin);
}

void CEvLockEdit::Apply() {
    if (m_takenOut) {
        return;
    }
    if (app::CMainFrame* frame = app::GetMainFrame()) {
        frame->RunSaveAnimation();
    }
    // A failed save keeps the changed rows, so that the next try writes them.
    if (SaveLocks()) {
        m_grid.clearChangedCells();
    }
}

void CEvLockEdit::SaveAndClose() {
    if (!m_takenOut && SaveLocks()) {
        m_grid.clearChangedCells();
        endDialog(1);
    }
}

// Yes goes on only if the save succeeds. No merely clears the marks and leaves the ticks on screen
// as they are, which is enough because each caller then closes the dialog or reloads the grid.
CEvLockEdit::Leave CEvLockEdit::settleChanges(bool animate) {
    if (!hasChanges()) {
        return Leave::Go;
    }
    const int answer = platform::ui::messageBox(
        this, QString::fromUtf16(app::kEditedSaveQuestion), QString::fromUtf16(common::kSaveCaption),
        platform::ui::MessageIcon::Question, platform::ui::MessageButtons::YesNoCancel);
    if (answer == platform::ui::IDCANCEL) {
        return Leave::Stay;
    }
    if (answer == platform::ui::IDYES) {
        app::CMainFrame* frame = app::GetMainFrame();
        if (animate && frame) {
            frame->RunSaveAnimation();
        }
        if (!SaveLocks()) {
            return Leave::Stay;
        }
    }
    m_grid.clearChangedCells();
    return Leave::Go;
}

void CEvLockEdit::takeChosenSubject() {
    classcontext::CClassContext* ctx = context();
    const auto* choice = itemAs<QComboBox>(lockedit::kSubjectChoice);
    if (!ctx || !choice) {
        return;
    }
    const auto& subjects = ctx->screen().classSubjects;
    // Goes from combo index to button to position in the class's subjects; an index without a
    // subject leaves the current subject alone.
    const int position = ctx->FindSubjectOfButton(choice->currentIndex());
    if (position >= 0 && position < static_cast<int>(subjects.size())) {
        ctx->SelectSubject(subjects[static_cast<size_t>(position)].subjectCode);
    }
}

void CEvLockEdit::CloseAsked() {
    const Leave leave = settleChanges(true);
    takeChosenSubject();
    if (leave == Leave::Go) {
        endDialog(1);
    }
}

void CEvLockEdit::onCancel() {
    if (settleChanges(false) == Leave::Stay) {
        return;
    }
    takeChosenSubject();
    endDialog(1);
}

// Settles the old subject before anything moves: SaveLocks() writes under m_subjectCode, which has
// to name the old subject until then.
void CEvLockEdit::SubjectChanged() {
    auto* choice = itemAs<QComboBox>(lockedit::kSubjectChoice);
    classcontext::CClassContext* ctx = context();
    if (!choice || !ctx || choice->currentIndex() == m_previousChoice) {
        return;
    }
    if (settleChanges(false) == Leave::Stay) {
        // If this brings another selection notice, the test at the top finds the old index and
        // returns.
        choice->setCurrentIndex(m_previousChoice);
        return;
    }
    takeChosenSubject();
    const auto mapped = ctx->subjectButtons().find(choice->currentIndex());
    if (mapped != ctx->subjectButtons().end()) {
        m_subjectCode = mapped->second;
    }
    if (!LoadLocks()) {
        // The class could not be read and has been closed: nothing is left to edit.
        endDialog(1);
        return;
    }
    choice->setFocus();
    // Moved on only after the new locks are loaded; until then it names the last subject that was
    // shown in full.
    m_previousChoice = choice->currentIndex();
}

// Each lock and unlock pair shares a branch, with the id deciding between ticking and clearing; a
// locked unit is a ticked one.
void CEvLockEdit::onCommand(int id, int code) {
    switch (id) {
        case kScoreLockAll:
        case kScoreUnlockAll:
            CheckColumn(kScoreColumn, id == kScoreLockAll);
            return;
        case kAttitudeLockAll:
        case kAttitudeUnlockAll:
            CheckColumn(kAttitudeColumn, id == kAttitudeLockAll);
            return;
        case lockedit::kApplyButton:
            Apply();
            return;
        case kSaveAndCloseButton:
            SaveAndClose();
            return;
        case lockedit::kCloseButton:
            CloseAsked();
            return;
        case lockedit::kSubjectChoice:
            if (code == platform::ui::CBN_SELCHANGE) {
                SubjectChanged();
            }
            return;
        default:
            Dialog::onCommand(id, code);
    }
}

// The base paints first, then the frame and the box round the scroll bar, then the header band.
// The band is filled before its outline and dividers, which it would otherwise cover.
void CEvLockEdit::paintEvent(QPaintEvent* event) {
    Dialog::paintEvent(event);
    platform::paint::PaintContext pc(*this, event);
    DrawOutline(pc, lockedit::kFrameLeft, lockedit::kFrameTop, lockedit::kFrameRight, lockedit::kFrameBottom,
                kFrameColour);
    pc.OpenPen(platform::paint::kCosmeticPen, kFrameColour, 1, platform::paint::PS_SOLID);
    for (const int y : {kBarTopRule, kBarBottomRule}) {
        pc.MoveTo(lockedit::kFrameRight, y);
        pc.LineTo(kBarRight, y);
    }
    pc.MoveTo(kBarRight, kBarTopRule);
    // One past the lower rule, so that the corner where the two lines meet is covered.
    pc.LineTo(kBarRight, kBarBottomRule + 1);
    pc.ClosePen();

    // QRect takes both corners as inside, hence the minus ones: edges at 10 and 110 give the
    // pixels 10 to 109.
    const QRect band(QPoint(kHeaderLeft, lockedit::kHeaderTop), QPoint(lockedit::kHeaderRight - 1, kHeaderBottom - 1));
    pc.FillSolidRect(band, kHeaderBack);
    DrawOutline(pc, kHeaderLeft, lockedit::kHeaderTop, lockedit::kHeaderRight, kHeaderBottom, kHeaderRule);
    pc.OpenPen(platform::paint::kCosmeticPen, kHeaderRule, 1, platform::paint::PS_SOLID);
    for (const int x : {lockedit::kFirstDivider, kSecondDivider}) {
        pc.MoveTo(x, lockedit::kHeaderTop);
        pc.LineTo(x, kHeaderBottom);
    }
    pc.ClosePen();
}

}  // namespace evalscreens
