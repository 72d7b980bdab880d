/*
 * Runs the class's moral evaluation screen: a grid with one row per pupil holding four marks, a
 * material number and a sentence generated from them. Data goes from the class file into m_set,
 * from there into the grid, and back through GridToRecords before a save. A changed cell passes
 * through m_rule, which renews the sentence and may clear other cells. m_changed tells whether the
 * term on screen has unsaved edits, and steps that leave or reload the term ask about them first.
 * Publisher, term and options shape every sentence or row shown, so changing one reloads or
 * redraws the grid.
 */
#include "moral/screens/MoralPortfolio.h"

#include "app/CMainFrame.h"
#include "app/CMainView.h"
#include "app/ControlFonts.h"
#include "app/GridRows.h"
#include "app/ScreenColours.h"
#include "app/ScreenGuard.h"
#include "app/ScreenProtocol.h"
#include "app/WarnNoRoster.h"
#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "common/MessageCaptions.h"
#include "controls/grid/GridMessages.h"
#include "moral/MoralPublisherChange.h"
#include "moral/MoralSharedState.h"
#include "moral/reports/CReportMoralPortfolio.h"
#include "moral/screens/CEditMoralEval.h"
#include "moral/screens/CMoralTextBook.h"
#include "moral/screens/MoralScreenIds.h"
#include "moral/screens/MoralScreenTexts.h"
#include "moral/screens/MoralSheetSeam.h"
#include "moral/screens/PortfolioColumns.h"
#include "platform/paint/BrushSlots.h"
#include "platform/text/WholeCharacters.h"
#include "platform/ui/HeldInput.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/Prompts.h"
#include "pupils/CChildSelectBaseDlg.h"
#include "reports/book/CReportBook.h"
#include "reports/engine/CExReport.h"
#include "store/ClassXml.h"
#include "store/DocumentChange.h"
#include "store/XmlTableCursor.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QKeyEvent>
#include <QPainter>

