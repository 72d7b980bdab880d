/*
 * Edits one subject's evaluation items in three grids: a bulk row that serves as a template, the
 * item rows, and the row of the overall evaluation. Opening builds the grids, then loadSubject
 * copies the class context into m_rows and the overall members, applyLockState settles m_takenOut,
 * and fillGrids draws from both, so these steps must keep that order. From then on the user's
 * edits live in the grid cells, and m_rows follows only when rows are moved. Grid notices come in
 * through onMessage, which finds their grid and passes them to the click or change handler. While
 * m_filling is set, change notices are ignored.
 */
#include "evalscreens/CEvEdit.h"

#include "app/CMainFrame.h"
#include "app/ControlFonts.h"
#include "app/LockedLabel.h"
#include "app/ScreenColours.h"
#include "classcontext/CClassContext.h"
#include "classcontext/ClassContextLoaders.h"
#include "classcontext/ClassTestList.h"
#include "classdata/DisplayTables.h"
#include "classdata/EvaluationMarks.h"
#include "common/MessageCaptions.h"
#include "common/RunMode.h"
#include "controls/grid/GridMessages.h"
#include "evalscreens/EvEditIds.h"
#include "evalscreens/EvEditItemRows.h"
#include "platform/ui/Notifications.h"
#include "platform/ui/Prompts.h"
#include "store/ClassValues.h"

#include <QComboBox>
#include <QSignalBlocker>

#include <algorithm>
#include <span>

namespace evalscreens {

using namespace evedit;
using controls::GridCellType;

namespace {

constexpr int kTextFlags = controls::kCellSelectable | controls::kCellVCentred | controls::kCellClickable;
constexpr int kTitleFlags = kTextFlags | controls::kCellLocked;
constexpr int kEvEditCheckFlags = kTextFlags | controls::kCellCentred;
constexpr int kButtonFlags = kTextFlags | controls::kCellCaptionFromText;
constexpr int kMarkFlags = kTextFlags | controls::kCellDigits | controls::kCellRight;
// Item names are written in Japanese: the input method reaches their cells.
constexpr int kItemNameFlags = kTextFlags | controls::kCellImeOn;
using store::classxml::kFiveLevels;
// Two digits for a check cell: the first is the tick, the second tells whether the user may change
// it. A ticked item is "11" in an editable subject and "10" in one that is taken out.
constexpr char16_t kChecked[] = u"11";
constexpr char16_t kUnchecked[] = u"01";
constexpr char16_t kCheckedFixed[] = u"10";
constexpr char16_t kUncheckedFixed[] = u"00";

QString text(const char16_t* t) {
    return QString::fromUtf16(t);
}

// A negative value means no threshold and gives an empty cell, while 0 is a real threshold and
// shows as "0".
QString thresholdText(int value) {
    return value < 0 ? QString() : QString::number(value);
}

}  // namespace

// Keeps references only, so the context and the service must outlive the dialog. The grids and
// their contents come in onInitDialog.
CEvEdit::CEvEdit(classcontext::CClassContext& context, evaluation::CDbEvaluationSetting& service, QWidget* parent)
    : Dialog(evedit::kTemplate, platform::ui::WindowKind::Dialog, parent), m_context(context), m_service(service) {}

// Thresholds are the borders between neighbouring levels, so five levels need four columns and
// three levels need two. Loops over mark columns, headers and threshold arrays are bounded by this
// number.
int CEvEdit::markColumns() const {
    return m_levels == kFiveLevels ? 4 : 2;
}

bool CEvEdit::onInitDialog() {
    // Any setting other than five levels is treated as three, so m_levels has just two possible
    // values. It must be set before createGrids, which takes the number and width of the mark
    // columns from it.
    m_levels = m_context.screen().classSetting.evaluationLevels == kFiveLevels ? kFiveLevels : 3;
    // The template holds the mark letters of both scales; those of the scale not in use are hidden
    // here.
    for (const int id : m_levels == kFiveLevels ? std::span<const int>(evedit::kThreeLevelHeaders)
                                                : std::span<const int>(evedit::kFiveLevelHeaders)) {
        showItem(id, false);
    }
    const int* headers = m_levels == kFiveLevels ? evedit::kFiveLevelHeaders : evedit::kThreeLevelHeaders;
    for (int i = 0; i < markColumns(); ++i) {
        app::SetTextColour(item(headers[i]), classdata::EvaluationMarkColour(text(kMarkNames[i])));
    }
    std::vector<app::ControlFont> fonts;
    for (const int id : kHeaderFontControls) {
        fonts.push_back({id, kHeaderFont});
    }
    for (const int id : kButtonFontControls) {
        fonts.push_back({id, evedit::kButtonFont});
    }
    app::ApplyControlFonts(*this, fonts);
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i].SubclassDlgItem(kSkinnedButtons[i], this);
    }
    m_takenOutLabel.SubclassDlgItem(kTakenOutLabel, this);
    // The grids must exist before fillGrids adds cells to them, and they are built once: a later
    // change of contents replaces rows, not columns.
    createGrids();
    // The master's items give new items of the same name their codes, and the reset its items.
    if (classcontext::ClassContextLoaders* loaders = classcontext::InstalledClassContextLoaders()) {
        loaders->LoadEvaluationItems(m_context, true);
    }
    fillSubjects();
    loadSubject(false);
    // Needs the subject chosen by fillSubjects and must come before fillGrids, which picks fixed
    // check cells and locks columns by m_takenOut.
    applyLockState();
    fillGrids();
    m_items.setFocus();
    return true;
}

