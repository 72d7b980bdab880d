/*
 * Edits one pupil's marks, the viewpoint wording and the term locks of one subject in a grid.
 * onInitDialog sizes the columns from the class's terms and levels and then starts the pupil
 * selector. LoadPupil reads the lists and locks again, and fillGrid turns them into rows. Clicks,
 * keys and Recompute change cells; Save collects the changed wording, the marks of all rows and
 * the lock boxes from the controls. Term index 0 stands for the year, and the grid's changed cells
 * together with m_savedLocks tell whether anything is unsaved.
 */
#include "records/views/CViewINDStudyRECEdit.h"

#include "app/CMainFrame.h"
#include "app/ControlFonts.h"
#include "app/LockedLabel.h"
#include "app/ProgramIcon.h"
#include "app/ScreenColours.h"
#include "app/ScreenGuard.h"
#include "classcontext/CClassContext.h"
#include "classdata/DisplayTables.h"
#include "classdata/EvaluationMarks.h"
#include "common/RunMode.h"
#include "controls/CExStatic.h"
#include "controls/grid/GridMessages.h"
#include "platform/paint/BrushSlots.h"
#include "platform/text/WholeCharacters.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/Prompts.h"
#include "records/views/StudyRecordEditIds.h"
#include "store/ClassValues.h"
#include "subjectdata/choice/IndRepChoiceControls.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QStyle>

