/*
 * Shows the mark thresholds of one subject in linked grids: a line for each period followed by its
 * units' lines, and across them groups of columns, the first for the period or unit as a whole,
 * the others for viewpoints. loadSubject() reads into m_data, then buildLines() lays it out as row
 * references, rebuildColumns() fits the columns to the groups and fillGrids() writes the cells.
 * The references in m_lines are indexes into the tables of m_data, so m_lines has to be rebuilt
 * whenever m_data is replaced. onInitDialog() creates the grids and has to come before
 * initialise().
 */
#include "evalscreens/CEvalPoint.h"

#include "app/CMainFrame.h"
#include "app/ControlFonts.h"
#include "app/ScreenColours.h"
#include "classcontext/CClassContext.h"
#include "classdata/DisplayTables.h"
#include "classdata/EvaluationMarks.h"
#include "common/MessageCaptions.h"
#include "evalscreens/EvalPointIds.h"
#include "platform/paint/BrushSlots.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/PaintContext.h"
#include "store/ClassValues.h"

#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QSignalBlocker>

#include <algorithm>

namespace evalscreens {

using namespace evalpoint;
using controls::GridCellType;

namespace {

using store::classxml::kFiveLevels;
constexpr int kEvalPointTextFlags = controls::kCellSelectable | controls::kCellVCentred;
constexpr int kEvalPointTitleFlags = kEvalPointTextFlags | controls::kCellLocked;
// fillGrids() recognises the columns that take thresholds by kCellDigits, so a value column
// defined without it would get neither limits nor the read-only lock.
constexpr int kValueFlags =
    kEvalPointTextFlags | controls::kCellClickable | controls::kCellDigits | controls::kCellRight;
// Headings are laid out without the grid's letter spacing, so that a viewpoint name keeps to its group's width.
constexpr int kHeaderFlags = kEvalPointTitleFlags | controls::kCellCentred | controls::kCellWrapped;
// The smallest type a long heading is shrunk to.
constexpr int kSmallestHeadingPixels = 8;
constexpr int kEvalPointButtonFlags = kEvalPointTextFlags | controls::kCellClickable;
constexpr int kCaptionButtonFlags = kEvalPointButtonFlags | controls::kCellCaptionFromText;

QString pointText(const char16_t* t) {
    return QString::fromUtf16(t);
}

// Negative stands for no value and shows as blank, while 0 is a threshold of its own: -1 gives an
// empty text, 0 gives 0 and 65 gives 65.
QString valueText(int value) {
    return value < 0 ? QString() : QString::number(value);
}

// A heading that does not fit its group on one line takes a smaller type.
void fitHeading(controls::CExGrid& grid, int column, int width) {
    controls::GridCell* cell = grid.GetCell(column, 0);
    if (!cell || cell->text.isEmpty()) {
        return;
    }
    // QFont::pixelSize() is -1 for a font set in points, so the size in use is asked of QFontInfo.
    QFont font = grid.defaultColumnFont().value_or(grid.gridFont());
    int pixels = QFontInfo(font).pixelSize();
    const int room = width - 2;
    // Goes down a pixel at a time and stops at 8 even if the text is still too wide. From 12, a
    // heading that first fits at 10 ends at 10; one that already fits keeps the grid's font, since
    // cell->font is set only in here.
    while (QFontMetrics(font).horizontalAdvance(cell->text) > room && pixels > kSmallestHeadingPixels) {
        font.setPixelSize(--pixels);
        cell->font = font;
    }
}

QSize frameOf(const controls::CExGrid& grid) {
    return grid.size() - grid.clientRect().size();
}

}  // namespace

CEvalPoint::CEvalPoint(QWidget* parent) : Dialog(evalpoint::kTemplate, platform::ui::WindowKind::Screen, parent) {}

classcontext::CClassContext* CEvalPoint::context() const {
    app::CMainFrame* frame = app::GetMainFrame();
    return frame ? &frame->ClassContext() : nullptr;
}

// Thresholds separate neighbouring levels, so there is one fewer than levels: four for five
// levels, two for three.
int CEvalPoint::marks() const {
    return m_levels - 1;
}

// The last table is returned after the switch, so that the function returns a value for every
// input.
std::vector<_stCriteriaRow>& CEvalPoint::rowsOf(SubjectCriteria& data, Table table) {
    switch (table) {
        case Table::PeriodTotals:
            return data.periodTotals;
        case Table::PeriodViewpoints:
            return data.periodViewpoints;
        case Table::Units:
            return data.units;
        case Table::UnitViewpoints:
            break;
    }
    return data.unitViewpoints;
}

// Takes the data as an argument so that a reference made for m_data can also be looked up in
// another set with the same rows, as fillGrids() allows. The index is used as it is.
const _stCriteriaRow& CEvalPoint::rowOf(const SubjectCriteria& data, const RowRef& ref) {
    switch (ref.table) {
        case Table::PeriodTotals:
            return data.periodTotals[ref.index];
        case Table::PeriodViewpoints:
            return data.periodViewpoints[ref.index];
        case Table::Units:
            return data.units[ref.index];
        case Table::UnitViewpoints:
            break;
    }
    return data.unitViewpoints[ref.index];
}

// Goes by the subject in m_data, so it is meaningful only after a load has put its data there.
bool CEvalPoint::editable() const {
    const classcontext::CClassContext* ctx = context();
    return ctx && ctx->assignedSubjects().contains(m_data.subjectCode);
}

bool CEvalPoint::onInitDialog() {
    std::vector<app::ControlFont> fonts;
    for (const int id : kFontOneControls) {
        fonts.push_back({id, evalpoint::kButtonFont});
    }
    app::ApplyControlFonts(*this, fonts);
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i].SubclassDlgItem(evalpoint::kSkinnedButtons[i], this);
    }
    app::FillWithFrameBrush(*this, platform::paint::kMainBackgroundBrush);
    if (const classcontext::CClassContext* ctx = context()) {
        // Has to be set before createGrids(), whose column counts come from marks(). Any setting
        // other than five counts as three levels.
        m_levels = ctx->screen().classSetting.evaluationLevels == kFiveLevels ? kFiveLevels : 3;
    }
    createGrids();
    return true;
}

