/*
 * Lays out one page that lists a grade's pupils, a line each, with a rate per term for the overall
 * group and for each chosen subject. SetData has to come before BuildPage, since the options and
 * rows settle how many groups and pupils there are. Positions are not stored: groupColumn,
 * lowerAverageRow and noteRow work them out from those counts and m_terms, and the Setup methods
 * stay aligned by sharing them. SetupBody takes the averages from the cache's grade totals and
 * each pupil's rates from the calculator in the pupil's class bean; putRate writes both.
 */
#include "totals/CReportSclYearTtlCldRsltLst.h"

#include "classcontext/CClassContext.h"
#include "classdata/DisplayTables.h"
#include "reports/book/CReportPage.h"
#include "reports/book/ReportConstants.h"
#include "reports/class/achievement/CDbClassAchievement.h"

#include <algorithm>
#include <array>

namespace totals {

using namespace reports;

namespace {

constexpr int kRankColumn = 0;
// Keeps a name off the rank that stands right-aligned before it ("1 佐藤", not "1佐藤").
constexpr double kNameGapMm = 1.2;
constexpr int kNameColumn = 1;
constexpr int kGradeColumn = 2;
constexpr int kCldRsltLstClassColumn = 3;
// Also the count of fixed columns before the groups: widths, merges and print titles use it as a
// length, so kFixedWidthsMm needs an entry for each column below it.
constexpr int kFirstGroupColumn = 4;
constexpr int kCldRsltLstTitleRow = 0;
constexpr int kOrderRow = 1;
constexpr int kGroupRow = 3;
constexpr int kTermRow = 4;
constexpr int kUpperAverageRow = 5;
// Also the count of rows above the pupils. lowerAverageRow and noteRow add a plain 6 and 8 to the
// pupil count, so a change here has to be carried there and into kTitleRowsMm.
constexpr int kCldRsltLstFirstPupilRow = 6;
constexpr int kPupilsPerBand = 5;

struct CldRsltLstFontSlot {
    int size;  // tenths of a point
    int style;
};
// The position in the array is the slot number given to SetFontSlot, so an entry put in the middle
// renumbers those after it. A size of 97 is 9.7 points.
constexpr std::array<CldRsltLstFontSlot, 12> kCldRsltLstFonts{
    {{97, 0}, {97, 5}, {150, 1}, {75, 0}, {75, 0}, {82, 0}, {142, 0}, {110, 0}, {110, 1}, {85, 2}, {120, 4}, {100, 2}}};

constexpr ColorRef kCldRsltLstWhite = 0xFFFFFF;
// ColorRef keeps red in the lowest byte, so 0x0000FF is red and not blue.
constexpr ColorRef kCldRsltLstRed = 0x0000FF;

constexpr CellDescriptor kCldRsltLstTitle{
    0, kCldRsltLstTitleRow, u"児童成績一覧表", 0x14, kCldRsltLstRed, kCldRsltLstWhite, 2};
constexpr CellDescriptor kGradeTitle{4, kCldRsltLstTitleRow, nullptr, 0x14, kCldRsltLstWhite, 0, 2};
constexpr CellDescriptor kOrderLine{0, kOrderRow, nullptr, 0x24, kCldRsltLstWhite, 0, 0};
constexpr CellDescriptor kCldRsltLstFixedCells[] = {
    {0, kGroupRow, u"順位", 0x15, kCldRsltLstWhite, 0, 0},      {1, kGroupRow, u"氏 名", 0x14, kCldRsltLstWhite, 0, 8},
    {2, kGroupRow, u"年", 0x14, kCldRsltLstWhite, 0, 0},        {3, kGroupRow, u"組", 0x14, kCldRsltLstWhite, 0, 0},
    {2, kTermRow, u"学年\n平均", 0x16, kCldRsltLstWhite, 0, 0},
};
// From here on, -1 in a descriptor stands for a column or row that the call supplies. Where the
// descriptor fixes the column itself, as kRank does with 0, its call passes -1 in turn.
constexpr CellDescriptor kGroupName{-1, -1, nullptr, 0x14, kCldRsltLstWhite, 0, 10};
constexpr CellDescriptor kCldRsltLstTermLabel{-1, -1, nullptr, 0x14, kCldRsltLstWhite, 0, 3};
constexpr CellDescriptor kAverageValue{-1, -1, nullptr, 0x24, kCldRsltLstWhite, 0, 9};
constexpr CellDescriptor kRank{0, -1, nullptr, 0x24, kCldRsltLstWhite, 0, 3};
constexpr CellDescriptor kPupilName{1, -1, nullptr, 0x46, kCldRsltLstWhite, 0, 11};
constexpr CellDescriptor kPupilGrade{2, -1, nullptr, 0x24, kCldRsltLstWhite, 0, 3};
constexpr CellDescriptor kPupilClass{3, -1, nullptr, 0x24, kCldRsltLstWhite, 0, 3};
constexpr CellDescriptor kPupilValue{-1, -1, nullptr, 0x24, kCldRsltLstWhite, 0, 9};
constexpr CellDescriptor kAverageLabel{0, -1, u"学年平均", 0x14, kCldRsltLstWhite, 0, 0};
constexpr CellDescriptor kCldRsltLstNote{0, -1, u"(数値は％換算による到達度)", 0x4, kCldRsltLstWhite, 0, 0};

// Rows 0 to 5, with a 1 mm gap between the order line and the group headings. SetupRowHeights
// numbers rows by counting through this list, so it needs exactly kCldRsltLstFirstPupilRow
// entries.
constexpr double kTitleRowsMm[] = {7, 4, 1, 5, 4, 4};
constexpr double kPupilRowMm = 4.2;
// The lower average, a 1 mm gap and the note. noteRow counts on the gap: it stands two rows below
// the lower average.
constexpr double kTailRowsMm[] = {4, 1, 6.5};
// The columns every sheet starts with, and the width of each.
constexpr int kSheetColumnsThree = 25;
// The fixed columns take 41 mm. With 16 columns of 9 mm this sheet comes to 185 mm; the 25-column
// one, with 21 columns of 7 mm, to 188 mm.
constexpr int kSheetColumnsTwo = 20;
constexpr double kGroupWidthThreeMm = 7;
constexpr double kGroupWidthTwoMm = 9;
constexpr double kFixedWidthsMm[] = {6, 24, 5.5, 5.5};
// Merged widths of the grade title and the order line.
constexpr int kGradeTitleSpanThree = 8;
constexpr int kGradeTitleSpanTwo = 6;
constexpr int kOrderSpanThree = 24;
constexpr int kOrderSpanTwo = 19;
constexpr int kCldRsltLstNoteSpan = 5;
// The rows below the pupils that follow the last body rows of every printed sheet.
constexpr int kCldRsltLstTailRows = 2;

}  // namespace

// The context and the cache are held by reference and must outlive the report. The terms are
// worked out once here, so a later change of the term division does not reach the columns.
CReportSclYearTtlCldRsltLst::CReportSclYearTtlCldRsltLst(CReportBook& book, const ReportSource& source,
                                                         ReportView* view, const CDbClassAchievement& cache)
    : CReportBase(book, source, view),
      m_context(source.context),
      m_cache(cache),
      m_grade(source.context.screen().classSetting.grade),
      m_terms(GradeTotalTerms(source.context.screen().classSetting.termDivision)) {}

CReportSclYearTtlCldRsltLst::~CReportSclYearTtlCldRsltLst() = default;

// Keeps the pointers, not copies, so both objects have to stay alive until the page is built.
// Without options the table shrinks to its fixed columns and has no pupils.
void CReportSclYearTtlCldRsltLst::SetData(const GradeTotalListOptions* options,
                                          const std::vector<_stPupilRankRow>* rows) {
    m_options = options;
    m_rows = rows;
}

// 総合 stands first whatever is chosen: with no subject ticked the list still names every pupil, its rates empty.
int CReportSclYearTtlCldRsltLst::groups() const {
    // Zero without options also protects groupSubject, which reads m_options unchecked: its
    // callers loop only below groups().
    return m_options ? 1 + static_cast<int>(m_options->chosenCodes.size()) : 0;
}

int CReportSclYearTtlCldRsltLst::pupils() const {
    // The shorter list counts, because SetupBody reads both at the same index: 120 rows with 118
    // rank entries print 118 pupils.
    return m_rows && m_options ? static_cast<int>(std::min(m_rows->size(), m_options->rankEntries.size())) : 0;
}

// The first column of a group. Passing groups() is allowed and gives the column after the last
// group. With four terms, group 2 starts at 4 + 2 * 4 = 12.
int CReportSclYearTtlCldRsltLst::groupColumn(int group) const {
    return kFirstGroupColumn + group * static_cast<int>(m_terms.size());
}

// Subjects are shifted by one behind the overall group, so group 3 is chosenCodes[2].
int CReportSclYearTtlCldRsltLst::groupSubject(int group) const {
    return group == 0 ? 0 : m_options->chosenCodes[static_cast<size_t>(group - 1)];
}

// Six groups of four terms give 4 + 6 * 4 = 28 columns.
int CReportSclYearTtlCldRsltLst::columnCount() const {
    return groupColumn(groups());
}

// With 30 pupils the note is in row 38, which makes 39 rows, as many as SetupRowHeights sets.
int CReportSclYearTtlCldRsltLst::rowCount() const {
    return noteRow() + 1;
}

// The base class builds first and its result is what the caller gets. Fixed cells, print titles,
// limits and breaks are added after it, and ShowBuiltPage comes last, once they are all in place.
int CReportSclYearTtlCldRsltLst::BuildPage(int page) {
    const int result = CReportBase::BuildPage(page);
    CReportBook& r = *book();
    PutCell(kCldRsltLstTitle);
    PutCells(kCldRsltLstFixedCells);
    // Both constants serve as counts here: the four fixed columns and the six rows above the
    // pupils.
    r.SetPrintTitles(page, kFirstGroupColumn, kCldRsltLstFirstPupilRow);
    r.SetCurrentPage(page);
    // The limits are the last column and row included. With 30 pupils the row is 35, the last
    // pupil's; the lower average and the note lie past it.
    r.SetPageLimits(columnCount() - 1, kCldRsltLstFirstPupilRow + pupils() - 1);
    if (CReportPage* p = r.GetPage(page)) {
        p->tailRows = kCldRsltLstTailRows;
        // A grade runs to a hundred pupils and more, and six groups are wider than a sheet: the paper takes the
        // pupils a row at a time and the groups a group at a time, the titles and the grade average on every sheet.
        p->rowBreaks.clear();
        p->columnBreaks.clear();
        if (pupils() > 0 && groups() > 0) {
            // Runs one past the last pupil: three pupils give breaks at rows 6, 7, 8 and 9, and 9
            // is the lower average.
            for (int row = kCldRsltLstFirstPupilRow; row <= kCldRsltLstFirstPupilRow + pupils(); ++row) {
                p->rowBreaks.push_back(row);
            }
            // Breaks stand at group starts and at the table's end, never between the terms of one
            // subject: two groups of four terms give 4, 8 and 12.
            for (int g = 0; g <= groups(); ++g) {
                p->columnBreaks.push_back(groupColumn(g));
            }
        }
    }
    r.SetSheetName(page, u"%1年"_qs.arg(m_grade));
    ShowBuiltPage(page);
    return result;
}

int CReportSclYearTtlCldRsltLst::SetupFonts() {
    for (size_t slot = 0; slot < kCldRsltLstFonts.size(); ++slot) {
        book()->SetFontSlot(static_cast<int>(slot), kCldRsltLstFonts[slot].size, kCldRsltLstFonts[slot].style);
    }
    return 0;
}

// One counter runs through title rows, pupils and tail, so the loops must keep this order. With 30
// pupils the tail gets rows 36 to 38, in agreement with lowerAverageRow and noteRow.
int CReportSclYearTtlCldRsltLst::SetupRowHeights() {
    CReportBook& r = *book();
    const int p = currentPage();
    int row = 0;
    for (const double mm : kTitleRowsMm) {
        r.SetRowHeight(p, row++, mm);
    }
    for (int i = 0; i < pupils(); ++i) {
        r.SetRowHeight(p, row++, kPupilRowMm);
    }
    for (const double mm : kTailRowsMm) {
        r.SetRowHeight(p, row++, mm);
    }
    return 0;
}

int CReportSclYearTtlCldRsltLst::SetupColumnWidths() {
    CReportBook& r = *book();
    const int p = currentPage();
    // Four entries are three terms and the year; a two-term division has one column less per group
    // and makes each wider.
    const bool three = m_terms.size() == 4;
    const double groupWidth = three ? kGroupWidthThreeMm : kGroupWidthTwoMm;
    // Widths are set past the table's own end because the order line spans the sheet however few
    // groups there are: one group of four terms ends at column 7, the merged order line at column
    // 23.
    for (int c = 0; c < (three ? kSheetColumnsThree : kSheetColumnsTwo); ++c) {
        r.SetColumnWidth(p, c, groupWidth);
    }
    // Replaces the group width that the loop above has just given to these columns.
    for (int c = 0; c < kFirstGroupColumn; ++c) {
        r.SetColumnWidth(p, c, kFixedWidthsMm[c]);
    }
    // Reaches the columns beyond the starting set: in a table of 28 columns, 25 to 27 have no
    // width until here.
    for (int c = kFirstGroupColumn; c < columnCount(); ++c) {
        r.SetColumnWidth(p, c, groupWidth);
    }
    return 0;
}

// SetBlockBorder takes a width and height in cells, SetFrameBorder the last column and row, hence
// the - 1 on its right edges. The thin grid is laid first and the thick frames follow on shared
// edges.
int CReportSclYearTtlCldRsltLst::SetupBorders() {
    CReportBook& r = *book();
    const int p = currentPage();
    const int columns = columnCount();
    const int all = kSideTop | kSideBottom | kSideLeft | kSideRight;
    r.SetBlockBorder(p, 0, kGroupRow, columns, kCldRsltLstFirstPupilRow - kGroupRow, all, kBorderThin);
    if (pupils() > 0) {
        r.SetBlockBorder(p, 0, kCldRsltLstFirstPupilRow, columns, pupils(), kSideLeft | kSideRight, kBorderThin);
    }
    // A thick rule above each new band: 12 pupils get it at rows 11 and 16. The first pupil's top
    // edge and the last one's bottom edge are left to the frames of the headings and the lower
    // average.
    for (int pupil = kPupilsPerBand; pupil < pupils(); pupil += kPupilsPerBand) {
        r.SetBlockBorder(p, 0, kCldRsltLstFirstPupilRow + pupil, columns, 1, kSideTop, kBorderThick);
    }
    const int lower = lowerAverageRow();
    r.SetBlockBorder(p, 0, lower, columns, 1, all, kBorderThin);
    // Each group's frame runs from its heading through the lower average.
    for (int g = 0; g < groups(); ++g) {
        r.SetFrameBorder(p, groupColumn(g), kGroupRow, groupColumn(g + 1) - 1, lower, all, kBorderThick);
    }
    r.SetFrameBorder(p, 0, kGroupRow, columns - 1, kUpperAverageRow, all, kBorderThick);
    r.SetFrameBorder(p, 0, lower, columns - 1, lower, all, kBorderThick);
    r.SetFrameBorder(p, 0, kGroupRow, columns - 1, lower, all, kBorderThick);
    return 0;
}

int CReportSclYearTtlCldRsltLst::SetupMerges() {
    CReportBook& r = *book();
    const int p = currentPage();
    const bool three = m_terms.size() == 4;
    r.MergeCells(p, 0, kCldRsltLstTitleRow, kFirstGroupColumn, 1);
    r.MergeCells(p, kFirstGroupColumn, kCldRsltLstTitleRow, three ? kGradeTitleSpanThree : kGradeTitleSpanTwo, 1);
    r.MergeCells(p, 0, kOrderRow, three ? kOrderSpanThree : kOrderSpanTwo, 1);
    // Rank and name have no second heading, so their cells run down rows 3 to 5. Grade and class
    // stay one row high, which frees columns 2 and 3 of rows 4 and 5 for the average's label.
    r.MergeCells(p, kRankColumn, kGroupRow, 1, kCldRsltLstFirstPupilRow - kGroupRow);
    r.MergeCells(p, kNameColumn, kGroupRow, 1, kCldRsltLstFirstPupilRow - kGroupRow);
    r.MergeCells(p, kGradeColumn, kTermRow, 2, 2);
    r.MergeCells(p, 0, lowerAverageRow(), kFirstGroupColumn, 1);
    r.MergeCells(p, 0, noteRow(), kCldRsltLstNoteSpan, 1);
    for (int g = 0; g < groups(); ++g) {
        r.MergeCells(p, groupColumn(g), kGroupRow, static_cast<int>(m_terms.size()), 1);
    }
    return 0;
}

int CReportSclYearTtlCldRsltLst::SetupHeadings() {
    SetPrintDateAndPageNumber(true, true);
    PutCell(kGradeTitle, u"＜%1年＞　学年全体"_qs.arg(m_grade));
    QString order = u"出席番号順"_qs;
    QString criterion = u"－－"_qs;
    // Only order 1 has a criterion to name; other values keep the attendance order and the dashes.
    if (m_options && m_options->order == 1) {
        order = u"到達度順"_qs;
        // Names count from 1, with 0 for the overall one: given three names, 3 reads
        // criterionNames[2] and 4 falls back to the overall name. A negative value becomes very
        // large as size_t and falls back too.
        const size_t at = static_cast<size_t>(m_options->criterion);
        criterion = at == 0 || at > m_options->criterionNames.size() ? QString::fromUtf16(kOverallCriterionName)
                                                                     : m_options->criterionNames[at - 1];
    }
    PutCell(kOrderLine, u"並び：%1　基準：%2"_qs.arg(order, criterion));
    // A list wider than the paper prints on sheets side by side: the order line stands whole at the right of each,
    // rather than cut where the sheets part.
    if (CReportCell* cell = book()->GetCell(currentPage(), kOrderLine.column, kOrderRow, false)) {
        cell->floatFlags = kFloatFromRight;
    }
    for (int g = 0; g < groups(); ++g) {
        const int subject = groupSubject(g);
        QString name = QString::fromUtf16(kOverallCriterionName);
        // The two lists run in parallel, so the index found in kListSubjects picks the name.
        // Subject 0 skips the search and keeps the overall name.
        for (size_t i = 0; subject != 0 && i < kListSubjects.size(); ++i) {
            if (kListSubjects[i] == subject) {
                name = QString::fromUtf16(kListSubjectNames[i]);
            }
        }
        PutCell(kGroupName, name, groupColumn(g), kGroupRow);
        for (size_t t = 0; t < m_terms.size(); ++t) {
            PutCell(kCldRsltLstTermLabel, m_terms[t].label, groupColumn(g) + static_cast<int>(t), kTermRow);
        }
    }
    return 0;
}

int CReportSclYearTtlCldRsltLst::SetupNotes() {
    PutCell(kAverageLabel, std::nullopt, -1, lowerAverageRow());
    PutCell(kCldRsltLstNote, std::nullopt, -1, noteRow());
    return 0;
}

void CReportSclYearTtlCldRsltLst::putNumber(const CellDescriptor& d, const QString& text, int column, int row) {
    // Right-aligned against the cell's right line, the last digit would read as part of the line.
    PutCellWithOffsets(d, text, column, row, kNumberShift, 0);
}

// A missing rate, ExactFraction::None(), takes the same path, so how it looks is decided in
// FormatRateText alone.
void CReportSclYearTtlCldRsltLst::putRate(const CellDescriptor& d, const common::ExactFraction& ratio, int column,
                                          int row) {
    putNumber(d, FormatRateText(ratio), column, row);
}

// Writes the averages, then the pupils. In both parts subject 0 means the average over the chosen
// subjects, and term code 0 means the yearly result, which is looked up separately from the terms'
// results.
int CReportSclYearTtlCldRsltLst::SetupBody() {
    if (!m_options) {
        return 0;
    }
    const GradeTotalBuilder& grade = m_cache.gradeTotals();
    const std::vector<int>& chosen = m_options->chosenCodes;
    const int lower = lowerAverageRow();
    for (int g = 0; g < groups(); ++g) {
        const int subject = groupSubject(g);
        for (size_t t = 0; t < m_terms.size(); ++t) {
            const int term = m_terms[t].code;
            common::ExactFraction ratio = common::ExactFraction::None();
            if (subject == 0) {
                ratio = grade.GradeAverageRatio(chosen, term);
            } else if (term != 0) {
                // A negative index means there is no such result, and it must be caught before it
                // is cast to size_t.
                const int at = grade.FindTermResult(subject, term);
                ratio = at < 0 ? common::ExactFraction::None() : grade.termResults()[static_cast<size_t>(at)].ratio;
            } else {
                const int at = grade.FindSubjectResult(subject);
                ratio = at < 0 ? common::ExactFraction::None() : grade.subjectResults()[static_cast<size_t>(at)].ratio;
            }
            const int column = groupColumn(g) + static_cast<int>(t);
            // Both average rows get the same ratio, so the one above the pupils and the one below
            // cannot differ.
            putRate(kAverageValue, ratio, column, kUpperAverageRow);
            putRate(kAverageValue, ratio, column, lower);
        }
    }

    const std::vector<CClsRepAchievementBean>& beans = m_cache.beans();
    for (int p = 0; p < pupils(); ++p) {
        const _stPupilRankRow& pupil = (*m_rows)[static_cast<size_t>(p)];
        const int row = kCldRsltLstFirstPupilRow + p;
        putNumber(kRank, QString::number(m_options->rankEntries[static_cast<size_t>(p)].rank), -1, row);
        PutCellWithOffsets(kPupilName, pupil.identity.name, kPupilName.column, row, kNameGapMm, 0);
        putNumber(kPupilGrade, QString::number(m_grade), -1, row);
        // Rank, name and grade are already written, so a pupil whose class index has no bean keeps
        // the line, with class and rates blank.
        if (pupil.classIndex < 0 || static_cast<size_t>(pupil.classIndex) >= beans.size()) {
            continue;
        }
        const CClsRepAchievementBean& bean = beans[static_cast<size_t>(pupil.classIndex)];
        putNumber(kPupilClass, classdata::ClipToThreeColumns(bean.className()), -1, row);
        const int at = bean.FindPupilById(pupil.identity.pupilId);
        // Here the class is written as well, and only the rates stay blank.
        if (at < 0) {
            continue;
        }
        const AchievementCalculator& calc = bean.pupils()[static_cast<size_t>(at)].calculator;
        for (int g = 0; g < groups(); ++g) {
            const int subject = groupSubject(g);
            for (size_t t = 0; t < m_terms.size(); ++t) {
                const int term = m_terms[t].code;
                common::ExactFraction ratio = common::ExactFraction::None();
                if (subject == 0) {
                    ratio = calc.AverageRatio(term, chosen);
                } else if (term != 0) {
                    const int r = calc.FindSubjectTermResult(subject, term);
                    // A negative score counts as no result, so the ratio stays None instead of
                    // turning negative.
                    if (r >= 0 && calc.termResults()[static_cast<size_t>(r)].score >= 0) {
                        ratio = {calc.termResults()[static_cast<size_t>(r)].score,
                                 calc.termResults()[static_cast<size_t>(r)].fullMarks};
                    }
                } else {
                    const int r = calc.FindSubjectResult(subject);
                    if (r >= 0 && calc.yearResults()[static_cast<size_t>(r)].score >= 0) {
                        ratio = {calc.yearResults()[static_cast<size_t>(r)].score,
                                 calc.yearResults()[static_cast<size_t>(r)].fullMarks};
                    }
                }
                putRate(kPupilValue, ratio, groupColumn(g) + static_cast<int>(t), row);
            }
        }
    }
    ShadeAlternateRows(kCldRsltLstFirstPupilRow + pupils(), columnCount());
    return 0;
}

}  // namespace totals