namespace records::views {

using namespace studyedit;

namespace {

constexpr int kRefreshLayout = 1;
constexpr int kRefreshPending = 2;
constexpr int kMaxCharactersLimit = 2;
constexpr int kAllowedValuesLimit = 0x10;
constexpr int kComboDelayMs = 60;
using store::classxml::kThreeTerms;
constexpr int kLockBoxSize = 13;

const pupils::ChildSelectControlIds kSelectorIds = {
    {studyedit::kSpin, studyedit::kNumberEdit, studyedit::kNameCombo, studyedit::kNextButton, studyedit::kPrevButton},
    studyedit::kSaveAndCloseButton,
    studyedit::kCancelButton,
    studyedit::kApplyButton};

constexpr std::array kFonts = {app::ControlFont{studyedit::kNameCombo, studyedit::kTextFont},
                               app::ControlFont{studyedit::kSubjectCombo, studyedit::kTextFont},
                               app::ControlFont{studyedit::kViewpointLabel, studyedit::kTextFont},
                               app::ControlFont{studyedit::kWordingLabel, studyedit::kTextFont},
                               app::ControlFont{studyedit::kNumberEdit, studyedit::kTextFont},
                               app::ControlFont{studyedit::kLockLabel, studyedit::kTextFont},
                               app::ControlFont{studyedit::kHelpText, studyedit::kHelpFont},
                               app::ControlFont{studyedit::kPupilGroup, studyedit::kLabelFont},
                               app::ControlFont{studyedit::kNumberLabel, studyedit::kLabelFont},
                               app::ControlFont{studyedit::kNameLabel, studyedit::kLabelFont},
                               app::ControlFont{studyedit::kSubjectGroup, studyedit::kLabelFont},
                               app::ControlFont{studyedit::kRecomputeButton, studyedit::kLabelFont},
                               app::ControlFont{studyedit::kSaveAndCloseButton, studyedit::kLabelFont},
                               app::ControlFont{studyedit::kCancelButton, studyedit::kLabelFont},
                               app::ControlFont{studyedit::kApplyButton, studyedit::kLabelFont},
                               app::ControlFont{studyedit::kPrevButton, studyedit::kLabelFont},
                               app::ControlFont{studyedit::kNextButton, studyedit::kLabelFont}};

// The year mark after a click: empty, A, B, C (and D, E with five levels), then empty again.
QString nextYearMark(const QString& mark, int levels) {
    static const QString kMarks = u"ABCDE"_qs;
    if (mark.isEmpty()) {
        return kMarks.left(1);
    }
    const qsizetype at = kMarks.indexOf(mark);
    // With three levels C stands at index 2, and 2 + 1 >= 3 gives the empty mark; with five levels
    // the same C moves on to D. A mark that is not in the list also turns empty.
    return at < 0 || at + 1 >= levels ? QString() : kMarks.mid(at + 1, 1);
}

// Qt numbers its letter keys consecutively from Key_A, so three levels accept A to C and five
// accept A to E.
bool isYearMarkKey(int key, int levels) {
    return key >= Qt::Key_A && key < Qt::Key_A + levels;
}

}  // namespace

// The dialog shares ownership of the results map, but it holds the context and the record service
// by reference, so both must outlive it.
CViewINDStudyRECEdit::CViewINDStudyRECEdit(classcontext::CClassContext& context, CDbIndividualRecord& record,
                                           std::shared_ptr<const PupilPointResultMap> results, int pupilId,
                                           QWidget* parent)
    : CChildSelectBaseDlg(studyedit::kTemplate, platform::ui::WindowKind::Dialog, parent, pupilId, &context),
      m_context(context),
      m_record(record),
      m_results(std::move(results)),
      m_utility(context) {}

CViewINDStudyRECEdit::~CViewINDStudyRECEdit() = default;

bool CViewINDStudyRECEdit::onInitDialog() {
    if (!CChildSelectBaseDlg::onInitDialog()) {
        return false;
    }
    const bool read = app::RunGuarded([this] {
        m_wording = m_record.LoadViewpointWording(m_context, false);
        m_evaluations = m_record.LoadStudyEvaluations(m_context);
    });
    if (!read) {
        return false;
    }
    // The level and term counts are fixed here, before the grid exists, because the column
    // numbers, the widths, the choice of lock boxes and the reading of marks all derive from them.
    // A change of either while the dialog is open would not be noticed.
    m_levels = classdata::ClassEvaluationSteps(m_context) == classdata::EvaluationSteps::Five
                   ? store::classxml::kFiveLevels
                   : 3;
    // Any division other than three terms is handled as two.
    m_terms = m_context.screen().header.termDivision == kThreeTerms ? kThreeTerms : 2;
    m_resetButton.SubclassDlgItem(studyedit::kResetWordingButton, this);
    m_recomputeButton.SubclassDlgItem(studyedit::kRecomputeButton, this);
    m_subjectCombo.SubclassDlgItem(studyedit::kSubjectCombo, this);
    m_subjectCombo.SetSelChangeDelay(kComboDelayMs);
    app::UseProgramIcon(*this);
    app::FillWithFrameBrush(*this, platform::paint::kMainBackgroundBrush);
    if (!m_grid.Create(studyedit::kGrid, this)) {
        return false;
    }
    if (app::CMainFrame* frame = app::GetMainFrame()) {
        m_grid.setStatusBar(frame->GetStatusBar());
    }
    m_grid.Setup(studyedit::kRowHeight, studyedit::kGridStyle);
    // The columns fill the table; the grid's own vertical bar stands beside it.
    m_grid.setScrollingDisabled(false, true);
    // The grid is as wide as its columns plus the scroll bar, so the bar covers no column. Three
    // terms of three levels give 3 * 3 + 1 = 10 narrow columns, the last one for the year.
    const int barWidth = m_grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &m_grid);
    m_grid.setGeometry(studyedit::kGridLeft, studyedit::kGridTop,
                       studyedit::kViewpointWidth + studyedit::kWordingWidth +
                           studyedit::kLevelWidth * (m_terms * m_levels + 1) + 1 + barWidth,
                       studyedit::kGridHeight);
    defineColumns();
    placeControls();
    app::ApplyControlFonts(*this, kFonts);
    subjectdata::FillSubjectCombo(m_utility, m_subjectCombo);
    m_subjectCode = m_context.screen().currentSubjectCode;
    // This pass comes after kFonts and reaches every button below the dialog, check boxes
    // included. A button listed in kFonts therefore ends up with kButtonFont whenever the frame
    // has that font.
    if (app::CMainFrame* frame = app::GetMainFrame()) {
        for (auto* button : findChildren<QAbstractButton*>()) {
            if (const platform::paint::Font* font = frame->GetFont(studyedit::kButtonFont)) {
                button->setFont(font->qfont());
            }
        }
        if (const platform::paint::Font* font = frame->GetFont(studyedit::kComboFont)) {
            for (auto* combo : findChildren<QComboBox*>()) {
                combo->setFont(font->qfont());
            }
        }
    }
    // The selector starts last, so that a pupil load it sets off finds the columns, the lock boxes
    // and the subject combo ready.
    return StartSelector(kSelectorIds);
}

void CViewINDStudyRECEdit::defineColumns() {
    using controls::GridCellType;
    m_grid.DefineColumn(QString::fromUtf16(studyedit::kViewpointColumn), studyedit::kViewpointColumnIndex,
                        studyedit::kViewpointWidth, GridCellType::Text, studyedit::kViewpointFlags);
    std::optional<QFont> wordingFont;
    if (const app::CMainFrame* frame = app::GetMainFrame(); frame && frame->GetFont(studyedit::kTextFont)) {
        wordingFont = frame->GetFont(studyedit::kTextFont)->qfont();
    }
    m_grid.DefineColumn(QString::fromUtf16(studyedit::kWordingColumn), studyedit::kWordingColumnIndex,
                        studyedit::kWordingWidth, GridCellType::Text, studyedit::kWordingFlags, wordingFont);
    // The loop includes yearColumn(), so the year column shares the width and flags of the level
    // columns.
    for (int index = studyedit::kFirstLevelColumn; index <= yearColumn(); ++index) {
        m_grid.DefineColumn(QString::number(index - 1), index, studyedit::kLevelWidth, GridCellType::Text,
                            studyedit::kLevelFlags);
    }
}