namespace moral::screens {

using namespace portfolio;
using platform::ui::MessageButtons;
using platform::ui::MessageIcon;

namespace {

constexpr int kDeferredKeyDelay = 10;
constexpr int kScrollIntoViewTimer = 0;
constexpr int kRowHeight = 63;
constexpr int kGridStyle = 63;
constexpr int kPreviewOption = 3;
constexpr int kSheetPage = 0;
constexpr int kMarkFontSlot = 4;
constexpr int kHeadingFontSlot = 6;
constexpr int kLabelFontSlot = 1;
// Together with the column widths in BuildGrid, which add up to 738, this fixes the coordinates of
// the headings in paintEvent. Grid, bar and painting have to be moved together.
const QRect kGridPlace(5, 250, 739, 315);
const QRect kGridBarPlace(744, 251, 25, 314);
// Cell flags: read-only cells, the mark and material cells, the sentence.
constexpr int kReadOnlyCentred =
    controls::kCellLocked | controls::kCellSelectable | controls::kCellCentred | controls::kCellVCentred;
constexpr int kReadOnlyLeft = controls::kCellLocked | controls::kCellSelectable | controls::kCellVCentred;
// A mark is typed through the screen's keys and clicked through its cycle, so its cell opens no editor (an editor
// would take the next click).
constexpr int kMarkCell = controls::kCellSelectable | controls::kCellCentred | controls::kCellVCentred |
                          controls::kCellDigits | controls::kCellClickable | controls::kCellNoEditor;
// Unlike a mark, a material number may have several digits, so its cell keeps the grid's editor
// and does not cycle on clicks.
constexpr int kMaterialCell =
    controls::kCellSelectable | controls::kCellCentred | controls::kCellVCentred | controls::kCellDigits;
constexpr int kSentenceCell = controls::kCellLocked | controls::kCellSelectable | controls::kCellMultiLine |
                              controls::kCellWrapped | controls::kCellVCentred;
constexpr controls::ColorRef kDisabledBack = 0xA9A9A9;  // RGB(169, 169, 169)
constexpr controls::ColorRef kBlack = 0x000000;

QString name(const char16_t* column) {
    return QString::fromUtf16(column);
}

}  // namespace

// Needs an open class context, as the reference is taken here and kept for the life of the screen.
MoralPortfolio::MoralPortfolio(QWidget* parent)
    : Dialog(portfolio::kTemplate, platform::ui::WindowKind::Screen, parent),
      m_context(*classdata::OpenClassContext()) {}

MoralPortfolio::~MoralPortfolio() = default;

// Decides who may edit: without the moral subject among the assigned ones, the cells are locked,
// the save and option controls disabled, and clicks and digit keys on marks ignored.
bool MoralPortfolio::moralTeacher() const {
    return m_context.assignedSubjects().count(store::classxml::kMoralSubjectCode) > 0;
}

// Gives -1 when there is no current cell, which callers test before they ask for its row or
// column.
int MoralPortfolio::currentColumn() const {
    const controls::GridCellRef current = m_grid.GetCurrentCell();
    return m_grid.currentCell() && current.column ? current.column->index : -1;
}

// Points into m_set for the term on screen, or is null when the set has no such term. It is looked
// up on each use because both the term code and the set are replaced while the screen lives.
MoralTermRecords* MoralPortfolio::currentRecords() {
    return m_set.termOfCode(m_termCode);
}

// Prepares the parts that last as long as the screen; the rows come later, with WM_SCREEN_INIT.
// The context is read here already because the sentence masters depend on grade and publisher.
bool MoralPortfolio::onInitDialog() {
    app::FillWithFrameBrush(*this, platform::paint::kDialogBackgroundBrush);
    if (!m_grid.Create(portfolio::kGrid, this)) {
        return false;
    }
    m_grid.setGeometry(kGridPlace);
    if (QWidget* bar = item(portfolio::kGridBar)) {
        bar->setGeometry(kGridBarPlace);
    }
    reports::UseFrameTextRules(m_printer);
    m_printer.SetOwner(this);
    m_sheet = MakePortfolioSheet(m_printer, m_context);
    // The filter sees key presses before the grid does, which is how the digits 1 to 4 become
    // marks without an editor.
    m_grid.installEventFilter(this);
    ReadContext();
    if (publisherChosen()) {
        LoadSentenceMasters();
    }
    for (const int id : {kMarkInstruction, kMaterialInstruction}) {
        if (QWidget* text = item(id)) {
            QPalette palette = text->palette();
            palette.setColor(QPalette::WindowText, Qt::red);
            text->setPalette(palette);
        }
    }
    return true;
}

// Refreshes grade, term and publisher from the context as one set, so that the term code always
// belongs to the term index.
void MoralPortfolio::ReadContext() {
    m_grade = m_context.screen().header.grade;
    const int terms = static_cast<int>(m_context.screen().termSelection.size());
    // Keeps a remembered position inside the terms: with three terms, position 5 becomes 2. With
    // no terms the upper bound stays 0 rather than -1, which std::clamp requires.
    m_termIndex = std::clamp(m_context.screen().currentTermPosition(), 0, std::max(terms - 1, 0));
    m_termCode = MoralTermCode(m_context, m_termIndex);
    m_publisher = ChosenMoralPublisher(m_context);
}

void MoralPortfolio::LoadSentenceMasters() {
    // A publisher number of -1 stands for none chosen.
    m_rule.LoadSentenceMasters(m_grade, m_publisher ? m_publisher->number : -1);
    m_rule.SetMaterialNames(m_options.materialNames);
}

void MoralPortfolio::setAllChildrenEnabled(bool on) {
    if (const platform::ui::DialogTemplate* t = dialogTemplate()) {
        for (const platform::ui::ControlTemplate& c : t->controls) {
            enableItem(c.id, on);
        }
    }
}

long MoralPortfolio::onMessage(int message, const std::any& payload) {
    switch (message) {
        case app::WM_SCREEN_INIT:
            InitScreen();
            return 1;
        case app::WM_SCREEN_MAYCLOSE:
            return OnQueryClose();
        case app::WM_SCREEN_SHOWN:
            // The timer scrolls once the screen is up; onTimer stops it at its first tick, so this
            // happens once for each showing.
            setTimer(kScrollIntoViewTimer, 1);
            app::WarnNoRoster(*this, m_context);
            return 1;
        case app::WM_SCREEN_CELLSTATE:
            // The asker passes a pointer to its own query, which is filled in place. Without a
            // current cell it stays as it came.
            if (app::CellStateQuery* const* query = platform::ui::payloadAs<app::CellStateQuery*>(payload);
                query && currentColumn() >= 0) {
                (*query)->column = m_grid.GetCurrentCell().column->name;
                (*query)->row = m_grid.GetCurrentCell().row;
            }
            return 0;
        case controls::WM_EXGRID_CELLCLICK:
            if (const auto* notice = std::any_cast<controls::GridCellNotice>(&payload)) {
                CycleMark(notice->columnName, notice->row);
            }
            return 0;
        case controls::WM_EXGRID_CELLCHANGED:
            if (const auto* notice = std::any_cast<controls::GridCellNotice>(&payload)) {
                OnCellChanged(notice->columnName, notice->row);
            }
            return 0;
        case controls::WM_EXGRID_NAVKEY:
            return 1;
        default:
            return Dialog::onMessage(message, payload);
    }
}

// Sets which controls are usable, then loads options, publishers, masters and rows. The enabling
// steps go from general to strict and each may overrule the one before, so their order matters. It
// also runs again after the first publisher has been chosen.
void MoralPortfolio::InitScreen() {
    const bool teacher = moralTeacher();
    for (const int id : {kSaveButton, kCancelButton, kEditSentences, kShortSentence, kLongSentence, kMaterialNamesOn,
                         kMaterialNamesOff}) {
        enableItem(id, teacher);
    }
    if (!publisherChosen()) {
        setAllChildrenEnabled(false);
        for (const int id : {kMarkInstruction, kMaterialInstruction, portfolio::kNameLabel, portfolio::kGrid}) {
            enableItem(id, true);
        }
        m_grid.setEnabled(true);
    }
    // Has to follow the blanket disabling above: a class without a publisher could otherwise never
    // choose one.
    enableItem(portfolio::kPublisherCombo, teacher);
    // Comes last so that an empty roster wins over everything before it, the publisher box
    // included.
    if (!m_context.roster().HasActivePupils()) {
        setAllChildrenEnabled(false);
        m_grid.setEnabled(false);
        for (const int id : {kMarkInstruction, kMaterialInstruction, portfolio::kNameLabel}) {
            enableItem(id, true);
        }
    }
    // The options come before the masters and the grid: LoadSentenceMasters hands materialNames to
    // the rule, and BuildGrid picks the sentence by shortSentence.
    m_options = ReadMoralClassOptions(m_context);
    ReadContext();
    LoadPublishers();
    SetLengthCaptions();
    LoadSentenceMasters();
    BuildGrid();
    LessonRecheckFlags* flags = app::GetMainFrame() ? &app::GetMainFrame()->MoralState().lessonRecheckFlags() : nullptr;
    // A term is marked for this after a publisher change. The recheck needs the records and rows
    // BuildGrid has just made, and the mark is cleared so that it runs once per term.
    if (flags && flags->IsSet(m_termCode)) {
        RecheckLessonNumbers();
        flags->Clear(m_termCode);
    }
    if (const platform::paint::Font* font =
            app::GetMainFrame() ? app::GetMainFrame()->GetFont(kLabelFontSlot) : nullptr) {
        if (QWidget* label = item(portfolio::kNameLabel)) {
            label->setFont(font->qfont());
        }
    }
    FillTermCombo();
}

// Fills the box in the order of m_publishers. While no publisher is chosen, a prompt stands at
// index 0 and pushes each publisher down by one, so m_chooseItemListed must be taken into account
// when an index is turned into a publisher.
void MoralPortfolio::LoadPublishers() {
    auto* combo = itemAs<QComboBox>(portfolio::kPublisherCombo);
    m_publishers = LoadMoralPublishers();
    if (!combo) {
        return;
    }
    combo->clear();
    m_chooseItemListed = !publisherChosen();
    if (m_chooseItemListed) {
        combo->addItem(QString::fromUtf16(kChooseItem));
    }
    int selected = 0;
    for (const MoralPublisherEntry& p : m_publishers) {
        if (m_publisher && p.number == m_publisher->number) {
            selected = combo->count();
        }
        // Only the shown name is cut; publishers are told apart by number, so two names that look
        // alike after the cut do no harm.
        combo->addItem(platform::text::cutCharacters(p.name, kPublisherShownLength));
    }
    combo->setCurrentIndex(selected);
}

void MoralPortfolio::SetLengthCaptions() {
    setItemText(kShortSentence, QString::fromUtf16(kLengthCaption).arg(QString::fromUtf16(kShortLength)));
    setItemText(kLongSentence, QString::fromUtf16(kLengthCaption).arg(QString::fromUtf16(kLongLength)));
}

void MoralPortfolio::FillTermCombo() {
    auto* combo = itemAs<QComboBox>(portfolio::kTermCombo);
    if (!combo) {
        return;
    }
    combo->clear();
    for (const classcontext::_stTermInfo& term : m_context.screen().termSelection) {
        combo->addItem(term.termName);
    }
    // Selecting the present term is no change of term: OnTermChanged returns at once when the
    // index equals m_termIndex.
    combo->setCurrentIndex(m_termIndex);
}

void MoralPortfolio::setRadio(int on, int off) {
    if (auto* button = itemAs<QAbstractButton>(on)) {
        button->setChecked(true);
    }
    if (auto* button = itemAs<QAbstractButton>(off)) {
        button->setChecked(false);
    }
}

// Rebuilds columns and rows from the class file and ends with m_changed false, so edits still in
// the grid are lost. Callers save them, ask about them or mean to drop them first.
void MoralPortfolio::BuildGrid() {
    m_grid.RemoveAll();
    const bool editable = moralTeacher();
    const int markFlags = editable ? kMarkCell : kMarkCell | controls::kCellLocked;
    const int materialFlags = editable ? kMaterialCell : kMaterialCell | controls::kCellLocked;
    std::optional<QFont> markFont;
    if (const platform::paint::Font* font =
            app::GetMainFrame() ? app::GetMainFrame()->GetFont(kMarkFontSlot) : nullptr) {
        markFont = font->qfont();
    }
    m_grid.Setup(kRowHeight, kGridStyle);
    const struct {
        const char16_t* name;
        int width;
        int group;
        int flags;
        bool mark;
    } columns[] = {
        {kNumberColumn, 31, 0, kReadOnlyCentred, false}, {kNameColumn, 210, 0, kReadOnlyLeft, false},
        {kMarkAColumn, 31, 1, markFlags, true},          {kMarkBColumn, 31, 1, markFlags, true},
        {kMarkCColumn, 31, 1, markFlags, true},          {kMaterialColumn, 31, 1, materialFlags, false},
        {kMarkDColumn, 31, 1, markFlags, true},          {kSentenceColumn, 342, 2, kSentenceCell, false},
    };
    int index = 0;
    // The columns get their index from their order in this table, which has to agree with
    // kMarkAIndex to kMarkDIndex and kSentenceIndex, as cells are reached by name in some places
    // and by index in others.
    for (const auto& c : columns) {
        m_grid.DefineColumn(name(c.name), index++, c.width, controls::GridCellType::Text, c.flags,
                            c.mark ? markFont : std::nullopt);
        m_grid.SetColumnGroup(name(c.name), c.group);
    }
    m_grid.setEnterDirection(controls::kDirRight);
    m_grid.setExternalScrollBars(portfolio::kGridBar, 0);
    m_grid.setScrollingDisabled(false, true);
    setRadio(m_options.materialNames ? kMaterialNamesOn : kMaterialNamesOff,
             m_options.materialNames ? kMaterialNamesOff : kMaterialNamesOn);
    setRadio(m_options.shortSentence ? kShortSentence : kLongSentence,
             m_options.shortSentence ? kLongSentence : kShortSentence);

    // The records of every term from the roster, filled from "class.xml".
    LoadMoralEvaluations(m_context, m_set);
    // Row n is filled from record n, and GridToRecords, OnCellChanged and ShowSentenceColumn count
    // on it. Sorting or leaving out rows here would put marks on another pupil.
    if (MoralTermRecords* records = currentRecords()) {
        for (int row = 0; row < static_cast<int>(records->size()); ++row) {
            const MoralEvaluationRecord& r = (*records)[static_cast<size_t>(row)];
            m_grid.AddCell(name(kNumberColumn), row, kRowHeight, QString::number(r.attendanceNo));
            m_grid.AddCell(name(kNameColumn), row, kRowHeight, r.name);
            for (const char16_t* column : {kMarkAColumn, kMarkBColumn, kMarkCColumn, kMaterialColumn, kMarkDColumn}) {
                m_grid.AddCell(name(column), row, kRowHeight, QString());
            }
            m_grid.AddCell(name(kSentenceColumn), row, kRowHeight, m_options.shortSentence ? r.sentence1 : r.sentence2);
            SetMarkCell(kMarkAIndex, row, r.markA);
            SetMarkCell(kMarkBIndex, row, r.markB);
            SetMarkCell(kMarkCIndex, row, r.markC);
            SetMarkCell(kMarkDIndex, row, r.markD);
            if (r.material != 0) {
                m_grid.SetCellTextAt(kMaterialIndex, row, QString::number(r.material), std::nullopt, true, false);
            }
            m_grid.SetRowInsets(row, row > 0 && row % 5 == 0 ? 1 : 0, row % 5 == 4 ? 1 : 0);
        }
    }
    // Filling the cells is not an edit, so the marks of change it left are removed.
    m_grid.clearChangedCells();
    // The cell the teacher left at logout, once; otherwise the first row.
    classcontext::_stApplicationState& state = m_context.applicationState();
    controls::GridCell* start =
        state.currentCellColumn.isEmpty() ? nullptr : m_grid.GetCell(state.currentCellColumn, state.currentCellRow);
    // Emptied after use, so the next rebuild does not jump back to the old cell.
    state.currentCellColumn.clear();
    if (!start && m_grid.GetRowCount() > 0) {
        // Without a publisher the mark cells are disabled below, so the start falls on the name
        // instead.
        start = m_grid.GetCell(publisherChosen() ? kMarkAIndex : kNameIndex, 0);
    }
    if (start) {
        m_grid.SetCurrentCell(start, false);
    }
    // Without a publisher, marks and material numbers cannot be entered. The flags are replaced as
    // a whole, so nothing editable remains from the column's flags.
    if (!publisherChosen()) {
        for (int column = kMarkAIndex; column <= kMarkDIndex; ++column) {
            for (int row = 0; row < m_grid.GetRowCount(); ++row) {
                m_grid.SetCellFlagsAt(column, row, controls::kCellDisabled, controls::kFlagsReplace);
                m_grid.SetCellColors(column, row, kDisabledBack, kBlack);
            }
        }
    }
    m_grid.Refresh(1);
    m_changed = false;
}

// A mark of 0 means none and is shown as an empty cell; GridToRecords turns the empty cell back
// into 0.
void MoralPortfolio::SetMarkCell(int column, int row, int mark) {
    m_grid.SetCellTextAt(column, row, mark == 0 ? QString() : QString::number(mark), std::nullopt, true, false);
    ColourMarkCell(column, row);
}

// Reads the mark from the cell itself, so it has to run after the text has been set.
void MoralPortfolio::ColourMarkCell(int column, int row) {
    const QString text = m_grid.GetCellTextAt(column, row).value_or(QString());
    m_grid.SetCellColors(column, row, controls::kDefaultColor, MarkTextColour(text));
}

// Takes what the grid shows into the records of the term; nothing is saved yet. toInt yields 0 for
// an empty cell, which is the value for no mark or no material.
void MoralPortfolio::GridToRecords() {
    MoralTermRecords* records = currentRecords();
    if (!records) {
        return;
    }
    const auto number = [this](int column, int row) {
        return m_grid.GetCellTextAt(column, row).value_or(QString()).toInt();
    };
    for (int row = 0; row < static_cast<int>(records->size()) && row < m_grid.GetRowCount(); ++row) {
        MoralEvaluationRecord& r = (*records)[static_cast<size_t>(row)];
        r.markA = number(kMarkAIndex, row);
        r.markB = number(kMarkBIndex, row);
        r.markC = number(kMarkCIndex, row);
        r.material = number(kMaterialIndex, row);
        r.markD = number(kMarkDIndex, row);
        const QString sentence = m_grid.GetCellTextAt(kSentenceIndex, row).value_or(QString());
        (m_options.shortSentence ? r.sentence1 : r.sentence2) = sentence;
    }
}

// Saves the records, not the grid, so GridToRecords has to come first when there are edits. With
// nothing changed only the save animation runs and the result is true. After a failure m_changed
// stays set, so the edits are asked about again.
bool MoralPortfolio::SaveCurrentTerm() {
    if (!m_changed) {
        if (app::CMainFrame* frame = app::GetMainFrame()) {
            frame->RunSaveAnimation();
        }
        return true;
    }
    const MoralTermRecords* records = currentRecords();
    if (!records || !SaveMoralEvaluations(m_context, *records, m_termCode, true)) {
        return false;
    }
    m_changed = false;
    return true;
}

// True means the caller may go on. Yes goes on only if the save succeeds; cancelling gives false.
bool MoralPortfolio::AskSave() {
    if (!m_changed) {
        return true;
    }
    switch (platform::ui::messageBox(this, QString::fromUtf16(pupils::kSaveQuestion),
                                     QString::fromUtf16(common::kSaveCaption), MessageIcon::Question,
                                     MessageButtons::YesNoCancel)) {
        case platform::ui::IDYES:
            GridToRecords();
            return SaveCurrentTerm();
        case platform::ui::IDNO:
            // Answering no drops the marks of change but leaves the edited text in the cells.
            // Callers that stay on the screen therefore rebuild the grid afterwards.
            m_grid.clearChangedCells();
            m_grid.ClearUndo(false);
            m_changed = false;
            return true;
        default:
            return false;
    }
}

void MoralPortfolio::OnCellChanged(const QString& column, int row) {
    MoralTermRecords* records = currentRecords();
    const int index = m_grid.GetColumnIndex(column);
    // Only the columns from mark A to mark D count as input, the material number among them; a
    // change to the sentence by the code below is not one.
    if (!records || index < kMarkAIndex || index > kMarkDIndex) {
        return;
    }
    m_changed = true;
    // The row stands for the record it was filled from (his number may be another pupil's too).
    if (row < 0 || row >= static_cast<int>(records->size())) {
        return;
    }
    const auto record = records->begin() + row;
    if (index != kMaterialIndex) {
        ColourMarkCell(index, row);
    }
    // The material number has no colour of its own for each value, so it is set back to plain
    // black on every change of the row.
    m_grid.SetCellColors(kMaterialIndex, row, controls::kDefaultColor, kBlack);
    const auto value = [this, row](int c) { return m_grid.GetCellTextAt(c, row).value_or(QString()).toInt(); };
    // The rule looks at all five values of the row together and works on the record, whose
    // sentences are read back below. It also reports which entries cannot stay beside the others.
    const MoralRowOutcome outcome = m_rule.OnRowChanged(
        {value(kMarkAIndex), value(kMarkBIndex), value(kMarkCIndex), value(kMaterialIndex), value(kMarkDIndex)},
        *record);
    const std::pair<bool, int> clears[] = {{outcome.clearA, kMarkAIndex},
                                           {outcome.clearB, kMarkBIndex},
                                           {outcome.clearC, kMarkCIndex},
                                           {outcome.clearMaterial, kMaterialIndex},
                                           {outcome.clearD, kMarkDIndex}};
    for (const auto& [clear, c] : clears) {
        if (clear) {
            m_grid.SetCellTextAt(c, row, QString(), std::nullopt, true, false);
        }
    }
    // Runs after the rule, which has just renewed the record's sentences; the length chosen by the
    // option is the one shown.
    m_grid.SetCellTextAt(kSentenceIndex, row, m_options.shortSentence ? record->sentence1 : record->sentence2,
                         std::nullopt, false, false);
}

// A click on a mark cell puts in the mark that follows the present one. The material column lies
// between the marks C and D, so it has to be left out by name.
void MoralPortfolio::CycleMark(const QString& column, int row) {
    const int index = m_grid.GetColumnIndex(column);
    if (index < kMarkAIndex || index > kMarkDIndex || index == kMaterialIndex || !moralTeacher()) {
        return;
    }
    m_grid.SetCellTextAt(index, row, NextCycledMark(m_grid.GetCellTextAt(index, row).value_or(QString())), std::nullopt,
                         false, true);
    m_changed = true;
    ColourMarkCell(index, row);
}

bool MoralPortfolio::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const int column = currentColumn();
        const bool markColumn =
            column >= kMarkAIndex && column <= kMarkDIndex && column != kMaterialIndex && !m_grid.editedCell();
        // Keypad digits carry the same Qt key codes and work too. Keys outside 1 to 4, an open
        // editor or another column leave the event to the base class.
        if (markColumn && moralTeacher() && key >= Qt::Key_1 && key <= Qt::Key_4) {
            // The mark is entered once the key has been seen through (the grid opens no editor for it); a key
            // typed meanwhile comes after it, a digit into the cell the mark moved on to.
            platform::ui::holdInput(this, kDeferredKeyDelay,
                                    [this, key] { app::RunGuarded([this, key] { OnDeferredKey(key); }); });
            return true;
        }
    }
    return Dialog::eventFilter(watched, event);
}

