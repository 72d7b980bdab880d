/*
 * Lets the user tick the units in use for one subject at a time and saves the ticks to the class
 * archive. A subject's units are loaded when it is first shown, and each unit carries an edited
 * tick. While a subject is on screen the grid holds the newest ticks, so ReadGrid must run before
 * they are compared, saved or changed in bulk. Changing subject and closing both pass through
 * settleEdits, which saves or drops the edits or keeps the user where they are. A successful save
 * also refreshes the data other screens derived from the old ticks.
 */
#include "reports/class/screens/CRepRngSetng.h"

#include "app/CMainFrame.h"
#include "app/CScoreEvalSetBase.h"
#include "app/ControlFonts.h"
#include "app/LockedLabel.h"
#include "app/ScreenColours.h"
#include "app/ScreenGuard.h"
#include "classcontext/CClassContext.h"
#include "classcontext/ClassContextLoaders.h"
#include "classdata/DocumentAccess.h"
#include "common/MessageCaptions.h"
#include "controls/CExStatusBar.h"
#include "platform/paint/BrushSlots.h"
#include "platform/paint/ImageCache.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/PaintContext.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/Prompts.h"
#include "reports/class/achievement/CDbClassAchievement.h"
#include "reports/class/screens/ClassTallyScreen.h"
#include "reports/class/screens/TallyRangeIds.h"
#include "store/ClassValues.h"
#include "subjectdata/UnitDataCache.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QIcon>
#include <QLabel>

namespace reports::classscreens {

using namespace range;
using platform::ui::MessageButtons;
using platform::ui::MessageIcon;

namespace {

constexpr int kRepRngSetngProgramIcon = 102;
// Every way out of the dialog gives this result, including a failed read or save, so the opener
// cannot tell them apart by it.
constexpr int kRepRngSetngDialogResult = 1;
constexpr int kRepRngSetngRefreshFromOrigin = 1;
constexpr int kRefreshPending = 2;

// The buttons the dialog draws itself, in the order of its button members.
constexpr std::array kSkinnedButtons = {kSelectAllButton,    kClearAllButton,    kSelectSubTestButton,
                                        kClearSubTestButton, kRefreshButton,     range::kSaveAndCloseButton,
                                        kCloseButton,        range::kApplyButton};
// What a subject out for external work disables.
constexpr std::array kEditingControls = {kSelectAllButton, kClearAllButton, kSelectSubTestButton, kClearSubTestButton,
                                         range::kApplyButton};
constexpr std::array kRepRngSetngFonts = {
    app::ControlFont{kSubjectLabel, kButtonFont},       app::ControlFont{kGridTitle, kButtonFont},
    app::ControlFont{kSelectAllButton, kButtonFont},    app::ControlFont{kClearAllButton, kButtonFont},
    app::ControlFont{kSubTestGroup, kButtonFont},       app::ControlFont{kSelectSubTestButton, kButtonFont},
    app::ControlFont{kClearSubTestButton, kButtonFont}, app::ControlFont{range::kSaveAndCloseButton, kButtonFont},
    app::ControlFont{kRefreshButton, kButtonFont},      app::ControlFont{kCloseButton, kButtonFont},
    app::ControlFont{range::kApplyButton, kButtonFont}, app::ControlFont{kSubjectChoice, range::kTextFont},
    app::ControlFont{kUseHeader, range::kTextFont},     app::ControlFont{kTermHeader, range::kTextFont},
    app::ControlFont{kUnitHeader, range::kTextFont}};

void runSaveAnimation() {
    if (app::CMainFrame* frame = app::GetMainFrame()) {
        frame->RunSaveAnimation();
    }
}

}  // namespace

CRepRngSetng::CRepRngSetng(QWidget* parent) : Dialog(range::kTemplate, platform::ui::WindowKind::Dialog, parent) {}

CRepRngSetng::~CRepRngSetng() {
    // The grid was given the frame's status bar, which outlives the dialog, so text left in its
    // first pane is cleared here. Frame and bar may both be missing.
    if (app::CMainFrame* frame = app::GetMainFrame(); frame && frame->GetStatusBar()) {
        frame->GetStatusBar()->SetPaneText(0, {});
    }
}

classcontext::CClassContext* CRepRngSetng::context() {
    return classdata::OpenClassContext();
}

// Turns the shown position into a subject, or null when it is -1 or outside the list. Callers test
// for null and do no range check of their own.
const _stRangeSubject* CRepRngSetng::shownSubject() const {
    return m_shown >= 0 && m_shown < static_cast<int>(m_subjects.size()) ? &m_subjects[static_cast<size_t>(m_shown)]
                                                                         : nullptr;
}

// Reuses the range check of the const version. Casting const away is valid because this method
// runs on a non-const dialog.
_stRangeSubject* CRepRngSetng::shown() {
    return const_cast<_stRangeSubject*>(std::as_const(*this).shownSubject());
}

bool CRepRngSetng::onInitDialog() {
    classcontext::CClassContext* ctx = context();
    // Without an open class there is no archive to read, so the dialog does not start.
    if (!ctx) {
        return false;
    }
    setWindowIcon(QIcon(platform::paint::pictureResourcePath(kRepRngSetngProgramIcon)));
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i].SubclassDlgItem(kSkinnedButtons[i], this);
    }
    m_externalWork.SubclassDlgItem(range::kExternalWorkLabel, this);
    app::ApplyControlFonts(*this, kRepRngSetngFonts);
    app::FillWithFrameBrush(*this, platform::paint::kDialogBackgroundBrush);
    createGrid();

    const bool read =
        app::RunGuarded([&] { m_subjects = LoadRangeSubjects(ctx->archivePath(), ctx->assignedSubjects()); });
    // The dialog is ended with its normal result, and true is returned because its outcome is
    // already settled.
    if (!read) {
        endDialog(kRepRngSetngDialogResult);
        return true;
    }
    // The list starts on the context's current subject when the class offers it here, else on its first.
    ctx->GetHeaderTexts().subjectChanged = false;
    const int current = ctx->screen().currentSubjectCode;
    // With subject codes 1, 2 and 5, a current code of 5 gives position 2 and a current code of 4
    // gives position 0. An empty list gives -1, which shownSubject turns into null.
    const auto found = std::find_if(m_subjects.begin(), m_subjects.end(),
                                    [&](const _stRangeSubject& s) { return s.subjectCode == current; });
    m_shown = m_subjects.empty() ? -1 : (found == m_subjects.end() ? 0 : static_cast<int>(found - m_subjects.begin()));
    // A false answer means loadShown has already ended the dialog, so the list and grid are not
    // filled.
    if (m_shown >= 0 && !loadShown()) {
        return true;
    }
    FillSubjectList();
    // Selecting a cell needs a row, and a subject may have no units.
    if (m_grid.GetRowCount() > 0) {
        m_grid.SetCellSelection(QString::fromUtf16(kUseColumnName), 0, 1, true);
        m_grid.setFocus();
    }
    return true;
}

