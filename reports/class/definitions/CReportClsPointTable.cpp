/*
 * Builds a one-page grade list: a row per pupil, a column per viewpoint grouped by subject, two
 * count columns and, below, a summary row per grade step. SetupHeadings() lays the fixed head,
 * SetupExtras() the subject heads, pupil names and summary labels, and SetupBody() the symbols,
 * counts and shares. They share no stored positions: each derives its columns from the subjects in
 * m_data and its rows from pupilRows() and summaryRow(), so a change to that arithmetic must be
 * made in all of them. Grades come from m_grades, by pupil and viewpoint code. SetupBody() shows
 * the finished page and therefore comes last.
 */
#include "reports/class/definitions/CReportClsPointTable.h"

#include "common/ExactRates.h"
#include "reports/class/definitions/ClassReportFonts.h"

#include <algorithm>
#include <cmath>

namespace reports {

namespace {

// Rows and columns of the page's head.
constexpr int kTitleRow = 0;
constexpr int kCaptionRow = 1;
constexpr int kHeadFirstRow = 2;
constexpr int kSubjectRow = 3;
constexpr int kViewpointRow = 4;
// Subject heading, subject names and viewpoint names: rows 2 to 4, which the number and name heads
// span as one cell.
constexpr int kHeadRows = 3;
constexpr int kNumberColumn = 0;
constexpr int kReportClsPointTableNameColumn = 1;
// The title takes columns 0 to 3 and the heading starts at 5, so column 4 stays out of both
// merges.
constexpr int kHeadingColumn = 5;
constexpr int kTitleColumns = 4;
constexpr int kHeadingColumns = 23;
// One row per grade step, because SetupBody() uses the step as the row offset.
constexpr int kSummaryRows = kGradeSteps;
// A heavier line closes every fifth pupil.
constexpr int kPupilGroup = 5;

// Sizes in millimetres.
constexpr double kTitleHeight = 7;
constexpr double kCaptionHeight = 4;
constexpr double kHeadHeight = 5;
constexpr double kViewpointHeight = 16;
constexpr double kRowHeight = 5;
constexpr double kNumberWidth = 7;
constexpr double kNameWidth = 28;
constexpr double kViewpointWidth = 6;
constexpr double kCountWidth = 7;
// Distance of the floating heading from the left; it is used as a float position, not as a column
// width.
constexpr double kHeadingOffset = 55.0;
constexpr double kSymbolOffset = 1.0;
constexpr double kNameOffset = 1.0;

// Font slots of the class report font set.
constexpr int kHeadFont = 5;
constexpr int kTitleFont = 10;
constexpr int kNumberFont = 12;
constexpr int kGradeFont = 14;

// Formats, colours and the title's floating placement.
constexpr int kCentred = kFormatCentre | kFormatMiddle;
constexpr int kCentredVertical = kCentred | kFormatVertical;
constexpr int kRightMiddle = kFormatRight | kFormatMiddle;
constexpr int kNameFormat = kFormatShrink | kFormatMiddle | kFormatWrap;
constexpr ColorRef kTitleBackground = 0x0000FF;
constexpr ColorRef kTitleText = 0xFFFFFF;
constexpr ColorRef kPanel = 0xFFFFC0;
constexpr ColorRef kAlert = 0xC1B6FF;
constexpr ColorRef kPercentage = 0xE0FFFF;
constexpr int kTitleFloat = 9;
constexpr int kAllSides = kSideTop | kSideBottom | kSideLeft | kSideRight;

const CellDescriptor kTitleCell{0, kTitleRow, u"成績一覧表", kCentred, kTitleBackground, kTitleText, kTitleFont};
// The text is empty on purpose: SetupHeadings() writes the heading of the data into the cell
// afterwards.
const CellDescriptor kHeadingCell{kHeadingColumn, kTitleRow, u"", kFormatMiddle, kNoFill, 0, kTitleFont};
const CellDescriptor kNumberHead{kNumberColumn, kHeadFirstRow, u"番号", kCentredVertical, kNoFill, 0, kHeadFont};
const CellDescriptor kNameHead{
    kReportClsPointTableNameColumn, kHeadFirstRow, u"氏　名", kCentred, kNoFill, 0, kHeadFont};

struct ShortNameEntry {
    int code;
    const char16_t* text;
};
// One-character names for narrow columns, looked up by viewpoint code. Several codes share a
// character, so the text does not identify a viewpoint. The order is free, and a code missing here
// simply prints its full name.
constexpr ShortNameEntry kShortNames[] = {
    {101, u"関"}, {102, u"聞"}, {103, u"書"}, {104, u"読"}, {105, u"知"}, {111, u"字"}, {201, u"関"}, {202, u"考"},
    {203, u"技"}, {204, u"知"}, {301, u"関"}, {302, u"考"}, {303, u"技"}, {304, u"知"}, {401, u"関"}, {402, u"考"},
    {403, u"技"}, {404, u"知"}, {481, u"関"}, {482, u"考"}, {483, u"気"}, {504, u"態"}, {505, u"考"}, {506, u"知"},
    {601, u"関"}, {602, u"感"}, {603, u"技"}, {604, u"鑑"}, {701, u"関"}, {702, u"構"}, {703, u"技"}, {704, u"鑑"},
    {901, u"関"}, {902, u"創"}, {903, u"技"}, {904, u"知"}, {801, u"関"}, {802, u"考"}, {803, u"技"}, {804, u"知"},
};

// The first index is the mark style, the second the grade step from best to lowest. Both are used
// directly as indexes, so a new style needs a row here in the order of its constant.
constexpr const char16_t* kSymbols[3][kGradeSteps] = {{u"○", u"・", u"×"}, {u"◎", u"○", u"△"}, {u"A", u"B", u"C"}};

// Guards the first index of kSymbols. With a style outside the range the page still prints, but
// without symbols and with every count at zero.
bool validMarkStyle(int style) {
    return style >= kMarkStyleCircleDot && style <= kMarkStyleLetters;
}

}  // namespace

// Copies the short names into a map once, so that ShortName() need not search the array for each
// column.
CReportClsPointTable::CReportClsPointTable(CReportBook& book, const ReportSource& source, ReportView* view)
    : CReportBase(book, source, view) {
    for (const ShortNameEntry& s : kShortNames) {
        m_shortNames.emplace(s.code, QString::fromUtf16(s.text));
    }
    // Dotted lines are the form's fine ruling: a workbook gets them as hairlines.
    book.hairlineStyles |= kBorderDotted;
}

// Gives the empty string for an unknown style or a grade outside 0 to kGradeSteps - 1, so callers
// may pass unchecked values. In the letter style the last step gives C.
QString CReportClsPointTable::GradeSymbol(int markStyle, int grade) {
    if (!validMarkStyle(markStyle) || grade < 0 || grade >= kGradeSteps) {
        return {};
    }
    return QString::fromUtf16(kSymbols[markStyle][grade]);
}

// An empty result means that no short name exists; SetupExtras() then falls back to the full name.
QString CReportClsPointTable::ShortName(int viewpointCode) const {
    const auto found = m_shortNames.find(viewpointCode);
    return found == m_shortNames.end() ? QString() : found->second;
}

// Turns the counts of the three steps into whole percentages for the last column of the summary.
// Counts of 1, 1 and 1 give 33, 33 and 34, the last step taking the remainder.
std::array<int, kGradeSteps> CReportClsPointTable::StepPercentages(const std::array<int, kGradeSteps>& totals) {
    // The first two steps' shares rounded half up, the last what they leave, so that the three add up to 100. Two
    // halves that both went up (37.5 and 62.5 of a class without the last step) would leave -1: the second gives
    // its point back.
    const long long sum = static_cast<long long>(totals[0]) + totals[1] + totals[2];
    std::array<int, kGradeSteps> shares{};
    // Without a single grade there is nothing to divide by, and all three shares stay 0.
    if (sum <= 0) {
        return shares;
    }
    constexpr int kWhole = 100;
    shares[0] = std::max(0, common::RoundedHalfUp(static_cast<long long>(totals[0]) * kWhole, sum));
    // The cap is what takes the point back: counts 3, 5 and 0 give 38 and a rounded 63, which is
    // cut to 62 and leaves 0 for the last step. The products are formed in long long so that they
    // cannot overflow an int.
    shares[1] = std::min(kWhole - shares[0],
                         std::max(0, common::RoundedHalfUp(static_cast<long long>(totals[1]) * kWhole, sum)));
    shares[2] = kWhole - shares[0] - shares[1];
    return shares;
}

// A small class still fills the form with kFormRows rows, the surplus ones blank; a larger class
// extends it. Names and grades must both loop over this number to stay level.
int CReportClsPointTable::pupilRows() const {
    return std::max(kFormRows, static_cast<int>(m_data.pupils.size()));
}

// Subjects not used in the grade count too, since they keep their columns on the page.
int CReportClsPointTable::viewpointCount() const {
    int count = 0;
    for (const _stPointTableSubject& subject : m_data.subjects) {
        count += static_cast<int>(subject.viewpoints.size());
    }
    return count;
}

// Marks the cell as used and the book as changed even if only a colour is set afterwards. Callers
// have to test the result, as there may be no cell.
CReportCell* CReportClsPointTable::cellAt(int column, int row) {
    CReportCell* cell = book()->GetCell(currentPage(), column, row, true);
    if (cell) {
        cell->used = true;
        book()->SetChanged(true);
    }
    return cell;
}

void CReportClsPointTable::setBackground(int column, int row, ColorRef colour) {
    if (CReportCell* cell = cellAt(column, row)) {
        cell->background = colour;
    }
}

// The descriptor's own text stays null because the text is built at run time and passed beside it.
void CReportClsPointTable::putText(int column, int row, const QString& text, int format, int fontSlot) {
    PutCell({column, row, nullptr, format, kNoFill, 0, fontSlot}, text);
}

// Counts are right-aligned and shifted by kNumberShift, unlike the centred symbols in the columns
// next to them.
void CReportClsPointTable::putCount(int column, int row, int value, ColorRef background) {
    PutCellWithOffsets({column, row, nullptr, kRightMiddle, background, 0, kGradeFont}, QString::number(value), column,
                       row, kNumberShift, 0);
}

// Without pupils the blank display is switched on and nothing is laid out. Otherwise it is
// switched off first, which also ends the blank state left by an earlier empty build.
int CReportClsPointTable::BuildPage(int page) {
    if (m_data.pupils.empty()) {
        ShowBlank(true);
        return 0;
    }
    ShowBlank(false);
    return CReportBase::BuildPage(page);
}

// The font slot constants above index the set defined here.
int CReportClsPointTable::SetupFonts() {
    classdefinitions::DefineClassReportFonts(*book());
    return 0;
}

int CReportClsPointTable::SetupHeadings() {
    CReportBook& r = *book();
    const int p = currentPage();
    BindView(kPortrait);
    const CellDescriptor head[] = {kTitleCell, kHeadingCell};
    PutCells(head);
    r.SetRowHeight(p, kTitleRow, kTitleHeight);
    r.SetRowHeight(p, kCaptionRow, kCaptionHeight);
    r.MergeCells(p, kTitleCell.column, kTitleRow, kTitleColumns, 1);
    r.MergeCells(p, kHeadingColumn, kTitleRow, kHeadingColumns, 1);
    // Must follow PutCells(), which puts the empty text of kHeadingCell into the same cell.
    r.SetCellText(p, kHeadingColumn, kTitleRow, m_data.heading);
    // Both titles float: the list's title at offset 0, the heading 55 further on, independent of
    // the column widths below them.
    for (const auto& [column, offset] :
         {std::pair{kTitleCell.column, 0.0}, std::pair{kHeadingColumn, kHeadingOffset}}) {
        if (CReportCell* cell = cellAt(column, kTitleRow)) {
            cell->floatFlags = kTitleFloat;
            cell->floatPosition = offset;
        }
    }

    r.SetRowHeight(p, kHeadFirstRow, kHeadHeight);
    r.SetRowHeight(p, kSubjectRow, kHeadHeight);
    r.SetRowHeight(p, kViewpointRow, kViewpointHeight);
    r.SetColumnWidth(p, kNumberColumn, kNumberWidth);
    r.SetColumnWidth(p, kReportClsPointTableNameColumn, kNameWidth);
    r.MergeCells(p, kNumberColumn, kHeadFirstRow, 1, kHeadRows);
    r.MergeCells(p, kReportClsPointTableNameColumn, kHeadFirstRow, 1, kHeadRows);
    const CellDescriptor pupilHead[] = {kNumberHead, kNameHead};
    PutCells(pupilHead);
    // Every row under the merged heads gets the panel colour, not just the first cell of each
    // merge.
    for (int row = kHeadFirstRow; row <= kViewpointRow; ++row) {
        setBackground(kNumberColumn, row, kPanel);
        setBackground(kReportClsPointTableNameColumn, row, kPanel);
    }
    r.SetFrameBorder(p, kNumberColumn, kHeadFirstRow, kFirstViewpointColumn, kSubjectRow, kAllSides, kBorderMedium);
    for (int row = kHeadFirstRow; row <= kViewpointRow; ++row) {
        r.SetCellBorder(p, kNumberColumn, row, kSideRight, kBorderDotted);
    }

    // The index of the first viewpoint column equals the number of columns before it, and likewise
    // for the rows, so the same constants serve as title counts and as break positions.
    r.SetPrintTitles(p, kFirstViewpointColumn, kFirstPupilRow);
    if (CReportPage* page = r.GetPage(p)) {
        page->columnBreaks.push_back(kFirstViewpointColumn);
        page->rowBreaks.push_back(kFirstPupilRow);
    }
    SetPrintDateAndPageNumber(true, true);
    LayOutMargins();
    return 0;
}

// Fills in what depends on the data: subject and viewpoint heads, the count heads, the pupils'
// numbers and names and the summary labels. It needs the page itself to record breaks and leaves
// without doing anything if there is none.
int CReportClsPointTable::SetupExtras() {
    CReportBook& r = *book();
    const int p = currentPage();
    CReportPage* page = r.GetPage(p);
    if (!page) {
        return 0;
    }
    const int style = m_data.markStyle;
    putText(kFirstViewpointColumn, kHeadFirstRow, u"教科"_qs, kCentred, kHeadFont);

    int c = kFirstViewpointColumn;
    // Here c runs on over all subjects, and after the loop it is the first count column.
    // SetupBody() reaches the same column by adding viewpointCount().
    for (const _stPointTableSubject& subject : m_data.subjects) {
        const int n = static_cast<int>(subject.viewpoints.size());
        putText(c, kSubjectRow, subject.name, kCentred, kHeadFont);
        r.MergeCells(p, c, kSubjectRow, n, 1);
        r.SetBlockBorder(p, c, kSubjectRow, n, 1, kSideBottom, kBorderDotted);
        for (const _stPointTableViewpoint& viewpoint : subject.viewpoints) {
            r.SetColumnWidth(p, c, kViewpointWidth);
            const QString shortName = ShortName(viewpoint.code);
            // The full name is used if the setting asks for it or if the code has no short name;
            // otherwise the short one.
            const QString name =
                m_data.nameDisplay == kViewpointNamesFull || shortName.isEmpty() ? viewpoint.name : shortName;
            PutCellWithOffsets({c, kViewpointRow, nullptr, kCentredVertical, kNoFill, 0, kHeadFont}, name, c,
                               kViewpointRow, 0, kSymbolOffset);
            r.SetCellBorder(p, c, kViewpointRow, kSideRight, kBorderDotted);
            for (int row = kHeadFirstRow; row <= kViewpointRow; ++row) {
                setBackground(c, row, kPanel);
            }
            ++c;
        }
        // By now c is past the subject, so the thin line falls on the left of the next one, or of
        // the count columns after the last.
        r.SetCellBorder(p, c, kSubjectRow, kSideLeft, kBorderThin);
        r.SetCellBorder(p, c, kViewpointRow, kSideLeft, kBorderThin);
        // Breaks are recorded only between subjects, so no position inside a subject's columns is
        // offered.
        page->columnBreaks.push_back(c);
    }

    // The two count columns.
    const int t1 = c;
    const int t2 = c + 1;
    putText(t1, kSubjectRow, u"計"_qs, kCentred, kHeadFont);
    r.MergeCells(p, t1, kSubjectRow, 2, 1);
    r.SetBlockBorder(p, t1, kSubjectRow, 2, 1, kSideBottom, kBorderDotted);
    r.SetColumnWidth(p, t1, kCountWidth);
    r.SetColumnWidth(p, t2, kCountWidth);
    // Only the first and third steps have a count column; the middle one is counted in the summary
    // rows alone.
    PutCellWithOffsets({t1, kViewpointRow, nullptr, kCentred, kNoFill, 0, kHeadFont}, GradeSymbol(style, kGradeFirst),
                       t1, kViewpointRow, 0, kSymbolOffset);
    r.SetCellBorder(p, t1, kViewpointRow, kSideTop | kSideRight, kBorderDotted);
    PutCellWithOffsets({t2, kViewpointRow, nullptr, kCentred, kNoFill, 0, kHeadFont}, GradeSymbol(style, kGradeThird),
                       t2, kViewpointRow, 0, kSymbolOffset);
    r.SetCellBorder(p, t2, kViewpointRow, kSideTop, kBorderDotted);
    for (int row = kHeadFirstRow; row <= kViewpointRow; ++row) {
        setBackground(t1, row, kPanel);
        setBackground(t2, row, kPanel);
    }
    // The 2 stands for the count columns. With 12 viewpoints the heading spans 14 columns, the
    // same width as t2 - kFirstViewpointColumn + 1 in the next call.
    r.MergeCells(p, kFirstViewpointColumn, kHeadFirstRow, viewpointCount() + 2, 1);
    r.SetBlockBorder(p, kFirstViewpointColumn, kHeadFirstRow, t2 - kFirstViewpointColumn + 1, 1, kSideBottom,
                     kBorderThin);
    // Drawn after the thin and dotted sides so that the outer edge of the head ends up medium.
    r.SetFrameBorder(p, kFirstViewpointColumn, kHeadFirstRow, t2, kViewpointRow, kAllSides, kBorderMedium);
    page->columnBreaks.push_back(t2 + 1);

    // The pupils' numbers and names.
    const int rows = pupilRows();
    const int lastPupilRow = kFirstPupilRow + rows - 1;
    for (int k = 0; k < rows; ++k) {
        const int row = kFirstPupilRow + k;
        // Rows past the last pupil have a null pointer: they get empty texts but the same height,
        // colour and ruling.
        const _stPointTablePupil* pupil =
            k < static_cast<int>(m_data.pupils.size()) ? &m_data.pupils[static_cast<size_t>(k)] : nullptr;
        r.SetRowHeight(p, row, kRowHeight);
        putText(kNumberColumn, row, pupil ? QString::number(pupil->attendanceNumber) : QString(), kCentred,
                kNumberFont);
        r.SetCellBorder(p, kNumberColumn, row, kSideRight, kBorderDotted);
        PutCellWithOffsets({kReportClsPointTableNameColumn, row, nullptr, kNameFormat, kNoFill, 0, kHeadFont},
                           pupil ? pupil->name : QString(), kReportClsPointTableNameColumn, row, kNameOffset, 0);
        r.SetCellBorder(p, kReportClsPointTableNameColumn, row, kSideLeft, kBorderDotted);
        // Since k starts at 0, the rows with k = 4, 9, 14 and so on close a group. SetupBody()
        // repeats this rule, and the two must match for the line to run across the page.
        const int closing = k % kPupilGroup == kPupilGroup - 1 ? kBorderThin : kBorderDotted;
        r.SetCellBorder(p, kNumberColumn, row, kSideBottom, closing);
        r.SetCellBorder(p, kReportClsPointTableNameColumn, row, kSideBottom, closing);
        setBackground(kNumberColumn, row, kPanel);
        setBackground(kReportClsPointTableNameColumn, row, kPanel);
        page->rowBreaks.push_back(row);
    }
    r.SetFrameBorder(p, kNumberColumn, kFirstPupilRow, kReportClsPointTableNameColumn, lastPupilRow, kAllSides,
                     kBorderMedium);

    // The summary rows' labels.
    const int summary = summaryRow();
    // One break before the summary and one after it, none between its rows, keeps the three rows
    // in one piece.
    page->rowBreaks.push_back(summary);
    for (int g = 0; g < kSummaryRows; ++g) {
        r.SetRowHeight(p, summary + g, kRowHeight);
    }
    r.MergeCells(p, kNumberColumn, summary, 1, kSummaryRows);
    putText(kNumberColumn, summary, u"計"_qs, kCentred, kHeadFont);
    // Without a valid style the labels stay empty instead of reading "３ or" with nothing behind
    // it. In the letter style they are "３ or A", "B" and "１ or C".
    const bool symbols = validMarkStyle(style);
    const QString labels[kSummaryRows] = {
        symbols ? u"３ or %1"_qs.arg(GradeSymbol(style, kGradeFirst)) : QString(),
        symbols ? GradeSymbol(style, kGradeSecond) : QString(),
        symbols ? u"１ or %1"_qs.arg(GradeSymbol(style, kGradeThird)) : QString(),
    };
    for (int g = 0; g < kSummaryRows; ++g) {
        putText(kReportClsPointTableNameColumn, summary + g, labels[g], kCentred, kHeadFont);
    }
    for (int g = 0; g < kSummaryRows; ++g) {
        for (const int column : {kNumberColumn, kReportClsPointTableNameColumn}) {
            setBackground(column, summary + g, kPanel);
            r.SetCellBorder(p, column, summary + g, kAllSides, kBorderDotted);
        }
    }
    r.SetFrameBorder(p, kNumberColumn, summary, kReportClsPointTableNameColumn, summary + kSummaryRows - 1, kAllSides,
                     kBorderMedium);
    page->rowBreaks.push_back(summary + kSummaryRows);
    return 0;
}

// Tells whether SetupBody() would print at least one grade symbol and stops at the first. The
// conditions repeat those of the body: a valid style, a pupil not transferred, a subject used in
// the grade and a step within range. A change to one has to be made in the other.
bool CReportClsPointTable::GradesAPupil() const {
    if (!validMarkStyle(m_data.markStyle)) {
        return false;
    }
    for (const _stPointTablePupil& pupil : m_data.pupils) {
        const auto graded = pupil.transferred ? m_grades.end() : m_grades.find(pupil.pupilId);
        if (graded == m_grades.end()) {
            continue;
        }
        for (const _stPointTableSubject& subject : m_data.subjects) {
            if (!subject.usedInGrade) {
                continue;
            }
            for (const _stPointTableViewpoint& viewpoint : subject.viewpoints) {
                const auto found = graded->second.find(viewpoint.code);
                if (found != graded->second.end() && found->second >= 0 && found->second < kGradeSteps) {
                    return true;
                }
            }
        }
    }
    return false;
}

// Makes one pass over the pupils that prints the symbols and counts them at the same time, then
// writes the summary from those counters. The totals therefore cover exactly what is printed.
int CReportClsPointTable::SetupBody() {
    CReportBook& r = *book();
    const int p = currentPage();
    const int style = m_data.markStyle;
    const bool symbols = validMarkStyle(style);
    const int viewpoints = viewpointCount();
    const int t1 = kFirstViewpointColumn + viewpoints;
    const int t2 = t1 + 1;
    // One counter per viewpoint column: the totals stand in the count columns whether or not there are any.
    std::array<std::vector<int>, kGradeSteps> counts;
    for (std::vector<int>& perGrade : counts) {
        perGrade.assign(static_cast<size_t>(viewpoints), 0);
    }

    const int rows = pupilRows();
    for (int k = 0; k < rows; ++k) {
        const int row = kFirstPupilRow + k;
        const _stPointTablePupil* pupil =
            k < static_cast<int>(m_data.pupils.size()) ? &m_data.pupils[static_cast<size_t>(k)] : nullptr;
        // A blank form row and a transferred pupil both end up without grades: their cells stay
        // empty and add nothing to the summary, while their count columns still show 0.
        const auto graded = pupil && !pupil->transferred ? m_grades.find(pupil->pupilId) : m_grades.end();
        int top = 0;
        int bottom = 0;
        int c = kFirstViewpointColumn;
        // Index into the counters, kept in step with column c. It advances for unused subjects
        // too, otherwise later counts would land under the wrong viewpoint.
        int j = 0;
        for (const _stPointTableSubject& subject : m_data.subjects) {
            for (const _stPointTableViewpoint& viewpoint : subject.viewpoints) {
                QString text;
                // The slash comes before any look at the pupil, so it fills the column in every
                // row, blank ones included, and is never counted.
                if (!subject.usedInGrade) {
                    text = u"／"_qs;
                } else if (graded != m_grades.end() && symbols) {
                    const auto found = graded->second.find(viewpoint.code);
                    const int g = found == graded->second.end() ? kNoGrade : found->second;
                    // Also keeps out a missing grade, so that g can be used as an index into the
                    // counters.
                    if (g >= 0 && g < kGradeSteps) {
                        text = GradeSymbol(style, g);
                        ++counts[static_cast<size_t>(g)][static_cast<size_t>(j)];
                        top += g == kGradeFirst ? 1 : 0;
                        bottom += g == kGradeThird ? 1 : 0;
                    }
                }
                putText(c, row, text, kCentred, kGradeFont);
                r.SetCellBorder(p, c, row, kSideRight, kBorderDotted);
                ++c;
                ++j;
            }
            r.SetCellBorder(p, c, row, kSideLeft, kBorderThin);
        }
        // A row without a single top grade stands out in the alert colour, blank form rows
        // included. The lowest-grade count next to it keeps the panel colour whatever its value.
        putCount(t1, row, top, top > 0 ? kPanel : kAlert);
        r.SetCellBorder(p, t1, row, kSideRight, kBorderDotted);
        putCount(t2, row, bottom, kPanel);
        const int closing = k % kPupilGroup == kPupilGroup - 1 ? kBorderThin : kBorderDotted;
        // Covers the viewpoints and both count columns in one call, continuing the line that
        // SetupExtras() drew under number and name.
        r.SetBlockBorder(p, kFirstViewpointColumn, row, t2 - kFirstViewpointColumn + 1, 1, kSideBottom, closing);
    }
    const int lastPupilRow = kFirstPupilRow + rows - 1;
    r.SetFrameBorder(p, kFirstViewpointColumn, kFirstPupilRow, t2, lastPupilRow, kAllSides, kBorderMedium);

    // Per viewpoint and in all, the pupils of each step, and each step's share.
    const int summary = summaryRow();
    std::array<int, kGradeSteps> totals{};
    for (int g = 0; g < kGradeSteps; ++g) {
        // The step is the row offset, so the order of the labels from SetupExtras() has to follow
        // the grade constants.
        const int row = summary + g;
        for (int j = 0; j < viewpoints; ++j) {
            const int count = counts[static_cast<size_t>(g)][static_cast<size_t>(j)];
            putCount(kFirstViewpointColumn + j, row, count, count > 0 ? kPanel : kAlert);
            totals[static_cast<size_t>(g)] += count;
        }
        const int total = totals[static_cast<size_t>(g)];
        // In the summary the two count columns change their meaning: the first holds the step's
        // total over all viewpoints, the second its percentage.
        putCount(t1, row, total, total > 0 ? kPanel : kAlert);
    }
    // Needs all three totals, hence a second loop after the first has finished.
    const std::array<int, kGradeSteps> shares = StepPercentages(totals);
    for (int g = 0; g < kGradeSteps; ++g) {
        const int share = shares[static_cast<size_t>(g)];
        putCount(t2, summary + g, share, share != 0 ? kPercentage : kAlert);
    }
    r.SetBlockBorder(p, kFirstViewpointColumn, summary, t2 - kFirstViewpointColumn + 1, kSummaryRows, kAllSides,
                     kBorderDotted);
    // Repeats the thin lines between subjects through the summary. They follow the dotted ruling
    // above, which would otherwise cover them.
    int c = kFirstViewpointColumn;
    for (const _stPointTableSubject& subject : m_data.subjects) {
        c += static_cast<int>(subject.viewpoints.size());
        for (int g = 0; g < kSummaryRows; ++g) {
            r.SetCellBorder(p, c, summary + g, kSideLeft, kBorderThin);
        }
    }
    const int lastSummaryRow = summary + kSummaryRows - 1;
    // Without viewpoints the frame's last column, t1 - 1, would lie before its first.
    if (viewpoints > 0) {
        r.SetFrameBorder(p, kFirstViewpointColumn, summary, t1 - 1, lastSummaryRow, kAllSides, kBorderMedium);
    }
    r.SetFrameBorder(p, t1, summary, t2, lastSummaryRow, kAllSides, kBorderMedium);

    // Comes after the last cell and border, so that the page is shown complete.
    ShowBuiltPage(p);
    return 0;
}

}  // namespace reports