// firstIndex leaves room for columns in front: count 4 from index 1 makes V1 to V4 at indexes 1 to
// 4, with the title at 0.
void CEvalPoint::defineValueColumns(controls::CExGrid& grid, int count, int firstIndex, int flags) {
    for (int i = 0; i < count; ++i) {
        // Columns are told apart by index; the name only has to be unique.
        grid.DefineColumn(u"V%1"_qs.arg(firstIndex + i), firstIndex + i, kValueWidth, controls::GridCellType::Text,
                          flags);
    }
}

// Only the title, row-change and top grids get their columns here, since those depend on marks()
// alone. The others depend on the number of groups and wait for rebuildColumns().
void CEvalPoint::createGrids() {
    app::CMainFrame* frame = app::GetMainFrame();
    for (auto [grid, id] : {std::pair{&m_title, kTitleGridId},
                            {&m_main, kMainGridId},
                            {&m_rowChange, kRowChangeGridId},
                            {&m_input, kInputGridId},
                            {&m_groupButtons, kGroupButtonGridId},
                            {&m_topBar, kTopBarGridId},
                            {&m_header, kHeaderGridId}}) {
        if (!grid->Create(id, this)) {
            continue;
        }
        if (frame) {
            grid->setStatusBar(frame->GetStatusBar());
        }
        grid->Setup(evalpoint::kRowHeight, controls::kGridNoSelectAll);
        grid->setScrollingDisabled(true, true);
    }
    m_title.DefineColumn(evalpoint::kTitleColumn, 0, evalpoint::kTitleWidth, controls::GridCellType::Text,
                         kEvalPointTitleFlags);
    // The button follows the values, so its index is marks() here but marks() + 1 in the top grid,
    // where the title takes index 0: 4 and 5 with five levels.
    defineValueColumns(m_rowChange, marks(), 0, kValueFlags);
    m_rowChange.DefineColumn(kRowChangeColumn, marks(), kChangeWidth, controls::GridCellType::Button,
                             kEvalPointButtonFlags);
    m_topBar.DefineColumn(kTopBarTitle, 0, evalpoint::kTitleWidth, controls::GridCellType::Text, kEvalPointTitleFlags);
    defineValueColumns(m_topBar, marks(), 1, kValueFlags);
    m_topBar.DefineColumn(kChangeColumn, marks() + 1, kChangeWidth, controls::GridCellType::Button,
                          kEvalPointButtonFlags);
    // The main grid scrolls the title and row-change grids with it, and the grids under and over it sideways.
    m_main.setScrollingDisabled(false, false);
    m_main.setExternalScrollBars(kVerticalBar, kHorizontalBar);
    for (controls::CExGrid* partner : {&m_title, &m_rowChange}) {
        m_main.addVerticalPartner(partner);
        partner->addVerticalPartner(&m_main);
    }
    for (controls::CExGrid* partner : {&m_input, &m_groupButtons, &m_header}) {
        m_main.addHorizontalPartner(partner);
    }
}