// The columns are defined before placeTable, and a grid that could not be created is left without
// columns or position.
void CRepRngSetng::createGrid() {
    if (!m_grid.Create(range::kGrid, this)) {
        return;
    }
    if (app::CMainFrame* frame = app::GetMainFrame()) {
        m_grid.setStatusBar(frame->GetStatusBar());
    }
    m_grid.Setup(range::kRowHeight, range::kGridStyle);
    using controls::GridCellType;
    m_grid.DefineColumn(QString::fromUtf16(kUseColumnName), kUseColumn, kUseWidth, GridCellType::CheckBox, kUseFlags);
    m_grid.DefineColumn(QString::fromUtf16(kTermColumnName), kTermColumn, kTermWidth, GridCellType::Text, kTermFlags);
    m_grid.DefineColumn(QString::fromUtf16(kUnitColumnName), kUnitColumn, kUnitWidth, GridCellType::Text, kUnitFlags);
    m_grid.setExternalScrollBars(kScrollBar, 0);
    m_grid.setScrollingDisabled(false, true);
    placeTable();
}

// The grid, its scroll bar and the column captions sit in the ruled frame the dialog draws.
void CRepRngSetng::placeTable() {
    // The grid's own border is added to the three column widths, so that its client area fits the
    // columns exactly.
    const int frameWidth = m_grid.width() - m_grid.clientRect().width();
    const int gridWidth = kUseWidth + kTermWidth + kUnitWidth + frameWidth;
    // The grid starts one pixel below the header line and ends one pixel above the bottom line, so
    // neither line is hidden.
    const int top = range::kHeaderBottom + 1;
    m_grid.setGeometry(kFrameLeft + 1, top, gridWidth, kFrameBottom - top);
    if (QWidget* bar = item(kScrollBar)) {
        // The bar takes the width the grid leaves over and stops just before the frame's right
        // line.
        bar->setGeometry(kFrameLeft + 1 + gridWidth, top, kFrameRight - kFrameLeft - 1 - gridWidth, kFrameBottom - top);
    }
    // One pixel is taken off at each line, so the captions stay between the rules drawn in
    // paintEvent and do not cover them.
    const int captionHeight = range::kHeaderBottom - kHeaderTop - 1;
    const std::array<std::pair<int, QRect>, 3> captions = {
        std::pair{kUseHeader, QRect(kFrameLeft + 1, kHeaderTop + 1, kFirstDivider - kFrameLeft - 1, captionHeight)},
        std::pair{kTermHeader,
                  QRect(kFirstDivider + 1, kHeaderTop + 1, kSecondDivider - kFirstDivider - 1, captionHeight)},
        std::pair{kUnitHeader,
                  QRect(kSecondDivider + 1, kHeaderTop + 1, kHeaderRight - kSecondDivider - 1, captionHeight)}};
    for (const auto& [id, rect] : captions) {
        if (auto* caption = itemAs<QLabel>(id)) {
            caption->setGeometry(rect);
            caption->setAlignment(Qt::AlignCenter);
        }
    }
}

