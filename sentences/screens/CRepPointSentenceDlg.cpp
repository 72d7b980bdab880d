/*
 * Edits one pupil's sentences for a subject and term in a grid with one row per viewpoint. The
 * viewpoint list m_points depends on subject and grade, while m_eval supplies the pupil's records;
 * LoadPupil joins the two by viewpoint code and Save reads the grid back in the same order. Grid
 * row, entry of m_points.result() and entry of m_rowLocks therefore share one index. A change of
 * subject or period first settles unsaved edits through ConfirmSave, then moves the remembered
 * position and loads again. The grid's list of changed cells is the record of unsaved work.
 */
#include "sentences/screens/CRepPointSentenceDlg.h"

#include "app/CMainFrame.h"
#include "app/ControlFonts.h"
#include "app/LockedLabel.h"
#include "app/ProgramIcon.h"
#include "app/ScreenColours.h"
#include "app/SentenceEditorOwner.h"
#include "classcontext/CClassContext.h"
#include "controls/CExStatic.h"
#include "controls/grid/GridMessages.h"
#include "platform/paint/BrushSlots.h"
#include "platform/paint/Font.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/PaintContext.h"
#include "platform/text/WholeCharacters.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/Prompts.h"
#include "sentences/SentenceText.h"
#include "sentences/screens/PointSentenceEditorIds.h"
#include "sentences/screens/UnitSentenceEditorIds.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QStyle>

#include <algorithm>