void MoralPortfolio::onTimer(int id) {
    if (id == kScrollIntoViewTimer) {
        stopTimer(id);
        m_grid.EnsureCellVisible(-1, -1, 0);
    }
}

// Repeats the checks of the event filter because the key arrives late: the current cell may have
// moved or an editor opened in the meantime.
void MoralPortfolio::OnDeferredKey(int key) {
    if (!moralTeacher() || !m_grid.currentCell() || m_grid.editedCell()) {
        return;
    }
    const int column = currentColumn();
    if (column < kMarkAIndex || column > kMarkDIndex || column == kMaterialIndex) {
        return;
    }
    if (key >= Qt::Key_1 && key <= Qt::Key_4) {
        // The digit codes are consecutive, so Key_3 minus Key_0 gives mark 3.
        TypeMark(key - Qt::Key_0);
    }
}

void MoralPortfolio::TypeMark(int mark) {
    const int column = currentColumn();
    if (column < 0) {
        return;
    }
    const int row = m_grid.GetCurrentCell().row;
    controls::GridUndoList undo;
    m_grid.SetCellTextAt(column, row, QString::number(mark), std::nullopt, false, true, &undo);
    // Pushes the change as a step of its own, so each typed mark can be undone singly.
    m_grid.PushUndoStep(std::move(undo));
    ColourMarkCell(column, row);
    // Enter moves the current cell to the right, as set in BuildGrid, so marks can be typed one
    // after another. Column and row were read before this, as afterwards they would name the next
    // cell.
    m_grid.HandleKey(Qt::Key_Return, Qt::NoModifier);
    m_changed = true;
}