// Returns false only when it has ended the dialog after a failed read, and callers must then stop.
// Having no subject to show counts as success.
bool CRepRngSetng::loadShown() {
    _stRangeSubject* subject = shown();
    classcontext::CClassContext* ctx = context();
    if (!subject || !ctx) {
        return true;
    }
    // Units already read are not read from the archive again when the user returns to a subject.
    if (!subject->loaded) {
        const int terms = ctx->screen().header.termDivision;
        if (!app::RunGuarded([&] { LoadRangeUnits(ctx->archivePath(), terms, *subject); })) {
            endDialog(kRepRngSetngDialogResult);
            return false;
        }
    }
    // Editing starts from the stored ticks each time, whether the units were just read or were
    // shown before.
    subject->Reset();
    return true;
}

void CRepRngSetng::FillSubjectList() {
    auto* list = itemAs<QComboBox>(kSubjectChoice);
    if (!list) {
        return;
    }
    // Clearing the list and adding its first item both change the current index. Unblocked, that
    // would look like the user choosing a subject.
    const QSignalBlocker quiet(list);
    list->clear();
    for (const _stRangeSubject& subject : m_subjects) {
        // Items are added in the order of m_subjects, so a list index can be used directly as a
        // position in it.
        list->addItem(subject.name, subject.subjectCode);
    }
    ShowSubject();
}

// The first character is the tick and the second says whether it may be changed. A ticked box
// reads "11" normally and "10" when the subject is taken out; an unticked one reads "01" or "00".
QString CRepRngSetng::checkText(bool ticked) const {
    return QString(ticked ? u'1' : u'0') + QChar(m_takenOut ? u'0' : u'1');
}

// Brings the list, the sub-test controls, the buttons and the grid into line with m_shown. It
// reads the units' edited ticks, so loadShown must have run for the subject first.
void CRepRngSetng::ShowSubject() {
    const _stRangeSubject* subject = shownSubject();
    if (auto* list = itemAs<QComboBox>(kSubjectChoice)) {
        // Setting the index from code must not come back as a subject change.
        const QSignalBlocker quiet(list);
        list->setCurrentIndex(m_shown);
    }
    setItemText(kSubTestGroup, subject ? subject->subTestName : QString());
    const bool subTest = subject && subject->hasSubTest;
    for (const int id : {kSubTestGroup, kSelectSubTestButton, kClearSubTestButton}) {
        showItem(id, subTest);
    }
    // This is settled before the rows are added, because checkText builds each box from it.
    // Without a subject it is false and the label is not painted.
    m_takenOut = subject && app::PaintLockedControl(m_externalWork, subject->subjectCode);
    for (const int id : kEditingControls) {
        enableItem(id, subject && !m_takenOut);
    }
    m_grid.DeleteAllRows();
    if (subject) {
        // Each unit appends one cell to all three columns, so grid row n is always unit n.
        // ReadGrid and RefreshUseColumn rely on this.
        for (const _stRangeUnit& unit : subject->units) {
            m_grid.AddCell(kUseColumn, controls::kAppendPosition, range::kRowHeight, checkText(unit.edited));
            m_grid.AddCell(kTermColumn, controls::kAppendPosition, range::kRowHeight, unit.termMark);
            m_grid.AddCell(kUnitColumn, controls::kAppendPosition, range::kRowHeight, unit.unitName);
        }
    }
    m_grid.SetColumnLimitAt(kUnitColumn, controls::kLimitMaxChars, store::classxml::kUnitNameLength);
    // The extent is worked out again once all the rows are in, and the scroll bars are then
    // updated from it before the grid is redrawn.
    m_grid.RecalcExtent();
    m_grid.UpdateScrollBars(true);
    m_grid.Refresh(kRepRngSetngRefreshFromOrigin);
}