namespace sentences::screens {

using namespace pointeditor;

namespace {

// Subject code that fillSubjects leaves out of the list, even with a used test and an assignment.
constexpr int kMoralSubject = 99;
constexpr int kRefreshFromOrigin = 1;
// Passed to the subject combo as the delay of its selection notice; onCommand acts on the delayed
// notice, not on the plain one.
constexpr int kSubjectDelayMs = 60;

// Gives nullopt when there is no main frame or the slot has no font, so the grid is set up without
// a font of its own.
std::optional<QFont> frameFont(int slot) {
    const app::CMainFrame* frame = app::GetMainFrame();
    const platform::paint::Font* font = frame ? frame->GetFont(slot) : nullptr;
    return font ? std::optional<QFont>(font->qfont()) : std::nullopt;
}

}  // namespace

CRepPointSentenceDlg::CRepPointSentenceDlg(int pupilId, int termCode, int subjectCode, QWidget* parent,
                                           classcontext::CClassContext& context, app::SentenceEditorOwner* owner)
    : CChildSelectBaseDlg(pointeditor::kTemplate, platform::ui::WindowKind::Dialog, parent, pupilId, &context),
      m_context(context),
      m_owner(owner),
      m_points(&context),
      m_eval(&context),
      m_subjectCode(subjectCode),
      m_termCode(termCode) {}

// A finished load or save leaves its text at 100 percent in the main frame's display, so the
// editor clears it on the way out.
CRepPointSentenceDlg::~CRepPointSentenceDlg() {
    progress(0, nullptr);
}

QComboBox* CRepPointSentenceDlg::periodCombo() const {
    return itemAs<QComboBox>(pointeditor::kPeriodCombo);
}

void CRepPointSentenceDlg::progress(int percent, const char16_t* text) const {
    if (app::CMainFrame* frame = app::GetMainFrame()) {
        // No text: the display is cleared.
        frame->ShowProgress(percent, text ? QString::fromUtf16(text) : QString());
    }
}

// The order of the steps counts. placeControls gives the grid the width that defineColumns
// divides, and fillSubjects may replace the subject code that loadViewpoints uses together with
// the grade. The selector starts last, when grid, lists and viewpoints are ready for a pupil.
bool CRepPointSentenceDlg::onInitDialog() {
    if (!CChildSelectBaseDlg::onInitDialog()) {
        return false;
    }
    app::ApplyControlFonts(*this, {{pointeditor::kPupilGroup, kLabelFont},
                                   {pointeditor::kNameLabel, kLabelFont},
                                   {pointeditor::kNumberLabel, kLabelFont},
                                   {pointeditor::kSubjectLabel, kLabelFont},
                                   {pointeditor::kPeriodLabel, kLabelFont},
                                   {pointeditor::kSaveAndCloseButton, kLabelFont},
                                   {pointeditor::kCancelButton, kLabelFont},
                                   {pointeditor::kApplyButton, kLabelFont},
                                   {pointeditor::kHeadings[0], kLabelFont},
                                   {pointeditor::kHeadings[1], kLabelFont},
                                   {pointeditor::kHeadings[2], kLabelFont},
                                   {pointeditor::kHeadings[3], kLabelFont},
                                   {pointeditor::kSubjectCombo, kTextFont},
                                   {pointeditor::kPeriodCombo, kTextFont}});
    app::UseProgramIcon(*this);
    app::FillWithFrameBrush(*this, platform::paint::kDialogBackgroundBrush);
    createGrid();
    placeControls();
    defineColumns();
    m_grade = m_context.screen().header.grade;
    fillPeriods();
    fillSubjects();
    loadViewpoints();
    return StartSelector(kSelectorIds);
}

void CRepPointSentenceDlg::createGrid() {
    using controls::GridCellType;
    if (!m_grid.Create(pointeditor::kGrid, this)) {
        return;
    }
    if (app::CMainFrame* frame = app::GetMainFrame()) {
        m_grid.setStatusBar(frame->GetStatusBar());
    }
    m_grid.Setup(pointeditor::kRowHeight, pointeditor::kGridStyle, frameFont(kTextFont));
    // The columns fill the frame: only the rows scroll.
    m_grid.setScrollingDisabled(false, true);
}

void CRepPointSentenceDlg::defineColumns() {
    using controls::GridCellType;
    // The rows' scroll bar stands inside the frame at its right: the regenerate buttons take what the other
    // columns leave beside it, so that none of them runs under the bar.
    const int bar = m_grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &m_grid);
    // The regenerate column takes the rest: in a grid 700 wide with a bar of 16 and 600 for the
    // other three columns it gets 84. The lower bound of 1 keeps the width positive when the
    // others leave nothing.
    const int regenerateWidth = std::max(
        m_grid.width() - bar - pointeditor::kNameWidth - pointeditor::kSentenceWidth - pointeditor::kLockWidth, 1);
    m_grid.DefineColumn(QString::fromUtf16(pointeditor::kNameColumnName), pointeditor::kNameColumn,
                        pointeditor::kNameWidth, GridCellType::Text, pointeditor::kNameFlags);
    m_grid.DefineColumn(QString::fromUtf16(pointeditor::kSentenceColumnName), pointeditor::kSentenceColumn,
                        pointeditor::kSentenceWidth, GridCellType::Text, pointeditor::kEditableSentenceFlags);
    m_grid.DefineColumn(QString::fromUtf16(pointeditor::kLockColumnName), pointeditor::kLockColumn,
                        pointeditor::kLockWidth, GridCellType::CheckBox, pointeditor::kCheckFlags);
    m_grid.DefineColumn(QString::fromUtf16(pointeditor::kRegenerateColumnName), pointeditor::kRegenerateColumn,
                        regenerateWidth, GridCellType::Button, pointeditor::kCheckFlags);
}