// Rewrites the sentence column alone from the records. Marks edited in the grid stay as they are,
// which a full BuildGrid would not allow.
void MoralPortfolio::ShowSentenceColumn() {
    if (const MoralTermRecords* records = currentRecords()) {
        for (int row = 0; row < static_cast<int>(records->size()) && row < m_grid.GetRowCount(); ++row) {
            const MoralEvaluationRecord& r = (*records)[static_cast<size_t>(row)];
            m_grid.SetCellTextAt(kSentenceIndex, row, m_options.shortSentence ? r.sentence1 : r.sentence2, std::nullopt,
                                 true, false);
        }
    }
    m_grid.Refresh(4);
}

// Lets the rule go over the material numbers of the loaded term and stores the result at once.
void MoralPortfolio::RecheckLessonNumbers() {
    MoralTermRecords* records = currentRecords();
    if (!records) {
        return;
    }
    // The rows the check changed are saved at once, so that nothing of it waits in the loaded document.
    store::DocumentChange change(m_context.archivePath(), store::classxml::kDocument);
    bool written = m_rule.RecheckLessonNumbers(m_context, *records, m_termCode);
    // The records are saved only if the recheck succeeded, and the outcome of both goes to the
    // change object. If any step fails m_changed becomes true, so the term still counts as
    // unsaved.
    written = written && SaveMoralEvaluations(m_context, *records, m_termCode, false);
    m_changed = !change.Save(written);
    for (int row = 0; row < static_cast<int>(records->size()) && row < m_grid.GetRowCount(); ++row) {
        const MoralEvaluationRecord& r = (*records)[static_cast<size_t>(row)];
        m_grid.SetCellTextAt(kMaterialIndex, row, r.material == 0 ? QString() : QString::number(r.material),
                             std::nullopt, true, false);
    }
    ShowSentenceColumn();
}

