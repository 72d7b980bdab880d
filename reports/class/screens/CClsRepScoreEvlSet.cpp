/*
 * Lets the teacher change one pupil's grades in one subject, period by period, beside the
 * viewpoint marks they rest on. Opening the dialog fills the subject combo, builds four grids that
 * together look like one table, and starts the base dialog's pupil selector. LoadPupil then
 * redraws everything for the current pupil and m_subjectCode, and a click on a grade cell steps
 * its value and flags the period in m_changed. SaveGrades hands the flagged periods to the
 * manager. The chosen subject is also written to the class context, so both must change together.
 */
#include "reports/class/screens/CClsRepScoreEvlSet.h"

#include "app/CMainFrame.h"
#include "app/ControlFonts.h"
#include "app/LockedLabel.h"
#include "app/ScreenColours.h"
#include "app/ScreenGuard.h"
#include "classcontext/CClassContext.h"
#include "classdata/CTermViewpointResults.h"
#include "classdata/DocumentAccess.h"
#include "controls/CExStatusBar.h"
#include "controls/grid/GridMessages.h"
#include "evaluation/GuidePeriodGrades.h"
#include "platform/paint/BrushSlots.h"
#include "platform/paint/Font.h"
#include "platform/paint/ImageCache.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/PaintContext.h"
#include "platform/text/WholeCharacters.h"
#include "platform/ui/Notifications.h"
#include "reports/class/screens/ClassTallyScreen.h"
#include "reports/class/screens/GradeEditorIds.h"
#include "store/CExceptionAppDb.h"
#include "store/ClassValues.h"
#include "store/ClassXml.h"
#include "subjectdata/choice/IndRepChoiceControls.h"

#include <QCloseEvent>
#include <QIcon>
#include <QLabel>