// Drops the columns of the last subject first, as its number of groups may differ. Three groups
// with four thresholds give twelve value columns in the main and input grids.
void CEvalPoint::rebuildColumns() {
    const int groups = static_cast<int>(m_data.groups.size());
    for (controls::CExGrid* grid : {&m_main, &m_input, &m_groupButtons, &m_header}) {
        grid->RemoveAll();
    }
    defineValueColumns(m_main, groups * marks(), 0, kValueFlags);
    defineValueColumns(m_input, groups * marks(), 0, kValueFlags);
    const int groupWidth = marks() * kValueWidth;
    // The header is padded with empty groups up to the visible width, so that a subject with few
    // viewpoints still has a full heading strip; buttons exist for real groups only.
    const int shown = std::max(groups, m_levels == kFiveLevels ? kShownGroupsFive : kShownGroupsThree);
    for (int g = 0; g < shown; ++g) {
        const QString name = u"G%1"_qs.arg(g);
        m_header.DefineColumn(name, g, groupWidth, controls::GridCellType::Text, kHeaderFlags);
        if (g < groups) {
            m_groupButtons.DefineColumn(name, g, groupWidth, controls::GridCellType::Button, kCaptionButtonFlags);
        }
    }
    layoutGrids();
}

// Each grid is placed from the geometry of an earlier one, so the order counts: title, main, then
// what stands beside and below the main grid. The width follows the number of groups shown at
// once; further groups are reached by scrolling.
void CEvalPoint::layoutGrids() {
    const int visibleGroups = m_levels == kFiveLevels ? kShownGroupsFive : kShownGroupsThree;
    const int mainWidth = visibleGroups * marks() * kValueWidth;
    const auto place = [](controls::CExGrid& grid, int x, int y, int width, int rows) {
        const QSize frame = frameOf(grid);
        grid.setGeometry(x, y, width + frame.width(), rows * evalpoint::kRowHeight + frame.height());
    };
    place(m_topBar, kLeft, kTopBarTop, evalpoint::kTitleWidth + marks() * kValueWidth + kChangeWidth, 2);
    place(m_title, kLeft, kMainTop, evalpoint::kTitleWidth, kMainRows);
    // QRect::right() and bottom() name the last pixel inside, hence the + 1 here and below: x 10
    // and width 100 give 109, and the next grid starts at 110.
    place(m_main, m_title.geometry().right() + 1, kMainTop, mainWidth, kMainRows);
    if (QWidget* bar = item(kVerticalBar)) {
        bar->setGeometry(m_main.geometry().right() + 1, kMainTop, kBarSize, m_main.height());
    }
    place(m_rowChange, m_main.geometry().right() + 1 + kBarSize + kGap, kMainTop, marks() * kValueWidth + kChangeWidth,
          kMainRows);
    place(m_header, m_main.x(), evalpoint::kHeaderTop, mainWidth, 1);
    place(m_input, m_main.x(), m_main.geometry().bottom() + 1 + kGap, mainWidth, 1);
    place(m_groupButtons, m_main.x(), m_input.geometry().bottom() + 1, mainWidth, 1);
    if (QWidget* bar = item(kHorizontalBar)) {
        bar->setGeometry(m_main.x(), m_groupButtons.geometry().bottom() + 1, m_main.width(), kBarSize);
    }
    // The three buttons under the row-change grid.
    int x = m_rowChange.x();
    for (const auto& [id, width] : {std::pair{evalpoint::kResetButton, kResetWidth},
                                    {kSaveButton, evalpoint::kButtonWidth},
                                    {evalpoint::kCancelButton, evalpoint::kButtonWidth}}) {
        if (QWidget* button = item(id)) {
            button->setGeometry(x, m_input.y(), width, kButtonHeight);
            // A missing button takes no room, as x moves on only for one that was placed.
            x += width + kGap;
        }
    }
}