// Copies the ticks on screen into the units' edited values; nothing is written to the archive. A
// missing cell counts as unticked.
void CRepRngSetng::ReadGrid() {
    _stRangeSubject* subject = shown();
    if (!subject) {
        return;
    }
    for (size_t row = 0; row < subject->units.size(); ++row) {
        const controls::GridCell* cell = m_grid.GetCell(kUseColumn, static_cast<int>(row));
        // A box that cannot be changed still shows its tick: only the first character tells it.
        subject->units[row].edited = cell && cell->isChecked();
    }
}

// The opposite direction to ReadGrid: the edited values are written over the tick cells. The rows
// are not rebuilt, so the other two columns are untouched.
void CRepRngSetng::RefreshUseColumn() {
    const _stRangeSubject* subject = shownSubject();
    if (!subject) {
        return;
    }
    for (size_t row = 0; row < subject->units.size(); ++row) {
        m_grid.SetCellTextAt(kUseColumn, static_cast<int>(row), checkText(subject->units[row].edited), std::nullopt,
                             true, false);
    }
    m_grid.Refresh(kRefreshPending);
    m_grid.update();
}

// Changes the edited ticks and the grid but saves nothing; that waits for Apply or for the
// question on leaving. With subTestOnly set, units without the sub-test mark are skipped. Clearing
// the sub-tests, for instance, leaves a ticked ordinary unit ticked.
void CRepRngSetng::SelectAll(bool subTestOnly, bool ticked) {
    _stRangeSubject* subject = shown();
    if (!subject || m_takenOut) {
        return;
    }
    // Ticks set by hand on units the button leaves alone are kept.
    ReadGrid();
    for (_stRangeUnit& unit : subject->units) {
        if (!subTestOnly || unit.subTest) {
            unit.edited = ticked;
        }
    }
    RefreshUseColumn();
}

// Writes the shown subject's edited ticks and returns true only when they were stored. It does not
// read the grid, so callers run ReadGrid first. A subject taken out for external work is refused.
bool CRepRngSetng::SaveRange() {
    _stRangeSubject* subject = shown();
    classcontext::CClassContext* ctx = context();
    if (!subject || !ctx || m_takenOut) {
        return false;
    }
    // The dialog takes no input while the archive is written. It is enabled again before either
    // result is tested, so a failure does not leave it locked.
    setEnabled(false);
    bool saved = false;
    const bool read = app::RunGuarded([&] { saved = SaveRangeUnits(ctx->archivePath(), *subject); });
    setEnabled(true);
    // Two failures are kept apart: a guarded call that broke off ends the dialog, while a save
    // that merely reported failure leaves it open with the edits intact.
    if (!read) {
        endDialog(kRepRngSetngDialogResult);
        return false;
    }
    if (!saved) {
        return false;
    }
    // The edits become the stored state only after the save succeeded; until then they still count
    // as changed.
    subject->Commit();
    // The tallies read the class again at their next preparation.
    if (app::CMainFrame* frame = app::GetMainFrame()) {
        frame->GetAchievementCache(ctx->applicationState().absentCountsAsZero).ClearLoadStamp();
    }
    // The open class context holds its units in memory, so they are loaded again to match the
    // archive. This step is skipped when no loaders are installed.
    if (classcontext::ClassContextLoaders* loaders = classcontext::InstalledClassContextLoaders()) {
        loaders->LoadClassUnits(*ctx);
    }
    subjectdata::ClearUnitDataCaches();
    return true;
}

// Settles unsaved ticks before the shown subject is left. Go means the caller may continue, Stay
// that it must leave everything as it is. With no changes, no question is asked.
CRepRngSetng::Leave CRepRngSetng::settleEdits() {
    ReadGrid();
    _stRangeSubject* subject = shown();
    if (!subject || !subject->IsChanged()) {
        return Leave::Go;
    }
    const int answer = platform::ui::messageBox(this, QString::fromUtf16(app::kEditedSaveQuestion),
                                                QString::fromUtf16(common::kSaveCaption), MessageIcon::Question,
                                                MessageButtons::YesNoCancel);
    if (answer == platform::ui::IDCANCEL) {
        return Leave::Stay;
    }
    if (answer == platform::ui::IDYES) {
        runSaveAnimation();
        // A failed save answers Stay, so the edits are not lost by moving on. If SaveRange has
        // already ended the dialog, Stay also keeps CloseAsked from ending it twice.
        return SaveRange() ? Leave::Go : Leave::Stay;
    }
    // Answering no puts the stored ticks back, so the dropped edits do not reappear when the
    // subject is shown again.
    subject->Reset();
    return Leave::Go;
}