// The grid and its headings stand in the frame the dialog draws; the buttons below it.
void CRepPointSentenceDlg::placeControls() {
    const int top = pointeditor::kBandBottom + 1;
    // A QRect built from two points includes both corners, hence the -1 at the right and bottom:
    // the grid stays inside the rules paintEvent draws and does not cover them.
    m_grid.setGeometry(QRect(QPoint(pointeditor::kBandLeft + 1, top),
                             QPoint(pointeditor::kBandRight - 1, pointeditor::kFrameBottom - 1)));
    // Five edges bound the four headings. Heading i runs from edges[i] + 1 to edges[i + 1] - 2, so
    // edges at 100 and 200 give the pixels 101 to 198 and leave the column rules clear. Another
    // heading needs another edge here.
    const std::array<int, 5> edges = {pointeditor::kBandLeft + 1, pointeditor::kColumnRules[0] + 1,
                                      pointeditor::kColumnRules[1] + 1, pointeditor::kColumnRules[2] + 1,
                                      pointeditor::kBandRight};
    for (size_t i = 0; i < std::size(pointeditor::kHeadings); ++i) {
        if (QWidget* heading = item(pointeditor::kHeadings[i])) {
            heading->setGeometry(QRect(QPoint(edges[i] + 1, pointeditor::kBandTop + 2),
                                       QPoint(edges[i + 1] - 2, pointeditor::kBandBottom - 1)));
            // Lets the band painted by paintEvent show behind the heading's text.
            heading->setAttribute(Qt::WA_TranslucentBackground);
        }
    }
    // Left edges, in order from left to right. Each button is 64 wide, so the first ends before
    // 534 with 6 pixels to the next, and the second ends before 604 with 2 pixels to the last.
    const std::array<std::pair<int, int>, 3> buttons = {std::pair{pointeditor::kSaveAndCloseButton, 470},
                                                        std::pair{pointeditor::kApplyButton, 540},
                                                        std::pair{pointeditor::kCancelButton, 606}};
    for (const auto& [id, left] : buttons) {
        if (QWidget* button = item(id)) {
            button->setGeometry(QRect(left, pointeditor::kButtonTop, 64, pointeditor::kButtonHeight));
        }
    }
}

// m_termCodes runs parallel to the combo's items, so an item's index finds its term code. Without
// the combo the list stays empty and the position -1, while m_termCode keeps the term the editor
// was opened with.
void CRepPointSentenceDlg::fillPeriods() {
    QComboBox* periods = periodCombo();
    m_termCodes.clear();
    m_termPosition = -1;
    if (!periods) {
        return;
    }
    periods->clear();
    // Stays -1 if no listed term matches. It is applied after the items are in, because a
    // QComboBox selects its first item by itself when filled from empty.
    int selected = -1;
    for (const classcontext::_stTermInfo& term : m_context.screen().termSelection) {
        if (term.termCode == m_termCode) {
            selected = static_cast<int>(m_termCodes.size());
        }
        periods->addItem(term.termName);
        m_termCodes.push_back(term.termCode);
    }
    // A term the list lacks (the whole year) stays in use with no item chosen; no position is remembered for it, so
    // that picking any term loads that term.
    periods->setCurrentIndex(selected);
    m_termPosition = selected;
}

// List, position and code are set together with the combo. Position 0 is then already the current
// one, so choosing the single item again makes OnPeriodChanged return without a reload.
void CRepPointSentenceDlg::OfferYearOnly() {
    m_termCodes = {0};
    m_termPosition = 0;
    m_termCode = 0;
    if (QComboBox* periods = periodCombo()) {
        periods->clear();
        periods->addItem(QString::fromUtf16(pointeditor::kYearlyPeriod));
        periods->setCurrentIndex(0);
    }
}

