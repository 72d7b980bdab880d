/*
 * Runs a tally screen from its creation to its closing: setup, loading, saving, commands, layout
 * and painting. The table held by m_data is the working copy and the grids are its view: LoadGrid
 * fills the table and builds the grid from it, and Save collects the grid back into the table
 * before it writes the changed rows. onInitDialog makes the controls, and the init message then
 * runs initScreen, which relies on them. The viewpoint and unit tallies share all of this, with
 * byUnit picking out the differences.
 */
#include "scores/CScorePoint.h"

#include "app/CMainFrame.h"
#include "app/CScoreEvalBase.h"
#include "app/ControlFonts.h"
#include "app/ScreenProtocol.h"
#include "app/ScreenRegistry.h"
#include "classcontext/CClassContext.h"
#include "classcontext/ClassTestList.h"
#include "common/MessageCaptions.h"
#include "controls/grid/GridMessages.h"
#include "platform/paint/BrushSlots.h"
#include "platform/paint/PaintConstants.h"
#include "platform/ui/Notifications.h"
#include "reports/book/ReportConstants.h"
#include "scores/CDbScorePoint.h"
#include "scores/CDbScoreUnit.h"
#include "scores/CScoreSubjectKeyBoardDlg.h"
#include "scores/ScorePainting.h"
#include "scores/ScoreText.h"
#include "scores/TallyHeading.h"
#include "scores/ViewpointColumns.h"

#include <QAbstractButton>
#include <QResizeEvent>

#include <algorithm>

