/*
 * Lays out and fills one pupil's page of viewpoint results, either for the whole year, with a
 * column per term and one for the year, or for a single period. layOutRows decides which subject
 * blocks appear and where they start. Heights, borders, merges and body read their positions from
 * it, so they agree as long as the ticked subjects and the merge setting stay the same.
 * SetupColumnWidths must run before SetupMerges and SetupBody, because it sets the column count
 * that the merges and the legend use. A block list ends at the first subject code of -1.
 */
#include "records/sheets/CReportIndPersonalPoint.h"

#include "classcontext/CClassContext.h"
#include "classdata/DisplayTables.h"
#include "classdata/EvaluationMarks.h"
#include "records/data/CDbPersonalPointReport.h"
#include "records/sheets/PupilSheetOwner.h"
#include "records/sheets/ViewpointRadar.h"
#include "reports/book/CReportPage.h"
#include "reports/book/ReportConstants.h"
#include "reports/book/ReportView.h"
#include "store/ClassValues.h"

#include <algorithm>

namespace records {

using namespace reports;

namespace {
namespace pointsheet {

// Subject code whose viewpoint list depends on the class's merge setting; see shownViewpoints and
// addRadar.
constexpr int kLanguage = 10;
using store::classxml::kKanjiViewpoint;
using store::classxml::kLanguageViewpoint;
using store::classxml::kWordsViewpoint;
// Within codes 504 to 506 the attitude viewpoint goes by another name than in the rest, so
// IsAttitudeViewpoint tests the code before the name.
constexpr int kFirstEnglishAttitude = 504;
constexpr int kLastEnglishAttitude = 506;
// Room for six viewpoints in a block, however few it shows.
constexpr int kMinimumViewpointRows = 6;

constexpr int kTitleRow = 0;
constexpr int kPupilRow = 1;
constexpr int kHeadingRow = 3;
// The year view has two heading rows and a blank one (rows 3 to 5) above its first block. The
// period view has one heading row and a gap (rows 3 and 4), so it starts a row earlier.
constexpr int kYearFirstSubjectRow = 6;
constexpr int kTermFirstSubjectRow = 5;
// Upper limit only: the year view has 2 * t + 8 columns, which is 14 for t = 3 but 12 for t = 2,
// so SetupMerges caps the merge at the real column count.
constexpr int kPupilHeadingColumns = 14;
constexpr int kTermColumns = 7;

constexpr double kTitleHeight = 8;
constexpr double kGapHeight = 2;
constexpr double kYearHeadingHeight = 5;
constexpr double kTermHeadingHeight = 6;
constexpr double kYearViewpointHeight = 7;
constexpr double kBlockGapHeight = 1;
constexpr double kTermSubjectHeight = 6;
// The first viewpoint of a period block spans the subject name's row and this one: 6 + 4 gives the
// same 10 as the other viewpoints' single rows.
constexpr double kTermFirstViewpointRest = 4;
constexpr double kTermViewpointHeight = 10;
constexpr double kTermBlockGapHeight = 2;
constexpr double kLastRowHeight = 6;

constexpr double kYearSubjectWidth = 5;
constexpr double kYearViewpointWidth = 18;
constexpr double kMarkWidth = 5;
// The year opinion spans two columns of 32 - 5t and 40 + 5t, always 72 together. For t = 3 they
// are 17 and 55, for t = 2 they are 22 and 50. The t + 1 mark columns plus the first part always
// make 37, so the line between the two parts stays put whatever the number of terms.
constexpr double kYearOpinionBase = 32;
constexpr double kYearOpinionRest = 40;
constexpr double kSpacerWidth = 1;
constexpr double kRadarWidth = 42;
// Columns 0 and 1 together hold the subject name and the chart, 2 is a spacer, then come viewpoint
// name, rate, mark and opinion. SetupBorders, SetupMerges and putTermBlock use these indexes
// directly.
constexpr std::array<double, kTermColumns> kTermWidths{12, 48, 1, 18, 10, 5, 94};

// Colours keep red in the lowest byte and blue in the highest, the reverse of the usual web
// notation, hence 0x0000FF for red.
constexpr ColorRef kBlack = 0;
constexpr ColorRef kWhite = 0xFFFFFF;
constexpr ColorRef kRed = 0x0000FF;
constexpr ColorRef kCyanFill = 0xFFFFC0;    // RGB(192, 255, 255)
constexpr ColorRef kYellowFill = 0xE0FFFF;  // RGB(255, 255, 224)

constexpr int kCentred = kFormatMiddle | kFormatCentre;
constexpr int kVerticalCentred = kFormatVertical | kFormatMiddle | kFormatCentre;
constexpr int kRightMiddle = kFormatMiddle | kFormatRight;
constexpr int kOpinionFormat = kFormatWrap | kFormatMiddle;

// Placement kinds of floating cells: top left, top at a distance, top right; below the body at the right or left.
constexpr int kPlaceTopLeft = 9;
constexpr int kPlaceTop = 8;
constexpr int kPlaceTopRight = 10;
constexpr int kPlaceBelowRight = 6;
constexpr int kPlaceBelowLeft = 4;
constexpr double kPeriodCaptionAt = 62.0;
constexpr double kOpinionIndent = 1.0;
constexpr double kYearOpinionLineGap = 0.5;

// In these descriptors a column or row of -1 is a blank that the PutCell call fills in, and a null
// text likewise comes from the call.
constexpr CellDescriptor kTitle{0, kTitleRow, u"観点別個人診断表", kCentred, kRed, kWhite, 3};
constexpr CellDescriptor kPeriodCaption{-1, kTitleRow, nullptr, kFormatMiddle, kWhite, kBlack, 3};
constexpr CellDescriptor kPupilHeading{0, kPupilRow, nullptr, kRightMiddle, kWhite, kBlack, 3};
constexpr CellDescriptor kSubjectName{-1, -1, nullptr, kVerticalCentred, kBlack, kWhite, 5};
constexpr CellDescriptor kTermSubjectName{-1, -1, nullptr, kCentred, kBlack, kWhite, 4};
constexpr CellDescriptor kViewpointName{-1, -1, nullptr, kCentred, kWhite, kBlack, 0};
constexpr CellDescriptor kPlaceholder{-1, -1, u"-", kCentred, kWhite, kBlack, 0};
constexpr CellDescriptor kRate{-1, -1, nullptr, kCentred, kWhite, kBlack, 8};
constexpr CellDescriptor kMark{-1, -1, nullptr, kCentred, kWhite, kBlack, 0};

CellDescriptor heading(ColorRef fill, int format = kCentred) {
    return CellDescriptor{-1, -1, nullptr, format, fill, kBlack, 8};
}

// Does nothing when the book has no such cell, so it is called after the PutCell that fills the
// same cell.
void Place(CReportBook& r, int page, int column, int row, int kind, double at = 0) {
    if (CReportCell* cell = r.GetCell(page, column, row, false)) {
        cell->floatFlags = kind;
        cell->floatPosition = at;
    }
}

// Returns the first item with the code, or null when there is none. The pointer leads into the
// vector passed in and is good only while that vector is unchanged.
const _stPointReportItem* FindItem(const std::vector<_stPointReportItem>& items, int viewpointCode) {
    const auto it = std::find_if(items.begin(), items.end(),
                                 [&](const _stPointReportItem& i) { return i.viewpointCode == viewpointCode; });
    return it == items.end() ? nullptr : &*it;
}

const _stTermEndPointRecord* FindRecord(const std::vector<_stTermEndPointRecord>& records, int viewpointCode) {
    const auto it = std::find_if(records.begin(), records.end(),
                                 [&](const _stTermEndPointRecord& r) { return r.viewpointCode == viewpointCode; });
    return it == records.end() ? nullptr : &*it;
}

// Accepts exactly one capital letter from A to E; an empty or longer string is not a mark.
bool IsMarkLetter(const QString& mark) {
    return mark.size() == 1 && mark[0] >= u'A' && mark[0] <= u'E';
}

}  // namespace pointsheet
}  // namespace

// The code range chooses which name counts: code 505 is an attitude only when named 態度, and a code
// outside 504 to 506 only when named 関意態. Neither name is accepted in the other's range.
bool IsAttitudeViewpoint(int viewpointCode, const QString& name) {
    if (viewpointCode >= pointsheet::kFirstEnglishAttitude && viewpointCode <= pointsheet::kLastEnglishAttitude) {
        return name == u"態度"_qs;
    }
    return name == u"関意態"_qs;
}

// Works from the most specific source down: an attitude takes its mark from the record and ignores
// the rate, a record that is not stored or has no rate falls back to its own letter, and only then
// do the thresholds decide. With thresholds A 80, B 60 and C 40, a rate of 65 fails the first test
// and gives B. An empty result means that there is nothing to print.
QString ViewpointMarkOf(const _stTermEndPointRecord& record, int rate, bool threeLevels, bool attitude) {
    if (attitude) {
        return AttitudeRowMark(record);
    }
    // A rate of -1 means no rate. It must be caught before the comparisons below, where it would
    // count as a very low result and earn the lowest mark.
    if (!record.stored || rate == -1) {
        return pointsheet::IsMarkLetter(record.mark) ? record.mark : QString();
    }
    if (record.thresholdA < 0 || record.thresholdB < 0 || record.thresholdC < 0) {
        // No threshold row of its own: never another row's thresholds.
        return pointsheet::IsMarkLetter(record.mark) ? record.mark : QString();
    }
    if (rate >= record.thresholdA) {
        return u"A"_qs;
    }
    if (rate >= record.thresholdB) {
        return u"B"_qs;
    }
    // On three levels C is the floor: with a C threshold of 40, a rate of 30 is still C. Only the
    // finer scale goes on to D and E.
    if (rate >= record.thresholdC || threeLevels) {
        return u"C"_qs;
    }
    return rate >= record.thresholdD ? u"D"_qs : u"E"_qs;
}

// The data pointer is kept, not owned, and may be null: ShowsASubject then answers false and
// layOutRows returns no blocks. Otherwise the data must outlive its use by this sheet.
CReportIndPersonalPoint::CReportIndPersonalPoint(CReportBook& book, const ReportSource& source, ReportView* view,
                                                 const PupilSheetOwner& owner, const CDbPersonalPointReport* data)
    : CReportPersonalBase(book, source, view, owner), m_data(data) {}

// Any division other than three terms counts as two. The result is also the index of the year's
// column in the rates and marks, since the terms take 0 to t - 1.
int CReportIndPersonalPoint::terms() const {
    return context().screen().classSetting.termDivision == store::classxml::kThreeTerms ? store::classxml::kThreeTerms
                                                                                        : store::classxml::kTwoTerms;
}

// Keeps the block's order and returns pointers into it, so the block must outlive the result. For
// subject 10 the merge setting chooses between one joint viewpoint and two separate ones, so the
// joint one and the pair never appear together. addRadar repeats this choice for the chart axes,
// and the two must be changed together.
std::vector<const _stPointReportItem*> CReportIndPersonalPoint::shownViewpoints(
    const _stPointReportSubject& block) const {
    const bool merged = context().applicationState().languageAndKanji;
    std::vector<const _stPointReportItem*> shown;
    for (const _stPointReportItem& v : block.viewpoints) {
        if (block.subjectCode == pointsheet::kLanguage) {
            const bool separate =
                v.viewpointCode == pointsheet::kKanjiViewpoint || v.viewpointCode == pointsheet::kWordsViewpoint;
            // Merged drops the two separate viewpoints, unmerged drops the joint one.
            if ((v.viewpointCode == pointsheet::kLanguageViewpoint && !merged) || (separate && merged)) {
                continue;
            }
        }
        shown.push_back(&v);
    }
    return shown;
}

// Stops at the first thing that would put a figure, mark or sentence on a page for a ticked
// subject. It follows the display settings (whole year or one period, attitude shown, class
// average shown), so the answer can change with them while the data stays the same.
bool CReportIndPersonalPoint::ShowsASubject() const {
    if (!m_data) {
        return false;
    }
    for (const _stPointReportSubject& block : m_data->blocks()) {
        // The -1 ends the list, so this leaves the loop instead of skipping one entry.
        if (block.subjectCode == -1) {
            break;
        }
        if (!owner().IsSubjectSelected(block.subjectCode)) {
            continue;
        }
        for (const _stPointReportItem* v : shownViewpoints(block)) {
            // The attitude's row prints its stored sentence and its mark whether or not its rate is shown; the
            // year's sentence is the one the year view prints, its marks those of every period.
            const bool attitude = IsAttitudeViewpoint(v->viewpointCode, v->viewpointName);
            // The year view prints only the sentence of the year column, whose index is terms();
            // putYearBlock does the same when its column reaches t.
            const int opinionColumn = wholeYear() ? terms() : m_periodColumn;
            if (attitude && (m_data->StoresAnOpinion(block.subjectCode, opinionColumn, v->viewpointCode) ||
                             marksAnAttitude(block.subjectCode, v->viewpointCode))) {
                return true;
            }
            // A hidden 関意態 has neither its rate nor its axis on the charts (英語's 態度 keeps its axis).
            if (v->viewpointName == u"関意態"_qs && !m_attitudeShown) {
                continue;
            }
            for (size_t column = 0; column < block.classAverages.size(); ++column) {
                if (!wholeYear() && static_cast<int>(column) != m_periodColumn) {
                    continue;
                }
                const auto& rates = block.classAverages[column];
                // Without the class averages only a carried pupil's own rate puts a figure on a page handed out.
                if (std::any_of(rates.begin(), rates.end(),
                                [&](const _stPointReportItem& r) { return r.viewpointCode == v->viewpointCode; }) &&
                    (m_classAverageShown ||
                     m_data->RatesForACarriedPupil(block.subjectCode, static_cast<int>(column), v->viewpointCode))) {
                    return true;
                }
            }
        }
    }
    return false;
}

// For the whole year it looks at the terms and the year column, hence the inclusive upper bound,
// limited to the columns the data holds. For one period it clamps the column as putTermBlock does.
// It uses m_data without a null check, so callers must have checked it, as ShowsASubject does.
bool CReportIndPersonalPoint::marksAnAttitude(int subjectCode, int viewpointCode) const {
    const int first = wholeYear() ? 0 : std::clamp(m_periodColumn, 0, kPointReportColumns - 1);
    const int last = wholeYear() ? std::min(terms(), kPointReportColumns - 1) : first;
    for (int column = first; column <= last; ++column) {
        if (m_data->MarksAnAttitude(subjectCode, column, viewpointCode)) {
            return true;
        }
    }
    return false;
}

// Gives each ticked subject its first row and the number of viewpoint rows reserved, which is at
// least six so that the chart beside them has room. The entries point into m_data's blocks and
// must not outlive them. Two blocks of six start at rows 6 and 14 in the year view, and at 5 and
// 14 in the period view.
std::vector<CReportIndPersonalPoint::SubjectRows> CReportIndPersonalPoint::layOutRows() const {
    std::vector<SubjectRows> rows;
    if (!m_data) {
        return rows;
    }
    int row = wholeYear() ? pointsheet::kYearFirstSubjectRow : pointsheet::kTermFirstSubjectRow;
    for (const _stPointReportSubject& block : m_data->blocks()) {
        if (block.subjectCode == -1) {
            break;
        }
        if (!owner().IsSubjectSelected(block.subjectCode)) {
            continue;
        }
        const int viewpoints =
            std::max(pointsheet::kMinimumViewpointRows, static_cast<int>(shownViewpoints(block).size()));
        rows.push_back({&block, row, viewpoints});
        // After its viewpoints a year block needs a gap row and a row of no height. A period block
        // needs one more, because its first viewpoint takes two rows.
        row += viewpoints + (wholeYear() ? 2 : 3);
    }
    return rows;
}

// The row just after the last block, which holds the legend. It repeats the step used in
// layOutRows, so a change to one needs the other: two year blocks of six end with the second at
// row 14, and 14 + 6 + 2 gives 22. With no blocks it is the row where the first would have
// started.
int CReportIndPersonalPoint::lastRow() const {
    const std::vector<SubjectRows> rows = layOutRows();
    if (rows.empty()) {
        return wholeYear() ? pointsheet::kYearFirstSubjectRow : pointsheet::kTermFirstSubjectRow;
    }
    return rows.back().first + rows.back().viewpointRows + (wholeYear() ? 2 : 3);
}

int CReportIndPersonalPoint::SetupRowHeights() {
    CReportBook& r = *book();
    const int p = currentPage();
    r.SetRowHeight(p, pointsheet::kTitleRow, pointsheet::kTitleHeight);
    r.SetRowHeight(p, pointsheet::kPupilRow, pointsheet::kTitleHeight);
    r.SetRowHeight(p, 2, pointsheet::kGapHeight);
    if (wholeYear()) {
        for (int row = 3; row < pointsheet::kYearFirstSubjectRow; ++row) {
            r.SetRowHeight(p, row, pointsheet::kYearHeadingHeight);
        }
    } else {
        r.SetRowHeight(p, pointsheet::kHeadingRow, pointsheet::kTermHeadingHeight);
        r.SetRowHeight(p, pointsheet::kHeadingRow + 1, pointsheet::kGapHeight);
    }
    for (const SubjectRows& rows : layOutRows()) {
        const int v = rows.viewpointRows;
        if (wholeYear()) {
            for (int i = 0; i < v; ++i) {
                r.SetRowHeight(p, rows.first + i, pointsheet::kYearViewpointHeight);
            }
            r.SetRowHeight(p, rows.first + v, pointsheet::kBlockGapHeight);
            // This row of no height closes the block; SetupMerges enters its index as a row break.
            r.SetRowHeight(p, rows.first + v + 1, 0);
        } else {
            r.SetRowHeight(p, rows.first, pointsheet::kTermSubjectHeight);
            r.SetRowHeight(p, rows.first + 1, pointsheet::kTermFirstViewpointRest);
            // Starts at 2 because rows 0 and 1 of the block belong to the first viewpoint, and
            // runs to v inclusive because v viewpoints take v + 1 rows.
            for (int i = 2; i <= v; ++i) {
                r.SetRowHeight(p, rows.first + i, pointsheet::kTermViewpointHeight);
            }
            r.SetRowHeight(p, rows.first + v + 1, pointsheet::kTermBlockGapHeight);
            r.SetRowHeight(p, rows.first + v + 2, 0);
        }
    }
    const int last = lastRow();
    r.SetRowHeight(p, last, pointsheet::kLastRowHeight);
    // The closing row is the last one on the page, so the count is its index plus one.
    m_rowCount = last + 1;
    return 0;
}

// Sets m_columnCount, which SetupMerges and putLegend rely on. For t = 3 the year view has subject
// 0, viewpoint 1, terms 2 to 4, year 5, opinion 6 and 7, spacers 8 and 9, and charts 10 to 13, so
// 14 columns.
int CReportIndPersonalPoint::SetupColumnWidths() {
    CReportBook& r = *book();
    const int p = currentPage();
    if (!wholeYear()) {
        for (int column = 0; column < pointsheet::kTermColumns; ++column) {
            r.SetColumnWidth(p, column, pointsheet::kTermWidths[static_cast<size_t>(column)]);
        }
        m_columnCount = pointsheet::kTermColumns;
        return 0;
    }
    const int t = terms();
    r.SetColumnWidth(p, 0, pointsheet::kYearSubjectWidth);
    r.SetColumnWidth(p, 1, pointsheet::kYearViewpointWidth);
    for (int column = 2; column <= t + 2; ++column) {
        r.SetColumnWidth(p, column, pointsheet::kMarkWidth);
    }
    r.SetColumnWidth(p, t + 3, pointsheet::kYearOpinionBase - pointsheet::kMarkWidth * t);
    r.SetColumnWidth(p, t + 4, pointsheet::kMarkWidth * t + pointsheet::kYearOpinionRest);
    r.SetColumnWidth(p, t + 5, pointsheet::kSpacerWidth);
    // A column of no width between the table and the charts. Its index t + 6 equals the column
    // break columns - t - 2 set in SetupMerges.
    r.SetColumnWidth(p, t + 6, 0);
    for (int column = t + 7; column <= 2 * t + 7; ++column) {
        r.SetColumnWidth(p, column, pointsheet::kRadarWidth);
    }
    m_columnCount = 2 * t + 8;
    return 0;
}

// The year view draws two separate grids, and the spacer columns t + 5 and t + 6 between them get
// no lines.
int CReportIndPersonalPoint::SetupBorders() {
    CReportBook& r = *book();
    const int p = currentPage();
    constexpr int kAll = kSideTop | kSideBottom | kSideLeft | kSideRight;
    auto box = [&](int firstColumn, int lastColumn, int firstRow, int lastRow, int sides) {
        for (int row = firstRow; row <= lastRow; ++row) {
            for (int column = firstColumn; column <= lastColumn; ++column) {
                r.SetCellBorder(p, column, row, sides, kBorderThin);
            }
        }
    };
    if (wholeYear()) {
        const int t = terms();
        auto both = [&](int firstRow, int lastRow) {
            box(0, t + 4, firstRow, lastRow, kAll);
            box(t + 7, 2 * t + 7, firstRow, lastRow, kAll);
        };
        both(pointsheet::kHeadingRow, pointsheet::kHeadingRow + 1);
        for (const SubjectRows& rows : layOutRows()) {
            both(rows.first, rows.first + rows.viewpointRows - 1);
        }
        return 0;
    }
    box(0, 1, pointsheet::kHeadingRow, pointsheet::kHeadingRow, kAll);
    box(3, 6, pointsheet::kHeadingRow, pointsheet::kHeadingRow, kAll);
    for (const SubjectRows& rows : layOutRows()) {
        const int f = rows.first;
        // Inclusive last row: the v viewpoints take v + 1 rows here because the first is two rows
        // high.
        const int last = f + rows.viewpointRows;
        // The subject name's row gets its outline from two cells, the left one without a right
        // side and the right one without a left side, so that no line is drawn between them.
        r.SetCellBorder(p, 0, f, kSideTop | kSideLeft, kBorderThin);
        r.SetCellBorder(p, 1, f, kSideTop | kSideRight, kBorderThin);
        box(0, 1, f + 1, last, kSideBottom | kSideLeft | kSideRight);
        box(3, 6, f, last, kAll);
    }
    return 0;
}

// Reads m_columnCount, so the widths must be set first. Besides the merges it collects the page's
// row and column breaks: the first subject row, the closing row of each block, and the legend row.
int CReportIndPersonalPoint::SetupMerges() {
    CReportBook& r = *book();
    const int p = currentPage();
    const int columns = m_columnCount;
    const int last = lastRow();
    std::vector<int> rowBreaks;
    if (wholeYear()) {
        const int t = terms();
        r.MergeCells(p, 0, pointsheet::kTitleRow, t + 4, 1);
        r.MergeCells(p, t + 7, pointsheet::kTitleRow, t + 1, 1);
        r.MergeCells(p, 0, pointsheet::kPupilRow, std::min(pointsheet::kPupilHeadingColumns, columns), 1);
        r.MergeCells(p, 0, pointsheet::kHeadingRow, 1, 2);
        r.MergeCells(p, 1, pointsheet::kHeadingRow, 1, 2);
        r.MergeCells(p, 2, pointsheet::kHeadingRow, t, 1);
        r.MergeCells(p, t + 2, pointsheet::kHeadingRow, 1, 2);
        r.MergeCells(p, t + 3, pointsheet::kHeadingRow, 2, 2);
        r.MergeCells(p, t + 5, pointsheet::kHeadingRow, 1, 2);
        r.MergeCells(p, t + 7, pointsheet::kHeadingRow, t + 1, 1);
        rowBreaks.push_back(pointsheet::kYearFirstSubjectRow);
        for (const SubjectRows& rows : layOutRows()) {
            const int v = rows.viewpointRows;
            r.MergeCells(p, 0, rows.first, 1, v);
            for (int i = 0; i < v; ++i) {
                // The opinion spans the two columns t + 3 and t + 4, whose split only serves to
                // keep the widths constant.
                r.MergeCells(p, t + 3, rows.first + i, 2, 1);
            }
            for (int j = 0; j <= t; ++j) {
                r.MergeCells(p, t + 7 + j, rows.first, 1, v);
            }
            rowBreaks.push_back(rows.first + v + 1);
        }
        // The legend is drawn into the left cell of this merge, so the column here must stay the
        // same as the one in putLegend.
        r.MergeCells(p, columns - 2, last, 2, 1);
        rowBreaks.push_back(last);
        if (CReportPage* page = r.GetPage(p)) {
            page->columnBreaks = {1, columns - t - 2, columns};
            page->rowBreaks = std::move(rowBreaks);
        }
        return 0;
    }
    r.MergeCells(p, 0, pointsheet::kTitleRow, 2, 1);
    r.MergeCells(p, 2, pointsheet::kTitleRow, 4, 1);
    r.MergeCells(p, 0, pointsheet::kPupilRow, pointsheet::kTermColumns, 1);
    r.MergeCells(p, 0, pointsheet::kHeadingRow, 2, 1);
    r.MergeCells(p, 4, pointsheet::kHeadingRow, 2, 1);
    rowBreaks.push_back(pointsheet::kTermFirstSubjectRow);
    for (const SubjectRows& rows : layOutRows()) {
        // The chart area starts below the subject name and covers the rest of the block; addRadar
        // is given the same top left cell.
        r.MergeCells(p, 0, rows.first + 1, 2, rows.viewpointRows);
        // Only the first viewpoint needs its two rows joined in the four right-hand columns; the
        // others have one row each.
        for (int i = 0; i < 4; ++i) {
            r.MergeCells(p, 3 + i, rows.first, 1, 2);
        }
        rowBreaks.push_back(rows.first + rows.viewpointRows + 2);
    }
    r.MergeCells(p, 0, last, columns, 1);
    rowBreaks.push_back(last);
    if (CReportPage* page = r.GetPage(p)) {
        page->columnBreaks = {0, columns - 1, columns};
        page->rowBreaks = std::move(rowBreaks);
    }
    return 0;
}

int CReportIndPersonalPoint::SetupHeadings() {
    CReportBook& r = *book();
    const int p = currentPage();
    const classcontext::ClassScreenSettings& screen = context().screen();

    PutCell(pointsheet::kTitle);
    pointsheet::Place(r, p, pointsheet::kTitle.column, pointsheet::kTitleRow, pointsheet::kPlaceTopLeft);
    PutCell(pointsheet::kPupilHeading, PupilHeading(pupil()));
    pointsheet::Place(r, p, pointsheet::kPupilHeading.column, pointsheet::kPupilRow, pointsheet::kPlaceTopRight);

    if (wholeYear()) {
        const int t = terms();
        QString year;
        // The year's name comes from the term entry with code 0. When there is none the name stays
        // empty and the caption is just the brackets.
        for (const classcontext::_stTermInfo& term : screen.fullTerms) {
            if (term.termCode == 0) {
                year = term.termName;
                break;
            }
        }
        PutCell(pointsheet::kPeriodCaption, u"＜"_qs + year + u"＞"_qs, t + 4);
        pointsheet::Place(r, p, t + 4, pointsheet::kTitleRow, pointsheet::kPlaceTop, pointsheet::kPeriodCaptionAt);

        PutCell(pointsheet::kSubjectName, u"教科"_qs, 0, pointsheet::kHeadingRow);
        PutCell(pointsheet::heading(pointsheet::kCyanFill), u"観点"_qs, 1, pointsheet::kHeadingRow);
        PutCell(pointsheet::heading(pointsheet::kCyanFill), u"学期"_qs, 2, pointsheet::kHeadingRow);
        PutCell(pointsheet::heading(pointsheet::kCyanFill, pointsheet::kVerticalCentred), u"年間"_qs, t + 2,
                pointsheet::kHeadingRow);
        PutCell(pointsheet::heading(pointsheet::kCyanFill), u"学習の様子（観点別）"_qs, t + 3, pointsheet::kHeadingRow);
        PutCell(pointsheet::heading(pointsheet::kYellowFill), u"観点別到達度レーダーチャート"_qs, t + 7,
                pointsheet::kHeadingRow);
        for (int i = 0; i < t; ++i) {
            // Fewer selected terms than columns leave the heading empty instead of reading past
            // the end of the list.
            const QString name =
                i < static_cast<int>(screen.termSelection.size()) ? screen.termSelection[i].termName : QString();
            // The mark columns are narrow, so they carry only the first character of the term
            // name; the chart columns carry it in full.
            PutCell(pointsheet::heading(pointsheet::kCyanFill), name.left(1), 2 + i, pointsheet::kHeadingRow + 1);
            PutCell(pointsheet::heading(pointsheet::kYellowFill), name, t + 7 + i, pointsheet::kHeadingRow + 1);
        }
        PutCell(pointsheet::heading(pointsheet::kYellowFill), u"年間"_qs, 2 * t + 7, pointsheet::kHeadingRow + 1);
        return 0;
    }
    PutCell(pointsheet::kPeriodCaption, AppendTermName(m_periodColumn, QString()), 2);
    pointsheet::Place(r, p, 2, pointsheet::kTitleRow, pointsheet::kPlaceTop, pointsheet::kPeriodCaptionAt);
    PutCell(pointsheet::heading(pointsheet::kCyanFill), u"観点別到達度レーダーチャート"_qs, 0, pointsheet::kHeadingRow);
    PutCell(pointsheet::heading(pointsheet::kYellowFill), u"観点"_qs, 3, pointsheet::kHeadingRow);
    PutCell(pointsheet::heading(pointsheet::kYellowFill), u"評価"_qs, 4, pointsheet::kHeadingRow);
    PutCell(pointsheet::heading(pointsheet::kYellowFill), u"学習の様子（観点別）"_qs, 6, pointsheet::kHeadingRow);
    return 0;
}

// The year view is landscape and the period view portrait. For a range output the book is set
// directly; otherwise the change goes through the view, and only when the orientation differs or
// the view does not yet show this book.
int CReportIndPersonalPoint::SetupNotes() {
    const int orientation = wholeYear() ? kLandscape : kPortrait;
    if (rangeOutput()) {
        book()->SetOrientation(orientation);
    } else if (book()->orientation != orientation || !view() || view()->book() != book()) {
        // The view lays the paper out afresh only when it changes.
        wholeYear() ? SetLandscape() : SetPortrait();
    }
    // These two figures match the first column break and the first row break set in SetupMerges,
    // so they have to change together.
    book()->SetPrintTitles(currentPage(), wholeYear() ? 1 : 0,
                           wholeYear() ? pointsheet::kYearFirstSubjectRow : pointsheet::kTermFirstSubjectRow);
    return 0;
}

// One counter runs through the blocks, so every chart on the page gets its own number. The legend,
// which uses -1, is added only when there is a block to explain and the class has active pupils.
int CReportIndPersonalPoint::SetupBody() {
    int graphId = 0;
    const std::vector<SubjectRows> shown = layOutRows();
    for (const SubjectRows& rows : shown) {
        if (wholeYear()) {
            putYearBlock(rows, graphId);
        } else {
            putTermBlock(rows, graphId);
        }
    }
    if (!shown.empty() && context().roster().HasActivePupils()) {
        putLegend();
    }
    return 0;
}

// Writes nothing when there is no mark, which leaves the placeholder that the caller has put in
// the cell before.
void CReportIndPersonalPoint::putMark(const _stTermEndPointRecord& record, int rate, bool attitude, int column,
                                      int row) {
    const bool threeLevels = classdata::ClassEvaluationSteps(context()) == classdata::EvaluationSteps::Three;
    const QString mark = ViewpointMarkOf(record, rate, threeLevels, attitude);
    if (mark.isEmpty()) {
        return;
    }
    CellDescriptor d = pointsheet::kMark;
    d.textColour = classdata::EvaluationMarkColour(mark);
    PutCell(d, mark, column, row);
}

// Axes, pupil rates and class averages are filled in step, one entry of each per axis, so their
// indexes must keep matching. A missing pupil rate is stored as -1, while an average that is
// missing or switched off is stored as 0. A period outside the data gives a chart without axes.
// The data passes to the book.
void CReportIndPersonalPoint::addRadar(const _stPointReportSubject& block, int periodColumn, int column, int row,
                                       int graphId) {
    const bool merged = context().applicationState().languageAndKanji;
    auto data = std::make_unique<ViewpointRadarData>();
    if (periodColumn >= 0 && periodColumn < kPointReportColumns) {
        const auto& rates = block.pupilRates[static_cast<size_t>(periodColumn)];
        const auto& averages = block.classAverages[static_cast<size_t>(periodColumn)];
        for (const _stPointReportItem& v : block.viewpoints) {
            if (v.viewpointName == u"関意態"_qs && !m_attitudeShown) {
                continue;
            }
            // The same choice as in shownViewpoints; if they differed, the chart would show axes
            // that the table beside it does not list.
            if (block.subjectCode == pointsheet::kLanguage &&
                ((v.viewpointCode == pointsheet::kLanguageViewpoint && !merged) ||
                 ((v.viewpointCode == pointsheet::kKanjiViewpoint || v.viewpointCode == pointsheet::kWordsViewpoint) &&
                  merged))) {
                continue;
            }
            data->axes << v.viewpointName;
            const _stPointReportItem* rate = pointsheet::FindItem(rates, v.viewpointCode);
            data->pupil.push_back(rate ? rate->value : -1);
            const _stPointReportItem* average = pointsheet::FindItem(averages, v.viewpointCode);
            data->classAverage.push_back(m_classAverageShown && average ? average->value : 0);
        }
    }
    book()->AddCellGraph(currentPage(), column, row, graphId, std::move(data));
}

// Draws t + 1 charts, one per term and one for the year, and then a row per viewpoint. The opinion
// cell is shared by the periods of a row and written again on each pass, so the last pass, the
// year's, decides what stays.
void CReportIndPersonalPoint::putYearBlock(const SubjectRows& rows, int& graphId) {
    const _stPointReportSubject& block = *rows.block;
    const int t = terms();
    const int opinionColumn = t + 3;
    PutCell(pointsheet::kSubjectName, context().GetSubjectName(block.subjectCode), 0, rows.first);
    for (int j = 0; j <= t; ++j) {
        addRadar(block, j, t + 7 + j, rows.first, graphId++);
    }
    CellDescriptor opinion{-1, -1, nullptr, pointsheet::kOpinionFormat, pointsheet::kWhite, pointsheet::kBlack, 2};
    int row = rows.first;
    for (const _stPointReportItem* v : shownViewpoints(block)) {
        const bool attitude = IsAttitudeViewpoint(v->viewpointCode, v->viewpointName);
        for (int c = 0; c <= t && c < kPointReportColumns; ++c) {
            // The placeholder goes in first, so a period without a rate, a record or a mark still
            // shows a dash.
            PutCell(pointsheet::kPlaceholder, std::nullopt, c + 2, row);
            const _stPointReportItem* item =
                pointsheet::FindItem(block.pupilRates[static_cast<size_t>(c)], v->viewpointCode);
            const int rate = item ? item->value : -1;
            // An attitude goes on without a rate, because its mark and sentence come from the
            // record.
            if (rate == -1 && !attitude) {
                PutCellWithOffsets(opinion, QString(), opinionColumn, row, pointsheet::kOpinionIndent, 0);
                continue;
            }
            const _stTermEndPointRecord* record =
                pointsheet::FindRecord(block.marks[static_cast<size_t>(c)], v->viewpointCode);
            if (!record) {
                continue;
            }
            putMark(*record, rate, attitude, c + 2, row);
            // Terms write an empty sentence and only the year column writes its own; the loop must
            // therefore end with the year.
            PutCellWithOffsets(opinion, c < t ? QString() : record->opinion, opinionColumn, row,
                               pointsheet::kOpinionIndent, 0);
            if (c == t) {
                if (CReportCell* cell = book()->GetCell(currentPage(), opinionColumn, row, false)) {
                    cell->lineGap = pointsheet::kYearOpinionLineGap;
                }
            }
        }
        PutCell(pointsheet::kViewpointName, v->viewpointName, 1, row);
        ++row;
    }
}

// Fills a block for one period: a single chart under the subject name, and per viewpoint the rate,
// the mark and the sentence. The period is clamped so that it can index the rates and marks.
void CReportIndPersonalPoint::putTermBlock(const SubjectRows& rows, int& graphId) {
    const _stPointReportSubject& block = *rows.block;
    const int p = std::clamp(m_periodColumn, 0, kPointReportColumns - 1);
    PutCell(pointsheet::kTermSubjectName, context().GetSubjectName(block.subjectCode), 0, rows.first);
    addRadar(block, p, 0, rows.first + 1, graphId++);
    const CellDescriptor opinion{-1, -1, nullptr, pointsheet::kOpinionFormat, pointsheet::kWhite, pointsheet::kBlack,
                                 1};
    int i = 0;
    for (const _stPointReportItem* v : shownViewpoints(block)) {
        // Viewpoint 0 sits on the block's first row and covers the second too, so viewpoint 1 goes
        // to first + 2, viewpoint 2 to first + 3, and so on.
        const int row = i == 0 ? rows.first : rows.first + 1 + i;
        ++i;
        const bool attitude = IsAttitudeViewpoint(v->viewpointCode, v->viewpointName);
        PutCell(pointsheet::kPlaceholder, std::nullopt, 4, row);
        PutCell(pointsheet::kPlaceholder, std::nullopt, 5, row);
        const _stPointReportItem* item =
            pointsheet::FindItem(block.pupilRates[static_cast<size_t>(p)], v->viewpointCode);
        int rate = -1;
        // When attitudes are hidden the rate stays at -1 and its cell keeps the dash, yet the
        // branch below still prints the attitude's mark and sentence.
        if (item && (m_attitudeShown || !attitude)) {
            rate = item->value;
            PutNumber(pointsheet::kRate, rate, 4, row);
        }
        if (rate == -1 && !attitude) {
            PutCellWithOffsets(opinion, QString(), 6, row, pointsheet::kOpinionIndent, 0);
        } else if (const _stTermEndPointRecord* record =
                       pointsheet::FindRecord(block.marks[static_cast<size_t>(p)], v->viewpointCode)) {
            putMark(*record, rate, attitude, 5, row);
            PutCellWithOffsets(opinion, record->opinion, 6, row, pointsheet::kOpinionIndent, 0);
        }
        PutCell(pointsheet::kViewpointName, v->viewpointName, 3, row);
    }
}

// Puts the legend in the closing row, at the right under the charts for the year and at the left
// for one period. The column is the left cell of the range merged in SetupMerges, and
// m_columnCount must already be set.
void CReportIndPersonalPoint::putLegend() {
    const int last = lastRow();
    const int column = wholeYear() ? m_columnCount - 2 : 0;
    auto legend = std::make_unique<ViewpointRadarLegend>();
    legend->classAverageShown = m_classAverageShown;
    book()->AddCellGraph(currentPage(), column, last, -1, std::move(legend));
    if (CReportCell* cell = book()->GetCell(currentPage(), column, last, true)) {
        // The cell gets a graph but no text through PutCell, so it is marked as used here by hand.
        cell->used = true;
        cell->floatFlags = wholeYear() ? pointsheet::kPlaceBelowRight : pointsheet::kPlaceBelowLeft;
    }
}

}  // namespace records
