/*
 * Builds the two-page class analysis of the moral questionnaire: one page with bars per item, a
 * viewpoint chart and written comments, the other with a row of marks per pupil. BuildPage notes
 * the wanted page before the base class takes over, and the Setup steps branch on it.
 * SetupRowHeights runs the analysis and sets the item count, so the steps that lay out items
 * depend on it having run. The list headings also record each pupil's row, which the list body
 * needs to place the marks. Charts are only registered by number while building; DrawGraph paints
 * them on request from the same analysis.
 */
#include "moral/reports/CReportMoralClass.h"

#include "classcontext/CClassContext.h"
#include "classdata/DisplayTables.h"
#include "moral/reports/MoralMarkLegend.h"
#include "moral/reports/MoralReportColours.h"
#include "reports/book/CReportPage.h"
#include "reports/book/ReportConstants.h"
#include "reports/book/ReportOwner.h"

namespace moral {
namespace {

using reports::CellDescriptor;
using namespace reports;  // border sides and styles

constexpr int kAllSides = kSideTop | kSideBottom | kSideLeft | kSideRight;
// The list has at least this many pupil rows, so a small class leaves blank ones and the legend
// stays in place.
constexpr int kListedPupils = 45;
// Keeps a name off the number that stands right-aligned before it ("1 加藤", not "1加藤").
constexpr double kNameGapMm = 1.2;
// Counted in display columns, not characters; a wider name is set in font slot 5 (size 40) instead
// of slot 7 (size 80).
constexpr int kNameColumns = 24;

// One colour per viewpoint, A to D, in the same order as the headings below; listHeadings uses one
// index for both.
const platform::paint::ColorRef kViewpointColours[4] = {0xB4D5FC, 0xE8DEB7, 0xBCE4D8, 0xB7B8E6};
const char16_t* const kViewpointHeadings[4] = {
    u"Ａ 主として自分自身に関すること", u"Ｂ 主として人との関わりに関すること",
    u"Ｃ 主として集団や社会との関わりに関すること", u"Ｄ 主として生命や自然，崇高なものとの関わりに関すること"};

// The fixed texts of the graph page; texts that depend on the class or the analysis are put by
// graphHeadings and graphBody. The scale 0 to 100 stands in row 3 over columns 2 to 17, the
// columns graphMerges joins for each item's bars, so the two must be moved together.
const CellDescriptor kGraphStatic[] = {
    {2, 2, u"", 0x14, kUnderstandingColour, kMoralBlack, 6},
    {3, 2, u"", 0x14, kUnderstandingColour, kMoralBlack, 6},
    {4, 2, u"理解", 0x14, kMoralWhite, kMoralBlack, 6},
    {6, 2, u"", 0x14, kActionColour, kMoralBlack, 6},
    {7, 2, u"", 0x14, kActionColour, kMoralBlack, 6},
    {8, 2, u"行動", 0x14, kMoralWhite, kMoralBlack, 6},
    {10, 2, u"◆", 0x14, kMoralWhite, kDiamondColour, 6},
    {11, 2, u"総合評価", 0x14, kMoralWhite, kMoralBlack, 6},
    {0, 3, u"内容項目", 0x14, kMoralWhite, kMoralBlack, 1},
    {1, 3, u"到達度", 0x14, kMoralWhite, kMoralBlack, 1},
    {2, 3, u"0", 0x14, kMoralWhite, kMoralBlack, 6},
    {5, 3, u"25", 0x14, kMoralWhite, kMoralBlack, 6},
    {9, 3, u"50", 0x14, kMoralWhite, kMoralBlack, 6},
    {13, 3, u"75", 0x14, kMoralWhite, kMoralBlack, 6},
    {17, 3, u"100", 0x14, kMoralWhite, kMoralBlack, 6},
    {19, 1, u"４つの視点から", 8, kMoralWhite, kMoralBlack, 3},
    {20, 22, u"●結果分析", 4, kMoralWhite, kMoralBlack, 4},
    {21, 25, u"良いところ", 4, kMoralWhite, kMoralBlack, 3},
    {21, 32, u"課題", 4, kMoralWhite, kMoralBlack, 3},
    {21, 39, u"理解と行動の不一致", 4, kMoralWhite, kMoralBlack, 3},
    {21, 46, u"４つの視点から", 4, kMoralWhite, kMoralBlack, 3},
    {34, 13, u" Ａ", 0, kMoralWhite, kMoralBlack, 10},
    {34, 15, u" Ｂ", 0, kMoralWhite, kMoralBlack, 10},
    {34, 17, u" Ｃ", 0, kMoralWhite, kMoralBlack, 10},
    {34, 19, u" Ｄ", 0, kMoralWhite, kMoralBlack, 10},
    {20, 46, u"○", 0x14, kMoralWhite, kMoralBlack, 10},
    {35, 13, u"主として自分自身に関すること", 2, kMoralWhite, kMoralBlack, 10},
    {35, 15, u"主として人との関わりに関すること", 2, kMoralWhite, kMoralBlack, 10},
    {35, 17, u"主として集団や社会との関わりに関すること", 2, kMoralWhite, kMoralBlack, 10},
    {35, 19, u"主として生命や自然，崇高なものとの関わりに関すること", 2, kMoralWhite, kMoralBlack, 10},
    {36, 9, u"理解", 0x14, kMoralWhite, kMoralBlack, 6},
    {36, 10, u"行動", 0x14, kMoralWhite, kMoralBlack, 6},
};

// The order of the fields differs from CellDescriptor's: the font comes before the background, and
// listHeadings puts them in their places.
struct LegendCell {
    int column;
    int rowOffset;  // from the legend's first row
    const char16_t* text;
    int format;
    int font;
    platform::paint::ColorRef background;
};
// Three blocks side by side: the title in column 1, understanding from column 2 and action from
// column 11, the latter continued at column 26. The meanings stand at columns 4, 13 and 28, where
// the merged runs of listMerges begin; a text moved elsewhere would land inside a merged cell.
const LegendCell kLegend[] = {
    {1, 0, kLegendTitle, 0x14, 1, kMoralWhite},
    {2, 0, kUnderstandingLegendHeading, 0x14, 1, kMoralWhite},
    {11, 0, kActionLegendHeading, 0x14, 1, kMoralWhite},
    {2, 1, kUnderstandingLegend[0].mark, 0x14, 6, kUnderstandingBest},
    {3, 1, u"", 0x14, 6, kMoralWhite},
    {4, 1, kUnderstandingLegend[0].meaning, 4, 6, kMoralWhite},
    {2, 2, kUnderstandingLegend[1].mark, 0x14, 6, kMoralWhite},
    {4, 2, kUnderstandingLegend[1].meaning, 4, 6, kMoralWhite},
    {2, 3, kUnderstandingLegend[2].mark, 0x14, 6, kMoralWhite},
    {4, 3, kUnderstandingLegend[2].meaning, 4, 6, kMoralWhite},
    {11, 1, kActionLegend[0].mark, 0x14, 6, kActionBest},
    {12, 1, u"", 0x14, 6, kMoralWhite},
    {13, 1, kActionLegend[0].meaning, 4, 6, kMoralWhite},
    {11, 2, kActionLegend[1].mark, 0x14, 6, kMoralWhite},
    {13, 2, kActionLegend[1].meaning, 4, 6, kMoralWhite},
    {11, 3, kActionLegend[2].mark, 0x14, 6, kMoralWhite},
    {13, 3, kActionLegend[2].meaning, 4, 6, kMoralWhite},
    {26, 1, kActionLegend[3].mark, 0x14, 6, kMoralWhite},
    {27, 1, u"", 0x14, 6, kMoralWhite},
    {28, 1, kActionLegend[3].meaning, 4, 6, kMoralWhite},
    {26, 2, kActionLegend[4].mark, 0x14, 6, kMoralWhite},
    {28, 2, kActionLegend[4].meaning, 4, 6, kMoralWhite},
    {26, 3, kActionLegend[5].mark, 0x14, 6, kMoralWhite},
    {28, 3, kActionLegend[5].meaning, 4, 6, kMoralWhite},
    {26, 4, kActionLegend[6].mark, 0x14, 6, kMoralWhite},
    {28, 4, kActionLegend[6].meaning, 4, 6, kMoralWhite},
};

// The title and the class float on the top row, the class 75 mm in.
constexpr int kFloatingTitle = 9;
constexpr double kClassFloatMm = 75.0;

// A page or cell the book doesn't have is passed over without a message, so the headings put the
// title and class cells first and call this last.
void floatCell(reports::CReportBook& book, int page, int column, int row, double position) {
    if (reports::CReportPage* sheet = book.pageAt(page)) {
        if (reports::CReportCell* cell = sheet->cellAt(column, row)) {
            cell->floatFlags = kFloatingTitle;
            cell->floatPosition = position;
        }
    }
}

QString classText(const classcontext::CClassContext& context) {
    return QString::number(context.screen().header.grade) + u"年 "_qs + context.screen().header.className + u'組';
}

}  // namespace

// Unlike BreakItemName, this counts UTF-16 units and breaks after the last comma. A 12-unit name
// with commas at indexes 3 and 7 gets its break at index 8; a name without a comma gets it at the
// very start.
QString WrapItemName(const QString& name) {
    if (name.size() <= 11) {
        return name;
    }
    const qsizetype comma = name.lastIndexOf(u'、');
    QString wrapped = name;
    wrapped.insert(comma < 0 ? 0 : comma + 1, u'\n');
    return wrapped;
}

QString MoralAnalysisWorkbookName(int page, int grade, const QString& className) {
    // The page is counted from 0, so page 0 of grade 5, class 1 ends in "(1-2)(5年1組).xls"; the
    // "-2" is fixed text after the first marker. The class name is filled in last, so a percent
    // sign and digit inside it can't be taken for a marker.
    return QStringLiteral("道徳に関するアンケート 分析表 (%1-2)(%2年%3組).xls").arg(page + 1).arg(grade).arg(className);
}

CReportMoralClass::CReportMoralClass(reports::CReportBook& book, const reports::ReportSource& source,
                                     reports::ReportView* view)
    : CReportBase(book, source, view),
      m_context(source.context),
      m_analysis(source.context.screen().header.grade,
                 LoadMoralAnalysisMaster(source.context.screen().header.grade,
                                         source.context.screen().values.Number(classcontext::kRowMoralTextbook))),
      m_counts(MoralViewpointCountsOfGrade(source.context.screen().header.grade)) {}

int CReportMoralClass::BuildPage(int page) {
    // Must be set before the base class builds, because the Setup steps choose between graph and
    // list by it. It's the page of this report; currentPage() gives the number the calls to the
    // book take.
    m_page = page;
    return CReportBase::BuildPage(page);
}

int CReportMoralClass::activePupils() const {
    return static_cast<int>(m_context.roster().ActivePupils().size());
}

int CReportMoralClass::pupilRows() const {
    // A class of more than 45 pupils grows the list and moves the legend down, instead of writing over it.
    return std::max(kListedPupils, activePupils());
}

int CReportMoralClass::SetupFonts() {
    const int sizes[] = {40, 65, 70, 85, 140, 40, 65, 80, 85, 40, 75, 50};
    // Cell descriptors and DrawGraph refer to these slots by index, so changing the order of the
    // sizes changes the type throughout both pages.
    for (int slot = 0; slot < 12; ++slot) {
        book()->SetFontSlot(slot, sizes[slot], slot < 5 ? 5 : 4);
    }
    return 1;
}

int CReportMoralClass::SetupRowHeights() {
    // The analysis is run for the page being built, and the item count is taken from its master at
    // once: column widths, borders, merges, headings and bodies all loop over m_items or read the
    // results.
    m_analysis.ComputeMoralAnalysis(m_page);
    m_items = static_cast<int>(m_analysis.master().items.size());
    const int page = currentPage();
    if (m_page == kMoralGraphPage) {
        book()->SetRowHeight(page, 0, 4);
        for (int row = 1; row <= 51; ++row) {
            book()->SetRowHeight(page, row, 3.6);
        }
        return 1;
    }
    // Title, viewpoint headings, item numbers, item names and the 理解/行動 line; the names need the
    // tall fourth row.
    const double heads[] = {4, 5.5, 2.5, 30, 2.7};
    for (int row = 0; row < 5; ++row) {
        book()->SetRowHeight(page, row, heads[row]);
    }
    for (int row = 5; row <= lastPupilRow(); ++row) {
        book()->SetRowHeight(page, row, 2.8);
    }
    // A thin empty row sets the legend off from the last pupil.
    book()->SetRowHeight(page, lastPupilRow() + 1, 1.5);
    for (int row = legendRow(); row < legendRow() + 6; ++row) {
        book()->SetRowHeight(page, row, 2.5);
    }
    return 1;
}

int CReportMoralClass::SetupColumnWidths() {
    const int page = currentPage();
    if (m_page == kMoralGraphPage) {
        book()->SetColumnWidth(page, 0, 30);
        book()->SetColumnWidth(page, 1, 10);
        for (int column = 2; column <= 46; ++column) {
            book()->SetColumnWidth(page, column, 5.2);
        }
        return 1;
    }
    // Borders, merges and headings of the list divide its columns by these counts, so they are
    // taken again from the grade on the screen.
    m_counts = MoralViewpointCountsOfGrade(m_context.screen().header.grade);
    book()->SetColumnWidth(page, 0, 4);
    book()->SetColumnWidth(page, 1, 30);
    // Item k owns columns 2 + 2k and 3 + 2k, understanding on the left and action on the right; 22
    // items fill columns 2 to 45.
    for (int column = 2; column < 2 + 2 * m_items; ++column) {
        book()->SetColumnWidth(page, column, 5.5);
    }
    return 1;
}

int CReportMoralClass::SetupBorders() {
    m_page == kMoralGraphPage ? graphBorders() : listBorders();
    return 1;
}

void CReportMoralClass::listBorders() {
    const int page = currentPage();
    // The index of the last column, 45 for 22 items. SetBlockBorder below is given a width and a
    // height, hence last + 1 columns, while SetFrameBorder is given the last column and row.
    const int last = 2 * m_counts.total() + 1;
    book()->SetBlockBorder(page, 0, 1, last + 1, lastPupilRow(), kAllSides, kBorderThin);
    // Below every fifth pupil; the line is set on both cells that share it, whichever the engine keeps.
    for (int row = 9; row <= lastPupilRow(); row += 5) {
        book()->SetFrameBorder(page, 0, row, last, row, kSideBottom, kBorderThick);
        // The last pupil row has no pupil row under it to share the line with.
        if (row < lastPupilRow()) {
            book()->SetFrameBorder(page, 0, row + 1, last, row + 1, kSideTop, kBorderThick);
        }
    }
    const int legend = legendRow();
    // Three boxes for title, understanding and action, five rows high; the thin line then parts
    // the two headings from their marks.
    book()->SetFrameBorder(page, 1, legend, 1, legend + 4, kAllSides, kBorderThick);
    book()->SetFrameBorder(page, 2, legend, 10, legend + 4, kAllSides, kBorderThick);
    book()->SetFrameBorder(page, 11, legend, last, legend + 4, kAllSides, kBorderThick);
    book()->SetFrameBorder(page, 2, legend, last, legend, kSideBottom, kBorderThin);
}

void CReportMoralClass::graphBorders() {
    const int page = currentPage();
    // Each item takes two rows from row 4 on, so 22 items end at row 47.
    const int end = 3 + 2 * m_items;
    book()->SetFrameBorder(page, 0, 4, 17, end, kAllSides, kBorderThin);
    for (int k = 0; k < m_items; ++k) {
        book()->SetFrameBorder(page, 0, 5 + 2 * k, 17, 5 + 2 * k, kSideBottom, kBorderThin);
        // Column 1 alone is divided within an item, because it holds the understanding rate over
        // the action rate.
        book()->SetCellBorder(page, 1, 4 + 2 * k, kSideBottom, kBorderThin);
    }
    book()->SetFrameBorder(page, 0, 4, 0, end, kSideRight, kBorderThin);
    book()->SetFrameBorder(page, 1, 4, 1, end, kSideRight, kBorderThin);
    // The box of the written analysis, then the box of the viewpoint chart and its key above it.
    book()->SetFrameBorder(page, 19, 22, 45, 49, kAllSides, kBorderThick);
    book()->SetFrameBorder(page, 19, 2, 33, 20, kAllSides, kBorderThick);
}

int CReportMoralClass::SetupMerges() {
    m_page == kMoralGraphPage ? graphMerges() : listMerges();
    return 1;
}

void CReportMoralClass::listMerges() {
    const int page = currentPage();
    const int n = m_counts.total();
    const int a = m_counts.a, b = m_counts.b, c = m_counts.c, d = m_counts.d;
    // The calls take column, row, width and height. The title covers columns 0 to 11 and the class
    // text starts at 12, so the two don't share a cell.
    book()->MergeCells(page, 0, 0, 12, 1);
    book()->MergeCells(page, 12, 0, 5, 1);
    book()->MergeCells(page, 0, 1, 2, 4);
    // Each viewpoint heading spans two columns per item and starts where the one before it ends.
    // With a = 3 and b = 5, A covers columns 2 to 7 and B columns 8 to 17.
    book()->MergeCells(page, 2, 1, 2 * a, 1);
    book()->MergeCells(page, 2 + 2 * a, 1, 2 * b, 1);
    book()->MergeCells(page, 2 + 2 * (a + b), 1, 2 * c, 1);
    book()->MergeCells(page, 2 + 2 * (a + b + c), 1, 2 * d, 1);
    for (int k = 0; k < m_items; ++k) {
        book()->MergeCells(page, 2 + 2 * k, 2, 2, 1);
        book()->MergeCells(page, 2 + 2 * k, 3, 2, 1);
    }
    // Item 21, the third item of D, has no action mark: its pair is one cell.
    const int single = 2 * (a + b + c) + 6;
    // The third item of D has index a + b + c + 2, and 2 + 2 * (a + b + c + 2) gives the column
    // above: 34 when the first three groups hold 14 items. Row 4 is included, so the 理解/行動 line is
    // joined there too.
    for (int row = 4; row <= lastPupilRow(); ++row) {
        book()->MergeCells(page, single, row, 2, 1);
    }
    const int legend = legendRow();
    book()->MergeCells(page, 1, legend, 1, 5);
    book()->MergeCells(page, 2, legend, 9, 1);
    // The widths make the runs end at the last column, 2n + 1. For n = 22 this one covers 35
    // columns, 11 to 45, and the one starting at column 28 covers 18.
    book()->MergeCells(page, 11, legend, 2 * n - 9, 1);
    for (int row = legend + 1; row <= legend + 4; ++row) {
        book()->MergeCells(page, 4, row, 7, 1);
        book()->MergeCells(page, 13, row, 13, 1);
        book()->MergeCells(page, 28, row, 2 * n - 26, 1);
    }
}

void CReportMoralClass::graphMerges() {
    const int page = currentPage();
    book()->MergeCells(page, 0, 0, 7, 1);
    book()->MergeCells(page, 9, 0, 5, 1);
    book()->MergeCells(page, 11, 2, 2, 1);
    for (int k = 0; k < m_items; ++k) {
        // Name and bars each span both rows of the item; column 1 between them stays unmerged for
        // the two rates.
        book()->MergeCells(page, 0, 4 + 2 * k, 1, 2);
        book()->MergeCells(page, 2, 4 + 2 * k, 16, 2);
    }
    book()->MergeCells(page, 19, 1, 4, 1);
    book()->MergeCells(page, 19, 2, 15, 19);
    for (const int row : {13, 15, 17, 19}) {
        book()->MergeCells(page, 35, row, 11, 2);
    }
    book()->MergeCells(page, 20, 22, 6, 3);
    book()->MergeCells(page, 21, 25, 3, 1);
    book()->MergeCells(page, 21, 32, 3, 1);
    book()->MergeCells(page, 21, 39, 6, 1);
    book()->MergeCells(page, 21, 46, 6, 1);
    // The three comment boxes, 25 columns by 6 rows; graphBody writes to their top left cells, so
    // the rows here and there must agree.
    for (const int row : {26, 33, 40}) {
        book()->MergeCells(page, 20, row, 25, 6);
    }
    book()->MergeCells(page, 20, 47, 25, 3);
}

int CReportMoralClass::SetupHeadings() {
    m_page == kMoralGraphPage ? graphHeadings() : listHeadings();
    return 1;
}

void CReportMoralClass::listHeadings() {
    const int page = currentPage();
    PutCell(CellDescriptor{0, 0, u"　道徳に関するアンケート 分析表 (2/2)", 4, kMoralWhite, kMoralBlack, 3});
    PutCell(CellDescriptor{12, 0, nullptr, 4, kMoralWhite, kMoralBlack, 6}, classText(m_context));
    // The first column of each viewpoint group, the same sums as in listMerges.
    const int starts[4] = {2, 2 + 2 * m_counts.a, 2 + 2 * (m_counts.a + m_counts.b),
                           2 + 2 * (m_counts.a + m_counts.b + m_counts.c)};
    // A heading wider than its group's columns breaks onto a second line at the size of the others, rather than
    // shrinking to a size no one reads.
    for (int v = 0; v < 4; ++v) {
        PutCell(CellDescriptor{starts[v], 1, kViewpointHeadings[v], 0x16, kViewpointColours[v], kMoralBlack, 6});
    }
    const int bounds[4] = {m_counts.a, m_counts.a + m_counts.b, m_counts.a + m_counts.b + m_counts.c, m_counts.total()};
    // Declared outside the loop, so an item beyond the last bound would keep the colour of the
    // item before it.
    platform::paint::ColorRef colour = kViewpointColours[0];
    for (int k = 0; k < m_items; ++k) {
        for (int v = 0; v < 4; ++v) {
            // The bounds are exclusive, and the first one above k decides. With a = 3 and b = 5,
            // item index 3 fails 3 < 3, passes 3 < 8 and takes B's colour; an empty group is never
            // chosen, as its bound equals the one before.
            if (k < bounds[v]) {
                colour = kViewpointColours[v];
                break;
            }
        }
        const MoralAnalysisMaster::Item& item = m_analysis.master().items[static_cast<size_t>(k)];
        PutCell(CellDescriptor{2 + 2 * k, 2, nullptr, 0x14, colour, kMoralBlack, 6}, QString::number(item.number));
        PutCell(CellDescriptor{2 + 2 * k, 3, nullptr, 0x13, kMoralWhite, kMoralBlack, 7}, WrapItemName(item.name));
    }
    for (int k = 0; k < m_counts.total(); ++k) {
        PutCell(CellDescriptor{2 + 2 * k, 4, u"理解", 0x14, 0xD9E9FD, kMoralBlack, 11});
        PutCell(CellDescriptor{3 + 2 * k, 4, u"行動", 0x14, 0xDEF1EB, kMoralBlack, 11});
    }
    // Emptied first, so that building the page again doesn't keep rows of pupils no longer in the
    // active list.
    m_rowOfPupil.clear();
    int row = 5;
    for (const classcontext::_stPupilInfo* pupil : m_context.roster().ActivePupils()) {
        // The first pupil stands in row 5, so odd rows are the shaded ones; only the number and
        // name cells carry the shade.
        const platform::paint::ColorRef shade = row % 2 == 1 ? reports::kAlternateRowColour : kMoralWhite;
        PutCell(CellDescriptor{0, row, nullptr, 0x24, shade, kMoralBlack, 7}, QString::number(pupil->attendanceNo));
        const int font = classdata::DisplayColumns(pupil->name) > kNameColumns ? 5 : 7;
        PutCellWithOffsets(CellDescriptor{1, row, nullptr, 4, shade, kMoralBlack, font}, pupil->name, 1, row,
                           kNameGapMm, 0);
        // Kept by entry order, not attendance number, because the analysis results are looked up
        // by that key in listBody.
        m_rowOfPupil[pupil->entryOrder] = row;
        ++row;
    }
    const int legend = legendRow();
    for (const LegendCell& cell : kLegend) {
        PutCell(CellDescriptor{cell.column, legend + cell.rowOffset, cell.text, cell.format, cell.background,
                               kMoralBlack, cell.font});
    }
    book()->SetPrintTitles(page, 2, 5);
    floatCell(*book(), page, 0, 0, 0);
    floatCell(*book(), page, 12, 0, kClassFloatMm);
}

void CReportMoralClass::graphHeadings() {
    const int page = currentPage();
    PutCell(CellDescriptor{0, 0, u"　道徳に関するアンケート 分析表 (1/2)", 4, kMoralWhite, kMoralBlack, 3});
    PutCell(CellDescriptor{9, 0, nullptr, 4, kMoralWhite, kMoralBlack, 6}, classText(m_context));
    for (int k = 0; k < m_items; ++k) {
        PutCell(CellDescriptor{0, 4 + 2 * k, nullptr, 0x16, kMoralWhite, kMoralBlack, 2},
                WrapItemName(m_analysis.master().items[static_cast<size_t>(k)].name));
    }
    PutCells(kGraphStatic);
    // The first three pictures stand just left of the headings in column 21, the last two just
    // left of the labels 理解 and 行動 in column 36.
    const struct {
        int column, row;
        const char16_t* file;
    } pictures[] = {{20, 25, u"heartcheckyoi.jpg"},
                    {20, 32, u"heartcheckkadai.jpg"},
                    {20, 39, u"heartcheckfuicchi.jpg"},
                    {35, 9, u"heartcheckOrange.jpg"},
                    {35, 10, u"heartcheckGreen.jpg"}};
    for (const auto& p : pictures) {
        book()->AddCellImage(page, p.column, p.row, classdata::MoralImagePath(QString::fromUtf16(p.file)), false);
    }
    book()->SetPrintTitles(page, 1, 1);
    floatCell(*book(), page, 0, 0, 0);
    floatCell(*book(), page, 9, 0, kClassFloatMm);
}

int CReportMoralClass::SetupBody() {
    m_page == kMoralGraphPage ? graphBody() : listBody();
    return 1;
}

void CReportMoralClass::listBody() {
    for (const auto& [order, result] : m_analysis.results()) {
        const auto row = m_rowOfPupil.find(order);
        // A result whose pupil isn't among the listed active pupils has no row and is left out.
        if (row == m_rowOfPupil.end()) {
            continue;
        }
        for (int k = 0; k < m_items; ++k) {
            const int item = m_analysis.master().items[static_cast<size_t>(k)].number;
            // Item numbers count from 1 and index arrays from 0, so a number outside the range is
            // skipped before the access and its cells stay without marks.
            if (item < 1 || item > kMoralItems) {
                continue;
            }
            const auto& codes = result.codes[static_cast<size_t>(item - 1)];
            // Code 8 alone gets the highlighted background, in the colour the legend shows beside
            // the top mark.
            PutCell(CellDescriptor{2 + 2 * k, row->second, nullptr, 0x14,
                                   codes[0] == 8 ? kUnderstandingBest : kMoralWhite, kMoralBlack, 2},
                    UnderstandingMark(codes[0]));
            PutCell(CellDescriptor{3 + 2 * k, row->second, nullptr, 0x14, codes[1] == 8 ? kActionBest : kMoralWhite,
                                   kMoralBlack, 2},
                    ActionMark(codes[1]));
        }
    }
}

void CReportMoralClass::graphBody() {
    const int page = currentPage();
    // Called before the comment texts further down are fetched; keep that order.
    m_analysis.BuildMoralCommentLists();
    for (int k = 0; k < m_items; ++k) {
        const int item = m_analysis.master().items[static_cast<size_t>(k)].number;
        if (item < 1 || item > kMoralItems) {
            continue;
        }
        const auto& rates = m_analysis.rates()[static_cast<size_t>(item - 1)];
        const CellDescriptor rate{1, 4 + 2 * k, nullptr, 0x16, kMoralWhite, kMoralBlack, 8};
        PutCell(rate, QString::number(rates[0]) + u'%');
        // The single-value item has one rate only, so its lower row stays empty.
        if (item != kSingleValueItem) {
            PutCell(rate, QString::number(rates[1]) + u'%', 1, 5 + 2 * k);
        }
        // The item number serves as the chart's number, which DrawGraph turns back into an index
        // of the rates.
        book()->AddCellGraph(page, 2, 4 + 2 * k, item, nullptr);
    }
    // One descriptor serves all four texts; the later calls replace its position with their own
    // column and row.
    const CellDescriptor comment{20, 26, nullptr, 2, kMoralWhite, kMoralBlack, 8};
    PutCell(comment, m_analysis.HighComment());
    PutCell(comment, m_analysis.LowComment(), 20, 33);
    PutCell(comment, m_analysis.GapComment(), 20, 40);
    PutCell(comment, m_analysis.BuildViewpointComment(), 20, 47);
    book()->AddCellGraph(page, 19, 2, kViewpointChartId, nullptr);
}

void CReportMoralClass::DrawGraph(const reports::ReportGraphDrawRequest& request) const {
    MoralChartRecord chart;
    const bool viewpoints = request.graphId == kViewpointChartId;
    // The viewpoint chart's number is tested before the item range. Only the fields of the chosen
    // kind are filled; the rest of the record keeps its defaults.
    if (viewpoints) {
        chart.viewpoints = m_analysis.chart();
    } else if (request.graphId >= 1 && request.graphId <= kMoralItems) {
        chart.understanding = m_analysis.rates()[static_cast<size_t>(request.graphId - 1)][0];
        chart.action = m_analysis.rates()[static_cast<size_t>(request.graphId - 1)][1];
    } else {
        // A number that is neither the viewpoint chart nor an item draws nothing.
        return;
    }
    // The last argument tells the drawing that the item has a single value, matching the one rate
    // graphBody prints for it.
    DrawMoralBarChart(*request.context, request.rect, request.pixelsPerMm, chart, request.graphId, request.font(6),
                      request.font(7), request.picture, request.graphId == kSingleValueItem);
}

}  // namespace moral