void MoralPortfolio::OnSave() {
    // The save works on the records, so the cells have to be taken over first.
    GridToRecords();
    (void)SaveCurrentTerm();
    m_grid.setFocus();
}

void MoralPortfolio::OnCancelInput() {
    if (m_changed &&
        platform::ui::messageBox(this, QString::fromUtf16(kDiscardQuestion), QString::fromUtf16(common::kSaveCaption),
                                 MessageIcon::Question, MessageButtons::OkCancel) == platform::ui::IDOK) {
        // Rebuilding from the class file is what discards the input. The undo steps go too, since
        // they belong to the rows just thrown away.
        BuildGrid();
        m_grid.ClearUndo(false);
    }
    m_grid.setFocus();
}

long MoralPortfolio::OnQueryClose() {
    if (!AskSave()) {
        return -1;
    }
    // Only once the question has been settled: if closing is refused, the materials list stays as
    // it was.
    m_materials.reset();
    return app::kScreenMayClose;
}

// Until ReadContext runs, m_termIndex and m_termCode still name the old term while the box already
// shows the new one. AskSave relies on this to save the edits under the right term.
void MoralPortfolio::OnTermChanged() {
    auto* combo = itemAs<QComboBox>(portfolio::kTermCombo);
    if (!combo || combo->currentIndex() == m_termIndex) {
        return;
    }
    const int chosen = combo->currentIndex();
    if (!AskSave()) {
        // The switch was refused, so the box goes back to the term whose rows are still shown.
        combo->setCurrentIndex(m_termIndex);
        return;
    }
    // The context holds the chosen term; ReadContext then takes index and code back from it for
    // the grid.
    m_context.screen().setCurrentTermPosition(chosen);
    ReadContext();
    BuildGrid();
    LessonRecheckFlags* flags = app::GetMainFrame() ? &app::GetMainFrame()->MoralState().lessonRecheckFlags() : nullptr;
    if (flags && flags->IsSet(m_termCode)) {
        RecheckLessonNumbers();
        flags->Clear(m_termCode);
    }
    m_grid.setFocus();
}

