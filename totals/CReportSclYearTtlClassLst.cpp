/*
 * Fills a sheet with the achievement results of a grade's classes: a block of rows per class with
 * a rate row and a mark row per term, a column per viewpoint and one per subject average, and the
 * grade averages below. layOutColumns picks the classes with data and assigns the columns;
 * SetupRowHeights calls it, so that step has to run before the others that read m_columns or
 * m_classBeans. Heights, borders, merges and texts work out their rows separately from the same
 * constants and block size, so a change of the layout has to reach all of them.
 */
#include "totals/CReportSclYearTtlClassLst.h"

#include "classcontext/CClassContext.h"
#include "classdata/DisplayTables.h"
#include "reports/book/CReportPage.h"
#include "reports/class/achievement/AchievementCalculator.h"
#include "reports/class/achievement/CDbClassAchievement.h"
#include "reports/class/achievement/ClassDataModel.h"
#include "store/ClassValues.h"

#include <array>

namespace totals {

using namespace reports;

namespace {

constexpr int kClassColumn = 0;
constexpr int kTermColumn = 1;
constexpr int kFirstSubjectColumn = 2;
constexpr int kTitleRow = 0;
constexpr int kLegendRow = 1;
constexpr int kSubjectRow = 2;
constexpr int kViewpointRow = 3;
// Subject headings in row 3 reach down into this row, except those of 漢字 and 言葉, whose names stand
// here alone.
constexpr int kSecondHeaderRow = 4;
// Equals the number of header rows, so kHeaderRowsMm needs exactly this many entries:
// SetupRowHeights starts the class rows right after them.
constexpr int kFirstClassRow = 5;

struct FontSlot {
    int size;  // tenths of a point
    int style;
};
// The position is the slot number that SetupFonts passes on, so reordering or removing an entry
// changes the font of the cells that use the slots. A size of 142 is 14.2 points.
constexpr std::array<FontSlot, 14> kFonts{{{142, 1},
                                           {150, 1},
                                           {97, 0},
                                           {150, 4},
                                           {150, 4},
                                           {105, 4},
                                           {105, 2},
                                           {105, 4},
                                           {135, 4},
                                           {97, 0},
                                           {97, 2},
                                           {97, 4},
                                           {142, 0},
                                           {75, 0}}};

constexpr ColorRef kWhite = 0xFFFFFF;
// The lowest byte is red, as in a Windows COLORREF, so 0x0000FF is red and not blue.
constexpr ColorRef kRed = 0x0000FF;

constexpr CellDescriptor kTitle{0, kTitleRow, u"クラス成績一覧表", 0x14, kRed, kWhite, 0};
constexpr CellDescriptor kGradeCell{3, kTitleRow, nullptr, 0x4, kWhite, 0, 1};
constexpr CellDescriptor kLegend{0, kLegendRow, nullptr, 0x24, kWhite, 0, 2};
constexpr CellDescriptor kFixedCells[] = {{0, kSubjectRow, u"クラス", 0x14, kWhite, 0, 3},
                                          {1, kSubjectRow, u"期", 0x14, kWhite, 0, 4}};
// A -1 for the column or row, or a null text, is filled in by the PutCell call. A -1 or
// std::nullopt in the call in turn leaves the descriptor's own value.
constexpr CellDescriptor kSubjectName{-1, kSubjectRow, nullptr, 0x14, kWhite, 0, 5};
constexpr CellDescriptor kViewpointName{-1, kViewpointRow, nullptr, 0x11, kWhite, 0, 6};
constexpr CellDescriptor kAverageHeading{-1, kViewpointRow, u"学級平均", 0x11, kWhite, 0, 7};
constexpr CellDescriptor kClassLabel{0, -1, nullptr, 0x16, kWhite, 0, 8};
constexpr CellDescriptor kTermLabel{1, -1, nullptr, 0x14, kWhite, 0, 9};
// kRate and kMark get both column and row from putResult, which sets one directly above the other.
constexpr CellDescriptor kRate{-1, -1, nullptr, 0x14, kWhite, 0, 10};
constexpr CellDescriptor kMark{-1, -1, nullptr, 0x14, kWhite, 0, 11};
constexpr CellDescriptor kGradeLabel{0, -1, u"学年平均", 0x14, kWhite, 0, 12};
constexpr CellDescriptor kNote{0, -1, u"（数値は％換算による到達度，アルファベットは評価）", 0x4, kWhite, 0, 13};

constexpr double kHeaderRowsMm[] = {6, 5, 6, 7.5, 10};
// A term takes 4.2 + 4.8 = 9 mm, so a class with four terms is 36 mm high.
constexpr double kRateRowMm = 4.2;
constexpr double kMarkRowMm = 4.8;
constexpr double kGapRowMm = 0.2;
constexpr double kNoteRowMm = 4;
constexpr double kDefaultWidthMm = 7;
constexpr double kClassWidthMm = 30;
constexpr double kTermWidthMm = 9;
constexpr double kValueWidthMm = 7.3;
// Also the column where the merge of the grade cell starts, right after the title's; the 3 in
// kGradeCell has to follow a change here.
constexpr int kTitleSpan = 3;
constexpr int kGradeSpan = 3;
constexpr int kLegendSpan = 9;
constexpr int kNoteSpan = 7;
// The rows below the classes that follow the last body rows of every printed sheet: the grade's two, the gap,
// the note.
constexpr int kTailRows = 3;

// The viewpoints 漢字 and 言葉, shown together as 言語 when the class asks for it.
using store::classxml::kKanjiViewpoint;
using store::classxml::kWordsViewpoint;
// The legend takes the thresholds of the first chosen subject in this order.
constexpr std::array<int, 5> kLegendOrder = {10, 30, 20, 40, 50};
using store::classxml::kFiveLevels;

// The rate row gets the narrow dash, the mark row the full-width one.
const QString kNoValue = u"-"_qs;
const QString kNoMark = u"－"_qs;

bool languagePart(int viewpoint) {
    return viewpoint == kKanjiViewpoint || viewpoint == kWordsViewpoint;
}

// Searches kListSubjects and takes the name at the same index of kListSubjectNames, so the two
// lists need the same order. A code not listed gives an empty text.
QString subjectName(int subject) {
    for (size_t i = 0; i < kListSubjects.size(); ++i) {
        if (kListSubjects[i] == subject) {
            return QString::fromUtf16(kListSubjectNames[i]);
        }
    }
    return {};
}

// The thresholds the open class grades a viewpoint (viewpoint > 0) or a subject by in a term (0 the year); none where
// it has no such setting.
const Thresholds* openThresholds(const ClassDataModel& open, int subject, int term, int viewpoint) {
    // Both branches hand the row on unchecked and test only the second index, so they rely on the
    // model answering a negative row with a negative entry. The pointer leads into the model and
    // holds only while its settings are not changed.
    if (viewpoint > 0) {
        const int row = open.FindTermViewpointRow(subject, term);
        const int setting = open.FindTermViewpointEntry(row, viewpoint);
        return setting < 0
                   ? nullptr
                   : &open.termViewpoints()[static_cast<size_t>(row)].settings[static_cast<size_t>(setting)].thresholds;
    }
    const int row = open.FindSubjectEvalRow(subject);
    const int setting = open.FindSubjectEvalTerm(row, term);
    return setting < 0
               ? nullptr
               : &open.subjectEvals()[static_cast<size_t>(row)].settings[static_cast<size_t>(setting)].thresholds;
}

}  // namespace

// Grade, number of levels and terms are taken from the open class once, here, and apply to the
// blocks of the other classes too.
CReportSclYearTtlClassLst::CReportSclYearTtlClassLst(CReportBook& book, const ReportSource& source, ReportView* view,
                                                     const CDbClassAchievement& cache)
    : CReportBase(book, source, view),
      m_context(source.context),
      m_cache(cache),
      m_grade(source.context.screen().classSetting.grade),
      m_levels(source.context.screen().classSetting.evaluationLevels),
      m_terms(GradeTotalTerms(source.context.screen().classSetting.termDivision)) {}

CReportSclYearTtlClassLst::~CReportSclYearTtlClassLst() = default;

// Without options the parts are not hidden, but then layOutColumns makes no subject columns
// either.
bool CReportSclYearTtlClassLst::hidesLanguageParts() const {
    return m_options && m_options->language;
}

int CReportSclYearTtlClassLst::classCount() const {
    return static_cast<int>(m_classBeans.size());
}

// First of the grade's two rows, directly below the last class block. With three classes of eight
// rows each it is 5 + 3 * 8 = 29, and the grade's marks are in row 30.
int CReportSclYearTtlClassLst::gradeRateRow() const {
    return kFirstClassRow + classCount() * blockRows();
}

// Both lists are rebuilt from nothing, so a repeated call does not double them. A class without
// data gets no block, so a position in m_classBeans can differ from the bean index stored there.
void CReportSclYearTtlClassLst::layOutColumns() {
    m_columns.clear();
    m_classBeans.clear();
    for (const _stGradeClassEntry& entry : m_cache.gradeTotals().classList()) {
        const auto& beans = m_cache.beans();
        // The index is tested against both ends of the list before the bean is read, since an
        // entry may have no bean.
        if (entry.beanIndex >= 0 && static_cast<size_t>(entry.beanIndex) < beans.size() &&
            beans[static_cast<size_t>(entry.beanIndex)].dataAvailable) {
            m_classBeans.push_back(entry.beanIndex);
        }
    }
    // Numbers the columns from left to right. A first subject with four viewpoints gets columns 2
    // to 5 and its average column 6, and the next subject starts at 7. Without a chosen subject
    // m_lastColumn ends as 1, the term column.
    int column = kFirstSubjectColumn;
    for (const int subject : m_options ? m_options->chosenCodes : std::vector<int>{}) {
        SubjectColumns s{subject, column, 0, {}};
        for (const int index : m_cache.GetViewpointIndices(subject)) {
            const int viewpoint = m_cache.viewpointList()[static_cast<size_t>(index)].viewpoint;
            // Skipped before a column number is taken, so no empty column is left inside the
            // subject.
            if (hidesLanguageParts() && languagePart(viewpoint)) {
                continue;
            }
            // Keeps the index into viewpointList rather than the code, since the headings need the
            // name and the results need the code.
            s.viewpoints.emplace_back(column++, index);
        }
        s.average = column++;
        m_columns.push_back(std::move(s));
    }
    m_lastColumn = column - 1;
}

int CReportSclYearTtlClassLst::BuildPage(int page) {
    const int result = CReportBase::BuildPage(page);
    CReportBook& r = *book();
    PutCell(kTitle);
    PutCells(kFixedCells);
    // The first body column and row, 2 and 5, are at the same time the number of label columns and
    // header rows before them.
    r.SetPrintTitles(page, kFirstSubjectColumn, kFirstClassRow);
    r.SetCurrentPage(page);
    // The limits depend on m_lastColumn and the class count, so they are set after the build step
    // above. The last row given is the mark row of the last class's last term.
    r.SetPageLimits(m_lastColumn, gradeRateRow() - 1);
    if (CReportPage* p = r.GetPage(page)) {
        p->tailRows = kTailRows;
    }
    r.SetSheetName(page, u"%1年"_qs.arg(m_grade));
    ShowBuiltPage(page);
    return result;
}

int CReportSclYearTtlClassLst::SetupFonts() {
    for (size_t slot = 0; slot < kFonts.size(); ++slot) {
        book()->SetFontSlot(static_cast<int>(slot), kFonts[slot].size, kFonts[slot].style);
    }
    return 0;
}

int CReportSclYearTtlClassLst::SetupRowHeights() {
    // Comes first, since the loops below already need classCount().
    layOutColumns();
    CReportBook& r = *book();
    const int p = currentPage();
    int row = 0;
    for (const double mm : kHeaderRowsMm) {
        r.SetRowHeight(p, row++, mm);
    }
    CReportPage* page = r.GetPage(p);
    if (page) {
        // Collects the first row of each class block and the row after the last one; for two
        // classes of eight rows these are 5, 13 and 21. No entry falls inside a block.
        page->rowBreaks = {kFirstClassRow};
    }
    // The extra round with c equal to classCount() is the grade's, which has one pair of rows
    // instead of one per term.
    for (int c = 0; c <= classCount(); ++c) {
        for (size_t t = 0; t < (c < classCount() ? m_terms.size() : 1); ++t) {
            r.SetRowHeight(p, row++, kRateRowMm);
            r.SetRowHeight(p, row++, kMarkRowMm);
        }
        if (page && c < classCount()) {
            page->rowBreaks.push_back(row);
        }
    }
    // Gap and note land at gradeRateRow() + 2 and + 3; SetupMerges and SetupNotes count on the
    // note being there.
    r.SetRowHeight(p, row++, kGapRowMm);
    r.SetRowHeight(p, row, kNoteRowMm);
    return 0;
}

int CReportSclYearTtlClassLst::SetupColumnWidths() {
    CReportBook& r = *book();
    const int p = currentPage();
    // Gives the columns a default width that the label and value columns then replace, so this has
    // to stay first.
    for (int c = 0; c <= m_lastColumn; ++c) {
        r.SetColumnWidth(p, c, kDefaultWidthMm);
    }
    r.SetColumnWidth(p, kClassColumn, kClassWidthMm);
    r.SetColumnWidth(p, kTermColumn, kTermWidthMm);
    CReportPage* page = r.GetPage(p);
    if (page) {
        // Filled like the row breaks: 2, then the column after each average. A subject on columns
        // 2 to 6 adds a 7.
        page->columnBreaks = {kFirstSubjectColumn};
    }
    for (const SubjectColumns& s : m_columns) {
        for (int c = s.first; c <= s.average; ++c) {
            r.SetColumnWidth(p, c, kValueWidthMm);
        }
        if (page) {
            page->columnBreaks.push_back(s.average + 1);
        }
    }
    return 0;
}

// Goes from the thin grid to the thick lines, so that the thick ones come last on shared edges.
// SetBlockBorder is given a count of columns and rows, SetFrameBorder the last column and row,
// hence the + 1 in the height of the grid.
int CReportSclYearTtlClassLst::SetupBorders() {
    CReportBook& r = *book();
    const int p = currentPage();
    const int all = kSideTop | kSideBottom | kSideLeft | kSideRight;
    const int gradeMarkRow = gradeRateRow() + 1;
    const int columns = m_lastColumn + 1;
    r.SetBlockBorder(p, 0, kSubjectRow, columns, gradeMarkRow - kSubjectRow + 1, all, kBorderThin);
    // Opens the left edge of the upper heading cells over 漢字 and 言葉, so that they run on from the
    // heading to their left, with their own names in the row below. It must follow the grid, which
    // would draw these edges again.
    if (!hidesLanguageParts() && m_options && m_options->isChosen(kJapanese)) {
        for (const SubjectColumns& s : m_columns) {
            for (const auto& [column, index] : s.viewpoints) {
                if (languagePart(m_cache.viewpointList()[static_cast<size_t>(index)].viewpoint)) {
                    r.SetCellBorder(p, column, kViewpointRow, kSideLeft, 0);
                }
            }
        }
    }
    for (const SubjectColumns& s : m_columns) {
        r.SetFrameBorder(p, s.first, kSubjectRow, s.average, gradeMarkRow, kSideLeft | kSideRight, kBorderThick);
        r.SetFrameBorder(p, s.average, kViewpointRow, s.average, gradeMarkRow, kSideTop | kSideLeft | kSideRight,
                         kBorderThick);
    }
    r.SetBlockBorder(p, 0, kFirstClassRow, columns, 1, kSideTop, kBorderThick);
    for (int c = 0; c < classCount(); ++c) {
        // The row is the block's last mark row: for c = 0 and eight rows it is 5 + 8 - 1 = 12.
        r.SetBlockBorder(p, 0, kFirstClassRow + (c + 1) * blockRows() - 1, columns, 1, kSideBottom, kBorderThick);
    }
    r.SetFrameBorder(p, 0, kSubjectRow, m_lastColumn, gradeMarkRow, all, kBorderThick);
    return 0;
}

int CReportSclYearTtlClassLst::SetupMerges() {
    CReportBook& r = *book();
    const int p = currentPage();
    // Three rows, 2 to 4: the class and term headings have no second level below them.
    const int headerRows = kFirstClassRow - kSubjectRow;
    r.MergeCells(p, 0, kTitleRow, kTitleSpan, 1);
    r.MergeCells(p, kTitleSpan, kTitleRow, kGradeSpan, 1);
    r.MergeCells(p, 0, kLegendRow, kLegendSpan, 1);
    r.MergeCells(p, kClassColumn, kSubjectRow, 1, headerRows);
    r.MergeCells(p, kTermColumn, kSubjectRow, 1, headerRows);
    for (const SubjectColumns& s : m_columns) {
        r.MergeCells(p, s.first, kSubjectRow, s.average - s.first + 1, 1);
        r.MergeCells(p, s.average, kViewpointRow, 1, 2);
        for (const auto& [column, index] : s.viewpoints) {
            // 漢字 and 言葉 have their names in the lower row, which a merge would cover with the cell
            // above.
            if (!languagePart(m_cache.viewpointList()[static_cast<size_t>(index)].viewpoint)) {
                r.MergeCells(p, column, kViewpointRow, 1, 2);
            }
        }
    }
    for (int c = 0; c < classCount(); ++c) {
        const int first = kFirstClassRow + c * blockRows();
        r.MergeCells(p, kClassColumn, first, 1, blockRows());
        for (size_t t = 0; t < m_terms.size(); ++t) {
            // A term label spans its rate row and its mark row.
            r.MergeCells(p, kTermColumn, first + 2 * static_cast<int>(t), 1, 2);
        }
    }
    // The grade has no term label, so its heading covers the class and term columns over both
    // rows.
    r.MergeCells(p, 0, gradeRateRow(), 2, 2);
    r.MergeCells(p, 0, gradeRateRow() + 3, kNoteSpan, 1);
    return 0;
}

// No legend where the first chosen subject has no thresholds (or none is chosen): zeros would be read as the class's.
QString CReportSclYearTtlClassLst::LegendText() const {
    std::array<int, 4> t{};
    bool found = false;
    // Ends at the first chosen subject even when that one has no thresholds; a later one is not
    // tried. A chosen subject outside kLegendOrder gives no legend.
    for (const int subject : kLegendOrder) {
        if (!m_options || !m_options->isChosen(subject)) {
            continue;
        }
        const ClassDataModel& model = m_cache.model();
        const int row = model.FindSubjectEvalRow(subject);
        // Term 0 asks for the yearly setting.
        const int term = model.FindSubjectEvalTerm(row, 0);
        if (term >= 0) {
            const Thresholds& thresholds =
                model.subjectEvals()[static_cast<size_t>(row)].settings[static_cast<size_t>(term)].thresholds;
            // Bounded by both sizes, so a shorter list of thresholds leaves zeros in the remaining
            // places.
            for (size_t i = 0; i < t.size() && i < thresholds.size(); ++i) {
                t[i] = thresholds[i];
            }
            found = true;
        }
        break;
    }
    if (!found) {
        return {};
    }
    // QString::arg replaces only a % followed by a digit, so the % after each number is printed.
    // Thresholds of 80 and 50 give A=80%以上, B=50%以上 in the shorter form; the lowest level has no
    // limit to state.
    if (m_levels == kFiveLevels) {
        return u"【評価設定 : A=%1%以上, B=%2%以上，C=%3%以上, D=%4%以上】"_qs.arg(t[0]).arg(t[1]).arg(t[2]).arg(t[3]);
    }
    return u"【評価設定 : A=%1%以上, B=%2%以上】"_qs.arg(t[0]).arg(t[1]);
}

int CReportSclYearTtlClassLst::SetupHeadings() {
    SetPrintDateAndPageNumber(true, true);
    PutCell(kGradeCell, u"＜%1年＞"_qs.arg(m_grade));
    PutCell(kLegend, LegendText());
    for (const SubjectColumns& s : m_columns) {
        PutCell(kSubjectName, subjectName(s.subject), s.first);
        for (const auto& [column, index] : s.viewpoints) {
            const _stViewpointListEntry& v = m_cache.viewpointList()[static_cast<size_t>(index)];
            // The row has to agree with SetupMerges, which leaves the two heading rows apart for
            // just these viewpoints.
            PutCell(kViewpointName, v.name, column, languagePart(v.viewpoint) ? kSecondHeaderRow : kViewpointRow);
        }
        PutCell(kAverageHeading, std::nullopt, s.average);
    }
    return 0;
}

int CReportSclYearTtlClassLst::SetupNotes() {
    PutCell(kGradeLabel, std::nullopt, -1, gradeRateRow());
    // The + 3 passes the grade's two rows and the gap.
    PutCell(kNote, std::nullopt, -1, gradeRateRow() + 3);
    return 0;
}

// The found flag, not the level, decides between dashes and values. The rate is cut, not rounded:
// 79.9 is shown as 79.
void CReportSclYearTtlClassLst::putResult(double percentage, int level, bool found, int column, int rateRow) {
    if (!found) {
        PutCell(kRate, kNoValue, column, rateRow);
        PutCell(kMark, kNoMark, column, rateRow + 1);
        return;
    }
    PutCell(kRate, QString::number(static_cast<int>(percentage)), column, rateRow);
    const QString mark = EvaluationMarkText(level);
    PutCell(kMark, mark, column, rateRow + 1, classdata::EvaluationMarkColour(mark));
}

int CReportSclYearTtlClassLst::SetupBody() {
    const std::vector<CClsRepAchievementBean>& beans = m_cache.beans();
    for (int c = 0; c < classCount(); ++c) {
        const CClsRepAchievementBean& bean = beans[static_cast<size_t>(m_classBeans[static_cast<size_t>(c)])];
        const _stClassResults& results = bean.results();
        // Bean 0 is the open class. The test uses the stored bean index and not c, because
        // position 0 holds another class when the open one has no data.
        const bool ownClass = m_classBeans[static_cast<size_t>(c)] == 0;
        // Another class's rates are its own; its marks read against the legend over the list, the open class's
        // thresholds and levels, so that one letter means one range on the whole sheet.
        const auto markOf = [&](double percentage, int level, int subject, int term, int viewpoint) {
            // A negative level is passed on as it is, so no level is worked out from the rate for
            // a result that has none.
            if (ownClass || level < 0) {
                return level;
            }
            const Thresholds* t = openThresholds(m_cache.model(), subject, term, viewpoint);
            // Where the open class has no thresholds for this subject, term and viewpoint, the
            // level the other class gave stays.
            return t ? LevelOf(percentage, *t) : level;
        };
        const int first = kFirstClassRow + c * blockRows();
        PutCell(kClassLabel, u"%1年　%2組"_qs.arg(m_grade).arg(bean.className()), -1, first);
        for (size_t t = 0; t < m_terms.size(); ++t) {
            const int term = m_terms[t].code;
            // Rows follow the position of the term, not its code: in a block starting at row 13
            // the third term has its rate in row 17 and its mark in row 18.
            const int rateRow = first + 2 * static_cast<int>(t);
            PutCell(kTermLabel, m_terms[t].label, -1, rateRow);
            for (const SubjectColumns& s : m_columns) {
                for (const auto& [column, index] : s.viewpoints) {
                    const int viewpoint = m_cache.viewpointList()[static_cast<size_t>(index)].viewpoint;
                    // This lookup takes term 0 as well, so the year and the terms share one path
                    // here, unlike the averages below.
                    const int at = bean.FindViewpointResult(s.subject, term, viewpoint);
                    const auto* v = at < 0 ? nullptr : &results.viewpointResults[static_cast<size_t>(at)];
                    // For a missing result the 0 and -1 are only placeholders, since putResult
                    // then writes the dashes.
                    putResult(v ? v->percentage : 0,
                              v ? markOf(v->percentage, v->level, s.subject, term, viewpoint) : -1, v != nullptr,
                              column, rateRow);
                }
                // Averages of the terms and of the year are kept in separate lists; term code 0
                // selects the year's.
                if (term != 0) {
                    const int at = bean.FindTermResult(s.subject, term);
                    const auto* r = at < 0 ? nullptr : &results.termResults[static_cast<size_t>(at)];
                    putResult(r ? r->percentage : 0, r ? markOf(r->percentage, r->level, s.subject, term, 0) : -1,
                              r != nullptr, s.average, rateRow);
                } else {
                    const int at = bean.FindSubjectResult(s.subject);
                    const auto* r = at < 0 ? nullptr : &results.subjectResults[static_cast<size_t>(at)];
                    putResult(r ? r->percentage : 0, r ? markOf(r->percentage, r->level, s.subject, 0, 0) : -1,
                              r != nullptr, s.average, rateRow);
                }
            }
        }
    }
    // These averages are asked for without a term, which fits the grade's single pair of rows.
    // There is no index to test here: a negative level marks a missing average and gives the
    // dashes.
    const GradeTotalBuilder& grade = m_cache.gradeTotals();
    for (const SubjectColumns& s : m_columns) {
        for (const auto& [column, index] : s.viewpoints) {
            const _stGradeAverage a =
                grade.ViewpointAverage(s.subject, m_cache.viewpointList()[static_cast<size_t>(index)].viewpoint);
            putResult(a.mean, a.level, a.level >= 0, column, gradeRateRow());
        }
        const _stGradeAverage a = grade.SubjectAverage(s.subject);
        putResult(a.mean, a.level, a.level >= 0, s.average, gradeRateRow());
    }
    return 0;
}

}  // namespace totals