namespace scores {

namespace {

// Layout (pixels): whole columns and rows only.
constexpr int kRightReserve = 535;
// Room for what lies above and below the score rows. The horizontal bar ends at 246 + 22 = 268
// pixels plus the grid's height, so 274 leaves at least 6 pixels under it.
constexpr int kBottomReserve = 274;
constexpr int kColumnWidth = 63;
constexpr int kRowHeight = 21;
constexpr int kLeft = 25;
constexpr int kGridLeft = 328;
constexpr int kHeadingTop = 32;
constexpr int kHeadingHeight = 170;
// The heading ends at 32 + 170 = 202, which leaves one pixel between it and the grids.
constexpr int kGridTop = 203;
constexpr int kPupilGridWidth = 302;
constexpr int kBarWidth = 23;
constexpr int kTotalsHeight = 42;
constexpr int kBarHeight = 22;

// Fonts of the main frame.
constexpr int kDialogFont = 0;
constexpr int kLabelFont = 1;
constexpr int kHeadFont = 4;
constexpr int kArrowFont = 19;
// Font slots of the headings, tenths of a point.
constexpr int kHeadingFontSize = 110;
constexpr int kPointsFontSize = 140;

constexpr ColorRef kFrameBlack = 0x000000;

// The colour of one of the main frame's brushes, or the fallback when there is no frame or the
// slot has no brush.
ColorRef brushColour(int slot, ColorRef fallback) {
    const app::CMainFrame* frame = app::GetMainFrame();
    const QBrush* brush = frame ? frame->GetBrush(slot) : nullptr;
    if (!brush) {
        return fallback;
    }
    const QColor c = brush->color();
    return platform::paint::rgb(c.red(), c.green(), c.blue());
}

}  // namespace

CScorePoint::CScorePoint(QWidget* parent)
    : CScorePoint(kScorePointDialog, kViewpointTallyMode, TallyGrouping::ByViewpoint, parent) {}

CScorePoint::CScorePoint(int dialogId, EntryMode mode, TallyGrouping grouping, QWidget* parent)
    : CScoreSubjectBase(dialogId, mode, parent) {
    // byUnit asks m_data for the grouping, so it can be called only once this choice is made, not
    // from the base's constructor.
    if (grouping == TallyGrouping::ByViewpoint) {
        m_data = std::make_unique<CDbScorePoint>(&context());
    } else {
        m_data = std::make_unique<CDbScoreUnit>(&context());
    }
}

// The heading is a child widget, deleted by the QWidget base after this class's members are gone.
// It must let go of m_grid and m_book here, or it would outlive the grid that scrolls it and the
// book it draws.
CScorePoint::~CScorePoint() {
    if (m_heading) {
        m_grid.removeHorizontalFollower(m_heading);
        m_heading->SetBook(nullptr, reports::kSheetView, reports::kPortrait);
    }
}

bool CScorePoint::onInitDialog() {
    if (!CScoreSubjectBase::onInitDialog()) {
        return false;
    }
    m_absenceButton.SubclassDlgItem(kAbsenceToggleButton, this);
    for (const int id : {kViewpointNameHead, kCountHead, kSideHead, kUnitNameHead, kNamePointsHead, kNumberHead,
                         kClassTotalLabel, kClassAverageLabel}) {
        // The base has made some of them its own header labels already.
        auto* label = dynamic_cast<controls::CExStatic*>(item(id));
        if (!label) {
            label = new controls::CExStatic(this);
            if (!label->SubclassDlgItem(id, this)) {
                delete label;
                label = nullptr;
            }
        }
        // A label that could not be attached is left out, and the dialog still opens without it.
        if (label) {
            label->SetFormat(kCentredOneLine);
            // The class total and average labels are plain, and so is the name heading that is not
            // the grouping one: the viewpoint name on the unit tally, the unit name on the
            // viewpoint tally.
            const bool plain = id == kClassTotalLabel || id == kClassAverageLabel ||
                               id == (byUnit() ? kViewpointNameHead : kUnitNameHead);
            label->SetBackColor(brushColour(plain ? platform::paint::kWhiteBrush : platform::paint::kLightYellowBrush,
                                            plain ? kWhite : kLightCyan));
            label->SetNoFrame(false);
            label->SetBorder(0, kWhite);
            m_headLabels.push_back(label);
        }
    }
    m_heading = new TallyHeading(this);
    // Even when Create fails the heading stays a child of the dialog, so the rest of the class can
    // use m_heading without testing it.
    if (!m_heading->Create(kHeadingControl, this)) {
        m_heading->setParent(this);
    }
    m_heading->SetBook(&m_book, reports::kSheetView, reports::kPortrait);
    m_book.SetFontSlot(0, kHeadingFontSize, 0);
    m_book.SetFontSlot(1, kPointsFontSize, 0);
    m_heading->SetMargins(0, 0, 0, 0);
    // The grids are made in turn, and the first failure skips the rest and makes the dialog's
    // initialisation fail.
    return m_grid.Create(kScoreGrid, this) && m_pupilGrid.Create(kPupilGrid, this) &&
           m_totalsGrid.Create(kTotalsGrid, this);
}

// ---- initialisation (WM_APP+2)

void CScorePoint::initScreen() {
    // The order matters: the subject is taken before the term is offered, and the grids are
    // defined and laid out before LoadGrid fills them. The 言語 merge is also taken before the load,
    // because isShown reads it to decide which columns appear.
    RestorePageKeyboard();
    TakeEnlargedViewChoice();
    TakeSubject();
    RefreshLockState();
    const app::ControlFont fonts[] = {
        {kViewpointNameHead, byUnit() ? kHeadFont : kDialogFont},
        {kCountHead, kDialogFont},
        {kSideHead, kDialogFont},
        {kUnitNameHead, byUnit() ? kDialogFont : kHeadFont},
        {kNamePointsHead, kDialogFont},
        {kNumberHead, kDialogFont},
        {kClassTotalLabel, kDialogFont},
        {kClassAverageLabel, kDialogFont},
        {app::kMoveRightScore, kArrowFont},
        {app::kMoveDownScore, kArrowFont},
        {kTermLabel, kLabelFont},
    };
    app::ApplyControlFonts(*this, fonts);
    defineGrids();
    FillTermChoice();
    FillInputModeChoice();
    TakeLanguageMerge();
    layout();
    LoadGrid();
    selectDirection(StoredDirectionButton());

    const bool editable = isEditableSubject();
    enableItem(app::kLockSettingsButton, editable && app::IsScreenAvailable(app::kLockEditorDialog));
    if (app::CScore* page = scorePage()) {
        if (auto* keyboard = dynamic_cast<CScoreSubjectKeyBoardDlg*>(page->keyboard())) {
            keyboard->SetTarget(this);
            // The keyboard stays over the new screen.
            keyboard->raise();
        }
    }
    // Without active pupils the whole screen is switched off. The loop disables every direct
    // child, the lock settings button included, so that button is given its state a second time
    // afterwards.
    if (!context().roster().HasActivePupils()) {
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            child->setEnabled(false);
        }
        enableItem(app::kLockSettingsButton, editable && app::IsScreenAvailable(app::kLockEditorDialog));
        m_heading->SetDrawingSuspended(true);
    }
    // The undo and redo buttons learn of the empty stack, as they do after every change of it.
    ForgetEdits(true);
    // This stands last so that, whatever the steps above did to these five buttons, a locked
    // screen or a subject that cannot be edited ends with them disabled.
    if (isLocked() || !editable) {
        for (const int id :
             {app::kKeyboardButton, kPasteButton, kAbsenceToggleButton, app::kSaveButton, app::kCancelButton}) {
            enableItem(id, false);
        }
    }
}