// The term labels over each term's level columns and the lock boxes under them; the year's box under its column.
void CViewINDStudyRECEdit::placeControls() {
    const int termWidth = studyedit::kLevelWidth * m_levels;
    const bool five = m_levels == store::classxml::kFiveLevels;
    const bool threeTerms = m_terms == kThreeTerms;
    // Each combination of levels and terms has its own labels and its own year box. All of them
    // are hidden first, and then just the ones that fit the class are placed and shown.
    for (const int id : kAllTermLabels) {
        showItem(id, false);
    }
    for (const int id : kLockBoxes) {
        showItem(id, false);
    }
    std::vector<int> labels;
    if (threeTerms) {
        labels.assign((five ? kFiveLevelTermLabels : kThreeLevelTermLabels).begin(),
                      (five ? kFiveLevelTermLabels : kThreeLevelTermLabels).end());
    } else {
        labels.assign((five ? kFiveLevelHalfLabels : kThreeLevelHalfLabels).begin(),
                      (five ? kFiveLevelHalfLabels : kThreeLevelHalfLabels).end());
    }
    const std::array<int, 3>& termBoxes = five ? kFiveLevelTermBoxes : kThreeLevelTermBoxes;
    m_lockBoxes.clear();
    // The map is keyed by term index: 0 holds the year's box, 1 to m_terms the boxes of the terms.
    // Code that walks it, such as boxLocks and IsUnchanged, thus covers the year too.
    m_lockBoxes[0] =
        five ? (threeTerms ? studyedit::kYearBoxFiveLevelsThreeTerms : studyedit::kYearBoxFiveLevelsTwoTerms)
             : (threeTerms ? studyedit::kYearBoxThreeLevelsThreeTerms : studyedit::kYearBoxThreeLevelsTwoTerms);
    for (int t = 1; t <= m_terms; ++t) {
        m_lockBoxes[t] = termBoxes[static_cast<size_t>(t - 1)];
        // Terms count from 1 and the label and box arrays from 0, hence t - 1. With three levels
        // the second term starts three level widths to the right of the base.
        const int left = studyedit::kYearHeadingLeftBase + (t - 1) * termWidth;
        if (QWidget* label = item(labels[static_cast<size_t>(t - 1)])) {
            label->setGeometry(left + 1, studyedit::kBandTop, termWidth - 1,
                               studyedit::kLevelRuleTop - studyedit::kBandTop);
            label->show();
        }
    }
    const int lockTop =
        studyedit::kLockBandTop + (studyedit::kLockBandBottom - studyedit::kLockBandTop - kLockBoxSize) / 2;
    for (const auto& [term, box] : m_lockBoxes) {
        // The year follows the last term: with two terms of five levels its band begins ten level
        // widths to the right of the base. The box is then centred in the band of its term or of
        // the year.
        const int left = term == 0 ? studyedit::kYearHeadingLeftBase + m_terms * termWidth
                                   : studyedit::kYearHeadingLeftBase + (term - 1) * termWidth;
        const int width = term == 0 ? studyedit::kYearHeadingWidth : termWidth;
        if (QWidget* w = item(box)) {
            w->setGeometry(left + (width - kLockBoxSize) / 2, lockTop, kLockBoxSize, kLockBoxSize);
            w->show();
        }
    }
    const std::vector<std::pair<int, QRect>> places = {
        {studyedit::kViewpointLabel,
         QRect(studyedit::kBandLeft, studyedit::kBandTop, studyedit::kNameColumnRule - studyedit::kBandLeft,
               studyedit::kGridTop - studyedit::kBandTop)},
        {studyedit::kWordingLabel, QRect(studyedit::kNameColumnRule + 1, studyedit::kBandTop,
                                         studyedit::kYearHeadingLeftBase - studyedit::kNameColumnRule - 1,
                                         studyedit::kGridTop - studyedit::kBandTop)},
        {studyedit::kLockLabel, QRect(studyedit::kLockBandLeft + 2, studyedit::kLockBandTop,
                                      studyedit::kYearHeadingLeftBase - studyedit::kLockBandLeft - 4,
                                      studyedit::kLockBandBottom - studyedit::kLockBandTop)}};
    for (const auto& [id, rect] : places) {
        if (auto* label = itemAs<QLabel>(id)) {
            label->setGeometry(rect);
            label->setAlignment(Qt::AlignCenter);
            label->setWordWrap(true);
        }
    }
}