void CRepPointSentenceDlg::fillSubjects() {
    m_subjectCombo.SubclassDlgItem(pointeditor::kSubjectCombo, this);
    m_subjectCombo.SetSelChangeDelay(kSubjectDelayMs);
    m_subjectCombo.ResetContent();
    m_subjectCodes.clear();
    // A subject is offered if it has a used test, is not kMoralSubject and is assigned in this
    // context. m_subjectCodes grows in step with the combo's items.
    for (const classcontext::SubjectInfo& subject : m_context.GetSubjectList()) {
        if (subject.hasUsedTest && subject.subjectCode != kMoralSubject &&
            m_context.assignedSubjects().contains(subject.subjectCode)) {
            m_subjectCombo.AddItem(subject.subjectName, subject.subjectCode);
            m_subjectCodes.push_back(subject.subjectCode);
        }
    }
    // Finds the position of the requested subject. With the codes 10, 20 and 30, a request for 30
    // gives position 2, and a request for -1 gives position 0 and so subject 10. With no subject
    // listed, the combo has no selection and the code becomes -1.
    const auto given = std::find(m_subjectCodes.begin(), m_subjectCodes.end(), m_subjectCode);
    m_subjectPosition = given == m_subjectCodes.end() ? 0 : static_cast<int>(given - m_subjectCodes.begin());
    m_subjectCombo.SetCurSel(m_subjectCodes.empty() ? -1 : m_subjectPosition);
    m_subjectCode = m_subjectCodes.empty() ? -1 : m_subjectCodes[static_cast<size_t>(m_subjectPosition)];
}

// Has to run again whenever m_subjectCode changes, and before LoadPupil, which makes its rows from
// this result.
void CRepPointSentenceDlg::loadViewpoints() {
    m_points.Load(m_subjectCode, m_grade, m_leaveOutAttitude);
}

void CRepPointSentenceDlg::setRowLock(int row, bool locked) {
    if (row < 0 || row >= static_cast<int>(m_rowLocks.size())) {
        return;
    }
    // m_rowLocks keeps the sentence's own lock. External work affects just the cell flags, so the
    // two conditions stay apart: an unlocked row under external work is still recorded as false.
    m_rowLocks[static_cast<size_t>(row)] = locked;
    m_grid.SetCellFlagsAt(
        pointeditor::kSentenceColumn, row,
        locked || m_externalWork ? pointeditor::kLockedSentenceFlags : pointeditor::kEditableSentenceFlags,
        controls::kFlagsReplace);
}

// Rebuilds the grid from the viewpoints already loaded and the records read here for the current
// pupil, term and subject. Old rows go first, because the cells below are appended column by
// column and row i has to belong to viewpoint i.
void CRepPointSentenceDlg::LoadPupil() {
    progress(20, kLoadingText);
    m_grid.DeleteAllRows();
    const std::vector<records::_stPointKindRow>& points = m_points.result();
    // One lock per viewpoint shown, however many the subject has.
    m_rowLocks.assign(points.size(), false);

    auto* label = dynamic_cast<controls::CExStatic*>(item(kExternalWorkLabel));
    // Has to be known before the rows are made, as it decides the check box texts and, in
    // setRowLock, whether a sentence can be edited.
    m_externalWork = label && app::PaintLockedControl(*label, m_subjectCode);
    enableItem(pointeditor::kSaveAndCloseButton, !m_externalWork);
    enableItem(pointeditor::kApplyButton, !m_externalWork);

    progress(40, kLoadingText);
    m_eval.LoadPupil(currentPupilId(), m_termCode, m_grade, m_subjectCode);
    progress(80, kLoadingText);
    for (size_t i = 0; i < points.size(); ++i) {
        const int row = static_cast<int>(i);
        // Null when the pupil has no record for this viewpoint; the row then appears with an empty
        // sentence and unlocked.
        const records::_stTermEndPointRecord* record = m_eval.FindPoint(points[i].viewpointCode);
        const bool locked = record && record->locked;
        m_grid.AddCell(pointeditor::kNameColumn, controls::kAppendPosition, pointeditor::kRowHeight,
                       points[i].viewpointName);
        m_grid.AddCell(pointeditor::kSentenceColumn, controls::kAppendPosition, pointeditor::kRowHeight,
                       record ? NormaliseLineBreaks(record->opinion) : QString());
        // The text of the cell carries the state of the check box. Under external work the two
        // "Off" texts are used, which Save and OnGridCellClick do not look for; both return early
        // in that case.
        m_grid.AddCell(
            pointeditor::kLockColumn, controls::kAppendPosition, pointeditor::kRowHeight,
            QString::fromUtf16(m_externalWork ? (locked ? pointeditor::kLockedOff : pointeditor::kUnlockedOff)
                                              : (locked ? pointeditor::kLockedOn : pointeditor::kUnlockedOn)));
        m_grid.AddCell(pointeditor::kRegenerateColumn, controls::kAppendPosition, pointeditor::kRowHeight,
                       QString::fromUtf16(pointeditor::kRegenerateColumnName));
        // Comes after the row's cells, as it sets flags on the sentence cell just appended.
        setRowLock(row, locked);
    }
    m_grid.SetColumnLimitAt(pointeditor::kSentenceColumn, controls::kLimitMaxChars, kSentenceLength);
    // Without a viewpoint there is no first cell and nothing is selected.
    if (controls::GridCell* first = m_grid.GetCell(pointeditor::kSentenceColumn, 0)) {
        m_grid.SelectCell(first);
        m_grid.SetCurrentCell(first, false);
    }
    m_grid.RecalcExtent();
    m_grid.UpdateScrollBars(true);
    m_grid.Refresh(kRefreshFromOrigin);
    // Done after the filling and the selection, so that a freshly loaded pupil counts as unchanged
    // in IsUnchanged.
    m_grid.clearChangedCells();
    progress(100, kLoadingText);
}