void CScorePoint::defineGrids() {
    const app::CMainFrame* frame = app::GetMainFrame();
    // The two pupil columns take 30 + 271 = 301 of the grid's 302 pixels.
    m_pupilGrid.Setup(kRowHeight, 63);
    m_pupilGrid.DefineColumn(text(kPupilNumberColumn), 0, 30, controls::GridCellType::Text, kFlagsLockedScore);
    m_pupilGrid.DefineColumn(text(kPupilNameColumn), 1, 271, controls::GridCellType::Text, kFlagsTallyName);
    m_grid.Setup(kRowHeight, 63);
    m_totalsGrid.Setup(kRowHeight, 62);
    m_grid.setExternalScrollBars(kVerticalBar, kHorizontalBar);
    m_pupilGrid.setExternalScrollBars(kVerticalBar, 0);
    m_totalsGrid.setExternalScrollBars(0, kHorizontalBar);
    // Partners are registered in both directions, so that scrolling either grid moves the other:
    // pupils and scores share their rows, scores and totals their columns. The heading only
    // follows the score grid, and the destructor undoes that link.
    m_grid.addVerticalPartner(&m_pupilGrid);
    m_pupilGrid.addVerticalPartner(&m_grid);
    m_grid.addHorizontalPartner(&m_totalsGrid);
    m_totalsGrid.addHorizontalPartner(&m_grid);
    m_grid.addHorizontalFollower(m_heading);
    for (controls::CExGrid* grid : {&m_grid, &m_pupilGrid, &m_totalsGrid}) {
        for (controls::CExGrid* other : {&m_grid, &m_pupilGrid, &m_totalsGrid}) {
            if (other != grid) {
                grid->addFocusPartner(other);
            }
        }
        if (frame) {
            grid->setStatusBar(frame->GetStatusBar());
        }
    }
    m_grid.setEnterMoveMode(byUnit() ? controls::kEnterMoveUnitGroups : controls::kEnterMoveViewpointRuns);
    m_grid.setEnterMoveArmed(true);
}

void CScorePoint::RefreshLockState() {
    ApplyLockState();
}

void CScorePoint::selectDirection(int buttonId) {
    SelectDirectionButton(buttonId);
    // The totals grid copies the direction from the score grid, so the button has to be applied
    // there first.
    m_totalsGrid.setEnterDirection(m_grid.enterDirection());
}

void CScorePoint::SelectMoveRight() {
    selectDirection(app::kMoveRightScore);
}

void CScorePoint::SelectMoveDown() {
    selectDirection(app::kMoveDownScore);
}

// ---- the term

void CScorePoint::LoadGrid() {
    // m_units must match the table that is loaded below, so both use the same subject, term and
    // pre-test setting.
    m_units.clear();
    context().units().SelectUnits(m_units, subjectCode(), termCode(),
                                  screenSettings().values.Flag(classcontext::kRowScorePreTest),
                                  classcontext::TermSystem::Either);
    RestoreSavedMerge();
    // The optional itself is tested, not the number in it: a load of 0 pupils still builds the
    // grid, while a missing class leaves the grid as it was.
    if (!m_data->Load(termCode(), subjectCode(), screenSettings().values.Flag(classcontext::kRowScorePreTest))) {
        return;
    }
    UpdatePretestCheck(kTallyPretestCheck);
    // isEnabledTo looks at the check box's own state, so it gives the right answer even while the
    // dialog as a whole is disabled.
    if (auto* pretest = itemAs<QAbstractButton>(kTallyPretestCheck); pretest && pretest->isEnabledTo(this)) {
        pretest->setChecked(screenSettings().values.Flag(classcontext::kRowScorePreTest));
    }
    BuildGrid();
    if (app::CScore* page = scorePage()) {
        // The test of the term; a term of the other term system stands for its nearest one.
        constexpr int kOtherTerm[] = {0, 4, 4, 5, 1, 3};
        const classcontext::ClassTestList& tests = context().tests();
        const classcontext::_stClassTestInfo* test = tests.FindTestOfTerm(termCode(), subjectCode());
        // Only terms 1 to 5 have an entry to fall back on. For example, term 2 without a test of
        // its own looks for the test of term 4, and term 3 for that of term 5. When that fails
        // too, the caption is shown without a test code.
        if (!test && termCode() > 0 && termCode() < static_cast<int>(std::size(kOtherTerm))) {
            test = tests.FindTestOfTerm(kOtherTerm[termCode()], subjectCode());
        }
        page->ShowSubjectCaption(test ? std::optional<QString>(test->testCode) : std::nullopt);
    }
}