namespace reports::classscreens {

using namespace gradeedit;
using evaluation::kGuidePeriods;
using evaluation::kGuideYear;

namespace {

constexpr int kProgramIcon = 102;
constexpr int kRefreshFromOrigin = 1;
constexpr int kRefreshAll = 3;
// Milliseconds before a combo reports a new choice. SubjectChanged runs on the delayed notice
// only, because it may ask about unsaved grades and reloads the whole table.
constexpr int kCombosDelayMs = 300;
using store::classxml::kThreeTerms;
// The table keeps three term columns whatever the school's division; a school without a third term
// sees that column greyed.
constexpr int kTermsShown = 3;
using store::classxml::kViewpointNameLength;
// The lowest grades of the class that have grades at all.
constexpr int kFirstGradedGrade = 3;

// Filled by position, so the order of the ids decides which control the selector treats as spin,
// number, name, next, previous, save, cancel and apply.
const pupils::ChildSelectControlIds kSelectorIds = {
    {kSpin, gradeedit::kNumberEdit, gradeedit::kNameCombo, gradeedit::kNextButton, gradeedit::kPrevButton},
    gradeedit::kSaveAndCloseButton,
    gradeedit::kCancelButton,
    gradeedit::kApplyButton};

// Captions and buttons take one font slot, the input controls and the hint another. An id missing
// here gets no font from ApplyControlFonts.
constexpr std::array kFonts = {app::ControlFont{gradeedit::kPupilGroup, gradeedit::kLabelFont},
                               app::ControlFont{gradeedit::kNumberLabel, gradeedit::kLabelFont},
                               app::ControlFont{gradeedit::kNameLabel, gradeedit::kLabelFont},
                               app::ControlFont{gradeedit::kPrevButton, gradeedit::kLabelFont},
                               app::ControlFont{gradeedit::kNextButton, gradeedit::kLabelFont},
                               app::ControlFont{gradeedit::kSubjectGroup, gradeedit::kLabelFont},
                               app::ControlFont{gradeedit::kSaveAndCloseButton, gradeedit::kLabelFont},
                               app::ControlFont{gradeedit::kCancelButton, gradeedit::kLabelFont},
                               app::ControlFont{gradeedit::kApplyButton, gradeedit::kLabelFont},
                               app::ControlFont{gradeedit::kViewpointHeader, gradeedit::kLabelFont},
                               app::ControlFont{gradeedit::kGradeLabel, gradeedit::kLabelFont},
                               app::ControlFont{gradeedit::kTableTitle, gradeedit::kLabelFont},
                               app::ControlFont{gradeedit::kNumberEdit, gradeedit::kTextFont},
                               app::ControlFont{gradeedit::kNameCombo, gradeedit::kTextFont},
                               app::ControlFont{gradeedit::kSubjectCombo, gradeedit::kTextFont},
                               app::ControlFont{gradeedit::kHint, gradeedit::kTextFont}};

// The colour of a mark's text; none for what is no mark.
std::optional<platform::paint::ColorRef> markColour(const QString& mark) {
    // Built once, on the first call. The comparison is exact, so a lower-case letter or an empty
    // mark matches nothing, and the caller then leaves the cell's colour alone.
    static const std::array<std::pair<QString, platform::paint::ColorRef>, 5> kColours = {
        std::pair{u"A"_qs, platform::paint::rgb(255, 0, 0)}, std::pair{u"B"_qs, platform::paint::rgb(0, 128, 0)},
        std::pair{u"C"_qs, platform::paint::rgb(0, 0, 139)}, std::pair{u"D"_qs, platform::paint::rgb(171, 46, 128)},
        std::pair{u"E"_qs, platform::paint::rgb(189, 74, 42)}};
    for (const auto& [text, colour] : kColours) {
        if (mark == text) {
            return colour;
        }
    }
    return std::nullopt;
}

// Falls back to the open class when there is no manager or it has no context. The constructor
// needs a reference before onInitDialog gets the chance to turn a null manager away.
classcontext::CClassContext& contextOf(evaluation::CGuideRepEvaluationMgr* manager) {
    classcontext::CClassContext* context = manager ? manager->classContext() : nullptr;
    return context ? *context : *classdata::OpenClassContext();
}

// Gives a copy of the frame's font, or nothing when there is no main frame or the slot holds no
// font.
std::optional<QFont> frameFont(int slot) {
    const app::CMainFrame* frame = app::GetMainFrame();
    const platform::paint::Font* font = frame ? frame->GetFont(slot) : nullptr;
    return font ? std::optional<QFont>(font->qfont()) : std::nullopt;
}

}  // namespace

// The manager and the results are used through the pointers for as long as the dialog lives, so
// both must outlast it. Null is accepted here and refused in onInitDialog.
CClsRepScoreEvlSet::CClsRepScoreEvlSet(int pupilId, int levelCount, evaluation::CGuideRepEvaluationMgr* manager,
                                       const classdata::CTermViewpointResults* results, QWidget* parent)
    : CChildSelectBaseDlg(gradeedit::kTemplate, platform::ui::WindowKind::Dialog, parent, pupilId, &contextOf(manager)),
      m_utility(contextOf(manager)),
      m_levelCount(levelCount),
      m_manager(manager),
      m_results(results) {
    // Holds only until the first showMarks, which replaces m_totals as a whole.
    m_totals.levels = 5;
}

CClsRepScoreEvlSet::~CClsRepScoreEvlSet() {
    // The grids were given the frame's status bar, so text of theirs could stay in its first pane
    // after the dialog has gone. The frame or its bar may already be missing, hence both checks.
    if (app::CMainFrame* frame = app::GetMainFrame(); frame && frame->GetStatusBar()) {
        frame->GetStatusBar()->SetPaneText(0, {});
    }
}

bool CClsRepScoreEvlSet::onInitDialog() {
    // The pointers are tested before the base dialog is set up, since nearly every later step
    // reads through them.
    if (!m_manager || !m_results || !CChildSelectBaseDlg::onInitDialog()) {
        return false;
    }
    setWindowIcon(QIcon(platform::paint::pictureResourcePath(kProgramIcon)));
    app::ApplyControlFonts(*this, kFonts);
    app::FillWithFrameBrush(*this, platform::paint::kDialogBackgroundBrush);
    m_subjectCombo.SubclassDlgItem(gradeedit::kSubjectCombo, this);
    // Read before the combo is filled: takeListedSubjects ends by selecting a subject in this same
    // context, which may differ from the one found here.
    const int current = contextOf(m_manager).screen().currentSubjectCode;
    subjectdata::FillSubjectCombo(m_utility, m_subjectCombo);
    takeListedSubjects(current);
    m_subjectCombo.SetSelChangeDelay(kCombosDelayMs);
    showTermLabels();
    createGrids();
    placeLabels();
    // Comes after the subject and the grids, because LoadPupil reads m_subjectCode and writes into
    // grids that must already exist.
    if (!StartSelector(kSelectorIds)) {
        return false;
    }
    selector().nameCombo().SetSelChangeDelay(kCombosDelayMs);
    return true;
}

void CClsRepScoreEvlSet::showTermLabels() {
    const bool threeTerms = contextOf(m_manager).screen().header.termDivision == kThreeTerms;
    const std::array<QString, 4> texts = threeTerms ? std::array<QString, 4>{u"1学期"_qs, u"2学期"_qs, u"3学期"_qs, {}}
                                                    : std::array<QString, 4>{u"前期"_qs, u"後期"_qs, {}, {}};
    for (size_t i = 0; i < texts.size(); ++i) {
        // The fourth label is the lower half of the third term's heading. With three terms it
        // keeps the text it has; with two terms both the third and the fourth label are blanked,
        // since that column is greyed.
        if (threeTerms && i == texts.size() - 1) {
            continue;
        }
        setItemText(kTermLabels[i], texts[i]);
    }
}

void CClsRepScoreEvlSet::createGrids() {
    using controls::GridCellType;
    // Creates one grid and gives it its place and row height. On false the caller defines no
    // columns, so nothing is set up on a grid that was not created.
    const auto make = [this](controls::CExGrid& grid, int id, QRect place, int rowHeight) {
        if (!grid.Create(id, this)) {
            return false;
        }
        if (app::CMainFrame* frame = app::GetMainFrame()) {
            grid.setStatusBar(frame->GetStatusBar());
        }
        grid.Setup(rowHeight, kGridStyle);
        // The table shows every viewpoint a subject has: the grids need no scroll bars.
        grid.setScrollingDisabled(true, true);
        grid.setGeometry(place);
        return true;
    };
    if (make(m_viewpointGrid, kViewpointGrid, QRect(kViewpointGridLeft, kGridTop, kViewpointGridWidth, kMarkGridHeight),
             kMarkRowHeight)) {
        // The name takes column 0, so here a term's number is also its column: term 2 is column 2.
        // In the term grade grid the same term is column 1.
        m_viewpointGrid.DefineColumn(QString::fromUtf16(kViewpointColumn), 0, kViewpointWidth, GridCellType::Text,
                                     kMarkFlags);
        for (int term = 0; term < kTermsShown; ++term) {
            m_viewpointGrid.DefineColumn(QString::fromUtf16(kTermMarkColumns[term]), term + 1, kMarkWidth,
                                         GridCellType::Text, kMarkFlags);
        }
    }
    if (make(m_yearViewpointGrid, kYearViewpointGrid, QRect(kYearGridLeft, kGridTop, kYearGridWidth, kMarkGridHeight),
             kMarkRowHeight)) {
        m_yearViewpointGrid.DefineColumn(QString::fromUtf16(kYearMarkColumn), 0, kYearWidth, GridCellType::Text,
                                         kMarkFlags);
    }
    const std::optional<QFont> gradeFont = frameFont(kGradeFont);
    if (make(m_termGradeGrid, kTermGradeGrid,
             QRect(kTermGradeGridLeft, kGradeGridTop, kTermGradeGridWidth, kGradeGridHeight), kGradeRowHeight)) {
        for (int term = 0; term < kTermsShown; ++term) {
            // The column names do more than label: onMessage finds the clicked period by comparing
            // them, so each grade column needs a name of its own.
            m_termGradeGrid.DefineColumn(QString::fromUtf16(kTermGradeColumns[term]), term, kMarkWidth,
                                         GridCellType::Text, kGradeFlags, gradeFont);
            // The grade grids get their single row here, once. LoadPupil empties only the mark
            // grids, so these cells, with their fonts, flags and colours, pass from pupil to pupil
            // and have to be reset in showGrades.
            m_termGradeGrid.AddCell(term, controls::kAppendPosition, kGradeRowHeight, {});
        }
    }
    if (make(m_yearGradeGrid, kYearGradeGrid, QRect(kYearGridLeft, kGradeGridTop, kYearGridWidth, kGradeGridHeight),
             kGradeRowHeight)) {
        m_yearGradeGrid.DefineColumn(QString::fromUtf16(kYearGradeColumn), 0, kYearWidth, GridCellType::Text,
                                     kGradeFlags, gradeFont);
        m_yearGradeGrid.AddCell(0, controls::kAppendPosition, kGradeRowHeight, {});
    }
}

// The header texts sit in the cells of the table the dialog draws.
void CClsRepScoreEvlSet::placeLabels() {
    // The free height between two rules. With rules at 30 and 50, for example, a label starts at
    // 31 and is 19 high, ending at 49, so it covers neither line that paintEvent draws.
    const int headerHeight = kHeaderMiddle - kTitleBottom - 1;
    std::vector<std::pair<int, QRect>> places = {
        {gradeedit::kTableTitle,
         QRect(kTableLeft + 1, kTableTop + 1, kTableRight - kTableLeft - 2, kTitleBottom - kTableTop - 1)},
        {gradeedit::kViewpointHeader,
         QRect(kTableLeft + 1, kTitleBottom + 1, kFirstTermLeft - kTableLeft - 1, kHeaderBottom - kTitleBottom - 1)},
        {gradeedit::kGradeLabel,
         QRect(kTableLeft + 1, kMarksBottom + 1, kFirstTermLeft - kTableLeft - 1, kGradesBottom - kMarksBottom - 2)}};
    int left = kFirstTermLeft + 1;
    for (int term = 0; term < kTermsShown; ++term) {
        places.emplace_back(kTermLabels[term], QRect(left, kTitleBottom + 1, kMarkWidth - 1, headerHeight));
        left += kMarkWidth;
    }
    // Two mark widths past the first term is the third term's column; this label sits below the
    // middle rule, under the heading placed there by the loop.
    places.emplace_back(kTermLabels[kTermsShown],
                        QRect(kFirstTermLeft + 1 + 2 * kMarkWidth, kHeaderMiddle + 1, kMarkWidth - 1, headerHeight));
    for (const auto& [id, rect] : places) {
        if (auto* label = itemAs<QLabel>(id)) {
            label->setGeometry(rect);
            label->setAlignment(Qt::AlignCenter);
        }
    }
    // The year's heading has no id of its own: it is the label over the year column.
    for (auto* label : findChildren<QLabel*>()) {
        // Found by its wording, so the template's text must stay equal to kYearGradeColumn, or the
        // label is left where the template put it.
        if (platform::ui::controlIdOf(label) < 0 && label->text() == QString::fromUtf16(kYearGradeColumn)) {
            label->setGeometry(kYearGridLeft, kTitleBottom + 1, kYearGridWidth, headerHeight);
            label->setAlignment(Qt::AlignCenter);
        }
    }
}

void CClsRepScoreEvlSet::progress(int percent, const QString& text) const {
    if (app::CMainFrame* frame = app::GetMainFrame()) {
        frame->ShowProgress(percent, text);
    }
}

bool CClsRepScoreEvlSet::loadViewpoints() {
    // Emptied before the guarded read, so a failed load leaves no viewpoints of the former subject
    // behind.
    m_viewpoints.clear();
    return app::RunGuarded([&] {
        m_viewpoints = evaluation::LoadGradedViewpoints(contextOf(m_manager), m_subjectCode);
        for (evaluation::GradedViewpoint& viewpoint : m_viewpoints) {
            viewpoint.name = platform::text::cutCharacters(viewpoint.name, kViewpointNameLength);
        }
    });
}

// The list names the subjects; each is kept by its 教科コード, so that a subject the list leaves out never shifts
// the others.
void CClsRepScoreEvlSet::takeListedSubjects(int currentCode) {
    // Builds m_subjectCodes parallel to the combo: entry i is the code of item i. The match is by
    // name, and of two subjects with the same name the first one's code is taken.
    const std::vector<classcontext::SubjectInfo> subjects = contextOf(m_manager).GetSubjectList();
    m_subjectCodes.clear();
    for (int item = 0; item < m_subjectCombo.count(); ++item) {
        const auto found =
            std::find_if(subjects.begin(), subjects.end(), [&](const classcontext::SubjectInfo& subject) {
                return subject.subjectName == m_subjectCombo.itemText(item);
            });
        // An item without a match still takes a place, as -1, so the later items keep their index.
        // SubjectChanged ignores a choice of such an item.
        m_subjectCodes.push_back(found == subjects.end() ? -1 : found->subjectCode);
    }
    // The current subject when the list has it, else the first.
    const auto current = std::find(m_subjectCodes.begin(), m_subjectCodes.end(), currentCode);
    m_subjectCombo.SetCurSel(current == m_subjectCodes.end() ? 0 : static_cast<int>(current - m_subjectCodes.begin()));
    // Read back through codeOfItem, whose range check gives -1 when the combo lists nothing.
    m_subjectCode = codeOfItem(m_subjectCombo.GetCurSel());
    contextOf(m_manager).SelectSubject(m_subjectCode);
}

int CClsRepScoreEvlSet::codeOfItem(int item) const {
    return item >= 0 && item < static_cast<int>(m_subjectCodes.size()) ? m_subjectCodes[static_cast<size_t>(item)] : -1;
}

void CClsRepScoreEvlSet::LoadPupil() {
    // Drops the flags without asking, so unsaved clicks must be dealt with before this is called,
    // as SubjectChanged does through ConfirmSave.
    m_changed.fill(false);
    progress(20, QString::fromUtf16(kLoadingText));
    if (!loadViewpoints()) {
        // The class cannot be read: the user is being logged out.
        endDialog(1);
        return;
    }
    progress(40, QString::fromUtf16(kLoadingText));
    m_viewpointGrid.DeleteAllRows();
    m_yearViewpointGrid.DeleteAllRows();
    // Both mark grids get one row for each viewpoint in the same order, so row r stands for
    // m_viewpoints[r] in either. The cells are added empty because showMarks only sets text on
    // cells that exist.
    for (const evaluation::GradedViewpoint& viewpoint : m_viewpoints) {
        m_viewpointGrid.AddCell(0, controls::kAppendPosition, kMarkRowHeight, viewpoint.name);
        for (int term = 1; term <= kTermsShown; ++term) {
            m_viewpointGrid.AddCell(term, controls::kAppendPosition, kMarkRowHeight, {});
        }
        m_yearViewpointGrid.AddCell(0, controls::kAppendPosition, kMarkRowHeight, {});
    }
    progress(60, QString::fromUtf16(kLoadingText));
    showMarks();
    progress(80, QString::fromUtf16(kLoadingText));
    // Needs the m_totals that showMarks has just computed. Run earlier, it would work the grades
    // out from the previous pupil's or subject's points.
    showGrades();
    showTakeOut();
    for (controls::CExGrid* grid : {&m_viewpointGrid, &m_yearViewpointGrid, &m_termGradeGrid, &m_yearGradeGrid}) {
        grid->RecalcExtent();
        grid->UpdateScrollBars(true);
        grid->Refresh(kRefreshFromOrigin);
    }
    progress(100, QString::fromUtf16(kLoadingText));
}

void CClsRepScoreEvlSet::showMarks() {
    const classcontext::CClassContext& ctx = contextOf(m_manager);
    const auto& terms = ctx.screen().termSelection;
    const int termCount = ctx.screen().header.termDivision;
    const int pupil = currentPupilId();
    // Writes a mark and colours it when it is a known letter. Other text keeps the cell's default
    // colour, as the rows were newly made in LoadPupil.
    const auto put = [](controls::CExGrid& grid, int column, int row, const QString& mark) {
        grid.SetCellTextAt(column, row, mark, std::nullopt, true, false);
        if (const auto colour = markColour(mark)) {
            grid.SetCellColors(column, row, controls::kKeepColor, *colour);
        }
    };
    for (size_t row = 0; row < m_viewpoints.size(); ++row) {
        const int r = static_cast<int>(row);
        const int viewpoint = m_viewpoints[row].code;
        for (int term = 1; term <= kTermsShown; ++term) {
            // Leaves the cell blank for a term beyond the school's division or beyond the
            // selection list. The list counts from 0: term 1 reads terms[0].
            if (term > termCount || static_cast<size_t>(term) > terms.size()) {
                continue;
            }
            put(m_viewpointGrid, term, r,
                m_results->GetMark(pupil, m_subjectCode, terms[static_cast<size_t>(term - 1)].termCode, viewpoint));
        }
        put(m_yearViewpointGrid, 0, r, m_results->GetMark(pupil, m_subjectCode, kGuideYear, viewpoint));
    }
    // The points of the marks shown, as the class score list counts them for the same grades.
    m_totals = evaluation::PeriodMarkPoints(ctx, *m_results, pupil, m_subjectCode, m_viewpoints);
    // Done after the marks are written, since greying also clears the column's text.
    if (termCount != kThreeTerms) {
        greyColumn(m_viewpointGrid, kTermsShown);
    }
}

void CClsRepScoreEvlSet::writeGrade(controls::CExGrid& grid, int column, int grade) {
    grid.SetCellTextAt(column, 0, QString::number(grade), std::nullopt, true, false);
    // Both flags are cleared before selectable is added back, so a cell that was greyed for the
    // previous pupil takes clicks again. The white and black below undo the grey colours for the
    // same reason.
    grid.SetCellFlagsAt(column, 0, controls::kCellSelectable | controls::kCellDisabled, controls::kFlagsClear);
    grid.SetCellFlagsAt(column, 0, controls::kCellSelectable, controls::kFlagsAdd);
    grid.SetCellColors(column, 0, kWhite, kBlack);
}

// Called without a text it leaves the cell empty, and an empty cell is one that ClickGrade
// ignores.
void CClsRepScoreEvlSet::greyCell(controls::CExGrid& grid, int column, const QString& text) {
    grid.SetCellTextAt(column, 0, text, std::nullopt, true, false);
    grid.SetCellFlagsAt(column, 0, controls::kCellSelectable, controls::kFlagsClear);
    grid.SetCellColors(column, 0, kGreyBack, kGreyText);
}

void CClsRepScoreEvlSet::greyColumn(controls::CExGrid& grid, int column) {
    for (int row = 0; row < grid.GetRowCount(); ++row) {
        grid.SetCellTextAt(column, row, {}, std::nullopt, true, false);
        grid.SetCellColors(column, row, kGreyBack, kGreyText);
    }
}

void CClsRepScoreEvlSet::showGrades() {
    const classcontext::CClassContext& ctx = contextOf(m_manager);
    const std::optional<QFont> gradeFont = frameFont(kGradeFont);
    // A click may have left the recalculation font in a cell, and the cells are reused for the
    // next pupil, so the grade font is put back first.
    for (controls::CExGrid* grid : {&m_termGradeGrid, &m_yearGradeGrid}) {
        for (int column = 0; column < grid->columnCount(); ++column) {
            if (controls::GridCell* cell = grid->GetCell(column, 0)) {
                cell->font = gradeFont;
            }
        }
    }
    const int termCount = ctx.screen().header.termDivision;
    if (ctx.screen().header.grade < kFirstGradedGrade) {
        greyCell(m_yearGradeGrid, 0);
        for (int term = 0; term < kTermsShown; ++term) {
            greyCell(m_termGradeGrid, term);
        }
        return;
    }
    const int pupil = currentPupilId();
    // A pupil without a year mark keeps the grades his terms' marks earn, but none of them takes a click.
    const bool changeable = m_totals.yearCount > 0;
    // Runs over the year and then terms 1 to 3. In a school with two terms, period 3 is past
    // termCount, so no grade is asked for and its cell is greyed empty.
    for (int period = kGuideYear; period <= kTermsShown; ++period) {
        controls::CExGrid& grid = gradeGridOf(period);
        const int column = gradeColumnOf(period);
        const std::optional<int> grade =
            period > termCount
                ? std::nullopt
                : evaluation::PeriodGrade(*m_manager, m_totals, pupil, m_subjectCode, period, m_levelCount);
        // No grade gives an empty grey cell; a grade without a year mark is shown in grey;
        // otherwise the cell is written so that it can be clicked.
        if (!grade) {
            greyCell(grid, column);
        } else if (!changeable) {
            greyCell(grid, column, QString::number(*grade));
        } else {
            writeGrade(grid, column, *grade);
        }
    }
}

void CClsRepScoreEvlSet::showTakeOut() {
    auto* label = dynamic_cast<controls::CExStatic*>(item(kExternalWorkLabel));
    // Kept as a member because ClickGrade and SaveGrades test it too, beyond the buttons and grids
    // disabled here. Cancel stays as it was, so the dialog can still be left.
    m_takenOut = label && app::PaintLockedControl(*label, m_subjectCode);
    enableItem(gradeedit::kSaveAndCloseButton, !m_takenOut);
    enableItem(gradeedit::kApplyButton, !m_takenOut);
    // Neither grade row takes a click while the subject is out.
    m_yearGradeGrid.setEnabled(!m_takenOut);
    m_termGradeGrid.setEnabled(!m_takenOut);
}

controls::CExGrid& CClsRepScoreEvlSet::gradeGridOf(int period) {
    return period == kGuideYear ? m_yearGradeGrid : m_termGradeGrid;
}

// Goes with gradeGridOf: the year is column 0 of its own grid, while terms 1, 2 and 3 are columns
// 0, 1 and 2 of the term grid.
int CClsRepScoreEvlSet::gradeColumnOf(int period) const {
    return period == kGuideYear ? 0 : period - 1;
}

// Steps one period's grade. With five levels, 4 becomes 5, 5 becomes the recalculation text, and
// the next click gives 1, because that text reads as 0 and is counted up like any number.
void CClsRepScoreEvlSet::ClickGrade(int period) {
    if (period < kGuideYear || period >= kGuidePeriods) {
        return;
    }
    controls::CExGrid& grid = gradeGridOf(period);
    const int column = gradeColumnOf(period);
    // Ahead of the checks, so that a click that changes nothing leaves no cell selected either.
    grid.ClearSelection();
    const QString text = grid.GetCellTextAt(column, 0).value_or(QString());
    // An empty text means there is no grade to step: the term does not exist, none was worked out,
    // or the class is below the graded years.
    if (!m_takenOut && m_totals.yearCount > 0 && !text.isEmpty()) {
        const int value = text.toInt();
        controls::GridCell* cell = grid.GetCell(column, 0);
        if (value < m_levelCount) {
            grid.SetCellTextAt(column, 0, QString::number(value + 1), std::nullopt, true, false);
            cell->font = frameFont(kGradeFont);
        } else {
            grid.SetCellTextAt(column, 0, QString::fromUtf16(kRecalculateText), std::nullopt, true, false);
            cell->font = frameFont(kRecalculateFont);
        }
        // Set by the click itself, with no comparison to the stored grade: stepping all the way
        // round to the first value still counts as a change.
        m_changed[static_cast<size_t>(period)] = true;
    }
    grid.Refresh(kRefreshAll);
}

bool CClsRepScoreEvlSet::SaveGrades() {
    // Tested before m_takenOut, so having nothing to save counts as success even for a subject
    // that is taken out.
    if (IsUnchanged()) {
        return true;
    }
    if (m_takenOut) {
        return false;
    }
    // Keeps clicks out while the values are gathered and saved, so m_changed and the cells cannot
    // drift apart. Input is allowed again below whether or not the save succeeded.
    setEnabled(false);
    progress(20, QString::fromUtf16(kSavingText));
    // Periods that were not clicked stay 0, the same value the recalculation text gives. If the
    // year was stepped to 4 and term 2 to recalculation, the values are 4 and 0 and only m_changed
    // tells that 0 from term 1's, so the flags must go along to the manager.
    std::array<int, kGuidePeriods> values{};
    for (int period = kGuideYear; period < kGuidePeriods; ++period) {
        if (m_changed[static_cast<size_t>(period)]) {
            // "再計算" reads as no number: the stored grade goes.
            values[static_cast<size_t>(period)] =
                gradeGridOf(period).GetCellTextAt(gradeColumnOf(period), 0).value_or(QString()).toInt();
        }
    }
    progress(40, QString::fromUtf16(kSavingText));
    const bool saved = m_manager->SaveGrades(m_changed, currentPupilId(), m_subjectCode, values);
    progress(100, QString::fromUtf16(kSavingText));
    // After a failure the flags stay set, so the dialog still counts as changed and the same
    // grades can be saved again.
    if (saved) {
        m_changed.fill(false);
    }
    setEnabled(true);
    return saved;
}

bool CClsRepScoreEvlSet::IsUnchanged() {
    return std::none_of(m_changed.begin(), m_changed.end(), [](bool on) { return on; });
}

void CClsRepScoreEvlSet::Close() {
    // The subject the editor shows stays the current one.
    contextOf(m_manager).SelectSubject(m_subjectCode);
    CChildSelectBaseDlg::Close();
}

void CClsRepScoreEvlSet::SubjectChanged() {
    const int chosen = codeOfItem(m_subjectCombo.GetCurSel());
    // Covers an item without a code and a notice for the subject already shown, which would
    // otherwise reload the table and drop the flags.
    if (chosen < 0 || chosen == m_subjectCode) {
        return;
    }
    // Asked while m_subjectCode still names the old subject, because SaveGrades writes under that
    // code. Changing it first would store the grades under the newly chosen subject.
    if (ConfirmSave() == platform::ui::IDCANCEL) {
        const auto shown = std::find(m_subjectCodes.begin(), m_subjectCodes.end(), m_subjectCode);
        // Puts the combo back on the subject whose grades are still on screen.
        m_subjectCombo.SetCurSel(static_cast<int>(shown - m_subjectCodes.begin()));
        return;
    }
    m_subjectCode = chosen;
    contextOf(m_manager).SelectSubject(chosen);
    LoadPupil();
}

void CClsRepScoreEvlSet::onCommand(int id, int code) {
    if (id == gradeedit::kSubjectCombo) {
        if (code == platform::ui::CBN_EX_SELCHANGE_DELAYED) {
            SubjectChanged();
        }
        // Other notices of the subject combo end here and do not reach the base dialog.
        return;
    }
    CChildSelectBaseDlg::onCommand(id, code);
}

long CClsRepScoreEvlSet::onMessage(int message, const std::any& payload) {
    if (message == controls::WM_EXGRID_CELLCLICK) {
        // A payload of another type gives a null pointer and the message is dropped. The grids
        // share this one message, so the column name decides: term index 0 is period 1, and a name
        // that is no grade column does nothing.
        if (const auto* notice = std::any_cast<controls::GridCellNotice>(&payload)) {
            const QString& name = notice->columnName;
            if (name == QString::fromUtf16(kYearGradeColumn)) {
                ClickGrade(kGuideYear);
            }
            for (int term = 0; term < kTermsShown; ++term) {
                if (name == QString::fromUtf16(kTermGradeColumns[term])) {
                    ClickGrade(term + 1);
                }
            }
        }
        return 0;
    }
    return CChildSelectBaseDlg::onMessage(message, payload);
}

void CClsRepScoreEvlSet::closeEvent(QCloseEvent* event) {
    Close();
    // Still visible after Close means the dialog is staying open. The event is then ignored, as Qt
    // would otherwise hide the window.
    if (isVisible()) {
        event->ignore();
    }
}

void CClsRepScoreEvlSet::paintEvent(QPaintEvent* event) {
    // The base dialog paints first, then come the fills and last the rules, so that neither the
    // background nor a fill covers a line.
    CChildSelectBaseDlg::paintEvent(event);
    platform::paint::PaintContext pc(*this, event);
    const auto line = [&pc](int x1, int y1, int x2, int y2) {
        pc.MoveTo(x1, y1);
        pc.LineTo(x2, y2);
    };
    // A QRect made from two points includes both corners, hence the - 1: with a right edge of 100
    // the last filled column is 99.
    pc.FillSolidRect(QRect(QPoint(kTableLeft, kTableTop), QPoint(kTableRight - 1, kHeaderBottom - 1)), kHeaderBack);
    pc.FillSolidRect(QRect(kTableLeft + 1, kMarksBottom, kFirstTermLeft - kTableLeft - 1, kGradeGridHeight),
                     kHeaderBack);
    // A hollow brush makes the rectangles below draw outlines only, leaving the header fill
    // visible.
    pc.OpenBrush(platform::paint::BRUSH_HOLLOW, kRuleColour);
    pc.OpenPen(platform::paint::kCosmeticPen, kRuleColour, 1, platform::paint::PS_SOLID);
    pc.Rectangle(kTableLeft, kTableTop, kTableRight, kHeaderBottom);
    pc.Rectangle(kTableLeft, kHeaderBottom, kTableRight, kMarksBottom);
    // Starts one pixel above kMarksBottom, where a separate line follows, so marks and grades are
    // parted by two adjoining rules.
    pc.Rectangle(kTableLeft, kMarksBottom - 1, kTableRight, kGradesBottom);
    pc.CloseBrush();
    line(kTableRight - 1, kTableTop, kTableRight - 1, kHeaderBottom);
    line(kTableLeft, kTitleBottom, kTableRight - 1, kTitleBottom);
    line(kFirstTermLeft, kTitleBottom, kFirstTermLeft, kHeaderBottom);
    line(kYearRule, kTitleBottom, kYearRule, kGradesBottom - 1);
    line(kTableLeft, kMarksBottom, kTableRight - 1, kMarksBottom);
    pc.ClosePen();
    // The grey rules come after the dark ones because one lies on top of them: under the viewpoint
    // column the line at kMarksBottom is redrawn in grey.
    pc.OpenPen(platform::paint::kCosmeticPen, kGreyRule, 1, platform::paint::PS_SOLID);
    for (const int x : kTermRules) {
        line(x, kTitleBottom + 1, x, kHeaderBottom - 1);
    }
    line(kFirstTermLeft, kHeaderMiddle, kTableRight - 1, kHeaderMiddle);
    line(kYearRule + 1, kTitleBottom + 1, kYearRule + 1, kHeaderBottom - 1);
    line(kTableLeft + 1, kMarksBottom, kFirstTermLeft, kMarksBottom);
    pc.ClosePen();
}

}  // namespace reports::classscreens