// Handles the lock and regenerate columns; clicks on other columns, outside the viewpoint rows or
// under external work do nothing.
void CRepPointSentenceDlg::OnGridCellClick(int column, int row) {
    const std::vector<records::_stPointKindRow>& points = m_points.result();
    if (m_externalWork || row < 0 || row >= static_cast<int>(points.size())) {
        return;
    }
    if (column == pointeditor::kLockColumn) {
        // The new state is read from the cell's text, which has changed by the time of this call,
        // and is carried over to the sentence cell's flags.
        setRowLock(row, m_grid.GetCellTextAt(pointeditor::kLockColumn, row).value_or(QString()) ==
                            QString::fromUtf16(pointeditor::kLockedOn));
        m_grid.Refresh(kRefreshFromOrigin);
        return;
    }
    // A locked sentence is not replaced, although its regenerate cell can still be clicked.
    if (column != pointeditor::kRegenerateColumn || m_rowLocks[static_cast<size_t>(row)]) {
        return;
    }
    const int viewpoint = points[static_cast<size_t>(row)].viewpointCode;
    // Works out the one viewpoint again; the result is then fetched from m_eval like a loaded
    // record. No records, or none for this viewpoint, gives an empty sentence.
    m_eval.Recalculate(currentPupilId(), m_termCode, m_subjectCode, viewpoint);
    QString standard;
    if (!m_eval.records().empty()) {
        const records::_stTermEndPointRecord* record = m_eval.FindPoint(viewpoint);
        standard = record ? record->opinion : QString();
    }
    // Line breaks are normalised before the cut because CR LF counts as two characters: a text of
    // 254 characters with one bare LF grows to 255 and just fits, and one of 255 loses its last
    // character.
    standard = platform::text::cutCharacters(NormaliseLineBreaks(standard), kSentenceLength);
    // An equal text is left alone, so regenerating a sentence that already is the standard one
    // does not count as a change.
    if (m_grid.GetCellTextAt(pointeditor::kSentenceColumn, row).value_or(QString()) != standard) {
        m_grid.SetCellTextAt(pointeditor::kSentenceColumn, row, standard, std::nullopt, false, true);
    }
}