void CScorePoint::ReloadForTerm() {
    LoadGrid();
    ForgetEdits(true);
}

// Reads the table again and rebuilds the grid from it, which drops everything typed since the last
// save. The term, subject and units stay the same, so m_units is not selected again.
void CScorePoint::RevertToSaved() {
    if (m_data->Load(termCode(), subjectCode(), screenSettings().values.Flag(classcontext::kRowScorePreTest))) {
        BuildGrid();
    }
    ForgetEdits(false);
}

void CScorePoint::ApplyLanguageMerge(bool merged) {
    if (!languageSwitchRewrites() && HasNoUnsavedChanges()) {
        // No unit the switch takes through the 言語 rule can be typed in: the stored rows are shown the other way.
        SetMerged(merged);
        BuildGrid();
        return;
    }
    // Both states are read before SetEdited(true) below overwrites the flag, because they decide
    // at the end whether the screen still counts as edited.
    const bool hadSteps = m_grid.undoStepCount() > 0;
    const bool wasEdited = edited();
    SetEdited(true);
    // The cells have to be collected while the old merge is in force, since the grid's columns
    // were built for it. After SetMerged, isShown answers for the new view, and BuildGrid then
    // draws from the table, so scores not collected by then would be lost.
    CollectGrid();
    SetMerged(merged);
    BuildGrid();
    // The edited flag was raised only for the collection. A screen that had no edits before the
    // switch goes back to having none.
    if (hadSteps || wasEdited) {
        SetEdited(true);
    } else {
        ForgetEdits(false);
    }
}

bool CScorePoint::Save() {
    CollectGrid();
    // The rows of the pupils the teacher changed, and no other's.
    const std::set<int> rows = ChangedRows();
    // Only copies of the changed rows go to the store. With 5 pupils and changed rows {2, 5}, row
    // 5 lies outside the table (0 to 4), so `changed` holds row 2 alone.
    TallyTable& table = m_data->table();
    TallyTable changed;
    for (const int row : rows) {
        if (row < static_cast<int>(table.size())) {
            changed.push_back(table[static_cast<size_t>(row)]);
        }
    }
    // After a failed save the table and the edits are left as they are, so the user can try again
    // or cancel.
    if (!m_data->Save(termCode(), subjectCode(), screenSettings().values.Flag(classcontext::kRowScorePreTest),
                      changed)) {
        return false;
    }
    // The store gets the rows by reference and may alter them, so they are copied back. The set is
    // walked in the same order with the same range test as above, which keeps the iterator in
    // step: each row gets its own copy.
    auto saved = changed.begin();
    for (const int row : rows) {
        if (row < static_cast<int>(table.size())) {
            table[static_cast<size_t>(row)] = *saved++;
        }
    }
    MarkMergeSaved();
    ForgetEdits(true);
    return true;
}

std::any CScorePoint::CopyRecords() const {
    return m_data->table();
}

// The pointer form of any_cast gives null for a record of another type, which is then ignored
// instead of throwing. Only the table is replaced; the grid is not rebuilt here.
void CScorePoint::PutBackRecords(const std::any& records) {
    if (const auto* table = std::any_cast<TallyTable>(&records)) {
        m_data->table() = *table;
    }
}