// Gives 0 for a term index the class does not have.
int CViewINDStudyRECEdit::lockBoxOf(int termIndex) const {
    const auto found = m_lockBoxes.find(termIndex);
    return found == m_lockBoxes.end() ? 0 : found->second;
}

// Gives -1 for a viewpoint without a row, as happens with viewpoints of other subjects; callers
// test for it before they touch a cell.
int CViewINDStudyRECEdit::rowOf(int viewpointCode) const {
    const auto found = m_rows.find(viewpointCode);
    return found == m_rows.end() ? -1 : found->second;
}

// The state comes from the check box and not from m_savedLocks, so a lock protects its term as
// soon as it is ticked, before any save. A term without a box counts as unlocked.
bool CViewINDStudyRECEdit::termLocked(int termIndex) const {
    const auto* box = itemAs<QAbstractButton>(lockBoxOf(termIndex));
    return box && box->isChecked();
}

void CViewINDStudyRECEdit::progress(int percent, const char16_t* text) const {
    if (app::CMainFrame* frame = app::GetMainFrame()) {
        frame->ShowProgress(percent, QString::fromUtf16(text));
    }
}

void CViewINDStudyRECEdit::LoadPupil() {
    const bool read = app::RunGuarded([this] {
        m_wording = m_record.LoadViewpointWording(m_context, false);
        progress(20, studyedit::kLoadingText);
        m_evaluations = m_record.LoadStudyEvaluations(m_context);
        progress(40, studyedit::kLoadingText);
        // The subject is taken from the context before the locks are read, because the locks
        // belong to a subject.
        m_subjectCode = m_context.screen().currentSubjectCode;
        progress(60, studyedit::kLoadingText);
        m_savedLocks = LoadStudyLocks(m_context, m_subjectCode);
        progress(80, studyedit::kLoadingText);
    });
    if (!read) {
        // The class cannot be read: the user is being logged out.
        endDialog(1);
        return;
    }
    fillGrid();
    progress(100, studyedit::kLoadingText);
}

// If the subject were listed more than once, the last entry would be returned.
const _stIndStudySubject* CViewINDStudyRECEdit::currentWording() const {
    const _stIndStudySubject* found = nullptr;
    if (m_wording) {
        for (const _stIndStudySubject& subject : *m_wording) {
            if (subject.subjectCode == m_subjectCode) {
                found = &subject;
            }
        }
    }
    return found;
}

void CViewINDStudyRECEdit::fillGrid() {
    // The record of changed cells is dropped before the rows it refers to are deleted.
    m_grid.clearChangedCells();
    checkExternalWork();
    m_grid.DeleteAllRows();
    m_rows.clear();
    int row = 0;
    if (m_wording) {
        for (const _stIndStudySubject& subject : *m_wording) {
            if (subject.subjectCode != m_subjectCode) {
                continue;
            }
            for (const _stIndStudyViewpoint& viewpoint : subject.viewpoints) {
                m_grid.AddCell(studyedit::kViewpointColumnIndex, controls::kAppendPosition, studyedit::kRowHeight,
                               viewpoint.name);
                m_grid.AddCell(studyedit::kWordingColumnIndex, controls::kAppendPosition, studyedit::kRowHeight,
                               viewpoint.wording);
                for (int column = studyedit::kFirstLevelColumn; column <= yearColumn(); ++column) {
                    m_grid.AddCell(column, controls::kAppendPosition, studyedit::kRowHeight, {});
                }
                // Each viewpoint appends one cell to every column of an emptied grid, so this
                // counter equals the row number in the grid. rowOf depends on that.
                m_rows[viewpoint.viewpointCode] = row++;
            }
        }
    }
    m_grid.Refresh(kRefreshLayout);

    const classdata::EvaluationSteps steps = classdata::ClassEvaluationSteps(m_context);
    const int pupilId = currentPupilId();
    bool saved = false;
    if (m_evaluations) {
        for (const _stIndStudyPupil& pupil : *m_evaluations) {
            if (pupil.pupilId != pupilId) {
                continue;
            }
            for (const _stIndStudyEval& evaluation : pupil.evaluations) {
                const int at = rowOf(evaluation.viewpointCode);
                if (at < 0) {
                    continue;
                }
                // The flag is set before the level is looked at, so a stored mark that stands for
                // no level still counts as saved. A pupil whose marks were deliberately left blank
                // is then not filled from the test results.
                saved = true;
                const int level = classdata::EvaluationMarkLevel(evaluation.mark, steps);
                if (level == 0) {
                    continue;
                }
                if (evaluation.period == 0) {
                    putYearMark(at, evaluation.mark);
                } else {
                    putLevel(at, termIndexOfPeriod(evaluation.period), level);
                }
            }
        }
    }
    // A pupil without saved marks starts with the marks of the test results.
    if (!saved) {
        // The lock boxes still show the state from before this load, since they are set further
        // down, so they must not hold back the marks. The clearing inside Recompute does look at
        // them, but the rows are new and empty here.
        Recompute(false);
    }
    for (const auto& [term, box] : m_lockBoxes) {
        // The boxes are keyed by term index and the saved locks by period, so periodOf translates
        // between them. A period without an entry shows as unlocked.
        const auto lock = m_savedLocks.find(periodOf(term));
        if (auto* b = itemAs<QAbstractButton>(box)) {
            b->setChecked(lock != m_savedLocks.end() && lock->second);
        }
    }
    m_grid.Refresh(kRefreshLayout);
    // Neither the loading nor the marks proposed from the test results shall count as edits.
    // Clearing the list after the fill means that IsUnchanged sees just what is changed from here
    // on.
    m_grid.clearChangedCells();
    m_grid.SetColumnLimitAt(studyedit::kWordingColumnIndex, kMaxCharactersLimit, kStudyWordingLength);
    const QString levelValues = QString::fromUtf16(studyedit::kLevelMark) + u";[null];"_qs;
    // The loop stops before yearColumn(), which takes letters instead of the level mark and gets
    // its own list below.
    for (int column = studyedit::kFirstLevelColumn; column < yearColumn(); ++column) {
        m_grid.SetColumnLimitAt(column, kAllowedValuesLimit, 0, &levelValues);
    }
    const QString yearValues = m_levels == store::classxml::kFiveLevels ? u"A;B;C;D;E;[null];"_qs : u"A;B;C;[null];"_qs;
    m_grid.SetColumnLimitAt(yearColumn(), kAllowedValuesLimit, 0, &yearValues);
}