void CEvEdit::defineMarkColumns(controls::CExGrid& grid, int firstColumn, const QString& suffix, int flags) {
    const int width = m_levels == kFiveLevels ? evedit::kFiveLevelMarkWidth : evedit::kThreeLevelMarkWidth;
    for (int i = 0; i < markColumns(); ++i) {
        grid.DefineColumn(text(kMarkNames[i]) + suffix, firstColumn + i, width, controls::GridCellType::Text, flags);
    }
}

// Creates the three grids with the column layout that the other methods address by index. A grid
// that can't be created gets no columns and is left out of the sizing and header steps.
void CEvEdit::createGrids() {
    app::CMainFrame* frame = app::GetMainFrame();
    const auto prepare = [&](controls::CExGrid& grid, int id) {
        if (!grid.Create(id, this)) {
            return false;
        }
        if (frame) {
            grid.setStatusBar(frame->GetStatusBar());
        }
        grid.Setup(evedit::kRowHeight, controls::kGridNoSelectAll);
        // With scrolling off in both directions, a grid has to be exactly as large as its
        // contents, which is what fit sees to.
        grid.setScrollingDisabled(true, true);
        return true;
    };
    const auto fit = [](controls::CExGrid& grid, int rows) {
        int width = 0;
        for (int i = 0; i < grid.columnCount(); ++i) {
            width += grid.column(i)->width;
        }
        // The border is the difference between outer and client size, measured before the resize.
        // With columns totalling 300 and a border of 4, the grid becomes 304 wide, so the last
        // column isn't cut off.
        const QSize frame = grid.size() - grid.clientRect().size();
        grid.resize(width + frame.width(), rows * evedit::kRowHeight + frame.height());
    };
    if (prepare(m_bulk, kBulkGridId)) {
        m_bulk.DefineColumn(kBulkTitleName, kTitleColumn, kTitleWidth, controls::GridCellType::Text, kTitleFlags);
        m_bulk.DefineColumn(kBulkFormName, kRowFormColumn, kFormWidth, controls::GridCellType::Button, kButtonFlags);
        defineMarkColumns(m_bulk, kFirstRowMarkColumn, text(kBulkMarkSuffix), kMarkFlags);
        // The button column follows the last mark column, so its index depends on the scale: two
        // past the first mark column for three levels, four past it for five. onCellClick works
        // out the same sum to recognise it.
        m_bulk.DefineColumn(kBulkChangeName, kFirstRowMarkColumn + markColumns(), kButtonWidth,
                            controls::GridCellType::Button, kButtonFlags);
        fit(m_bulk, 1);
    }
    if (prepare(m_items, kItemGridId)) {
        m_items.DefineColumn(kUsedColumnName, kUsedColumn, kUsedWidth, controls::GridCellType::CheckBox,
                             kEvEditCheckFlags);
        m_items.DefineColumn(kNameColumnName, kNameColumn, kNameWidth, controls::GridCellType::Text, kItemNameFlags);
        m_items.DefineColumn(kFormColumnName, kFormColumn, kFormWidth, controls::GridCellType::Button, kButtonFlags);
        defineMarkColumns(m_items, kFirstItemMarkColumn, {}, kMarkFlags);
        fit(m_items, kItemRows);
        // Comes after fit, because the headers are placed from the grid's final size.
        placeHeaders();
    }
    if (prepare(m_overall, kOverallGridId)) {
        m_overall.DefineColumn(kOverallTitleName, kTitleColumn, kTitleWidth, controls::GridCellType::Text, kTitleFlags);
        m_overall.DefineColumn(kOverallFormName, kRowFormColumn, kFormWidth, controls::GridCellType::Button,
                               kButtonFlags);
        defineMarkColumns(m_overall, kFirstRowMarkColumn, text(kOverallMarkSuffix), kMarkFlags);
        fit(m_overall, 1);
    }
}