// Takes the unit records afresh and applies their locks to the cells. The table is not loaded
// again, so scores typed but not saved stay in the grid.
void CScorePoint::Reload() {
    m_units.clear();
    context().units().SelectUnits(m_units, subjectCode(), termCode(),
                                  screenSettings().values.Flag(classcontext::kRowScorePreTest),
                                  classcontext::TermSystem::Either);
    ApplyCellLocks();
    m_grid.Refresh(4);
}

void CScorePoint::OnPretestClicked() {
    if (!TakePretestChoice(kTallyPretestCheck)) {
        return;
    }
    LoadGrid();
    // Taking pre-tests in or out can change the columns, so undo steps recorded for the former
    // grid no longer fit.
    m_grid.ClearUndo(true);
}

// ---- commands and notices

void CScorePoint::onCommand(int id, int code) {
    switch (id) {
        case app::kMoveRightScore:
        case app::kMoveDownScore:
        case app::kMoveDownByViewpoint:
        case app::kMoveDownBySide:
        case app::kMoveDownFrontUpBack:
            selectDirection(id);
            return;
        case kAbsenceToggleButton:
            ToggleAbsence();
            return;
        case kTallyPretestCheck:
            OnPretestClicked();
            return;
        default:
            // The term list sends other notices besides a changed selection; those stop here, so
            // that merely opening the list does not reach the base as a new term.
            if (id == app::kTermChoice && !IsSelectionChange(code)) {
                return;
            }
            CScoreSubjectBase::onCommand(id, code);
    }
}

long CScorePoint::onMessage(int message, const std::any& payload) {
    const auto* notice = platform::ui::payloadAs<controls::GridCellNotice>(payload);
    switch (message) {
        case app::WM_SCREEN_INIT:
            initScreen();
            return 1;
        case app::WM_SCREEN_SHOWN:
            m_heading->Refresh();
            return OnAfterShow();
        case app::WM_SCREEN_MAYCLOSE: {
            const long answer = AskToSave();
            // The heading's page is deleted only when the screen may really close; if the user
            // chooses to stay, the heading still needs it. The test also covers a page that is
            // already gone.
            if (answer == app::kScreenMayClose && m_book.pageAt(0)) {
                m_book.DeletePage(0);
            }
            return answer;
        }
        // Columns are compared by address, because both grids number theirs alike. A notice from
        // column 3 of the totals grid finds column 3 of the score grid, a different object, and is
        // ignored. Otherwise writing the totals would count as entering scores.
        case controls::WM_EXGRID_CELLCHANGED:
            // The score grid's cells; the totals grid tells of its own writes too.
            if (notice && notice->column && notice->column == m_grid.column(notice->column->index)) {
                OnCellChanged(notice->column->index, notice->row);
            }
            return 0;
        default:
            return CScoreSubjectBase::onMessage(message, payload);
    }
}

// ---- layout and painting

std::vector<app::CoveredPart> CScorePoint::KeyboardCoveredParts() const {
    std::vector<app::CoveredPart> parts = CScoreSubjectBase::KeyboardCoveredParts();
    // isVisibleTo(this) tells whether the heading would show once the dialog does, so the answer
    // does not depend on the dialog being on screen yet.
    if (const QWidget* heading = item(kHeadingControl); heading && heading->isVisibleTo(this)) {
        parts.push_back({heading->geometry(), app::kKeepInSight});
    }
    parts.push_back({RowsInUse(m_pupilGrid), app::kRowCover});
    if (m_totalsGrid.isVisibleTo(this)) {
        parts.push_back({m_totalsGrid.geometry(), app::kViewCover});
    }
    return parts;
}

int CScorePoint::KeyboardCoverOf(const QWidget& control) const {
    switch (platform::ui::controlIdOf(&control)) {
        case kClassTotalLabel:
        case kClassAverageLabel:
        case kHorizontalBar:
            return app::kViewCover;
        default:
            return CScoreSubjectBase::KeyboardCoverOf(control);
    }
}