// The range check keeps a mark inside its term: with three levels, a level 4 of term 1 would land
// in the first column of term 2. Other levels of the term are not cleared here; the callers work
// on terms already emptied.
void CViewINDStudyRECEdit::putLevel(int row, int termIndex, int level) {
    if (termIndex < 1 || termIndex > m_terms || level < 1 || level > m_levels) {
        return;
    }
    m_grid.SetCellTextAt(levelColumn(termIndex, level), row, QString::fromUtf16(studyedit::kLevelMark), std::nullopt,
                         true, false);
}

void CViewINDStudyRECEdit::putYearMark(int row, const QString& mark) {
    m_grid.SetCellTextAt(yearColumn(), row, mark, std::nullopt, true, false);
    const platform::paint::ColorRef colour = classdata::EvaluationMarkColour(mark);
    // An empty mark changes the text alone and leaves the cell's colours as they are.
    if (!mark.isEmpty() && colour != controls::kKeepColor) {
        m_grid.SetCellColors(yearColumn(), row, controls::kKeepColor, colour);
    }
}

void CViewINDStudyRECEdit::clearTerm(int row, int termIndex) {
    for (int level = 1; level <= m_levels; ++level) {
        m_grid.SetCellTextAt(levelColumn(termIndex, level), row, {}, std::nullopt, true, false);
    }
}

// Works in two passes: first the cells of all unlocked terms and of an unlocked year are emptied,
// then the marks of the shown pupil's results are entered. A pupil without results therefore ends
// with the unlocked cells empty. With lockTest the second pass skips locked terms as well, so
// their marks survive.
void CViewINDStudyRECEdit::Recompute(bool lockTest) {
    for (int row = 0; row < m_grid.GetRowCount(); ++row) {
        for (int t = 1; t <= m_terms; ++t) {
            if (!termLocked(t)) {
                clearTerm(row, t);
            }
        }
        if (!termLocked(0)) {
            m_grid.SetCellTextAt(yearColumn(), row, {}, std::nullopt, true, false);
        }
    }
    const classdata::EvaluationSteps steps = classdata::ClassEvaluationSteps(m_context);
    // The default iterator just fills the type when there are no results; the test below checks
    // m_results first, so it is not compared.
    const auto pupil = m_results ? m_results->find(currentPupilId()) : PupilPointResultMap::const_iterator{};
    if (!m_results || pupil == m_results->end()) {
        m_grid.Refresh(kRefreshPending);
        return;
    }
    for (const auto& [viewpoint, results] : pupil->second) {
        const int row = rowOf(viewpoint);
        if (row < 0) {
            continue;
        }
        for (const _stIndPointResult& result : results) {
            // The results of a viewpoint can include other subjects, so having a row is not enough
            // to enter the mark.
            if (result.subjectCode != m_subjectCode) {
                continue;
            }
            const int term = termIndexOfPeriod(result.period);
            if (lockTest && termLocked(term)) {
                continue;
            }
            // A result that is no mark of the class ("-" without a threshold row) enters nothing, year or term.
            const int level = classdata::EvaluationMarkLevel(result.mark, steps);
            if (level == 0) {
                continue;
            }
            if (result.period == 0) {
                putYearMark(row, result.mark);
            } else {
                putLevel(row, term, level);
            }
        }
    }
    m_grid.Refresh(kRefreshPending);
}