// The column headers stand over the item grid's columns, the mark letters in a second line under 評価基準.
void CEvEdit::placeHeaders() {
    // Half the difference between outer and client width is the left border. A grid at x 10 that
    // is 304 wide with a client width of 300 has its columns starting at 12.
    const int left = m_items.x() + (m_items.width() - m_items.clientRect().width()) / 2;
    // Leaves room for two header lines and a gap of one pixel above the grid.
    const int top = m_items.y() - 2 * kHeaderLine - 1;
    const auto columnLeft = [&](int column) { return left + m_items.GetColumnLeft(m_items.column(column)); };
    const int spans[][2] = {{kUsedHeader, kUsedColumn}, {kNameHeader, kNameColumn}, {kFormHeader, kFormColumn}};
    for (const auto& [id, column] : spans) {
        if (QWidget* header = item(id)) {
            header->setGeometry(columnLeft(column), top, m_items.column(column)->width, 2 * kHeaderLine);
        }
    }
    const int marksLeft = columnLeft(kFirstItemMarkColumn);
    // What is left of the client width from the first mark column to the right edge, so the header
    // spans two or four mark columns alike.
    const int marksWidth = m_items.clientRect().width() - (marksLeft - left);
    if (QWidget* header = item(kMarksHeader)) {
        header->setGeometry(marksLeft, top, marksWidth, kHeaderLine);
    }
    const int* letters = m_levels == kFiveLevels ? evedit::kFiveLevelHeaders : evedit::kThreeLevelHeaders;
    for (int i = 0; i < markColumns(); ++i) {
        if (QWidget* header = item(letters[i])) {
            header->setGeometry(columnLeft(kFirstItemMarkColumn + i), top + kHeaderLine,
                                m_items.column(kFirstItemMarkColumn + i)->width, kHeaderLine);
        }
    }
}