void CScorePoint::layout() {
    const int w = width();
    const int h = height();
    // Rounds down to whole columns but keeps at least one. A width of 1200 leaves 665 pixels, so
    // 10 columns or 630; a width of 500 would leave less than nothing and still gives 63. The
    // height works alike: 800 leaves 526, so 25 rows or 525.
    m_gridWidth = std::max(w - kRightReserve, kColumnWidth) / kColumnWidth * kColumnWidth;
    m_gridHeight = std::max(h - kBottomReserve, kRowHeight) / kRowHeight * kRowHeight;
    const int a = m_gridWidth;
    const int b = m_gridHeight;
    // Everything under the grid moves with its height b and the panel on the right moves with the
    // width w. The scroll bars start one pixel outside the black frame that paintEvent draws.
    const std::pair<int, QRect> places[] = {
        {kHeadingControl, QRect(kGridLeft, kHeadingTop, a, kHeadingHeight)},
        {kPupilGrid, QRect(kLeft, kGridTop, kPupilGridWidth, b)},
        {kScoreGrid, QRect(kGridLeft, kGridTop, a, b)},
        {kVerticalBar, QRect(a + kGridLeft + 1, kGridTop, kBarWidth, b)},
        {kTotalsGrid, QRect(kGridLeft, b + kGridTop, a, kTotalsHeight)},
        {kClassTotalLabel, QRect(123, b + 206, 106, 18)},
        {kClassAverageLabel, QRect(123, b + 227, 106, 18)},
        {kHorizontalBar, QRect(kGridLeft, b + 246, a, kBarHeight)},
        {kInputModeLabel, QRect(w - 191, 29, 90, 20)},
        {kInputModeChoice, QRect(w - 185, 50, 178, 23)},
        {kDirectionGroup, QRect(w - 178, 81, 170, 63)},
        {kLanguageGroup, QRect(w - 178, 147, 170, 56)},
        {kLanguageCheck, QRect(w - 169, 165, 155, 33)},
        {byUnit() ? kUnitPretestGroup : kPointPretestGroup, QRect(w - 178, 268, 170, 52)},
        {kTallyPretestCheck, QRect(w - 169, 284, 155, 33)},
        {app::kKeyboardButton, QRect(w - 177, 323, 82, 55)},
        {kPasteButton, QRect(w - 92, 323, 82, 55)},
        {byUnit() ? 0 : kAttendanceGroup, QRect(w - 178, 384, 170, 65)},
        {kAbsenceToggleButton, QRect(w - 148, 405, 110, 31)},
        {app::kLockSettingsButton, QRect(w - 177, 215, 82, 29)},
        {app::kExternalWorkLabel, QRect(w - 92, 220, 82, 20)},
        {app::kUndoButton, QRect(w - 177, 460, 32, 33)},
        {app::kRedoButton, QRect(w - 140, 460, 32, 33)},
        {app::kSaveButton, QRect(w - 169, 525, 74, 56)},
        {app::kCancelButton, QRect(w - 87, 525, 74, 56)},
    };
    // The heading is placed through its own pointer, the others by id. An id without a control is
    // passed over, which lets the two screens share the table: the unit tally puts 0 where it has
    // no attendance group.
    for (const auto& [id, place] : places) {
        if (id == kHeadingControl) {
            m_heading->setGeometry(place);
        } else if (QWidget* control = item(id)) {
            control->setGeometry(place);
        }
    }
    // The unit tally fits four direction buttons at steps of 40 pixels, the viewpoint tally three
    // at steps of 54. Both rows lie inside the direction group placed above.
    if (byUnit()) {
        const int xs[] = {w - 171, w - 131, w - 91, w - 51};
        const int ids[] = {app::kMoveRightScore, app::kMoveDownScore, app::kMoveDownBySide, app::kMoveDownFrontUpBack};
        for (size_t i = 0; i < std::size(ids); ++i) {
            if (QWidget* button = item(ids[i])) {
                button->setGeometry(xs[i], 99, 39, 39);
            }
        }
    } else {
        const int ids[] = {app::kMoveRightScore, app::kMoveDownScore, app::kMoveDownByViewpoint};
        for (size_t i = 0; i < std::size(ids); ++i) {
            if (QWidget* button = item(ids[i])) {
                button->setGeometry(w - 166 + 54 * static_cast<int>(i), 99, 39, 39);
            }
        }
    }
    placeHeadingLabels();
    // Comes after all the placing, so that the keyboard is fitted to the new positions.
    KeyboardFollowsLayout();
}

std::vector<int> CScorePoint::headingRules() const {
    // Each rule lies in the one-pixel gap under a label of placeHeadingLabels: 32 + 18 = 50, 51 +
    // 18 = 69, 70 + 18 = 88 and 89 + 95 = 184. A change to one of the two needs the same change in
    // the other.
    return {50, 69, 88, 184};
}

