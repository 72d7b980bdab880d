/*
 * Builds the unit score table of one class in the cells of a report book and then writes the
 * values into it. The heading step has to come first: it empties the break lists and m_markColumns
 * and lays out the fixed term columns. The extras step appends one block per unit, the pupil rows,
 * the average row and the footer, and on the way it settles m_columnCount and m_spacerRow. The
 * body step relies on all three members to style the values of m_rows and to stop at the table's
 * edges.
 */
#include "reports/class/definitions/CReportClsUnit.h"

#include "classcontext/CClassContext.h"
#include "classdata/EvaluationMarks.h"
#include "evaluation/CGuideRepEvaluationMgr.h"
#include "evaluation/EvaluationDisplayMarks.h"
#include "reports/class/achievement/CClsRepAchievementBean.h"
#include "reports/class/definitions/ClassReportFonts.h"

#include <algorithm>
#include <array>

namespace reports {

namespace {

// Format flags by value: vertical centre; vertical text centred; centred both ways (wrapped); right and vertical
// centre; shrunk to fit and wrapped.
constexpr int kMiddle = 4;
// The flags are sums of bits: 17 is centred (16) plus vertical text (1), 22 is 16 + 4 + 2 for
// centred, middle and wrapped, and 70 is 64 + 4 + 2 for shrunk, middle and wrapped.
constexpr int kVerticalCentred = 17;
constexpr int kReportClsUnitCentred = 20;
constexpr int kCentredWrapped = 22;
constexpr int kReportClsUnitRightMiddle = 36;
constexpr int kShrinkWrapped = 70;

// Font slots of the class report font set.
constexpr int kSlotMark = 1;
constexpr int kSlotUnitHeading = 2;
constexpr int kSlotNameHeading = 3;
constexpr int kSlotTiny = 4;
constexpr int kSlotText = 5;
constexpr int kSlotClassRow = 8;
constexpr int kSlotLongNumber = 9;
constexpr int kReportClsUnitSlotTitle = 10;
constexpr int kSlotCaption = 11;
constexpr int kSlotNumber = 12;
constexpr int kSlotOtherMark = 14;

// Colours are written as 0x00BBGGRR, so 0x0000FF for the title band is red, not blue.
constexpr ColorRef kReportClsUnitWhite = 0xFFFFFF;
constexpr ColorRef kTitleBand = 0x0000FF;
constexpr ColorRef kMarkBackground = 0xE0FFFF;
constexpr ColorRef kPaleRow = 0xFFFFE0;
constexpr ColorRef kGrey = 0x808080;
// The level colours A to E.
constexpr std::array<ColorRef, 5> kLevelColours = {0x0000FF, 0x008000, 0x8B0000, 0x802EAB, 0x2A4ABD};

constexpr double kColumnWidth = 7.0;
constexpr double kReportClsUnitNameWidth = 25.0;
constexpr double kPupilRowHeight = 4.0;
constexpr double kSpacerHeight = 1.0;
constexpr double kReportClsUnitHeadingOffset = 1.0;
constexpr double kNameIndent = 1.0;
constexpr double kSubtitlePosition = 55.0;
constexpr std::array<double, 6> kReportClsUnitHeadingRowHeights = {7.0, 4.0, 4.2, 10.1, 15.3, 4.0};

// Rows of the page: the title, the caption, the four heading rows, the first pupil.
constexpr int kReportClsUnitTitleRow = 0;
constexpr int kReportClsUnitCaptionRow = 1;
constexpr int kCountRow = 2;
constexpr int kUnitNameRow = 3;
constexpr int kReportClsUnitViewpointRow = 4;
constexpr int kReportClsUnitFullMarksRow = 5;
constexpr int kReportClsUnitFirstPupilRow = 6;
// The fixed columns: number, name, term score, rate, mark and the term's attitude column.
constexpr int kReportClsUnitNumberColumn = 0;
constexpr int kReportClsUnitNameColumn = 1;
constexpr int kTermScoreColumn = 2;
constexpr int kTermMarkColumn = 4;
constexpr int kTermAttitudeColumn = 5;
// Caption and footer span at least this many columns; narrower tables are padded to it.
constexpr int kPageColumns = 28;
// Together with the 5 title columns this makes 28, the same width as kPageColumns; change the
// three together.
constexpr int kSubtitleColumns = 23;
constexpr int kReportClsUnitTitleColumns = 5;
constexpr int kPupilRun = 5;
// Floating placement of the title band and the caption.
constexpr int kReportClsUnitFloatTitle = 9;
constexpr int kFloatCaption = 10;
constexpr int kReportClsUnitAllSides = kSideTop | kSideBottom | kSideLeft | kSideRight;
// The right side is left out because the fixed columns close with a different line, kBorderThick2,
// which frameTable() draws separately.
constexpr int kAllButRight = kSideTop | kSideBottom | kSideLeft;

// The two empty texts only carry format and font; SetupHeadings() writes m_data.title and
// m_data.caption into those cells afterwards.
constexpr CellDescriptor kTitleCells[] = {
    {0, kReportClsUnitTitleRow, u"単元別得点集計表", kReportClsUnitCentred, kTitleBand, kReportClsUnitWhite,
     kReportClsUnitSlotTitle},
    {5, kReportClsUnitTitleRow, u"", kMiddle, kNoFill, 0, kReportClsUnitSlotTitle},
    {0, kReportClsUnitCaptionRow, u"", kReportClsUnitRightMiddle, kNoFill, 0, kSlotCaption},
};

// These cells exist on every page, whatever the data. The empty one in column 2 of the full-marks
// row gets its value from the first entry of m_rows in SetupBody().
constexpr CellDescriptor kHeadingCells[] = {
    {0, kCountRow, u"回数", kReportClsUnitCentred, kNoFill, 0, kSlotText},
    {2, kCountRow, u"学期", kReportClsUnitCentred, kNoFill, 0, kSlotText},
    {0, kUnitNameRow, u"単元名", kReportClsUnitCentred, kNoFill, 0, kSlotUnitHeading},
    {2, kUnitNameRow, u"総得点", kVerticalCentred, kNoFill, 0, kSlotText},
    {3, kUnitNameRow, u"総合到達度％", kVerticalCentred, kNoFill, 0, kSlotText},
    {4, kUnitNameRow, u"総合評価", kVerticalCentred, kMarkBackground, 0, kSlotText},
    {0, kReportClsUnitViewpointRow, u"観点", kReportClsUnitCentred, kNoFill, 0, kSlotUnitHeading},
    {0, kReportClsUnitFullMarksRow, u"氏名＼配点", kReportClsUnitCentred, kNoFill, 0, kSlotNameHeading},
    {2, kReportClsUnitFullMarksRow, u"", kReportClsUnitRightMiddle, kNoFill, 0, kSlotTiny},
};
// Kept apart from the other headings because column 5 belongs to the term only when the attitude
// is shown; otherwise the first unit block starts there. The text is set from attitudeName().
constexpr CellDescriptor kTermAttitudeHeading = {5, kUnitNameRow, u"", kVerticalCentred, kMarkBackground, 0, kSlotText};

}  // namespace

CReportClsUnit::CReportClsUnit(CReportBook& book, const ReportSource& source, ReportView* view)
    : CReportBase(book, source, view) {}

// layoutPupilRows() and layoutFooter() dereference m_data.pupils without a test of their own, so a
// null or empty list has to be turned away here, before the base class starts the build.
int CReportClsUnit::BuildPage(int page) {
    if (!m_data.pupils || m_data.pupils->empty()) {
        ShowBlank(true);
        return 0;
    }
    // Takes back the blank state that an earlier build without pupils may have set.
    ShowBlank(false);
    return CReportBase::BuildPage(page);
}

int CReportClsUnit::SetupFonts() {
    classdefinitions::DefineClassReportFonts(*book());
    return 0;
}

// The descriptor carries only the style, with a null text and colour 0; the real text and the
// offsets travel as separate arguments because they are not known at compile time.
void CReportClsUnit::put(int column, int row, const QString& text, const TextCell& style) {
    const CellDescriptor d{column, row, nullptr, style.format, style.background, 0, style.slot};
    PutCellWithOffsets(d, text, column, row, style.offsetLeft, style.offsetTop);
}

// The answer is valid only after layoutUnitBlocks() has run, since the list holds just the term's
// columns until then.
bool CReportClsUnit::isMarkColumn(int column) const {
    return std::find(m_markColumns.begin(), m_markColumns.end(), column) != m_markColumns.end();
}

// Takes the two characters after the first one of the title, so a title "ABCDE" would look up
// "BC". Any change to how the title is composed must keep those two characters in place; a title
// that is too short yields a shorter or empty key.
QString CReportClsUnit::attitudeName() const {
    return classdata::AttitudeViewpointName(m_data.title.mid(1, 2));
}

// Lays out rows 0 to 5 of the fixed columns, which are columns 0 to 4, or 0 to 5 with the
// attitude. It also starts the lists that the later steps append to, so it must run before
// SetupExtras().
int CReportClsUnit::SetupHeadings() {
    CReportBook& r = *book();
    const int page = currentPage();
    const bool att = m_data.attitudeShown;
    // The mark columns and the breaks below are only ever appended to during a build; without
    // clearing them a second build would add to the positions of the first.
    m_markColumns.clear();
    BindView(kPortrait);
    if (CReportPage* p = r.GetPage(page)) {
        p->columnBreaks.clear();
        p->rowBreaks.clear();
    }

    PutCells(kTitleCells);
    for (int row = 0; row < static_cast<int>(kReportClsUnitHeadingRowHeights.size()); ++row) {
        r.SetRowHeight(page, row, kReportClsUnitHeadingRowHeights[static_cast<size_t>(row)]);
    }
    r.MergeCells(page, 0, kReportClsUnitTitleRow, kReportClsUnitTitleColumns, 1);
    r.MergeCells(page, 5, kReportClsUnitTitleRow, kSubtitleColumns, 1);
    r.SetCellText(page, 5, kReportClsUnitTitleRow, m_data.title);
    r.SetCellText(page, 0, kReportClsUnitCaptionRow, m_data.caption);
    // The title band covers columns 0 to 4, which are 7 + 25 + 7 + 7 + 7 = 53 wide, so the
    // position 55 starts the subtitle just to the right of it.
    const struct {
        int column, row, flags;
        double position;
    } floating[] = {{0, kReportClsUnitTitleRow, kReportClsUnitFloatTitle, 0},
                    {5, kReportClsUnitTitleRow, kReportClsUnitFloatTitle, kSubtitlePosition},
                    {0, kReportClsUnitCaptionRow, kFloatCaption, 0}};
    for (const auto& f : floating) {
        if (CReportCell* cell = r.GetCell(page, f.column, f.row, true)) {
            cell->floatFlags = f.flags;
            cell->floatPosition = f.position;
        }
    }

    const int lastFixed = att ? kTermAttitudeColumn : kTermMarkColumn;
    for (int c = 0; c <= lastFixed; ++c) {
        r.SetColumnWidth(page, c, c == kReportClsUnitNameColumn ? kReportClsUnitNameWidth : kColumnWidth);
    }
    // The term heading spans score, rate and mark, columns 2 to 4, and also column 5 when the
    // attitude is shown.
    r.MergeCells(page, kTermScoreColumn, kCountRow, att ? 4 : 3, 1);
    if (att) {
        r.MergeCells(page, kTermAttitudeColumn, kUnitNameRow, 1, 3);
    }
    for (const int row : {kCountRow, kUnitNameRow, kReportClsUnitViewpointRow, kReportClsUnitFullMarksRow}) {
        r.MergeCells(page, kReportClsUnitNumberColumn, row, 2, 1);
    }
    // The score heading covers only two rows, so that row 5 stays free for the full marks; the
    // rate and mark headings have no such value and take all three rows.
    r.MergeCells(page, 2, kUnitNameRow, 1, 2);
    r.MergeCells(page, 3, kUnitNameRow, 1, 3);
    r.MergeCells(page, 4, kUnitNameRow, 1, 3);

    // The thin grid comes first because it includes the outer sides that the calls below set again
    // with thicker lines.
    r.SetBlockBorder(page, 0, kCountRow, lastFixed + 1, 4, kReportClsUnitAllSides, kBorderThin);
    r.SetCellBorder(page, lastFixed, kCountRow, kSideTop, kBorderThick);
    for (int row = kCountRow; row <= kReportClsUnitFullMarksRow; ++row) {
        r.SetCellBorder(page, lastFixed, row, kSideRight, kBorderThick2);
    }
    if (att) {
        r.SetCellBorder(page, kTermAttitudeColumn, kReportClsUnitFullMarksRow, kSideBottom, kBorderThick);
    }
    for (int c = 1; c <= 4; ++c) {
        r.SetCellBorder(page, c, kCountRow, kSideTop, kBorderThick);
        r.SetCellBorder(page, c, kReportClsUnitFullMarksRow, kSideBottom, kBorderThick);
    }
    r.SetCellBorder(page, 0, kCountRow, kSideTop | kSideLeft, kBorderThick);
    r.SetCellBorder(page, 0, kUnitNameRow, kSideLeft, kBorderThick);
    r.SetCellBorder(page, 0, kReportClsUnitViewpointRow, kSideLeft, kBorderThick);
    r.SetCellBorder(page, 0, kReportClsUnitFullMarksRow, kSideBottom | kSideLeft, kBorderThick);

    PutCells(kHeadingCells);
    if (att) {
        PutCells(std::span(&kTermAttitudeHeading, 1));
    }
    // Moves the vertical headings down a little from the top edge of their cells. Number and name
    // are left out, as their headings are horizontal.
    for (int c = 2; c <= lastFixed; ++c) {
        if (CReportCell* cell = r.GetCell(page, c, kUnitNameRow, true)) {
            cell->textOffsetLeft = 0;
            cell->textOffsetTop = kReportClsUnitHeadingOffset;
        }
    }
    const int titleColumns = lastFixed + 1;
    if (att) {
        r.SetCellText(page, kTermAttitudeColumn, kUnitNameRow, attitudeName());
        // The mark column has to precede the attitude column: frameTable() finds the end of a
        // block by looking at the next entry in the list.
        m_markColumns = {kTermMarkColumn, kTermAttitudeColumn};
    } else {
        m_markColumns = {kTermMarkColumn};
    }
    // The fixed columns and the six rows above the first pupil serve as print titles. The first
    // breaks are placed at the same limits, so that the title area itself is not divided.
    r.SetPrintTitles(page, titleColumns, kReportClsUnitFirstPupilRow);
    if (CReportPage* p = r.GetPage(page)) {
        p->columnBreaks.push_back(titleColumns);
        p->rowBreaks.push_back(kReportClsUnitFirstPupilRow);
    }
    SetPrintDateAndPageNumber(true, true);
    LayOutMargins();
    return 0;
}

// Places the unit blocks side by side from firstColumn on. With the attitude shown, a first unit
// of three viewpoints takes columns 6 to 8 for these, 9 for the total, 10 for the rate, 11 for the
// mark and 12 for the attitude, and the next unit starts at 13. A unit without viewpoints still
// gets its totals.
void CReportClsUnit::layoutUnitBlocks(int firstColumn) {
    CReportBook& r = *book();
    const int page = currentPage();
    const bool att = m_data.attitudeShown;
    const TextCell vertical{kVerticalCentred, kSlotText, kNoFill, 0, kReportClsUnitHeadingOffset};
    int c = firstColumn;
    for (const _stUnitColumnGroup& group : m_data.unitGroups) {
        const int v = static_cast<int>(group.viewpoints.size());
        for (int j = 0; j < v; ++j) {
            r.SetColumnWidth(page, c + j, kColumnWidth);
            put(c + j, kReportClsUnitViewpointRow, group.viewpoints[j], vertical);
        }
        const int a = c + v;
        const int totals = att ? 4 : 3;
        for (int k = 0; k < totals; ++k) {
            r.SetColumnWidth(page, a + k, kColumnWidth);
        }
        const int span = v + totals;
        r.MergeCells(page, c, kCountRow, span, 1);
        r.MergeCells(page, c, kUnitNameRow, span, 1);
        put(c, kCountRow, group.countLabel, {kReportClsUnitCentred, kSlotText});
        put(c, kUnitNameRow, group.unitName, {kCentredWrapped, kSlotText});
        put(a, kReportClsUnitViewpointRow, u"合計"_qs, vertical);
        // Rate and mark headings reach down into the full-marks row, while the total above stays
        // one row high to leave room for its full marks.
        r.MergeCells(page, a + 1, kReportClsUnitViewpointRow, 1, 2);
        put(a + 1, kReportClsUnitViewpointRow, u"到達度"_qs, vertical);
        r.MergeCells(page, a + 2, kReportClsUnitViewpointRow, 1, 2);
        put(a + 2, kReportClsUnitViewpointRow, u"評価"_qs,
            {kVerticalCentred, kSlotText, kMarkBackground, 0, kReportClsUnitHeadingOffset});
        m_markColumns.push_back(a + 2);
        if (att) {
            r.MergeCells(page, a + 3, kReportClsUnitViewpointRow, 1, 2);
            put(a + 3, kReportClsUnitViewpointRow, attitudeName(),
                {kVerticalCentred, kSlotText, kMarkBackground, 0, kReportClsUnitHeadingOffset});
            m_markColumns.push_back(a + 3);
        }
        r.SetBlockBorder(page, c, kCountRow, span, 4, kReportClsUnitAllSides, kBorderThin);
        c += span;
        if (CReportPage* p = r.GetPage(page)) {
            // c already points to the next block here, so the recorded breaks fall between units
            // and never within one.
            p->columnBreaks.push_back(c);
        }
    }
    // One past the last unit column. Without any unit it equals firstColumn, so the table then
    // consists of the fixed columns alone.
    m_columnCount = c;
}

// Prepares number, name and background for each pupil; the scores follow in SetupBody(). It needs
// m_columnCount and the complete list of mark columns from layoutUnitBlocks().
void CReportClsUnit::layoutPupilRows() {
    CReportBook& r = *book();
    const int page = currentPage();
    for (size_t i = 0; i < m_data.pupils->size(); ++i) {
        const _stPupilRankRow& pupil = (*m_data.pupils)[i];
        const int p = kReportClsUnitFirstPupilRow + static_cast<int>(i);
        r.SetRowHeight(page, p, kPupilRowHeight);
        put(kReportClsUnitNumberColumn, p, QString::number(pupil.identity.attendanceNumber),
            {kReportClsUnitCentred, kSlotNumber});
        put(kReportClsUnitNameColumn, p, pupil.identity.name, {kShrinkWrapped, kSlotText, kNoFill, kNameIndent, 0});
        const ColorRef shade = i % 2 == 0 ? kPaleRow : kNoFill;
        // Runs after the two put() calls, which pass no fill, so that number and name share the
        // striping. Rows with an even index are tinted, and mark columns keep their own colour in
        // every row.
        for (int c = 0; c < m_columnCount; ++c) {
            if (CReportCell* cell = r.GetCell(page, c, p, true)) {
                cell->used = true;
                cell->background = isMarkColumn(c) ? kMarkBackground : shade;
            }
        }
        if (CReportPage* pg = r.GetPage(page)) {
            pg->rowBreaks.push_back(p);
        }
    }
}

// Adds the average row right below the pupils, then a thin spacer and the line with the pupils per
// level. With 30 pupils in rows 6 to 35, the average is row 36, the spacer 37 and the footer 38.
void CReportClsUnit::layoutFooter() {
    CReportBook& r = *book();
    const int page = currentPage();
    const int n = static_cast<int>(m_data.pupils->size());
    const int classRow = n + kReportClsUnitFirstPupilRow;
    const int spacer = classRow + 1;

    r.SetRowHeight(page, classRow, kPupilRowHeight);
    r.MergeCells(page, kReportClsUnitNumberColumn, classRow, 2, 1);
    put(kReportClsUnitNumberColumn, classRow, u"学級平均"_qs, {kReportClsUnitCentred, kSlotText});
    for (int c = kTermScoreColumn; c <= kTermAttitudeColumn; ++c) {
        put(c, classRow, QString(), {kReportClsUnitCentred, kSlotClassRow});
    }
    // Comes after the put() calls above, so that grey is the last background given to the term's
    // mark columns.
    for (const int c : m_markColumns) {
        if (CReportCell* cell = r.GetCell(page, c, classRow, true)) {
            cell->background = kGrey;
        }
    }

    QString footer = u"総合評価　"_qs;
    // Without a manager or a class context there are no levels, and the footer consists of its
    // opening words alone.
    const int levels =
        m_manager && m_manager->classContext() ? m_manager->classContext()->screen().classSetting.evaluationLevels : 0;
    const evaluation::DisplayMarks marks =
        m_manager ? evaluation::GetClassEvaluationMarks(*m_manager) : evaluation::DisplayMarks{};
    // Bounded by both the class setting and the number of marks. Counts below 10 get a leading
    // zero, so 7 appears as 07 and 12 stays as it is.
    for (int i = 0; i < levels && i < static_cast<int>(marks.size()); ++i) {
        const int count = m_data.levelCounts[static_cast<size_t>(i)];
        footer +=
            marks[static_cast<size_t>(i)] + (count < 10 ? u"：0"_qs : u"："_qs) + QString::number(count) + u"人　"_qs;
    }

    m_spacerRow = spacer;
    r.SetRowHeight(page, spacer, kSpacerHeight);
    r.SetRowHeight(page, spacer + 1, kPupilRowHeight);
    r.MergeCells(page, 0, spacer + 1, kPageColumns, 1);
    put(0, spacer + 1, footer, {kMiddle, kSlotText});
    // The height counts the pupil rows and the average row: for 30 pupils 36 - 6 + 1 = 31.
    r.SetBlockBorder(page, 0, kReportClsUnitFirstPupilRow, m_columnCount, classRow - kReportClsUnitFirstPupilRow + 1,
                     kReportClsUnitAllSides, kBorderThin);
    if (CReportPage* p = r.GetPage(page)) {
        p->rowBreaks.push_back(spacer + 2);
    }
    frameTable(classRow);

    // The caption can be merged only now, because the table's width depends on the units. A table
    // of 20 columns gets columns 20 to 27 added at normal width, so that caption and footer have
    // their 28 columns.
    if (m_columnCount < kPageColumns) {
        for (int c = m_columnCount; c < kPageColumns; ++c) {
            r.SetColumnWidth(page, c, kColumnWidth);
        }
        if (CReportPage* p = r.GetPage(page)) {
            p->columnBreaks.push_back(kPageColumns);
        }
        r.MergeCells(page, 0, kReportClsUnitCaptionRow, kPageColumns, 1);
    } else {
        r.MergeCells(page, 0, kReportClsUnitCaptionRow, m_columnCount, 1);
    }
}

// Draws the heavy lines over the thin grid: around the fixed columns, around each unit and around
// every run of five pupils. Each block is framed in three parts, namely headings, pupils and
// average row, so that heavy lines also separate these.
void CReportClsUnit::frameTable(int classRow) {
    CReportBook& r = *book();
    const int page = currentPage();
    const bool att = m_data.attitudeShown;
    const int fixedEnd = att ? kTermAttitudeColumn : kTermMarkColumn;
    const auto frameBlock = [&](int first, int last, int sides, int style) {
        r.SetFrameBorder(page, first, kCountRow, last, kReportClsUnitFullMarksRow, sides, style);
        // Without pupil rows the range would run from row 6 back to row 5, so that part is left
        // out.
        if (classRow > kReportClsUnitFirstPupilRow) {
            r.SetFrameBorder(page, first, kReportClsUnitFirstPupilRow, last, classRow - 1, sides, style);
        }
        r.SetFrameBorder(page, first, classRow, last, classRow, sides, style);
    };
    frameBlock(0, fixedEnd, kAllButRight, kBorderThick);
    // Each unit's block ends at its 評価 column, or at its attitude column right after it.
    int blockEnd = fixedEnd;
    // With the attitude shown and mark columns 4, 5, 11 and 12, the first two belong to the fixed
    // part, 11 is passed over because 12 follows directly, and 12 closes the block of columns 6 to
    // 12.
    for (size_t k = 0; k < m_markColumns.size(); ++k) {
        const int e = m_markColumns[k];
        if (e <= fixedEnd) {
            continue;
        }
        if (att && k + 1 < m_markColumns.size() && m_markColumns[k + 1] == e + 1) {
            continue;
        }
        frameBlock(blockEnd + 1, e, kReportClsUnitAllSides, kBorderThick);
        blockEnd = e;
    }
    // The last run may be shorter: 12 pupils give rows 6 to 10, 11 to 15 and 16 to 17, and the
    // average row is never drawn into a run.
    for (int first = kReportClsUnitFirstPupilRow; first < classRow; first += kPupilRun) {
        const int last = std::min(first + kPupilRun - 1, classRow - 1);
        r.SetFrameBorder(page, 0, first, m_columnCount - 1, last, kReportClsUnitAllSides, kBorderThick);
    }
    frameBlock(0, fixedEnd, kSideRight, kBorderThick2);
}

// The order is fixed: the pupil rows need the column count and mark columns of the unit blocks,
// and the footer needs both as well.
int CReportClsUnit::SetupExtras() {
    layoutUnitBlocks(m_data.attitudeShown ? kTermAttitudeColumn + 1 : kTermMarkColumn + 1);
    layoutPupilRows();
    layoutFooter();
    return 0;
}

// Writes m_rows into the prepared cells. Entry 0 is the full-marks row, the next ones are the
// pupils and the one after them is the class average; with 30 pupils, entry 31 lands in row 5 + 31
// = 36.
int CReportClsUnit::SetupBody() {
    CReportBook& r = *book();
    const int page = currentPage();
    // The spacer row is 0 until a footer has been laid out, and then there is no table to fill.
    // Surplus rows and columns are dropped, so that values cannot spill into the spacer or past
    // the last unit.
    if (m_spacerRow > kReportClsUnitFullMarksRow) {
        for (size_t k = 0; k < m_rows.size(); ++k) {
            const int p = kReportClsUnitFullMarksRow + static_cast<int>(k);
            if (p >= m_spacerRow) {
                break;
            }
            const ReportRow& row = m_rows[k];
            for (int j = 0; j < row.size(); ++j) {
                const int c = kTermScoreColumn + j;
                if (c >= m_columnCount) {
                    break;
                }
                const QString& text = row[j].text;
                const int level = row[j].level;
                const int markSlot = isMarkColumn(c) ? kSlotMark : kSlotOtherMark;
                r.SetCellFormat(page, c, p, kReportClsUnitRightMiddle);
                // The colour follows the level, not the text: a class may show two levels by one symbol.
                if (!text.isEmpty() && level >= 0 && level < static_cast<int>(kLevelColours.size())) {
                    r.SetCellFont(markSlot, page, c, p, kLevelColours[static_cast<size_t>(level)]);
                    r.SetCellFormat(page, c, p, kReportClsUnitCentred);
                } else if (text == u"欠") {
                    // An absence has no level and therefore no level colour, but is centred like a
                    // mark.
                    r.SetCellFont(markSlot, page, c, p, 0);
                    r.SetCellFormat(page, c, p, kReportClsUnitCentred);
                } else {
                    // Everything else keeps the right alignment set above. Up to three characters,
                    // such as 100, use the 10-point slot; longer ones, such as 100.5, use the
                    // 8-point slot to fit the narrow column.
                    r.SetCellFont(text.size() <= 3 ? kSlotNumber : kSlotLongNumber, page, c, p, 0);
                    if (CReportCell* cell = r.GetCell(page, c, p, true)) {
                        cell->textOffsetLeft = kNumberShift;
                        cell->textOffsetTop = 0;
                    }
                }
                r.SetCellText(page, c, p, text);
            }
        }
    }
    ShowBuiltPage(0);
    return 0;
}

}  // namespace reports