// Offers a subject only if it is assigned, has units in the current term and its test, if there is
// one, isn't self-made. Then it settles the subject to edit and fills the combo box to match.
void CEvEdit::fillSubjects() {
    m_subjects.clear();
    const int term = m_context.CurrentTermCode();
    const classcontext::TermSystem system = m_context.screen().classSetting.termDivision == 3
                                                ? classcontext::TermSystem::ThreeTerms
                                                : classcontext::TermSystem::TwoTerms;
    for (const classcontext::SubjectInfo& s : m_context.screen().classSubjects) {
        const classcontext::_stClassTestInfo* test = m_context.tests().FindTest(s.subjectCode, term);
        // A subject with no test for the term is not skipped here; only one whose test is of the
        // self-made kind is.
        if (test && test->testKind == classcontext::kSelfMadeTestKind) {
            continue;
        }
        classcontext::CUnitList::Units units;
        m_context.units().SelectUnits(units, s.subjectCode, term, true, system);
        if (units.empty() || !m_context.assignedSubjects().contains(s.subjectCode)) {
            continue;
        }
        m_subjects.push_back(s.subjectCode);
    }
    const auto current = std::find(m_subjects.begin(), m_subjects.end(), m_context.screen().currentSubjectCode);
    // Keeps the context's current subject if it is on offer, else takes the first one. With an
    // empty list m_subject is 0, which blocks clicks in the grids and the reset.
    m_subject = current != m_subjects.end() ? *current : (m_subjects.empty() ? 0 : m_subjects.front());
    if (m_subject != 0) {
        // loadSubject asks the context for its current unit and input form without naming a
        // subject, so the context has to follow the choice made here.
        m_context.SelectSubject(m_subject);
    }
    if (auto* combo = itemAs<QComboBox>(kSubjectCombo)) {
        // Clearing and filling a combo box changes its index, which would otherwise be signalled
        // like a choice made by the user.
        const QSignalBlocker quiet(combo);
        combo->clear();
        for (const int code : m_subjects) {
            combo->addItem(m_context.GetSubjectName(code), code);
        }
        // If no subject is on offer, findData returns -1 and the combo box shows no selection.
        combo->setCurrentIndex(combo->findData(m_subject));
    }
}

// Fills m_rows and the overall form and thresholds, either from the class or from the defaults for
// a reset. Only members change; fillGrids has to follow to show them.
void CEvEdit::loadSubject(bool defaults) {
    const bool five = m_levels == kFiveLevels;
    classcontext::CEvalItemList::Items items;
    if (defaults) {
        m_context.evalItems().GetDefaultItemsOfSubject(items, m_subject);
        m_overallForm = 0;
        const int* start = five ? kDefaultFive : kDefaultThree;
        std::copy(start, start + 4, m_overallThresholds.begin());
    } else {
        m_context.evalItems().GetItemsOfSubject(items, m_subject);
        // A negative form would make setForm blank the cell and turn it into plain text, so it is
        // raised to 0, entry by marks.
        m_overallForm = std::max(classdata::CurrentSubjectInputForm(m_context), 0);
    }
    // The master's items come ticked as the master ticks them, as a new class gets them.
    m_rows = EditorItemRows(items);
    // A unit without a criteria row of its attitude viewpoint has no overall thresholds to show.
    const classcontext::_stUnitPointEval* attitude = FindCriteriaRowByName(
        m_context.criteria(), m_context.GetCurrentUnitCode(), classdata::AttitudeViewpointNameOf(m_subject));
    m_attitudeViewpoint = attitude ? attitude->viewpointCode : 0;
    // On a reset the default thresholds copied above must stay; only the viewpoint code is taken
    // from the unit's criteria.
    if (!defaults) {
        m_overallThresholds =
            attitude ? std::array<int, 4>{attitude->thresholdA, attitude->thresholdB, attitude->thresholdC,
                                          attitude->thresholdD}
                     : std::array<int, 4>{kUnsetThreshold, kUnsetThreshold, kUnsetThreshold, kUnsetThreshold};
    }
}

void CEvEdit::applyLockState() {
    m_takenOut = false;
    // When running from removable media the subject isn't checked for being taken out: it stays
    // editable, the label is hidden and only the reset is switched off.
    if (common::runMode().removableMedia) {
        m_takenOutLabel.hide();
        enableItem(kResetButton, false);
        return;
    }
    m_takenOut = app::PaintLockedControl(m_takenOutLabel, m_subject);
    for (const int id : kEditingButtons) {
        enableItem(id, !m_takenOut && m_subject != 0);
    }
}