void MoralPortfolio::OnPublisherChanged() {
    auto* combo = itemAs<QComboBox>(portfolio::kPublisherCombo);
    if (!combo) {
        return;
    }
    // Turns a publisher into its index in the box, one further down while the prompt is listed.
    // With no publisher it gives 0, where the prompt stands.
    const auto positionOf = [this](const std::optional<MoralPublisherEntry>& p) {
        for (size_t i = 0; i < m_publishers.size(); ++i) {
            if (p && m_publishers[i].number == p->number) {
                return static_cast<int>(i) + (m_chooseItemListed ? 1 : 0);
            }
        }
        return 0;
    };
    // A change is already under way, perhaps waiting for an answer, so a second one is undone in
    // the box and ignored.
    if (m_busy) {
        combo->setCurrentIndex(positionOf(m_publisher));
        return;
    }
    // With the prompt listed, box index 3 is m_publishers[2] and the prompt itself gives -1, which
    // is turned away below like the publisher already in use.
    const int position = combo->currentIndex() - (m_chooseItemListed ? 1 : 0);
    if (position < 0 || position >= static_cast<int>(m_publishers.size()) ||
        (m_publisher && m_publishers[static_cast<size_t>(position)].number == m_publisher->number)) {
        return;
    }
    m_busy = true;
    combo->setEnabled(false);
    // Each way out from here on has to call this, or the box would stay disabled and later changes
    // be refused.
    const auto finish = [&] {
        m_busy = false;
        combo->setEnabled(true);
    };
    // Kept aside because m_publisher is overwritten on success, while the question, the way back
    // and the steps for a first choice depend on the earlier one. A first choice is made without a
    // question.
    const std::optional<MoralPublisherEntry> before = m_publisher;
    if (before && platform::ui::messageBox(this, QString::fromUtf16(kPortfolioPublisherQuestion),
                                           QString::fromUtf16(common::kChangeCaption), MessageIcon::Question,
                                           MessageButtons::OkCancel) != platform::ui::IDOK) {
        combo->setCurrentIndex(positionOf(before));
        finish();
        return;
    }
    // The change stores the term on screen as well, so the cells have to be in the records before
    // it starts.
    GridToRecords();
    const MoralPublisherEntry chosen = m_publishers[static_cast<size_t>(position)];
    // The setting, the term on screen and every term's sentences change together, or none of them does.
    MoralEvaluationSet regenerated;
    if (!ChangeMoralPublisher(m_context, chosen.number, {currentRecords(), m_termCode, nullptr}, regenerated)) {
        // The class keeps its publisher, in memory as in the archive; the edits stay on screen.
        m_changed = true;
        combo->setCurrentIndex(positionOf(before));
        finish();
        return;
    }
    m_publisher = chosen;
    m_changed = false;
    LoadSentenceMasters();
    // Marks every term for a recheck of its material numbers. InitScreen and OnTermChanged act on
    // it when they next show a term. A first choice has no earlier publisher whose numbers could
    // linger.
    if (before) {
        if (app::CMainFrame* frame = app::GetMainFrame()) {
            frame->MoralState().lessonRecheckFlags().SetAll();
        }
    }
    // Until the first choice the screen was mostly disabled. Everything is enabled and the prompt
    // removed, then InitScreen narrows the controls again to what this teacher may use.
    if (!before) {
        setAllChildrenEnabled(true);
        combo->removeItem(0);
        m_chooseItemListed = false;
        InitScreen();
    }
    BuildGrid();
    // The list exists from its first showing, even while hidden, and is renewed here so that it
    // does not reopen with the old publisher's materials.
    if (m_materials) {
        m_materials->Refresh();
    }
    enableItem(kShowMaterials, true);
    finish();
}