// Puts the default wording into the grid cells of the current subject and leaves m_wording alone.
// The text reaches the store through Save, as far as the grid lists the cells as changed.
void CViewINDStudyRECEdit::ResetWording() {
    std::shared_ptr<const StudyWording> defaults;
    // When the defaults cannot be read, the grid keeps its present wording.
    if (!app::RunGuarded([&] { defaults = m_record.LoadViewpointWording(m_context, true); }) || !defaults) {
        return;
    }
    for (const _stIndStudySubject& subject : *defaults) {
        if (subject.subjectCode != m_subjectCode) {
            continue;
        }
        for (const _stIndStudyViewpoint& viewpoint : subject.viewpoints) {
            // Cells are found by viewpoint code, not by position, so the defaults may come in
            // another order than the rows.
            const int row = rowOf(viewpoint.viewpointCode);
            if (controls::GridCell* cell = row < 0 ? nullptr : m_grid.GetCell(studyedit::kWordingColumnIndex, row)) {
                m_grid.SetCellValue(cell, viewpoint.wording, std::nullopt, true, true, false, nullptr);
                m_grid.InvalidateCell(nullptr, cell);
            }
        }
    }
    m_grid.Refresh(kRefreshPending);
}

void CViewINDStudyRECEdit::onCellClick(int columnIndex, int row) {
    if (row < 0 || columnIndex < studyedit::kFirstLevelColumn || columnIndex > yearColumn()) {
        return;
    }
    if (columnIndex == yearColumn()) {
        if (termLocked(0)) {
            return;
        }
        const QString next = nextYearMark(m_grid.GetCellTextAt(columnIndex, row).value_or(QString()), m_levels);
        m_grid.SetCellTextAt(columnIndex, row, next, std::nullopt, true, true);
        // Writes the same text once more and adds the colour that belongs to the new mark.
        putYearMark(row, next);
        m_grid.Refresh(kRefreshPending);
        return;
    }
    // Turns a column back into its term: with three levels, the column four after the first level
    // column gives 4 / 3 + 1 = 2, the second term.
    const int term = (columnIndex - studyedit::kFirstLevelColumn) / m_levels + 1;
    if (termLocked(term)) {
        return;
    }
    // Emptying the term first keeps it to one chosen level. A click on the level already chosen
    // leaves it chosen; the Delete or Backspace key takes it away.
    clearTerm(row, term);
    m_grid.SetCellTextAt(columnIndex, row, QString::fromUtf16(studyedit::kLevelMark), std::nullopt, false, true);
}

void CViewINDStudyRECEdit::onKey(int key) {
    const controls::GridCell* cell = m_grid.currentCell();
    const int row = controls::GetCellRow(cell);
    if (!cell || row < 0 || !cell->column) {
        return;
    }
    const int column = cell->column->index;
    const bool yearCell = column == yearColumn();
    // The wording column lies before the first level column, so no lock applies to it and its text
    // can be deleted at any time.
    const bool locked = yearCell ? termLocked(0)
                                 : column >= studyedit::kFirstLevelColumn &&
                                       termLocked((column - studyedit::kFirstLevelColumn) / m_levels + 1);
    if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
        // The viewpoint name is the one column these keys leave alone.
        if (column != studyedit::kViewpointColumnIndex && !locked) {
            m_grid.SetCellTextAt(column, row, {}, std::nullopt, false, true);
        }
        return;
    }
    if (yearCell && !locked && isYearMarkKey(key, m_levels)) {
        // The letter follows from the distance to Key_A: the C key is 2 further on and gives u'A'
        // + 2, which is C. isYearMarkKey has already limited the distance to the class's levels.
        const QString mark(QChar(u'A' + (key - Qt::Key_A)));
        m_grid.SetCellTextAt(column, row, mark, std::nullopt, true, true);
        putYearMark(row, mark);
        m_grid.Refresh(kRefreshPending);
        m_grid.HandleKey(Qt::Key_Return);
    }
}