void CScorePoint::placeHeadingLabels() {
    // The number heading spans the unit name and full marks rows together: 95 + 1 + 17 = 113.
    const std::pair<int, QRect> places[] = {
        {kViewpointNameHead, QRect(kLeft, 32, 302, 18)}, {kCountHead, QRect(kLeft, 51, 302, 18)},
        {kSideHead, QRect(kLeft, 70, 302, 18)},          {kNumberHead, QRect(kLeft, 89, 30, 113)},
        {kUnitNameHead, QRect(56, 89, 271, 95)},         {kNamePointsHead, QRect(56, 185, 271, 17)},
    };
    for (const auto& [id, place] : places) {
        if (QWidget* label = item(id)) {
            label->setGeometry(place);
        }
    }
}

void CScorePoint::resizeEvent(QResizeEvent* event) {
    CScoreSubjectBase::resizeEvent(event);
    layout();
    update();
}

void CScorePoint::paintEvent(QPaintEvent* event) {
    platform::paint::PaintContext pc(*this, event);
    // The top comes to 203 - 171 = 32, the same as kHeadingTop. The frame is drawn one pixel
    // outside the left and top edges, so the controls do not cover it.
    const int top = kGridTop - 171;
    const int bottom = kGridTop + m_gridHeight + kTotalsHeight;
    const int right = kGridLeft + m_gridWidth;
    pc.FillSolidRect(QRect(kLeft, top, kPupilGridWidth, kGridTop - top), kLightCyan);
    pc.FillSolidRect(QRect(kLeft, kGridTop + m_gridHeight, kGridLeft - kLeft, kTotalsHeight), kWhite);
    pc.OpenBrush(platform::paint::BRUSH_HOLLOW, kWhite);
    pc.OpenPen(platform::paint::kCosmeticPen, kFrameBlack, 1, platform::paint::PS_SOLID);
    DrawRule(pc, kLeft - 1, top - 1, right, top - 1);
    DrawRule(pc, right, top - 1, right, bottom);
    DrawRule(pc, right, bottom, kLeft - 1, bottom);
    DrawRule(pc, kLeft - 1, bottom, kLeft - 1, top - 1);
    pc.ClosePen();
    pc.OpenPen(platform::paint::kCosmeticPen, kRuleGrey, 1, platform::paint::PS_SOLID);
    for (const int y : headingRules()) {
        DrawRule(pc, kLeft, y, kGridLeft - 1, y);
    }
    // Separates the class total from the class average: with a grid 525 high it lies at 203 + 525
    // + 21 = 749, halfway down the 42 pixels of the totals.
    DrawRule(pc, kLeft, kGridTop + m_gridHeight + kRowHeight, kGridLeft - 1, kGridTop + m_gridHeight + kRowHeight);
    DrawRule(pc, kGridLeft - 1, top, kGridLeft - 1, bottom);
    pc.ClosePen();
    pc.CloseBrush();
}

// ---- helpers

void CScorePoint::tell(const char16_t* message) {
    platform::ui::messageBox(this, text(message), text(common::kErrorCaption), platform::ui::MessageIcon::Information);
}

// Null when the unit is not among those last selected by LoadGrid or Reload, so callers have to
// test the result.
const classcontext::_stClassUnit* CScorePoint::findUnit(const QString& unitCode) const {
    for (const classcontext::_stClassUnit* unit : m_units) {
        if (unit->unitCode == unitCode) {
            return unit;
        }
    }
    return nullptr;
}

bool CScorePoint::isShown(const QString& unitCode, int viewpointCode) const {
    const auto unit = m_languageOfUnit.find(unitCode);
    // A unit without an entry is treated as one with default LanguageViewpoints, so the lookup
    // adds nothing to the map.
    return IsViewpointShown(subjectCode(), viewpointCode, languageMerged(),
                            unit == m_languageOfUnit.end() ? LanguageViewpoints{} : unit->second);
}

// A total column carries the code of its group in `criteria`, so it compares equal to the score
// columns it closes.
bool CScorePoint::sameGroup(const _stTallyColumn& a, const _stTallyColumn& b) const {
    return byUnit() ? a.criteria.unitCode == b.criteria.unitCode : a.criteria.viewpointCode == b.criteria.viewpointCode;
}

}  // namespace scores