// Cells are appended at the end of their columns, so a row lines up only if every column gets one
// cell per row. That is why unset thresholds still add an empty cell.
void CEvEdit::fillThresholds(controls::CExGrid& grid, int firstColumn, const std::array<int, 4>& values) {
    for (int i = 0; i < markColumns(); ++i) {
        grid.AddCell(firstColumn + i, controls::kAppendPosition, evedit::kRowHeight, thresholdText(values[i]));
    }
}

// Shows a form in an existing cell: negative for none, 1 for numbers, anything else for marks. The
// text is written only if it differs, but type and colour are set regardless, and moveRow relies
// on that after it has swapped the texts.
void CEvEdit::setForm(controls::CExGrid& grid, int column, int row, int form, bool notify) {
    const QString shown = form < 0 ? QString() : text(form == 1 ? kNumberForm : kMarkForm);
    if (grid.GetCellTextAt(column, row).value_or(QString()) != shown) {
        grid.SetCellTextAt(column, row, shown, std::nullopt, true, notify);
    }
    if (controls::GridCell* cell = grid.GetCell(column, row)) {
        // An empty row has no form to choose: its cell is no button.
        cell->type = form < 0 ? controls::GridCellType::Text : controls::GridCellType::Button;
        cell->buttonColor =
            form < 0 ? std::nullopt : std::optional<controls::ColorRef>(form == 1 ? kNumberFormBack : kMarkFormBack);
        grid.InvalidateCell(nullptr, cell);
    }
}

// Appends one row to the item grid. A nameless item shows as unticked, without form or thresholds,
// whatever values its record holds.
void CEvEdit::fillItemRow(int row) {
    const classcontext::_stEvalItem& item = m_rows[static_cast<std::size_t>(row)];
    const bool empty = item.itemName.isEmpty();
    const bool checked = !empty && item.used;
    const char16_t* check =
        m_takenOut ? (checked ? kCheckedFixed : kUncheckedFixed) : (checked ? kChecked : kUnchecked);
    m_items.AddCell(kUsedColumn, controls::kAppendPosition, evedit::kRowHeight, text(check));
    m_items.AddCell(kNameColumn, controls::kAppendPosition, evedit::kRowHeight, item.itemName);
    m_items.AddCell(kFormColumn, controls::kAppendPosition, evedit::kRowHeight, QString());
    fillThresholds(m_items, kFirstItemMarkColumn,
                   empty ? std::array<int, 4>{-1, -1, -1, -1}
                         : std::array<int, 4>{item.thresholdA, item.thresholdB, item.thresholdC, item.thresholdD});
    // Comes last because setForm changes a cell that must already exist; the form cell was
    // appended empty above.
    setForm(m_items, kFormColumn, row, empty ? -1 : (item.inputFormat == 1 ? 1 : 0), false);
}

