/*
 * Lays out and fills a pupil's yearly results page: rates and marks per viewpoint and period, with
 * bars, learning texts, a transition graph and a radar chart beside them. BuildPage picks the
 * pupil and resets the page's graph records; the Setup steps do the rest and depend on one another
 * through members. The row and column steps supply the maps and counts that borders, merges and
 * body read, SetupMerges sets the learning column, and SetupExtras writes dashes and bars of value
 * 0 that SetupBody replaces with results. Graph cells carry an id, under which m_graphs keeps what
 * DrawGraphCell will draw.
 */
#include "records/sheets/CReportIndTransYRRslt.h"

#include "classcontext/CClassContext.h"
#include "classdata/DisplayTables.h"
#include "classdata/EvaluationMarks.h"
#include "records/data/RecordGrades.h"
#include "records/sheets/HeaderPlacement.h"
#include "records/sheets/PupilSheetOwner.h"
#include "reports/book/CReportPage.h"
#include "store/ClassValues.h"

#include <array>

namespace records {

using namespace reports;

namespace {

// Red is in the low byte, as in a Windows COLORREF, so 0x0000FF is red and 0x8B0000 a dark blue; a
// value copied from a web colour needs its outer bytes swapped.
constexpr ColorRef kYearRed = 0x0000FF;
constexpr ColorRef kYearWhite = 0xFFFFFF;
constexpr ColorRef kYearNavy = 0x8B0000;
constexpr ColorRef kYearCream = 0xE0FFFF;

// The first two numbers are column and row, and the last is a slot of kYearFonts. The second entry
// has no text because SetupHeadings writes the pupil's line through it; kHeadingPupil is its index
// and has to move with it when an entry is inserted before it.
const std::array<CellDescriptor, 7> kYearHeadings{{{0, 0, kYearlyResultsTitle, 20, kYearRed, kYearWhite, 1},
                                                   {0, 1, nullptr, 36, kYearWhite, 0, 2},
                                                   {0, 2, u"教科", 21, kYearNavy, kYearWhite, 8},
                                                   {1, 2, u"観点名", 20, kYearCream, 0, 4},
                                                   {2, 2, u"期", 20, kYearCream, 0, 4},
                                                   {3, 2, u"到達\n度％", 22, kYearCream, 0, 4},
                                                   {4, 2, u"評価", 21, kYearCream, 0, 4}}};
constexpr int kHeadingPupil = 1;
// A -1 stands for the coordinate that is given with the PutCell call: the table cells fix their
// column and take the row, while the material headings fix row 2 and take the column, which
// depends on orientation and materials.
const CellDescriptor kYearSubject{0, -1, nullptr, 21, kYearNavy, kYearWhite, 8};
// A viewpoint name longer than its column (知識・技能) wraps and shrinks to stay whole.
const CellDescriptor kYearViewpoint{1, -1, nullptr, 20 | kFormatWrap | kFormatShrink, kYearWhite, 0, 4};
const CellDescriptor kYearPeriod{2, -1, nullptr, 20, kYearWhite, 0, 4};
const CellDescriptor kYearRate{3, -1, nullptr, 20, kYearWhite, 0, 4};
const CellDescriptor kYearMark{4, -1, nullptr, 20, kYearWhite, 0, 4};
const CellDescriptor kBarHeading{-1, 2, u"到達度グラフ", 20, kYearCream, 0, 3};
const CellDescriptor kLearningHeading{-1, 2, u"学習の様子（観点別）", 20, kYearCream, 0, 3};
const CellDescriptor kTransitionHeading{-1, 2, u"推移グラフ", 20, kYearCream, 0, 3};
const CellDescriptor kRadarHeading{-1, 2, u"観点別到達度\nレーダーチャート", 22, kYearCream, 0, 3};
const CellDescriptor kLearningText{-1, -1, nullptr, 2, kYearWhite, 0, 6};
const CellDescriptor kScaleEnd{-1, 2, u"100%", 8, kYearCream, 0x0000FF, 7};

// One font slot of the book. The last field of the cell descriptors above picks among these, so a
// slot used there needs an entry in kYearFonts.
struct YearFont {
    int slot;
    int size;  // tenths of a point
    int style;
};
// Slots 3 and 4 are regular in the configured face, as the unstyled slots are.
constexpr std::array<YearFont, 9> kYearFonts{
    {{0, 97, 0}, {1, 142, 1}, {2, 120, 1}, {3, 100, 0}, {4, 90, 0}, {5, 70, 0}, {6, 95, 2}, {7, 60, 1}, {8, 110, 1}}};

// The bar colours: the year, the first, second and third period.
constexpr std::array<ColorRef, 4> kBarColours{0xFF00FF, 0xCC99FF, 0xCCCC33, 0x99CCFF};
constexpr ColorRef kTotalBarColour = 0x000000;
constexpr ColorRef kGraphColour = 0xFF00FF;

constexpr char16_t kYearLabel[] = u"年間";
constexpr char16_t kTotalLabel[] = u"総合";
constexpr char16_t kNoValue[] = u"-";
const std::array<const char16_t*, 3> kIndTransYRRsltThreeTermLabels{u"１", u"２", u"３"};
const std::array<const char16_t*, 2> kIndTransYRRsltTwoTermLabels{u"前", u"後"};

// Rows 0 to 2 hold title, pupil and headings, row 3 is a thin spacer and row 4 the thin row at the
// first break, which puts the first subject at 5. SetupRowHeights arrives at the same number by
// counting, so the two have to change together.
constexpr int kIndTransYRRsltFirstSubjectRow = 5;
constexpr int kTableColumns = 5;
constexpr int kBarColumn = 5;
constexpr int kEnglishSubject = 50;
constexpr int kYearPeriodCode = 0;
// Graph ids are given per page, so a page built again takes the same ids and its old records go.
constexpr int kGraphIdsPerPage = 10000;

// A two-character subject name is spaced with an ideographic space (国　語).
QString spacedName(const QString& name) {
    return name.size() == 2 ? name.left(1) + u'\u3000' + name.right(1) : name;
}

}  // namespace

CReportIndTransYRRslt::CReportIndTransYRRslt(CReportBook& book, const ReportSource& source,
                                             const PupilSheetOwner& owner, ReportView* view)
    : CReportPupilSheet(book, source, owner, view) {}

// The pupil is fetched and the graph ids are reset before the base builds, since SetupHeadings
// reads m_pupil and the merge and extras steps take ids from m_nextGraphOfPage. Page 2, for
// example, hands out ids from 20000 whenever it is built.
int CReportIndTransYRRslt::BuildPage(int page) {
    m_pupil = pages().Build(classContext().roster(), page);
    std::erase_if(m_graphs, [page](const auto& entry) { return entry.second.page == page; });
    m_nextGraphOfPage[page] = page * kGraphIdsPerPage;
    const int result = CReportBase::BuildPage(page);
    PutCells(kYearHeadings);
    // The title area takes in the five table columns and rows 0 to 3, so it ends just before the
    // break that SetupRowHeights notes at row 4.
    book()->SetPrintTitles(page, kTableColumns, 4);
    return result;
}

// ---- what the page shows

bool CReportIndTransYRRslt::mergeSkips(const QString& name) const {
    // With languageAndKanji set, the kanji and the words viewpoints are left out; without it, the
    // language viewpoint is. The test goes by name alone and does not look at the subject.
    if (classContext().applicationState().languageAndKanji) {
        return name == store::classxml::kKanjiViewpointName || name == store::classxml::kWordsViewpointName;
    }
    return name == store::classxml::kLanguageViewpointName;
}

// Compares names, not codes: subject 50 has an attitude viewpoint name of its own, and the usual
// name is not hidden there. Table rows and transition lines both go through this test, so they
// agree on which viewpoints exist.
bool CReportIndTransYRRslt::viewpointShown(int subjectCode, const QString& name) const {
    if (!m_attitudeShown) {
        const QString& attitude = subjectCode == kEnglishSubject ? store::classxml::kEnglishAttitudeViewpointName
                                                                 : store::classxml::kAttitudeViewpointName;
        if (name == attitude) {
            return false;
        }
    }
    return !mergeSkips(name);
}

// Gives the ticked subjects in the order of subjectList, with the viewpoints that get rows. A
// ticked subject whose viewpoints are hidden stays in the list with no points, so it still gets
// its total row. Rows, merges and extras call this anew and must see the same settings, or their
// row numbers drift apart.
std::vector<CReportIndTransYRRslt::Shown> CReportIndTransYRRslt::shownSubjects() const {
    std::vector<Shown> out;
    if (!subjectList()) {
        return out;
    }
    for (const _stIndTestSubjectPoints& subject : *subjectList()) {
        if (!owner().IsSubjectSelected(subject.subjectCode)) {
            continue;
        }
        Shown shown{subject.subjectCode, {}};
        for (const subjectdata::_stIndPointName& p : subject.points) {
            if (viewpointShown(subject.subjectCode, p.viewpointName)) {
                shown.points.push_back(p);
            }
        }
        out.push_back(std::move(shown));
    }
    return out;
}

// Turns a period code into a row offset within a viewpoint's block, the year coming last. In a
// three-term class codes 1, 2 and 3 give 0, 1 and 2, and the year code 0 gives 3; in a two-term
// class 4 and 5 give 0 and 1, and the year gives 2. A code of the other scheme gives -1 (1 - 4 =
// -3 is out of range, for example), and SetupBody skips that result.
int CReportIndTransYRRslt::periodOffset(int period) const {
    const int n = terms();
    if (period == kYearPeriodCode) {
        return n;
    }
    const int offset = period - (n == store::classxml::kTwoTerms ? 4 : 1);
    return offset >= 0 && offset < n ? offset : -1;
}

bool CReportIndTransYRRslt::showsResult(const _stIndPointResult& result) const {
    return owner().IsSubjectSelected(result.subjectCode) && (m_attitudeShown || !isAttitude(result));
}

// Looks the viewpoint's name up by code and leaves the decision to IsAttitudeViewpoint. When the
// subject or the code is not in the list, the name goes on empty; with a repeated code the last
// name is used.
bool CReportIndTransYRRslt::isAttitude(const _stIndPointResult& result) const {
    QString name;
    if (const _stIndTestSubjectPoints* subject = subjectOf(result.subjectCode)) {
        for (const subjectdata::_stIndPointName& p : subject->points) {
            if (p.viewpointCode == result.viewpointCode) {
                name = p.viewpointName;
            }
        }
    }
    return IsAttitudeViewpoint(classContext().criteria(), result.subjectCode, result.viewpointCode, name);
}

// ---- the building steps

int CReportIndTransYRRslt::SetupFonts() {
    for (const YearFont& f : kYearFonts) {
        book()->SetFontSlot(f.slot, f.size, f.style);
    }
    return 0;
}

// Walks the page from top to bottom and records where things land. The later steps work from these
// maps, so they are emptied first for the new page. In a three-term class a first subject with two
// viewpoints has them at rows 5 and 9 and its total at 13; two thin rows follow, and the next
// subject starts at 16.
int CReportIndTransYRRslt::SetupRowHeights() {
    m_viewpointRows.clear();
    m_totalRows.clear();
    m_firstRows.clear();
    const int page = currentPage();
    const int n = terms();
    // Fewer rows per viewpoint get more height: three rows of 5.1 come to 15.3 and four of 4.2 to
    // 16.8, so a viewpoint takes up nearly the same room in both schemes.
    const double h = n == store::classxml::kTwoTerms ? 5.1 : 4.2;
    CReportBook& b = *book();
    CReportPage* p = b.GetPage(page);
    std::vector<int> breaks;
    int row = 0;
    for (const double height : {7.0, 7.0, 9.0, 0.9}) {
        b.SetRowHeight(page, row++, height);
    }
    breaks.push_back(row);
    b.SetRowHeight(page, row++, 0.1);
    for (const Shown& s : shownSubjects()) {
        m_firstRows[s.subjectCode] = row;
        for (const subjectdata::_stIndPointName& point : s.points) {
            m_viewpointRows[point.viewpointCode] = row;
            for (int k = 0; k <= n; ++k) {
                b.SetRowHeight(page, row++, h);
            }
        }
        m_totalRows[s.subjectCode] = row;
        b.SetRowHeight(page, row++, h);
        b.SetRowHeight(page, row++, 0.9);
        // Noted at the 0.1 row, after the total and its spacer, so no break is noted inside a
        // subject's rows.
        breaks.push_back(row);
        b.SetRowHeight(page, row++, 0.1);
    }
    if (p) {
        p->rowBreaks = breaks;
    }
    m_rowCount = row;
    return 0;
}

// The five table columns add up to 40. Landscape adds 232 for the four materials; portrait adds
// 126 in either form, 58 + 5 + 63 with the bars or 63 + 63 without, so the total stays at 166.
// Portrait thus has room for two materials, and the mask has to be chosen to fit. The breaks are
// the column indexes where the table and each material end.
int CReportIndTransYRRslt::SetupColumnWidths() {
    // 0 means that no column carries the bars' 100% mark. Column 0 belongs to the table, so the
    // value cannot be mistaken for a real one; SetupBorders tests it.
    m_barGapColumn = 0;
    const int page = currentPage();
    std::vector<double> widths{6, 11, 9, 9, 5};
    std::vector<int> breaks;
    if (landscape()) {
        widths.insert(widths.end(), {25, 20, 5, 60, 15, 15, 15, 15, 62});
        breaks = {5, 8, 9, 13, 14};
        m_barGapColumn = 7;
    } else if (m_materials & kMaterialBars) {
        widths.insert(widths.end(), {58, 5, 63});
        breaks = {5, 7, 8};
        m_barGapColumn = 6;
    } else {
        widths.insert(widths.end(), {63, 63});
        breaks = {5, 6, 7};
    }
    for (int c = 0; c < static_cast<int>(widths.size()); ++c) {
        book()->SetColumnWidth(page, c, widths[static_cast<size_t>(c)]);
    }
    if (CReportPage* p = book()->GetPage(page)) {
        p->columnBreaks = breaks;
    }
    m_columnCount = static_cast<int>(widths.size());
    return 0;
}

int CReportIndTransYRRslt::SetupBorders() {
    const int page = currentPage();
    const int n = terms();
    const bool bars = m_materials & kMaterialBars;
    CReportBook& b = *book();
    constexpr int kAll = kSideTop | kSideBottom | kSideLeft | kSideRight;
    b.SetBlockBorder(page, 0, 2, m_columnCount, 1, kAll, kBorderThick);
    b.SetBlockBorder(page, 2, 2, 3, 1, kSideLeft, kBorderThin);
    // Both maps are filled in the same loop of SetupRowHeights. The size check stands before at(),
    // which throws on a missing key.
    if (m_firstRows.size() == m_totalRows.size()) {
        for (const auto& [code, first] : m_firstRows) {
            b.SetBlockBorder(page, 0, first, m_columnCount, m_totalRows.at(code) - first + 1, kAll, kBorderThick);
        }
    }
    // The bar cells are merged across this column, so its left side gets style 0 from row 2 down,
    // and the 100% mark stands beside the bar heading with no line set between them. Row 3 gets a
    // thick top, which continues the edge under the headings.
    if (m_barGapColumn > 0) {
        b.SetBlockBorder(page, m_barGapColumn, 2, 1, m_rowCount - 2, kSideLeft, 0);
        b.SetCellBorder(page, m_barGapColumn, 3, kSideTop, kBorderThick);
        b.SetCellBorder(page, m_barGapColumn, 3, kSideBottom, 0);
    }
    for (const auto& [code, first] : m_viewpointRows) {
        (void)code;
        b.SetBlockBorder(page, 3, first, 2, n + 1, kSideLeft, kBorderThin);
        // The lines between periods start one row down and at column 2, which leaves the merged
        // viewpoint name in column 1 undivided. A three-term viewpoint at row 5 gets them above
        // rows 6, 7 and 8. With bars the block is one column wider, to take in column 5.
        b.SetBlockBorder(page, 2, first + 1, bars ? 4 : 3, n, kSideTop, kBorderThin);
    }
    for (const auto& [code, row] : m_totalRows) {
        (void)code;
        b.SetCellBorder(page, 1, row, kSideRight, kBorderThin);
        b.SetBlockBorder(page, 3, row, 2, 1, kSideLeft, kBorderThin);
    }
    return 0;
}

// Joins the cells that span rows or columns and places the transition and radar graphs in the
// joined blocks. The at() lookups throw unless SetupRowHeights ran with the same subjects and
// viewpoints shown.
int CReportIndTransYRRslt::SetupMerges() {
    const int page = currentPage();
    const int n = terms();
    const bool bars = m_materials & kMaterialBars;
    // The bar cell covers columns 5 to 7 in landscape and 5 to 6 in portrait, the 100% column
    // included.
    const int barSpan = landscape() ? 3 : 2;
    CReportBook& b = *book();
    b.MergeCells(page, 0, 0, kTableColumns, 1);
    b.MergeCells(page, 0, 1, m_columnCount, 1);
    if (landscape()) {
        b.MergeCells(page, 5, 2, 2, 1);
        b.MergeCells(page, 9, 2, 4, 1);
    }
    for (const Shown& s : shownSubjects()) {
        const int first = m_firstRows.at(s.subjectCode);
        const int total = m_totalRows.at(s.subjectCode);
        // From the first viewpoint row to the total row inclusive: rows 5 to 13 give 9, which is
        // two three-term viewpoints of 4 rows and the total. With no viewpoint shown, first equals
        // total and the block is 1.
        const int block = total - first + 1;
        for (const subjectdata::_stIndPointName& p : s.points) {
            const int row = m_viewpointRows.at(p.viewpointCode);
            b.MergeCells(page, 1, row, 1, n + 1);
            if (bars) {
                for (int k = 0; k <= n; ++k) {
                    b.MergeCells(page, kBarColumn, row + k, barSpan, 1);
                }
            }
        }
        b.MergeCells(page, 0, first, 1, block);
        // Landscape has fixed columns and places both graphs whatever the mask holds; the bars and
        // the learning texts still depend on their bits. Portrait packs the chosen materials from
        // the left instead.
        if (landscape()) {
            m_learningColumn = 8;
            b.MergeCells(page, 8, first, 1, block);
            b.MergeCells(page, 9, first, 4, block);
            addGraph(9, first, {kYearTransition, 0, kGraphColour, s.subjectCode, page});
            b.MergeCells(page, 13, first, 1, block);
            addGraph(13, first, {kYearRadar, 0, kGraphColour, s.subjectCode, page});
        } else {
            // Bars take columns 5 and 6, so the next material starts at 7. The order learning,
            // transition, radar has to match SetupHeadings, which counts the columns again for the
            // titles.
            int column = bars ? 7 : 5;
            if (m_materials & kMaterialLearning) {
                m_learningColumn = column;
                b.MergeCells(page, column++, first, 1, block);
            }
            if (m_materials & kMaterialTransition) {
                b.MergeCells(page, column, first, 1, block);
                addGraph(column++, first, {kYearTransition, 0, kGraphColour, s.subjectCode, page});
            }
            if (m_materials & kMaterialRadar) {
                b.MergeCells(page, column, first, 1, block);
                addGraph(column++, first, {kYearRadar, 0, kGraphColour, s.subjectCode, page});
            }
        }
        // The total's label covers the viewpoint and the period column, since a total belongs to
        // no single period.
        b.MergeCells(page, 1, total, 2, 1);
        if (bars) {
            b.MergeCells(page, kBarColumn, total, barSpan, 1);
        }
    }
    return 0;
}

// The pupil is looked up by the id that BuildPage stored, and the line comes out in the form
// 3年2組15番 with the name after it. For the material headings, nullopt keeps the descriptor's own
// text and the last argument gives the column.
int CReportIndTransYRRslt::SetupHeadings() {
    SetPrintDateAndPageNumber(true, false);
    const classcontext::CClassContext& context = classContext();
    const classcontext::_stPupilInfo& pupil = context.roster().FindByPupilId(m_pupil.pupilId);
    const classcontext::_stClassSetting& setting = context.screen().classSetting;
    PutCell(kYearHeadings[kHeadingPupil], QStringLiteral("%1年%2組%3番 %4")
                                              .arg(setting.grade)
                                              .arg(setting.className)
                                              .arg(pupil.attendanceNo)
                                              .arg(pupil.name));
    PlaceHeaderCell(*book(), currentPage(), 0, 0, kHeaderTopLeft);
    PlaceHeaderCell(*book(), currentPage(), 0, 1, kHeaderTopRight);
    if (landscape()) {
        PutCell(kBarHeading, std::nullopt, 5);
        PutCell(kScaleEnd, std::nullopt, 7);
        PutCell(kLearningHeading, std::nullopt, 8);
        PutCell(kTransitionHeading, std::nullopt, 9);
        PutCell(kRadarHeading, std::nullopt, 13);
        return 0;
    }
    int column = 5;
    if (m_materials & kMaterialBars) {
        PutCell(kBarHeading, std::nullopt, 5);
        PutCell(kScaleEnd, std::nullopt, 6);
        column = 7;
    }
    if (m_materials & kMaterialLearning) {
        PutCell(kLearningHeading, std::nullopt, column++);
    }
    if (m_materials & kMaterialTransition) {
        PutCell(kTransitionHeading, std::nullopt, column++);
    }
    if (m_materials & kMaterialRadar) {
        PutCell(kRadarHeading, std::nullopt, column++);
    }
    return 0;
}

int CReportIndTransYRRslt::SetupExtras() {
    // Row numbers repeat from page to page, so a leftover entry could send a value to a bar of
    // another page.
    m_barRows.clear();
    const int n = terms();
    const QString dash = QString::fromUtf16(kNoValue);
    // Counts the rows itself instead of reading m_viewpointRows, so its steps must mirror
    // SetupRowHeights: n + 1 rows for a viewpoint, and 3 at the end of a subject for the total and
    // the two thin rows after it.
    int row = kIndTransYRRsltFirstSubjectRow;
    for (const Shown& s : shownSubjects()) {
        PutCell(kYearSubject, spacedName(classContext().GetSubjectName(s.subjectCode)), -1, row);
        for (const subjectdata::_stIndPointName& p : s.points) {
            PutCell(kYearViewpoint, p.viewpointName, -1, row);
            for (int k = 0; k <= n; ++k) {
                const bool year = k == n;
                const QString label = QString::fromUtf16(year     ? kYearLabel
                                                         : n == 3 ? kIndTransYRRsltThreeTermLabels[k]
                                                                  : kIndTransYRRsltTwoTermLabels[k]);
                PutCell(kYearPeriod, label, -1, row + k);
                PutCell(kYearRate, dash, -1, row + k);
                PutCell(kYearMark, dash, -1, row + k);
                // k counts the periods from 0 while colour 0 belongs to the year, so the first
                // period takes colour 1.
                addBar(year ? kBarColours[0] : kBarColours[static_cast<size_t>(k + 1)], row + k, s.subjectCode);
            }
            row += n + 1;
        }
        addBar(kTotalBarColour, row, s.subjectCode);
        PutCell(kYearViewpoint, QString::fromUtf16(kTotalLabel), -1, row);
        PutCell(kYearRate, dash, -1, row);
        PutCell(kYearMark, dash, -1, row);
        row += 3;
    }
    return 0;
}

// Writes the pupil's results over the dashes of SetupExtras. Without results for the page the
// table keeps its dashes, and the learning cells get the viewpoint names with no opinions under
// them.
int CReportIndTransYRRslt::SetupBody() {
    const auto* pupil = pupilResults(currentPage());
    if (!pupil) {
        if (m_materials & kMaterialLearning) {
            writeLearningSituation(nullptr);
        }
        return 0;
    }
    if (m_materials & kMaterialLearning) {
        writeLearningSituation(pupil);
    }
    for (const auto& [viewpoint, rows] : *pupil) {
        const auto at = m_viewpointRows.find(viewpoint);
        if (at == m_viewpointRows.end()) {
            continue;
        }
        // A result reaches the table when its subject is ticked, it has an opinion and its period
        // belongs to the class's scheme. Rate and mark are tested apart, so a row can show one and
        // keep the dash for the other; a negative rate counts as none.
        for (const _stIndPointResult& r : rows) {
            if (!owner().IsSubjectSelected(r.subjectCode) || !r.hasOpinion) {
                continue;
            }
            const int offset = periodOffset(r.period);
            if (offset < 0) {
                continue;
            }
            const int row = at->second + offset;
            if (r.rate >= 0) {
                PutCell(kYearRate, QString::number(r.rate), -1, row);
                setBarValue(row, r.rate);
            }
            if (!r.mark.isEmpty()) {
                PutCell(kYearMark, r.mark, -1, row, classdata::EvaluationMarkColour(r.mark));
            }
        }
    }
    // YearSubjectTotals puts its questions through these three callbacks. onPage goes by
    // m_viewpointRows, so a viewpoint without a row, such as a hidden attitude, is reported as not
    // on the page.
    YearTotalWalk walk;
    walk.selected = [this](int subjectCode) { return owner().IsSubjectSelected(subjectCode); };
    walk.onPage = [this](int viewpointCode) { return m_viewpointRows.count(viewpointCode) != 0; };
    walk.attitude = [this](const _stIndPointResult& r) { return isAttitude(r); };
    for (const auto& [subjectCode, total] : YearSubjectTotals(*pupil, walk)) {
        if (total.counted) {
            writeSubjectTotal(subjectCode, total.fullMarks, total.score);
        }
    }
    return 0;
}

// Fills the rate, the mark and the bar of a subject's total, the mark being graded from the same
// rate that is shown. A subject without a total row on the page is passed over.
void CReportIndTransYRRslt::writeSubjectTotal(int subjectCode, int fullMarks, int score) {
    const auto row = m_totalRows.find(subjectCode);
    if (row == m_totalRows.end()) {
        return;
    }
    const int rate = YearTotalRate({fullMarks, score, true});
    PutNumber(kYearRate, rate, -1, row->second);
    // The total follows the class's levels like every other mark, and shows "-" when the subject has no year
    // threshold row to grade it by.
    const auto thresholds = m_thresholds.find(subjectCode);
    const QString mark = YearTotalMark(rate, thresholds == m_thresholds.end() ? nullptr : &thresholds->second,
                                       static_cast<int>(classdata::ClassEvaluationSteps(classContext())));
    PutCell(kYearMark, mark, -1, row->second, classdata::EvaluationMarkColour(mark));
    setBarValue(row->second, rate);
}

// Puts one text per subject into its learning cell: the viewpoint's name in brackets, then its
// opinion for the year. A viewpoint without an opinion still gets its name and a blank line. The
// target column comes from SetupMerges, which has to run first.
void CReportIndTransYRRslt::writeLearningSituation(const std::map<int, std::vector<_stIndPointResult>>* pupil) {
    if (!subjectList()) {
        return;
    }
    for (const _stIndTestSubjectPoints& subject : *subjectList()) {
        const auto first = m_firstRows.find(subject.subjectCode);
        if (!owner().IsSubjectSelected(subject.subjectCode) || first == m_firstRows.end()) {
            continue;
        }
        QString text;
        for (const subjectdata::_stIndPointName& p : subject.points) {
            // Tests mergeSkips and not viewpointShown, so the attitude viewpoint is written here
            // even while it has no rows in the table.
            if (mergeSkips(p.viewpointName)) {
                continue;
            }
            text += u"＜"_qs + p.viewpointName + u"＞\n"_qs;
            if (pupil) {
                if (const auto rows = pupil->find(p.viewpointCode); rows != pupil->end()) {
                    for (const _stIndPointResult& r : rows->second) {
                        // Takes the first year result of a ticked subject; the opinions of single
                        // terms do not appear here.
                        if (owner().IsSubjectSelected(r.subjectCode) && r.period == kYearPeriodCode) {
                            text += r.opinion;
                            break;
                        }
                    }
                }
            }
            text += u'\n';
        }
        PutCellWithOffsets(kLearningText, text, m_learningColumn, first->second, 1.0, 1.0);
    }
}

// ---- graph cells

int CReportIndTransYRRslt::addGraph(int column, int row, const YearGraphRecord& record) {
    // The book and m_graphs are given the same id, which is the link between a cell and what it
    // draws; a draw request brings it back.
    const int page = currentPage();
    const int id = m_nextGraphOfPage[page]++;
    book()->AddCellGraph(page, column, row, id, nullptr);
    m_graphs[id] = record;
    return id;
}

// Notes the bar under its row so that setBarValue can find it once the rate is known. With the
// bars switched off there is no entry, and setBarValue then leaves quietly, so its callers need
// not test the mask.
void CReportIndTransYRRslt::addBar(ColorRef colour, int row, int subjectCode) {
    if (!(m_materials & kMaterialBars)) {
        return;
    }
    m_barRows[row] = addGraph(kBarColumn, row, {kYearBar, 0, colour, subjectCode, currentPage()});
}

void CReportIndTransYRRslt::setBarValue(int row, int value) {
    const auto bar = m_barRows.find(row);
    if (bar == m_barRows.end()) {
        return;
    }
    if (const auto record = m_graphs.find(bar->second); record != m_graphs.end()) {
        record->second.value = value;
    }
}

}  // namespace records