// ---- loading a subject

void CEvalPoint::initialise() {
    classcontext::CClassContext* ctx = context();
    if (!ctx) {
        return;
    }
    if (auto* combo = itemAs<QComboBox>(evalpoint::kSubjectCombo)) {
        // Filling the combo must not be signalled as a choice; the subject is loaded once,
        // explicitly, below.
        const QSignalBlocker quiet(combo);
        combo->clear();
        for (const classcontext::SubjectInfo& s : ctx->screen().classSubjects) {
            combo->addItem(s.subjectName, s.subjectCode);
        }
        combo->setCurrentIndex(std::max(combo->findData(ctx->screen().currentSubjectCode), 0));
        if (combo->count() > 0) {
            loadSubject(combo->currentData().toInt());
        }
    }
    setDirection(ctx->screen().values.Flag(classcontext::kRowCriteriaDirection));
    m_initialised = true;
    m_main.setFocus();
}

// Reads into a local first, so a failed read leaves the shown subject, its lines and the context's
// choice as they were. After that the order is fixed: lines from the data, columns from the
// groups, cells from both, and editable() once m_data names the new subject.
bool CEvalPoint::loadSubject(int subjectCode) {
    classcontext::CClassContext* ctx = context();
    if (!ctx) {
        return false;
    }
    SubjectCriteria loaded;
    if (LoadSubjectCriteria(*ctx, subjectCode, loaded) != CriteriaLoad::Loaded) {
        platform::ui::messageBox(this, pointText(kQueryFailed), pointText(common::kErrorCaption),
                                 platform::ui::MessageIcon::Information);
        return false;
    }
    m_data = std::move(loaded);
    ctx->SelectSubject(subjectCode);
    buildLines();
    rebuildColumns();
    fillGrids(m_data);
    for (const int id : evalpoint::kEditingButtons) {
        enableItem(id, editable());
    }
    selectFirstCells();
    return true;
}

void CEvalPoint::buildLines() {
    m_lines.clear();
    const auto groupsOf = [&](int viewpoint) {
        const auto it = std::find_if(m_data.groups.begin(), m_data.groups.end(),
                                     [viewpoint](const CriteriaGroup& g) { return g.viewpointCode == viewpoint; });
        return it == m_data.groups.end() ? -1 : static_cast<int>(it - m_data.groups.begin());
    };
    const std::size_t groups = m_data.groups.size();
    for (std::size_t p = 0; p < m_data.periodTotals.size(); ++p) {
        const _stCriteriaRow& period = m_data.periodTotals[p];
        Line line{period.title, true, std::vector<std::vector<RowRef>>(groups)};
        // Group 0 is the period or unit as a whole, so its cell is filled directly; there has to
        // be a group as soon as there is a period.
        line.groups[0].push_back({Table::PeriodTotals, p});
        for (std::size_t v = 0; v < m_data.periodViewpoints.size(); ++v) {
            const _stCriteriaRow& row = m_data.periodViewpoints[v];
            // g > 0 drops two cases at once: -1 for a viewpoint without a group, and 0, which is
            // kept for the whole.
            if (const int g = groupsOf(row.viewpointCode); row.period == period.period && g > 0) {
                line.groups[static_cast<std::size_t>(g)].push_back({Table::PeriodViewpoints, v});
            }
        }
        m_lines.push_back(std::move(line));
        for (std::size_t u = 0; u < m_data.units.size(); ++u) {
            const _stCriteriaRow& unit = m_data.units[u];
            if (unit.period != period.period) {
                continue;
            }
            Line unitLine{unit.title, false, std::vector<std::vector<RowRef>>(groups)};
            unitLine.groups[0].push_back({Table::Units, u});
            for (std::size_t v = 0; v < m_data.unitViewpoints.size(); ++v) {
                const _stCriteriaRow& row = m_data.unitViewpoints[v];
                if (const int g = groupsOf(row.viewpointCode); row.unitCode == unit.unitCode && g > 0) {
                    unitLine.groups[static_cast<std::size_t>(g)].push_back({Table::UnitViewpoints, v});
                }
            }
            m_lines.push_back(std::move(unitLine));
        }
    }
}