// Rebuilds the rows of all three grids from the members, discarding what was typed. m_filling is
// set throughout so that these writes aren't handled as the user's edits.
void CEvEdit::fillGrids() {
    m_filling = true;
    m_emptied.assign(m_rows.size(), false);
    for (controls::CExGrid* grid : {&m_bulk, &m_items, &m_overall}) {
        grid->DeleteAllRows();
    }
    m_bulk.AddCell(kTitleColumn, controls::kAppendPosition, evedit::kRowHeight, text(kBulkTitle));
    m_bulk.AddCell(kRowFormColumn, controls::kAppendPosition, evedit::kRowHeight, QString());
    fillThresholds(m_bulk, kFirstRowMarkColumn, m_overallThresholds);
    m_bulk.AddCell(kFirstRowMarkColumn + markColumns(), controls::kAppendPosition, evedit::kRowHeight,
                   text(kChangeCaption));
    // The grid shows at most kItemRows rows. Items beyond that stay in m_rows without a grid row,
    // so m_rows can be longer than the grid but a row index means the same item in both.
    for (int row = 0; row < kItemRows && row < static_cast<int>(m_rows.size()); ++row) {
        fillItemRow(row);
    }
    m_overall.AddCell(kTitleColumn, controls::kAppendPosition, evedit::kRowHeight, text(kOverallTitle));
    m_overall.AddCell(kRowFormColumn, controls::kAppendPosition, evedit::kRowHeight, QString());
    fillThresholds(m_overall, kFirstRowMarkColumn, m_overallThresholds);
    for (controls::CExGrid* grid : {&m_bulk, &m_overall}) {
        setForm(*grid, kRowFormColumn, 0, m_overallForm, false);
        grid->SetRowColors(0, controls::kKeepColor, grid == &m_bulk ? kBulkBack : kOverallBack);
    }
    for (controls::CExGrid* grid : {&m_bulk, &m_items, &m_overall}) {
        for (int i = 0; i < markColumns(); ++i) {
            const int column = (grid == &m_items ? kFirstItemMarkColumn : kFirstRowMarkColumn) + i;
            grid->SetColumnLimitAt(column, controls::kLimitMinValue, 0);
            grid->SetColumnLimitAt(column, controls::kLimitMaxValue, kMaxThreshold);
            if (m_takenOut) {
                grid->SetColumnFlagsAt(column, controls::kCellLocked, controls::kFlagsAdd);
            }
        }
        grid->RecalcExtent();
    }
    m_items.SetColumnLimitAt(kNameColumn, controls::kLimitMaxChars | controls::kLimitCut, kNameChars);
    if (m_takenOut) {
        m_items.SetColumnFlagsAt(kNameColumn, controls::kCellLocked, controls::kFlagsAdd);
    }
    // Must follow the filling, so that the cells just written don't count as edits.
    clearChanges();
    for (controls::CExGrid* grid : {&m_bulk, &m_items, &m_overall}) {
        grid->Refresh(1);
    }
    m_items.ClearSelection();
    m_items.SetCellSelection(kNameColumnName, 0, 1, false);
    m_filling = false;
}

// Makes the present contents the new starting point. IsEdited is false afterwards unless m_reset
// is set, which this leaves alone.
void CEvEdit::clearChanges() {
    for (controls::CExGrid* grid : {&m_bulk, &m_items, &m_overall}) {
        grid->clearChangedCells();
        grid->ClearUndo(false);
    }
}

// Changes in the bulk row don't count, because they have no effect until applyBulkRow copies them
// into the other two grids.
bool CEvEdit::IsEdited() const {
    return m_reset || !m_items.changedCells().empty() || !m_overall.changedCells().empty();
}

// Returns four values whatever the scale. With three levels, cells reading "80" and "50" give 80,
// 50 and two unset values; an empty cell or one that isn't a whole number is unset too.
std::array<int, 4> CEvEdit::readThresholds(controls::CExGrid& grid, int row, int firstColumn) const {
    std::array<int, 4> values = {kUnsetThreshold, kUnsetThreshold, kUnsetThreshold, kUnsetThreshold};
    for (int i = 0; i < markColumns(); ++i) {
        bool number = false;
        const int value = grid.GetCellTextAt(firstColumn + i, row).value_or(QString()).toInt(&number);
        values[static_cast<std::size_t>(i)] = number ? value : kUnsetThreshold;
    }
    return values;
}

// ---- editing

void CEvEdit::onCellChanged(controls::CExGrid& grid, int column, int row) {
    // Only a changed name affects other cells of its row; changed ticks and thresholds simply stay
    // in the grid.
    if (m_filling || &grid != &m_items || column != kNameColumn) {
        return;
    }
    const QString name = m_items.GetCellTextAt(kNameColumn, row).value_or(QString());
    const QString form = m_items.GetCellTextAt(kFormColumn, row).value_or(QString());
    // A name typed into an empty row starts with entry by marks, which also turns its form cell
    // into a button. Its thresholds stay empty until they are typed or taken from the bulk row.
    if (!name.isEmpty() && form.isEmpty()) {
        setForm(m_items, kFormColumn, row, 0, false);
    } else if (name.isEmpty()) {
        if (static_cast<std::size_t>(row) < m_emptied.size()) {
            m_emptied[static_cast<std::size_t>(row)] = true;
        }
        // Clearing the name empties the rest of the row, so it looks like one that fillItemRow
        // draws for a nameless item. The writes don't notify.
        m_items.SetCellTextAt(kUsedColumn, row, text(kUnchecked), std::nullopt, true, false);
        setForm(m_items, kFormColumn, row, -1, false);
        for (int i = 0; i < markColumns(); ++i) {
            m_items.SetCellTextAt(kFirstItemMarkColumn + i, row, QString(), std::nullopt, true, false);
        }
    }
    m_items.Refresh(2);
}