// Collects just the wording cells the grid lists as changed; changed marks are passed over,
// because gridMarks takes every row anyway. Without a changed wording the result carries the
// subject code and no viewpoints.
_stIndStudySubject CViewINDStudyRECEdit::changedWording() const {
    _stIndStudySubject out;
    out.subjectCode = m_subjectCode;
    const _stIndStudySubject* subject = currentWording();
    for (const controls::GridCellRef& ref : m_grid.changedCells()) {
        // The grid row serves as index into the subject's viewpoints, which holds because fillGrid
        // adds the rows in that order and needs the subject to be listed once. The bounds test
        // guards the access below.
        if (!ref.column || ref.column->index != studyedit::kWordingColumnIndex || !subject || ref.row < 0 ||
            ref.row >= static_cast<int>(subject->viewpoints.size())) {
            continue;
        }
        // The viewpoint is copied whole so that its code and name go along, and then the wording
        // is replaced by the cell's text, cut to kStudyWordingLength.
        _stIndStudyViewpoint viewpoint = subject->viewpoints[static_cast<size_t>(ref.row)];
        viewpoint.wording = platform::text::cutCharacters(
            m_grid.GetCellTextAt(studyedit::kWordingColumnIndex, ref.row).value_or(QString()), kStudyWordingLength);
        out.viewpoints.push_back(viewpoint);
    }
    return out;
}

// Every row of the subject for the shown pupil: each term's chosen level ("Z" for none) and the year mark.
_stIndStudyPupil CViewINDStudyRECEdit::gridMarks() const {
    _stIndStudyPupil out;
    out.pupilId = currentPupilId();
    const classdata::EvaluationSteps steps = classdata::ClassEvaluationSteps(m_context);
    for (const auto& [viewpoint, row] : m_rows) {
        for (int t = 1; t <= m_terms; ++t) {
            QString mark = QString::fromUtf16(studyedit::kNoChoiceMark);
            for (int level = 1; level <= m_levels; ++level) {
                if (m_grid.GetCellTextAt(levelColumn(t, level), row).value_or(QString()) ==
                    QString::fromUtf16(studyedit::kLevelMark)) {
                    mark = classdata::EvaluationLevelMark(level, steps).value_or(mark);
                    // The search runs upwards from level 1, so the lowest marked level would win
                    // if a term had two.
                    break;
                }
            }
            out.evaluations.push_back({viewpoint, m_subjectCode, periodOf(t), mark});
        }
        // The year is entered under period 0 with the cell's text as it stands, so a year without
        // a mark is an empty string and not the mark used for an unchosen term.
        out.evaluations.push_back(
            {viewpoint, m_subjectCode, 0, m_grid.GetCellTextAt(yearColumn(), row).value_or(QString())});
    }
    return out;
}

// Gives an entry for each term and for the year, keyed by period as in m_savedLocks; a box that
// cannot be found counts as unlocked.
StudyLockMap CViewINDStudyRECEdit::boxLocks() const {
    StudyLockMap locks;
    for (const auto& [term, box] : m_lockBoxes) {
        const auto* b = itemAs<QAbstractButton>(box);
        locks[periodOf(term)] = b && b->isChecked();
    }
    return locks;
}

bool CViewINDStudyRECEdit::Save() {
    progress(20, studyedit::kSavingText);
    const _stIndStudySubject wording = changedWording();
    progress(40, studyedit::kSavingText);
    const _stIndStudyPupil marks = gridMarks();
    progress(60, studyedit::kSavingText);
    const StudyLockMap locks = boxLocks();
    progress(80, studyedit::kSavingText);
    bool saved = false;
    const bool read = app::RunGuarded([&] {
        saved = SaveStudyRecord(m_context, wording, marks, locks, m_subjectCode);
        // The locks are read back even when the save reports failure, so that IsUnchanged compares
        // the boxes with what is stored and not with what was meant to be stored.
        m_savedLocks = LoadStudyLocks(m_context, m_subjectCode);
    });
    progress(100, studyedit::kSavingText);
    // After a failed save the edits stay on the grid and the pupil stays unsaved.
    if (read && saved) {
        m_grid.clearChangedCells();
    }
    return read && saved;
}

// The lock boxes are no grid cells and leave no trace in the changed list, so they are compared
// with the saved locks one by one. A missing box and a missing saved entry both count as off.
bool CViewINDStudyRECEdit::IsUnchanged() {
    if (!m_grid.changedCells().empty()) {
        return false;
    }
    for (const auto& [term, box] : m_lockBoxes) {
        const auto* b = itemAs<QAbstractButton>(box);
        const auto saved = m_savedLocks.find(periodOf(term));
        const bool savedOn = saved != m_savedLocks.end() && saved->second;
        if ((b && b->isChecked()) != savedOn) {
            return false;
        }
    }
    return true;
}