void MoralPortfolio::OnMaterialOptionChanged(bool on) {
    // The clicked button may already look chosen, so both are set back to the option in force.
    if (on == m_options.materialNames || m_busy) {
        setRadio(m_options.materialNames ? kMaterialNamesOn : kMaterialNamesOff,
                 m_options.materialNames ? kMaterialNamesOff : kMaterialNamesOn);
        return;
    }
    m_busy = true;
    if (platform::ui::messageBox(this, QString::fromUtf16(kMaterialOptionQuestion),
                                 QString::fromUtf16(common::kChangeCaption), MessageIcon::Question,
                                 MessageButtons::OkCancel) != platform::ui::IDOK) {
        setRadio(m_options.materialNames ? kMaterialNamesOn : kMaterialNamesOff,
                 m_options.materialNames ? kMaterialNamesOff : kMaterialNamesOn);
        m_busy = false;
        return;
    }
    GridToRecords();
    const bool termSaved = [&] {
        // Set by hand because SaveCurrentTerm writes nothing when there is no change, and the term
        // must be stored before all terms are regenerated.
        m_changed = true;
        return SaveCurrentTerm();
    }();
    // The option is written only after the term has been saved. If either step fails, the option
    // in memory stays and the buttons go back to it.
    if (termSaved && WriteMoralClassOption(m_context, store::classxml::kMoralUnitsTable, on)) {
        m_options.materialNames = on;
        m_rule.SetMaterialNames(on);
        MoralEvaluationSet regenerated;
        (void)m_rule.RegenerateAllTerms(m_context, regenerated, false);
        // Loads the records afresh, so the sentences on screen come from the class data and not
        // from the set used above.
        BuildGrid();
    } else {
        setRadio(m_options.materialNames ? kMaterialNamesOn : kMaterialNamesOff,
                 m_options.materialNames ? kMaterialNamesOff : kMaterialNamesOn);
    }
    m_grid.setFocus();
    m_busy = false;
}

// Both lengths are held in each record, so this only changes which one is shown and needs no
// question. The option is written first; if that fails, the buttons return to the old length and
// the column is left alone.
void MoralPortfolio::OnLengthOptionChanged(bool shortSentence) {
    setRadio(shortSentence ? kShortSentence : kLongSentence, shortSentence ? kLongSentence : kShortSentence);
    if (shortSentence == m_options.shortSentence) {
        return;
    }
    if (!WriteMoralClassOption(m_context, store::classxml::kHeartCheckTable, shortSentence)) {
        setRadio(m_options.shortSentence ? kShortSentence : kLongSentence,
                 m_options.shortSentence ? kLongSentence : kShortSentence);
        return;
    }
    // The column shows the other sentence: what the grid holds goes to the records first.
    GridToRecords();
    m_options.shortSentence = shortSentence;
    ShowSentenceColumn();
    m_grid.setFocus();
}

void MoralPortfolio::OnEditSentences() {
    if (m_changed) {
        switch (platform::ui::messageBox(this, QString::fromUtf16(pupils::kSaveQuestion),
                                         QString::fromUtf16(common::kSaveCaption), MessageIcon::Question,
                                         MessageButtons::YesNoCancel)) {
            case platform::ui::IDYES:
                GridToRecords();
                if (!SaveCurrentTerm()) {
                    return;
                }
                break;
            // Nothing needs undoing in the grid: the records are loaded again below and the grid
            // is rebuilt after the editor.
            case platform::ui::IDNO:
                break;
            default:
                return;
        }
    }
    if (m_materials) {
        m_materials->hide();
    }
    // Remembered because BuildGrid puts the current cell back at the start of the grid.
    const int rememberedColumn = currentColumn();
    const int row = rememberedColumn >= 0 ? m_grid.GetCurrentCell().row : -1;
    // The editor gets the stored records of all terms, free of any edits that were just declined.
    LoadMoralEvaluations(m_context, m_set);
    CEditMoralEval editor(m_termIndex, row, m_set, m_rule, this);
    editor.doModal();
    // The context is read before the rows are built, since the term code decides which records
    // fill them; the term box is then set to match.
    ReadContext();
    BuildGrid();
    FillTermCombo();
    if (row >= 0) {
        // The cell may no longer exist after the rebuild, in which case the start cell stays
        // current.
        if (controls::GridCell* cell = m_grid.GetCell(rememberedColumn, row)) {
            m_grid.SetCurrentCell(cell, false);
            m_grid.EnsureCellVisible(row, rememberedColumn, 0);
        }
    }
}

void MoralPortfolio::OnShowMaterials() {
    if (!publisherChosen()) {
        return;
    }
    // The list is created at the first request and then kept, so closing it only hides it. If
    // creation fails the pointer is emptied and the next click tries again.
    if (!m_materials) {
        m_materials = std::make_unique<CMoralTextBook>(this);
        if (!m_materials->create()) {
            m_materials.reset();
            return;
        }
    }
    m_materials->show();
    m_grid.setFocus();
}

// Builds the sheet from the records in memory, so callers run BuildGrid first. The output pages
// are cleared before the page is added; otherwise a second print or export would carry it twice.
void MoralPortfolio::PrepareSheet() {
    m_sheet->SetRecords(currentRecords(), m_options.shortSentence);
    m_sheet->BuildPage(kSheetPage);
    m_sheet->book()->ClearOutputPages();
    m_sheet->book()->AddOutputPage(kSheetPage);
}

void MoralPortfolio::OnPrint() {
    if (!AskSave()) {
        return;
    }
    // Loads the stored records again, so that after a refused save the paper shows what is saved
    // and not the dropped edits.
    BuildGrid();
    if (m_materials && m_materials->isVisible()) {
        m_materials->hide();
    }
    PrepareSheet();
    // Without a frame and its main view there is nowhere to show the preview, and nothing happens.
    if (app::CMainFrame* frame = app::GetMainFrame(); frame && frame->mainView()) {
        frame->mainView()->ShowPrintPreview(true, SheetBook(*m_sheet), this, kPreviewOption);
    }
}

void MoralPortfolio::OnExportWorkbook() {
    if (!AskSave()) {
        return;
    }
    if (m_materials) {
        m_materials->hide();
    }
    // Same reason as for printing: the workbook holds the stored state.
    BuildGrid();
    PrepareSheet();
    const QString sheetName = MoralPortfolioSheetName(m_grade, m_context.screen().header.className,
                                                      m_context.screen().termSelection.size() == 2, m_termIndex);
    // One name serves twice, for the sheet inside the workbook and as the base of the file name.
    m_sheet->book()->SetSheetName(kSheetPage, sheetName);
    (void)SaveSheetAsWorkbook(this, MoralPortfolioWorkbookName(sheetName), m_printer);
}