// An index out of range counts as grey. The order of the tests matters, as each one guards the
// indexing that follows it.
bool CEvalPoint::isGrey(int line, int group) const {
    return line < 0 || line >= lineCount() || group < 0 ||
           group >= static_cast<int>(m_lines[static_cast<std::size_t>(line)].groups.size()) ||
           m_lines[static_cast<std::size_t>(line)].groups[static_cast<std::size_t>(group)].empty();
}

// groups[0][0] exists on every line, because buildLines() puts the period's or unit's own row
// there. -1 means the period has no line.
int CEvalPoint::lineOfPeriod(int period) const {
    for (int i = 0; i < lineCount(); ++i) {
        const Line& line = m_lines[static_cast<std::size_t>(i)];
        if (line.period && rowOf(m_data, line.groups[0][0]).period == period) {
            return i;
        }
    }
    return -1;
}

int CEvalPoint::lineOfUnit(const QString& unitCode) const {
    for (int i = 0; i < lineCount(); ++i) {
        const Line& line = m_lines[static_cast<std::size_t>(i)];
        if (!line.period && rowOf(m_data, line.groups[0][0]).unitCode == unitCode) {
            return i;
        }
    }
    return -1;
}

// Lines, groups and rights come from m_data, but the numbers come from source, whose tables need
// the same rows in the same order. The title, main and row-change grids each get one row per line,
// which keeps them level when scrolled together.
void CEvalPoint::fillGrids(const SubjectCriteria& source) {
    for (controls::CExGrid* grid : {&m_title, &m_main, &m_rowChange, &m_input, &m_groupButtons, &m_topBar, &m_header}) {
        grid->DeleteAllRows();
    }
    const int groups = static_cast<int>(m_data.groups.size());
    const bool mine = editable();
    for (int l = 0; l < lineCount(); ++l) {
        const Line& line = m_lines[static_cast<std::size_t>(l)];
        m_title.AddCell(0, controls::kAppendPosition, evalpoint::kRowHeight, line.title);
        for (int g = 0; g < groups; ++g) {
            const bool grey = line.groups[static_cast<std::size_t>(g)].empty();
            // -1 makes valueText() leave the cell blank; where a group has several rows, the first
            // one is shown.
            const std::array<int, 4> values = grey ? std::array<int, 4>{-1, -1, -1, -1}
                                                   : rowOf(source, line.groups[static_cast<std::size_t>(g)][0]).values;
            for (int m = 0; m < marks(); ++m) {
                m_main.AddCell(columnOf(g, m), controls::kAppendPosition, evalpoint::kRowHeight,
                               valueText(values[static_cast<std::size_t>(m)]));
            }
        }
        const std::array<int, 4> totals = rowOf(source, line.groups[0][0]).values;
        for (int m = 0; m < marks(); ++m) {
            m_rowChange.AddCell(m, controls::kAppendPosition, evalpoint::kRowHeight,
                                valueText(totals[static_cast<std::size_t>(m)]));
        }
        m_rowChange.AddCell(marks(), controls::kAppendPosition, evalpoint::kRowHeight, {});
    }
    for (int g = 0; g < m_header.columnCount(); ++g) {
        m_header.AddCell(g, controls::kAppendPosition, evalpoint::kRowHeight,
                         g < groups ? m_data.groups[static_cast<std::size_t>(g)].name : QString());
        // Needs the cell just added, since it works on row 0; a padded column has an empty text
        // and is passed over.
        fitHeading(m_header, g, marks() * kValueWidth);
        if (g < groups) {
            m_groupButtons.AddCell(g, controls::kAppendPosition, evalpoint::kRowHeight,
                                   m_data.groups[static_cast<std::size_t>(g)].name);
            for (int m = 0; m < marks(); ++m) {
                m_input.AddCell(columnOf(g, m), controls::kAppendPosition, evalpoint::kRowHeight, {});
            }
        }
    }
    const QString subjectName = context() ? context()->GetSubjectName(m_data.subjectCode) : QString();
    for (const QString& title : {pointText(kAllSubjectsRow), pointText(kSubjectRow).arg(subjectName)}) {
        m_topBar.AddCell(0, controls::kAppendPosition, evalpoint::kRowHeight, title);
        for (int m = 0; m < marks(); ++m) {
            m_topBar.AddCell(1 + m, controls::kAppendPosition, evalpoint::kRowHeight, {});
        }
        m_topBar.AddCell(marks() + 1, controls::kAppendPosition, evalpoint::kRowHeight, {});
    }
    // Cell groups without data are grey and locked; an unassigned subject is read-only.
    for (int l = 0; l < lineCount(); ++l) {
        const Line& line = m_lines[static_cast<std::size_t>(l)];
        if (line.period) {
            m_title.SetCellColors(0, l, kPeriodRowBack, controls::kKeepColor);
        }
        for (int g = 0; g < groups; ++g) {
            for (int m = 0; m < marks(); ++m) {
                // A grey cell is locked in any case, a filled one only when the subject may not be
                // edited.
                if (line.groups[static_cast<std::size_t>(g)].empty()) {
                    m_main.SetCellColors(columnOf(g, m), l, kGreyGroup, controls::kKeepColor);
                    m_main.SetCellFlagsAt(columnOf(g, m), l, controls::kCellLocked, controls::kFlagsAdd);
                } else if (!mine) {
                    m_main.SetCellFlagsAt(columnOf(g, m), l, controls::kCellLocked, controls::kFlagsAdd);
                }
            }
        }
    }
    for (controls::CExGrid* grid : {&m_main, &m_rowChange, &m_input, &m_topBar}) {
        for (int c = 0; c < grid->columnCount(); ++c) {
            const controls::GridColumn* column = grid->column(c);
            if (column && column->type == controls::GridCellType::Text &&
                (column->defaultFlags & controls::kCellDigits)) {
                grid->SetColumnLimitAt(c, controls::kLimitMinValue, 0);
                grid->SetColumnLimitAt(c, controls::kLimitMaxValue, evalpoint::kMaxThreshold);
                if (!mine) {
                    grid->SetColumnFlagsAt(c, controls::kCellLocked, controls::kFlagsAdd);
                }
            }
        }
    }
    // Filling must leave neither change marks nor undo steps behind, or the untouched grid would
    // look edited.
    for (controls::CExGrid* grid : {&m_title, &m_main, &m_rowChange, &m_input, &m_groupButtons, &m_topBar, &m_header}) {
        grid->RecalcExtent();
        grid->clearChangedCells();
        grid->ClearUndo(false);
        grid->Refresh(1);
    }
    m_main.UpdateScrollBars(true);
    // Comes after the main grid is filled, because it copies from that grid's cells. update() then
    // redraws the letters that paintEvent() places over the columns.
    refreshInputs();
    update();
}