void CEvEdit::onCellClick(controls::CExGrid& grid, int column, int row) {
    if (m_takenOut || m_subject == 0) {
        return;
    }
    // The form column has one index in the item grid and another constant in the two single-row
    // grids, so the grid has to be checked along with the column.
    const bool formCell =
        (&grid == &m_items && column == kFormColumn) || (&grid != &m_items && column == kRowFormColumn);
    if (formCell) {
        const QString form = grid.GetCellTextAt(column, row).value_or(QString());
        // Each click switches between marks and numbers: from marks form 1 is set, from numbers
        // form 0. An empty form belongs to a nameless row and is left alone.
        if (!form.isEmpty()) {
            setForm(grid, column, row, form == text(kMarkForm) ? 1 : 0, false);
            grid.Refresh(2);
        }
        return;
    }
    if (&grid == &m_bulk && column == kFirstRowMarkColumn + markColumns()) {
        applyBulkRow();
    }
}

// Copies the form and thresholds of the bulk row to the named items and to the overall row. The
// cell texts are copied as they stand, so an empty bulk threshold empties the targets as well.
void CEvEdit::applyBulkRow() {
    const QString form = m_bulk.GetCellTextAt(kRowFormColumn, 0).value_or(QString());
    const int formValue = form == text(kNumberForm) ? 1 : 0;
    QStringList marks;
    for (int i = 0; i < markColumns(); ++i) {
        marks << m_bulk.GetCellTextAt(kFirstRowMarkColumn + i, 0).value_or(QString());
    }
    for (int row = 0; row < m_items.GetRowCount(); ++row) {
        if (m_items.GetCellTextAt(kNameColumn, row).value_or(QString()).isEmpty()) {
            continue;
        }
        setForm(m_items, kFormColumn, row, formValue, false);
        for (int i = 0; i < markColumns(); ++i) {
            m_items.SetCellTextAt(kFirstItemMarkColumn + i, row, marks[i], std::nullopt, true, false);
        }
    }
    setForm(m_overall, kRowFormColumn, 0, formValue, false);
    for (int i = 0; i < markColumns(); ++i) {
        m_overall.SetCellTextAt(kFirstRowMarkColumn + i, 0, marks[i], std::nullopt, true, false);
    }
    m_items.Refresh(3);
    m_overall.Refresh(3);
}