void CRepRngSetng::takeSubject(int position) {
    classcontext::CClassContext* ctx = context();
    if (!ctx || position < 0 || position >= static_cast<int>(m_subjects.size())) {
        return;
    }
    // The class context follows the choice made here, so its current subject is the one this
    // dialog shows.
    ctx->SelectSubject(m_subjects[static_cast<size_t>(position)].subjectCode);
    ctx->GetHeaderTexts();
}

void CRepRngSetng::SubjectChanged() {
    auto* list = itemAs<QComboBox>(kSubjectChoice);
    // Picking the subject already shown does nothing, so no save question appears for it.
    if (!list || list->currentIndex() == m_shown) {
        return;
    }
    const int chosen = list->currentIndex();
    // This must run while m_shown still points at the old subject, because reading the grid and
    // saving both work on the shown one. Moving m_shown first would write the old grid's ticks
    // into the new subject.
    if (settleEdits() == Leave::Stay) {
        const QSignalBlocker quiet(list);
        // The list already displays the new choice when the user decides to stay, so it is set
        // back without signalling another change.
        list->setCurrentIndex(m_shown);
        return;
    }
    m_shown = chosen;
    takeSubject(chosen);
    if (!loadShown()) {
        return;
    }
    ShowSubject();
}

void CRepRngSetng::Apply() {
    runSaveAnimation();
    ReadGrid();
    const _stRangeSubject* subject = shownSubject();
    // Unchanged ticks are not written, and the dialog stays open either way. The second animation
    // runs only after a successful save.
    if (subject && subject->IsChanged() && SaveRange()) {
        runSaveAnimation();
    }
}

void CRepRngSetng::CloseAsked() {
    if (settleEdits() == Leave::Go) {
        endDialog(kRepRngSetngDialogResult);
    }
}

void CRepRngSetng::onCommand(int id, int code) {
    switch (id) {
        case kSelectAllButton:
        case kClearAllButton:
            SelectAll(false, id == kSelectAllButton);
            return;
        case kSelectSubTestButton:
        case kClearSubTestButton:
            SelectAll(true, id == kSelectSubTestButton);
            return;
        case range::kApplyButton:
            Apply();
            return;
        case kCloseButton:
            CloseAsked();
            return;
        case kSubjectChoice:
            // The list sends other notices too, and only a changed selection matters here.
            if (code == platform::ui::CBN_SELCHANGE) {
                SubjectChanged();
            }
            return;
        default:
            Dialog::onCommand(id, code);
    }
}

void CRepRngSetng::closeEvent(QCloseEvent* event) {
    CloseAsked();
    // If the user chose to stay, the dialog is still visible and the close event is refused.
    // Accepting it would close the window despite the cancelled question.
    if (isVisible()) {
        event->ignore();
    }
}

void CRepRngSetng::paintEvent(QPaintEvent* event) {
    Dialog::paintEvent(event);
    platform::paint::PaintContext pc(*this, event);
    // A QRect made from two points includes both, hence the -1 on the right and bottom edges. The
    // fill comes before the lines so that it does not cover them.
    pc.FillSolidRect(QRect(QPoint(kFrameLeft, kHeaderTop), QPoint(kHeaderRight - 1, range::kHeaderBottom - 1)),
                     range::kHeaderBack);
    pc.OpenPen(platform::paint::kCosmeticPen, kFrameColour, 1, platform::paint::PS_SOLID);
    const auto line = [&pc](int x1, int y1, int x2, int y2) {
        pc.MoveTo(x1, y1);
        pc.LineTo(x2, y2);
    };
    line(kFrameLeft, kHeaderTop, kHeaderRight, kHeaderTop);
    // This line runs on to the frame's right edge, while the header's top line stops at
    // kHeaderRight. The space over the scroll bar has no caption, so the right-hand line starts at
    // the header's bottom.
    line(kFrameLeft, range::kHeaderBottom, kFrameRight, range::kHeaderBottom);
    line(kFirstDivider, kHeaderTop, kFirstDivider, range::kHeaderBottom);
    line(kSecondDivider, kHeaderTop, kSecondDivider, range::kHeaderBottom);
    line(kHeaderRight, kHeaderTop, kHeaderRight, range::kHeaderBottom);
    line(kFrameLeft, kHeaderTop, kFrameLeft, kFrameBottom);
    line(kFrameRight, range::kHeaderBottom, kFrameRight, kFrameBottom);
    line(kFrameLeft, kFrameBottom, kFrameRight, kFrameBottom);
    pc.ClosePen();
}

}  // namespace reports::classscreens