// Copies what the main grid shows, typed changes included: its first line goes to the input row,
// group 0 of that line to both rows of the top grid, and group 0 of each line to the row-change
// grid. Without lines the cells stay blank.
void CEvalPoint::refreshInputs() {
    const int groups = static_cast<int>(m_data.groups.size());
    if (lineCount() == 0) {
        return;
    }
    const auto first = [&](int group, int mark) {
        return m_main.GetCellTextAt(columnOf(group, mark), 0).value_or(QString());
    };
    for (int row = 0; row < 2; ++row) {
        for (int m = 0; m < marks(); ++m) {
            m_topBar.SetCellTextAt(1 + m, row, first(0, m), std::nullopt, true, false);
        }
    }
    for (int g = 0; g < groups; ++g) {
        for (int m = 0; m < marks(); ++m) {
            m_input.SetCellTextAt(columnOf(g, m), 0, first(g, m), std::nullopt, true, false);
        }
    }
    for (int l = 0; l < lineCount(); ++l) {
        for (int m = 0; m < marks(); ++m) {
            m_rowChange.SetCellTextAt(m, l, m_main.GetCellTextAt(columnOf(0, m), l).value_or(QString()), std::nullopt,
                                      true, false);
        }
    }
    for (controls::CExGrid* grid : {&m_topBar, &m_input, &m_rowChange}) {
        grid->clearChangedCells();
        grid->Refresh(3);
    }
}