// Collects a record for each viewpoint, changed or not, and hands them to the store in one call.
// External work is refused with false before anything is read.
bool CRepPointSentenceDlg::Save() {
    if (m_externalWork) {
        return false;
    }
    progress(20, kSavingText);
    std::vector<records::_stTermEndPointRecord> records;
    const std::vector<records::_stPointKindRow>& points = m_points.result();
    for (size_t i = 0; i < points.size(); ++i) {
        const int row = static_cast<int>(i);
        records::_stTermEndPointRecord r;
        // Pupil and term are taken from the editor's current state, so callers that switch either
        // have to save before they switch.
        r.pupilId = currentPupilId();
        r.viewpointCode = points[i].viewpointCode;
        r.termCode = m_termCode;
        // Cut again on the way out, so that the stored text keeps to kSentenceLength however it
        // got into the cell.
        r.opinion = platform::text::cutCharacters(
            m_grid.GetCellTextAt(pointeditor::kSentenceColumn, row).value_or(QString()), kSentenceLength);
        // A missing cell text compares unequal and is saved as unlocked.
        r.locked = m_grid.GetCellTextAt(pointeditor::kLockColumn, row).value_or(QString()) ==
                   QString::fromUtf16(pointeditor::kLockedOn);
        records.push_back(std::move(r));
    }
    progress(40, kSavingText);
    const records::OpinionSaveResult result = m_eval.SaveOpinions(records);
    if (!result.saved) {
        // The store has said why; the texts stay on screen to be saved again.
        progress(0, nullptr);
        return false;
    }
    progress(80, kSavingText);
    // Done after the store accepted the records. On the failure path above the changed cells stay
    // listed, so the editor still counts as changed.
    m_grid.clearChangedCells();
    m_saved = true;
    if (m_owner) {
        m_owner->SentencesSaved();
    }
    progress(100, kSavingText);
    return true;
}

void CRepPointSentenceDlg::OnSubjectChanged() {
    const int position = m_subjectCombo.GetCurSel();
    // Covers an empty selection and a notice for the subject already shown, which would otherwise
    // reload the grid and drop its edits.
    if (position < 0 || position == m_subjectPosition || position >= static_cast<int>(m_subjectCodes.size())) {
        return;
    }
    // The old subject's code and viewpoints are still in place here, and Save needs them to match
    // the rows. On cancel the combo goes back to the remembered position and nothing else has
    // changed.
    if (ConfirmSave() == platform::ui::IDCANCEL) {
        m_subjectCombo.SetCurSel(m_subjectPosition);
        return;
    }
    m_subjectPosition = position;
    m_subjectCode = m_subjectCodes[static_cast<size_t>(position)];
    // The new subject has its own viewpoints, so the list is read before the rows are rebuilt from
    // it.
    loadViewpoints();
    LoadPupil();
    m_context.SelectSubject(m_subjectCode);
}

// Works like OnSubjectChanged but keeps the viewpoints, which depend on subject and grade and not
// on the term.
void CRepPointSentenceDlg::OnPeriodChanged() {
    QComboBox* periods = periodCombo();
    const int position = periods ? periods->currentIndex() : -1;
    if (position < 0 || position == m_termPosition || position >= static_cast<int>(m_termCodes.size())) {
        return;
    }
    if (ConfirmSave() == platform::ui::IDCANCEL) {
        // The remembered position is -1 if the editor was opened on a term the list lacks;
        // cancelling then returns the combo to showing no item.
        periods->setCurrentIndex(m_termPosition);
        return;
    }
    m_termPosition = position;
    m_termCode = m_termCodes[static_cast<size_t>(position)];
    LoadPupil();
}

// The subject code is -1 if no subject could be listed; the context's own choice is then left as
// it is.
void CRepPointSentenceDlg::Close() {
    // The calling view follows the editor's subject.
    if (m_subjectCode >= 0) {
        m_context.SelectSubject(m_subjectCode);
    }
    CChildSelectBaseDlg::Close();
}

// Sends the window's close button through Close(). If the dialog is still visible afterwards it
// has not closed, and ignoring the event stops Qt from closing it.
void CRepPointSentenceDlg::closeEvent(QCloseEvent* event) {
    Close();
    if (isVisible()) {
        event->ignore();
    }
}