// Exchanges the current row with its neighbour, -1 for up and 1 for down. Grid texts, m_rows and
// m_emptied must move together, since all three are addressed by the same row index.
void CEvEdit::moveRow(int step) {
    const controls::GridCellRef current = m_items.GetCurrentCell();
    const int row = current.row;
    const int other = row + step;
    // The row is negative when there is no current cell. The first row can't move up, nor the last
    // one down.
    if (m_takenOut || row < 0 || other < 0 || other >= kItemRows || other >= m_items.GetRowCount()) {
        return;
    }
    m_filling = true;
    for (int column = 0; column < m_items.columnCount(); ++column) {
        const QString first = m_items.GetCellTextAt(column, row).value_or(QString());
        const QString second = m_items.GetCellTextAt(column, other).value_or(QString());
        if (first == second) {
            continue;
        }
        m_items.SetCellTextAt(column, row, second, std::nullopt, true, false);
        m_items.SetCellTextAt(column, other, first, std::nullopt, true, false);
    }
    // The texts are already exchanged, so this only brings the button type and colour of both form
    // cells into line with them.
    for (const int r : {row, other}) {
        const QString form = m_items.GetCellTextAt(kFormColumn, r).value_or(QString());
        setForm(m_items, kFormColumn, r, form.isEmpty() ? -1 : (form == text(kNumberForm) ? 1 : 0), false);
    }
    std::swap(m_rows[static_cast<std::size_t>(row)], m_rows[static_cast<std::size_t>(other)]);
    // Swapping the ranks back keeps them with the position, not the item. Items X and Y with ranks
    // 1 and 2 end up as Y with rank 1 above X with rank 2.
    std::swap(m_rows[static_cast<std::size_t>(row)].rank, m_rows[static_cast<std::size_t>(other)].rank);
    // Elements of a vector of bool are proxy objects, not real references, so the vector's own
    // static swap is used.
    std::vector<bool>::swap(m_emptied[static_cast<std::size_t>(row)], m_emptied[static_cast<std::size_t>(other)]);
    m_filling = false;
    m_items.ClearSelection();
    // The selection goes along with the moved row, so pressing the button again moves the same
    // item further.
    m_items.SetCellSelection(current.column ? current.column->name : kNameColumnName, other, 1, false);
    m_items.Refresh(3);
}

// Replaces what the grids show with the defaults once the user agrees. Nothing is stored by this;
// the class keeps its items until a save.
void CEvEdit::resetToDefaults() {
    if (m_takenOut || m_subject == 0) {
        return;
    }
    if (platform::ui::messageBox(this, text(kResetQuestion).arg(m_context.GetSubjectName(m_subject)),
                                 text(common::kResetCaption), platform::ui::MessageIcon::Question,
                                 platform::ui::MessageButtons::OkCancel) != platform::ui::IDOK) {
        return;
    }
    if (classcontext::ClassContextLoaders* loaders = classcontext::InstalledClassContextLoaders()) {
        loaders->LoadEvaluationItems(m_context, true);
    }
    loadSubject(true);
    fillGrids();
    // Set after fillGrids, which has just cleared the changed cells; without it IsEdited would
    // report the reset as no change.
    m_reset = true;
}

// ---- messages

void CEvEdit::onCommand(int id, int code) {
    switch (id) {
        case kSubjectCombo:
            if (code == platform::ui::CBN_SELCHANGE) {
                changeSubject();
            }
            break;
        case kMoveUp:
        case kMoveDown:
            moveRow(id == kMoveUp ? -1 : 1);
            break;
        case kResetButton:
            resetToDefaults();
            break;
        case kApplyButton:
        case kSaveCloseButton:
            apply(id == kSaveCloseButton);
            break;
        case kCancelButton:
            leave();
            break;
        default:
            Dialog::onCommand(id, code);
    }
}

void CEvEdit::onCancel() {
    leave();
}

// Handles the click and change notices of the grids and leaves other messages to the base class. A
// payload of another type, or a notice without a column, is dropped.
long CEvEdit::onMessage(int message, const std::any& payload) {
    if (message != controls::WM_EXGRID_CELLCLICK && message != controls::WM_EXGRID_CELLCHANGED) {
        return Dialog::onMessage(message, payload);
    }
    const auto* notice = std::any_cast<controls::GridCellNotice>(&payload);
    if (!notice || !notice->column) {
        return 0;
    }
    for (controls::CExGrid* grid : {&m_bulk, &m_items, &m_overall}) {
        // The same column index occurs in all three grids, so the sender is found by comparing the
        // column pointer itself with the one each grid holds at that index.
        if (grid->column(notice->column->index) == notice->column) {
            message == controls::WM_EXGRID_CELLCLICK ? onCellClick(*grid, notice->column->index, notice->row)
                                                     : onCellChanged(*grid, notice->column->index, notice->row);
            break;
        }
    }
    return 0;
}

}  // namespace evalscreens