void CEvalPoint::selectFirstCells() {
    m_main.ClearSelection();
    if (lineCount() > 0) {
        m_main.SetCellSelection(m_main.column(0)->name, 0, 1, false);
    }
}

// Stores the choice in the screen's values, where initialise() reads it, and sets the two buttons
// to opposite states, so the caller passes only the direction.
void CEvalPoint::setDirection(bool right) {
    if (classcontext::CClassContext* ctx = context()) {
        ctx->screen().values.SetFlag(classcontext::kRowCriteriaDirection, right);
    }
    for (controls::CExGrid* grid : {&m_main, &m_rowChange, &m_input, &m_topBar}) {
        grid->setEnterDirection(right ? controls::kDirRight : controls::kDirDown);
    }
    if (auto* button = itemAs<controls::CExButton>(kRightButton)) {
        button->SetCheck(right);
    }
    if (auto* button = itemAs<controls::CExButton>(kDownButton)) {
        button->SetCheck(!right);
    }
}

// ---- painting: the captions over the grids and the mark letters over each group

void CEvalPoint::paintEvent(QPaintEvent* event) {
    Dialog::paintEvent(event);
    platform::paint::PaintContext pc(*this, event);
    const auto caption = [&](const QRect& rect, const QString& words) {
        pc.FillSolidRect(rect, kCaptionBack);
        pc.OpenPen(platform::paint::kCosmeticPen, kCaptionLine, 1, platform::paint::PS_SOLID);
        pc.MoveTo(rect.left(), rect.bottom());
        pc.LineTo(rect.right(), rect.bottom());
        pc.ClosePen();
        pc.SetTextColor(kBlack);
        QRect area = rect;
        pc.DrawText(words, area,
                    platform::paint::DT_CENTER | platform::paint::DT_VCENTER | platform::paint::DT_SINGLELINE, font());
    };
    // Two caption heights and a gap of 3, ending level with the letter strip. With a caption
    // height of 20 and letters at 100 it runs from 77 to 119, as the strip does from 100 to 119.
    caption(QRect(m_title.x(), kLettersTop - kCaptionHeight - 3, m_title.width(), kCaptionHeight * 2 + 3),
            pointText(kTitleCaption));
    caption(QRect(m_rowChange.x(), kLettersTop - kCaptionHeight - 3, m_rowChange.width(), kCaptionHeight * 2 + 3),
            pointText(kRowChangeCaption));
    caption(QRect(m_title.x(), m_input.y(), m_title.width(), m_groupButtons.geometry().bottom() - m_input.y() + 1),
            pointText(kGroupChangeCaption));
    // The letters stand over the main grid's columns and move with its horizontal scroll.
    const int left = m_main.x() + frameOf(m_main).width() / 2 - m_main.scrollPosition().x();
    const QRect shown(m_main.x(), kLettersTop, m_main.width(), kCaptionHeight);
    for (int c = 0; c < m_main.columnCount(); ++c) {
        const controls::GridColumn* column = m_main.column(c);
        QRect cell(left + m_main.GetColumnLeft(column), kLettersTop, column->width, kCaptionHeight);
        // A column only partly scrolled into view gets no letter, so nothing is drawn outside the
        // main grid: with the strip starting at 200, a column at 180 is left out.
        if (!shown.contains(cell)) {
            continue;
        }
        // The letters repeat for each group: with four thresholds column 5 is the second of its
        // group, as 5 % 4 is 1.
        const QString mark = pointText(evalpoint::kMarkNames[c % marks()]);
        pc.SetTextColor(classdata::EvaluationMarkColour(mark));
        pc.DrawText(mark, cell,
                    platform::paint::DT_CENTER | platform::paint::DT_VCENTER | platform::paint::DT_SINGLELINE, font());
    }
}

}  // namespace evalscreens