// Notices that arrive before the dialog is loaded, such as those from filling the combos, pass to
// the base class instead of starting a reload.
void CRepPointSentenceDlg::onCommand(int id, int code) {
    if (isLoaded() && id == pointeditor::kSubjectCombo && code == platform::ui::CBN_EX_SELCHANGE_DELAYED) {
        OnSubjectChanged();
        return;
    }
    if (isLoaded() && id == pointeditor::kPeriodCombo && code == platform::ui::CBN_SELCHANGE) {
        OnPeriodChanged();
        return;
    }
    CChildSelectBaseDlg::onCommand(id, code);
}

long CRepPointSentenceDlg::onMessage(int message, const std::any& payload) {
    if (message == controls::WM_EXGRID_CELLCLICK) {
        // The pointer form of any_cast gives null for a payload of another type instead of
        // throwing. A notice without a column is dropped too, as there is no index to act on.
        if (const auto* notice = std::any_cast<controls::GridCellNotice>(&payload); notice && notice->column) {
            OnGridCellClick(notice->column->index, notice->row);
        }
        return 0;
    }
    return CChildSelectBaseDlg::onMessage(message, payload);
}

// Paints the heading band and the frame around the grid on top of the base's painting. The fill
// comes first, since the rules lie on its edges, and the black outline last, so that it wins where
// it meets the grey rules.
void CRepPointSentenceDlg::paintEvent(QPaintEvent* event) {
    CChildSelectBaseDlg::paintEvent(event);
    platform::paint::PaintContext pc(*this, event);
    const auto line = [&pc](int x1, int y1, int x2, int y2) {
        pc.MoveTo(x1, y1);
        pc.LineTo(x2, y2);
    };
    pc.FillSolidRect(QRect(QPoint(pointeditor::kBandLeft, pointeditor::kBandTop),
                           QPoint(pointeditor::kBandRight - 1, pointeditor::kBandBottom - 1)),
                     pointeditor::kBandColour);
    pc.OpenPen(platform::paint::kCosmeticPen, pointeditor::kGreyRule, 1, platform::paint::PS_SOLID);
    line(pointeditor::kBandLeft, pointeditor::kBandTop + 1, pointeditor::kBandRight, pointeditor::kBandTop + 1);
    line(pointeditor::kBandLeft, pointeditor::kBandBottom, pointeditor::kBandRight, pointeditor::kBandBottom);
    line(pointeditor::kBandLeft + 1, pointeditor::kBandTop, pointeditor::kBandLeft + 1, pointeditor::kBandBottom);
    line(pointeditor::kBandRight - 1, pointeditor::kBandTop, pointeditor::kBandRight - 1, pointeditor::kBandBottom);
    // The column rules run from the band down to the frame's bottom, at the same x values
    // placeControls uses for the headings.
    for (const int x : pointeditor::kColumnRules) {
        line(x, pointeditor::kBandTop, x, pointeditor::kFrameBottom - 1);
    }
    pc.ClosePen();
    pc.OpenPen(platform::paint::kCosmeticPen, pointeditor::kBlackRule, 1, platform::paint::PS_SOLID);
    line(pointeditor::kBandLeft, pointeditor::kBandTop, pointeditor::kBandRight, pointeditor::kBandTop);
    line(pointeditor::kBandLeft, pointeditor::kFrameBottom, pointeditor::kBandRight, pointeditor::kFrameBottom);
    line(pointeditor::kBandLeft, pointeditor::kBandTop, pointeditor::kBandLeft, pointeditor::kFrameBottom - 1);
    line(pointeditor::kBandRight, pointeditor::kBandTop, pointeditor::kBandRight, pointeditor::kFrameBottom - 1);
    pc.ClosePen();
}

}  // namespace sentences::screens