void CViewINDStudyRECEdit::Close() {
    // The subject shown last stays the class's current subject.
    m_context.SelectSubject(m_subjectCode);
    CChildSelectBaseDlg::Close();
}

// Called on each fill, because the result depends on the subject.
void CViewINDStudyRECEdit::checkExternalWork() {
    auto* label = dynamic_cast<controls::CExStatic*>(item(studyedit::kExternalWorkLabel));
    m_externalWork = label && app::PaintLockedControl(*label, m_subjectCode);
    // In this mode just the button that resets the wording is switched off; the early return
    // leaves the grid, the other buttons and the lock boxes as they are.
    if (common::runMode().takeOut) {
        enableItem(studyedit::kResetWordingButton, false);
        return;
    }
    enableItem(studyedit::kResetWordingButton, true);
    for (const int id : {studyedit::kResetWordingButton, studyedit::kRecomputeButton, studyedit::kSaveAndCloseButton,
                         studyedit::kApplyButton}) {
        enableItem(id, !m_externalWork);
    }
    // With m_externalWork set, the grid goes out of use together with the buttons that recompute
    // or save and the lock boxes.
    m_grid.setEnabled(!m_externalWork);
    for (const int box : kLockBoxes) {
        enableItem(box, !m_externalWork);
    }
}

void CViewINDStudyRECEdit::onSubjectChange() {
    const int chosen = m_subjectCombo.GetCurSel();
    if (chosen < 0 || m_utility.GetSubjectCode(chosen) == m_subjectCode) {
        return;
    }
    // The question comes while m_subjectCode and the grid still belong to the old subject, so a
    // save made from it writes the marks under the right subject.
    if (ConfirmSave() == platform::ui::IDCANCEL) {
        // The combo already shows the new choice, so on cancel it is set back to the entry whose
        // code is still the current one.
        for (int item = 0; item < m_subjectCombo.count(); ++item) {
            if (m_utility.GetSubjectCode(item) == m_subjectCode) {
                m_subjectCombo.SetCurSel(item);
            }
        }
        return;
    }
    // LoadPupil takes the subject from the context and not from the combo, so the selection has to
    // be made before it.
    m_utility.SelectSubject(chosen);
    LoadPupil();
}

void CViewINDStudyRECEdit::onCommand(int id, int code) {
    if (id == studyedit::kSubjectCombo) {
        // Just the delayed notice loads a subject; other notices of the combo end here and do not
        // reach the base class.
        if (code == platform::ui::CBN_EX_SELCHANGE_DELAYED) {
            onSubjectChange();
        }
        return;
    }
    if (code == platform::ui::BN_CLICKED && id == studyedit::kRecomputeButton) {
        if (platform::ui::messageBox(this, QString::fromUtf16(studyedit::kRecomputeQuestion),
                                     QString::fromUtf16(studyedit::kConfirmCaption), platform::ui::MessageIcon::None,
                                     platform::ui::MessageButtons::OkCancel) == platform::ui::IDOK) {
            // Here the locks count: terms whose box is ticked keep their marks, the others are
            // replaced by the results.
            Recompute(true);
        }
        return;
    }
    if (code == platform::ui::BN_CLICKED && id == studyedit::kResetWordingButton) {
        if (platform::ui::messageBox(this, QString::fromUtf16(studyedit::kResetWordingQuestion),
                                     QString::fromUtf16(studyedit::kConfirmCaption), platform::ui::MessageIcon::None,
                                     platform::ui::MessageButtons::OkCancel) == platform::ui::IDOK) {
            ResetWording();
        }
        return;
    }
    CChildSelectBaseDlg::onCommand(id, code);
}

// Turns the grid's notices into calls of onCellClick and onKey. Both messages end here with 0,
// even if the payload does not fit; all others go to the base class.
long CViewINDStudyRECEdit::onMessage(int message, const std::any& payload) {
    if (message == controls::WM_EXGRID_CELLCLICK) {
        if (const auto* notice = platform::ui::payloadAs<controls::GridCellNotice>(payload); notice && notice->column) {
            onCellClick(notice->column->index, notice->row);
        }
        return 0;
    }
    if (message == controls::WM_EXGRID_KEYDOWN) {
        if (const auto* key = platform::ui::payloadAs<controls::GridKeyDownNotice>(payload)) {
            onKey(key->key);
        }
        return 0;
    }
    return CChildSelectBaseDlg::onMessage(message, payload);
}

void CViewINDStudyRECEdit::closeEvent(QCloseEvent* event) {
    Close();
    // Close may leave the dialog open. If it is still visible afterwards, the event is ignored so
    // that Qt does not close the window all the same.
    if (isVisible()) {
        event->ignore();
    }
}

}  // namespace records::views