// The sheet has a single page, which PrepareSheet has built already, so nothing is built here;
// every other page number gives 1.
int MoralPortfolio::BuildReportPage(int page) {
    return page == kSheetPage ? 0 : 1;
}

void MoralPortfolio::PrintPreviewClosed() {
    m_grid.setFocus();
}

void MoralPortfolio::onCommand(int id, int code) {
    // The two boxes report with their own code and are dealt with first; all that follows answers
    // to clicks only.
    if (code == platform::ui::CBN_SELCHANGE) {
        if (id == portfolio::kTermCombo) {
            OnTermChanged();
        } else if (id == portfolio::kPublisherCombo) {
            OnPublisherChanged();
        }
        return;
    }
    if (code != platform::ui::BN_CLICKED) {
        return;
    }
    switch (id) {
        case kSaveButton:
            OnSave();
            return;
        case kCancelButton:
            OnCancelInput();
            return;
        case kEditSentences:
            OnEditSentences();
            return;
        case kShowMaterials:
            OnShowMaterials();
            return;
        case portfolio::kPrint:
            OnPrint();
            return;
        case portfolio::kWorkbook:
            OnExportWorkbook();
            return;
        case kMaterialNamesOn:
        case kMaterialNamesOff:
            // Both buttons of a pair lead to one handler, which gets the wanted state and puts the
            // pair right itself if the change is refused.
            OnMaterialOptionChanged(id == kMaterialNamesOn);
            return;
        case kShortSentence:
        case kLongSentence:
            OnLengthOptionChanged(id == kShortSentence);
            return;
        default:
            return;
    }
}

// Stacks the characters downwards, each centred in a square as high as the font, with x as the
// middle of the column. At a font height of 12 and y 67 the squares start at 67, 79 and 91. It
// goes by QChar, so each character must fit in one UTF-16 unit.
void MoralPortfolio::paintVerticalText(QPainter& painter, const QString& text, int x, int y) {
    const QFontMetrics metrics(painter.font());
    int top = y;
    for (const QChar c : text) {
        painter.drawText(QRect(x - metrics.height() / 2, top, metrics.height(), metrics.height()), Qt::AlignCenter,
                         QString(c));
        top += metrics.height();
    }
}

void MoralPortfolio::paintEvent(QPaintEvent* event) {
    Dialog::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(QRect(QPoint(5, 36), QPoint(246, 249)), QColor(255, 255, 224));
    painter.fillRect(QRect(246, 35, 155, 24), QColor(90, 179, 201));
    painter.fillRect(QRect(246, 59, 497, 191), QColor(255, 183, 193));
    painter.fillRect(QRect(401, 35, 342, 24), QColor(255, 183, 193));
    // Lies over the pink area just painted, so it has to come after it. It marks the material
    // column among the marks.
    painter.fillRect(QRect(339, 59, 31, 191), QColor(166, 255, 28));
    painter.setPen(Qt::black);
    for (const QLine& line : {QLine(4, 35, 743, 35), QLine(4, 35, 4, 565), QLine(743, 35, 743, 250),
                              QLine(743, 250, 770, 250), QLine(769, 250, 769, 566), QLine(4, 565, 770, 565)}) {
        painter.drawLine(line);
    }
    painter.setPen(QColor(128, 128, 128));
    for (const QLine& line : {QLine(5, 36, 743, 36), QLine(5, 226, 246, 226), QLine(5, 250, 743, 250),
                              QLine(5, 36, 5, 250), QLine(5, 59, 401, 59)}) {
        painter.drawLine(line);
    }
    // The lines continue the grid's columns upwards: 5 + 31 + 210 = 246, then one every 31 pixels.
    // The line at 370 starts lower, at 59, because the label ⑤ stands over both the material and
    // the mark D column.
    for (const int x : {246, 277, 308, 339, 370, 401}) {
        painter.drawLine(x, x == 370 ? 59 : 36, x, 250);
    }
    painter.setPen(Qt::black);
    const app::CMainFrame* frame = app::GetMainFrame();
    if (const platform::paint::Font* font = frame ? frame->GetFont(kHeadingFontSlot) : nullptr) {
        painter.setFont(font->qfont());
    }
    const int headingX[] = {270, 301, 332, 363, 394};
    const char16_t* headings[] = {kMarkAColumn, kMarkBColumn, kMarkCColumn, kMaterialColumn, kMarkDColumn};
    for (int i = 0; i < 5; ++i) {
        // Taking 8 off gives the middle of each column: 270 - 8 = 262 lies halfway between the
        // lines at 246 and 277.
        paintVerticalText(painter, name(headings[i]).trimmed(), headingX[i] - 8, 82 - 15);
    }
    if (const platform::paint::Font* font = frame ? frame->GetFont(kLabelFontSlot) : nullptr) {
        painter.setFont(font->qfont());
    }
    // Measured only after the label font has been set, since the ascent used below must belong to
    // the font that draws.
    const QFontMetrics metrics(painter.font());
    const std::pair<QPoint, QString> labels[] = {{{536, 136}, name(kSentenceColumn)},
                                                 {{62, 40}, u"「ふりかえり」との関連"_qs},
                                                 {{247, 40}, u"①②"_qs},
                                                 {{286, 40}, u"③"_qs},
                                                 {{317, 40}, u"④"_qs},
                                                 {{363, 40}, u"⑤"_qs}};
    for (const auto& [at, text] : labels) {
        // The points give the top of each label, while drawText expects the baseline, so the
        // ascent is added.
        painter.drawText(at + QPoint(0, metrics.ascent()), text);
    }
}

}  // namespace moral::screens
