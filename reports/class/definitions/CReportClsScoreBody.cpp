/*
 * Fills the subject headings, the pupils' values, grades and tallies in either orientation, and
 * tells whether the shown cells hold any entry. Headings and bodies walk the same
 * laidOutSubjects() list with a running column or row, so a value meets its heading only while
 * both advance alike; a change to one walk needs the same change in the other. The put helpers
 * settle font slot, colour and strike-through for a single cell. Borders are drawn thin first and
 * heavy afterwards, and both steps extend the page's break lists, which have to be reset before
 * the headings are built.
 */
#include "reports/class/definitions/CReportClsScore.h"

#include "classcontext/CClassContext.h"
#include "common/EnteredText.h"
#include "reports/class/definitions/ScoreListSheet.h"

#include <algorithm>

// The subject headings and the pupils' cells of the class score list.
namespace reports::classdefinitions {

using namespace scoresheet;

namespace {

constexpr int kReportClsScoreBodyCentred = kFormatCentre | kFormatMiddle;
constexpr int kThreeCharacters = 3;
constexpr char16_t kTallyHeading[] = u"評定集計";

// Keeps the list ascending and free of duplicates by ignoring a position that is not beyond the
// last one. With {3, 8}, adding 8 changes nothing and adding 12 gives {3, 8, 12}. Callers
// therefore have to add their breaks from left to right or from top to bottom.
void addBreak(std::vector<int>& breaks, int at) {
    if (breaks.empty() || breaks.back() < at) {
        breaks.push_back(at);
    }
}

}  // namespace

// The tests run in order: empty text takes the mark slot, a level with a colour takes the mark
// slot and that colour, and what remains is a figure in colour 0. Figures are told apart by
// length, not by value: "85" gets the number slot, while "100" and also "9.5" get the three-digit
// slot. A level outside the colour table is treated as a figure.
void CReportClsScore::putValue(int column, int row, const ScoreListCell& value) {
    int slot = kNumberSlot;
    ColorRef colour = 0;
    // The colour follows the level, not the text: a class may show two levels by one symbol.
    if (value.text.isEmpty()) {
        slot = kMarkSlot;
    } else if (value.level >= 0 && value.level < static_cast<int>(scoresheet::kLevelColours.size())) {
        slot = kMarkSlot;
        colour = scoresheet::kLevelColours[static_cast<size_t>(value.level)];
    } else if (value.text.size() == kThreeCharacters) {
        slot = kThreeDigitSlot;
    }
    PutCell({column, row, nullptr, kReportClsScoreBodyCentred, kNoFill, colour, slot}, value.text);
}

// The index is the viewpoint's place in the subject's full list, not its place among the shown
// columns, so block.cells must be ordered like the layout, hidden viewpoints included. A block
// with fewer cells than that gives a blank cell. The grade column ignores the index, as its text
// is held by the block itself.
void CReportClsScore::putBlockCell(int column, int row, const SupportLinkViewpoint& v,
                                   const ScoreListPeriodBlock& block, size_t at) {
    if (v.code == kGradeColumnCode) {
        putGrade(column, row, block.grade);
    } else {
        putValue(column, row, at < block.cells.size() ? block.cells[at] : ScoreListCell{});
    }
}

void CReportClsScore::putGrade(int column, int row, const QString& grade) {
    // The first two grades have no guidance-record grades: the cell is struck through.
    if (smallGrades()) {
        // The grade passed in is dropped here, so nothing is printed beneath the diagonal line.
        PutCell({column, row, nullptr, 0, kNoFill, 0, kMarkSlot}, QString());
        border(column, row, kSideRising, scoresheet::kThin);
        return;
    }
    PutCell({column, row, nullptr, kReportClsScoreBodyCentred, kNoFill, 0, kMarkSlot}, grade);
}

// Level 0 is the best grade, matching the headings, which write n - k over tally k: with five
// levels, tally 0 stands at the heading 5. The clamp keeps the colour index within 0 to 4. Small
// grades get an empty, struck cell here as they do in putGrade.
void CReportClsScore::putTally(int column, int row, int level, const QString& text) {
    const ColorRef colour = scoresheet::kLevelColours[static_cast<size_t>(std::clamp(level, 0, 4))];
    if (smallGrades()) {
        PutCell({column, row, nullptr, kReportClsScoreBodyCentred, kNoFill, colour, kMarkSlot}, QString());
        border(column, row, kSideRising, scoresheet::kThin);
        return;
    }
    PutCell(
        {column, row, nullptr, kReportClsScoreBodyCentred, kNoFill, colour, text.isEmpty() ? kMarkSlot : kNumberSlot},
        text);
}

// The column c runs on through all subjects and then through the tally, so each block begins where
// the previous one ended. Within a block, first keeps the starting column for the merge and the
// outer edges.
void CReportClsScore::headingsAcross() {
    CReportBook& r = *book();
    const int p = currentPage();
    CReportPage* pg = page();
    int c = kFirstBodyColumn;
    for (const LaidOutSubject& laid : laidOutSubjects()) {
        const SupportLinkSubject& s = m_layout.subjects[laid.index];
        const int first = c;
        for (const size_t column : laid.columns) {
            const SupportLinkViewpoint& v = s.viewpoints[column];
            r.SetColumnWidth(p, c, kColumnMm);
            PutCellWithOffsets(
                {c, scoresheet::kViewpointRow, nullptr, kFormatVertical | kFormatCentre | kFormatWrap | kFormatShrink,
                 kNoFill, 0, kHeadingSlot},
                v.name, c, scoresheet::kViewpointRow, 0, 1.0);
            border(c, scoresheet::kViewpointRow, kSideTop | kSideLeft, scoresheet::kThin);
            border(c, scoresheet::kViewpointRow, kSideBottom, scoresheet::kHeavy);
            ++c;
        }
        // The span is at least one column, because laidOutSubjects leaves out subjects without
        // any.
        r.MergeCells(p, first, scoresheet::kSubjectRow, c - first, 1);
        PutCell({first, scoresheet::kSubjectRow, nullptr, kReportClsScoreBodyCentred, kNoFill, 0, kHeadingSlot},
                s.name);
        border(first, scoresheet::kSubjectRow, kSideLeft | kSideTop, scoresheet::kHeavy);
        // Replaces the thin left edge that the loop gave the subject's first column, so this has
        // to stay after the loop.
        border(first, scoresheet::kViewpointRow, kSideLeft, scoresheet::kHeavy);
        border(c - 1, scoresheet::kSubjectRow, kSideRight, scoresheet::kHeavy);
        border(c - 1, scoresheet::kViewpointRow, kSideRight, scoresheet::kHeavy);
        // One position per subject, taken after its last column, so that none falls inside a
        // subject.
        addBreak(pg->columnBreaks, c);
    }
    const int n = m_layout.gradeLevels;
    // The test for n also protects the division of the tally's width below.
    if (m_flags.showGradeTally && n > 0) {
        const int first = c;
        for (int k = 0; k < n; ++k) {
            // The tally keeps its total width whatever the number of levels: three levels get a
            // third each, five a fifth.
            r.SetColumnWidth(p, c, kTallyMm / n);
            // The headings count down from the best grade: with n = 5, k = 0 to 4 writes 5, 4, 3,
            // 2, 1, each in the colour of its k.
            PutCell({c, scoresheet::kViewpointRow, nullptr, kReportClsScoreBodyCentred, kNoFill,
                     scoresheet::kLevelColours[static_cast<size_t>(std::min(k, 4))], kNumberSlot},
                    QString::number(n - k));
            border(c, scoresheet::kViewpointRow, kSideTop | kSideLeft, scoresheet::kThin);
            border(c, scoresheet::kViewpointRow, kSideBottom, scoresheet::kHeavy);
            ++c;
        }
        r.MergeCells(p, first, scoresheet::kSubjectRow, n, 1);
        PutCell({first, scoresheet::kSubjectRow, kTallyHeading, kReportClsScoreBodyCentred, kNoFill, 0, kHeadingSlot});
        border(first, scoresheet::kSubjectRow, kSideTop | kSideLeft | kSideRight, scoresheet::kHeavy);
        border(first, scoresheet::kViewpointRow, kSideLeft, scoresheet::kHeavy);
        border(c - 1, scoresheet::kViewpointRow, kSideRight, scoresheet::kHeavy);
        border(c - 1, scoresheet::kSubjectRow, kSideRight, scoresheet::kHeavy);
        // The calls above reach only the end cells of the block. These carry the heavy line along
        // all n columns at the top and at the first body row, and down three rows at both sides.
        r.SetBlockBorder(p, first, scoresheet::kSubjectRow, n, 1, kSideTop, scoresheet::kHeavy);
        r.SetBlockBorder(p, first, scoresheet::kSubjectRow, 1, 3, kSideLeft, scoresheet::kHeavy);
        r.SetBlockBorder(p, c - 1, scoresheet::kSubjectRow, 1, 3, kSideRight, scoresheet::kHeavy);
        r.SetBlockBorder(p, first, kFirstBodyRow, n, 1, kSideBottom, scoresheet::kHeavy);
        addBreak(pg->columnBreaks, c);
    }
    // Closes the last sheet at its full width when the columns end early. When they reach beyond
    // kSheetColumns, c was already added by the last block and addBreak ignores it.
    addBreak(pg->columnBreaks, std::max(c, kSheetColumns));
}

// The counterpart of headingsAcross with the axes exchanged: every viewpoint gets a row with its
// name in column 1, and the subject's name is written downwards in column 0 over all of its rows.
// The breaks go to rowBreaks accordingly.
void CReportClsScore::headingsDown() {
    CReportBook& r = *book();
    const int p = currentPage();
    CReportPage* pg = page();
    int row = kFirstBodyRow;
    for (const LaidOutSubject& laid : laidOutSubjects()) {
        const SupportLinkSubject& s = m_layout.subjects[laid.index];
        const int first = row;
        for (const size_t column : laid.columns) {
            const SupportLinkViewpoint& v = s.viewpoints[column];
            r.SetRowHeight(p, row, kViewpointRowMm);
            PutCellWithOffsets({1, row, nullptr, kFormatMiddle, kNoFill, 0, kHeadingSlot}, v.name, 1, row, 1.0, 0);
            border(1, row, kSideTop | kSideLeft, scoresheet::kThin);
            border(1, row, kSideRight, scoresheet::kHeavy);
            ++row;
        }
        // A subject of few viewpoints and a long name (one a teacher made) gets rows tall enough for its name
        // written downwards: in 5 mm rows its characters would stand on one another.
        if (const double named = kDownwardCharacterMm * static_cast<double>(s.name.size());
            row > first && named > kViewpointRowMm * (row - first)) {
            // Overwrites the heights set in the loop above by sharing the needed length equally.
            // Two rows of 5 mm offer 10 mm; a name that needs 16 mm turns them into two rows of 8
            // mm.
            for (int k = first; k < row; ++k) {
                r.SetRowHeight(p, k, named / (row - first));
            }
        }
        r.MergeCells(p, 0, first, 1, row - first);
        PutCell({0, first, nullptr, kReportClsScoreBodyCentred | kFormatVertical, kNoFill, 0, kHeadingSlot}, s.name);
        border(0, first, kSideTop | kSideLeft, scoresheet::kHeavy);
        border(1, first, kSideTop, scoresheet::kHeavy);
        border(0, row - 1, kSideBottom, scoresheet::kHeavy);
        border(1, row - 1, kSideBottom, scoresheet::kHeavy);
        addBreak(pg->rowBreaks, row);
    }
    const int n = m_layout.gradeLevels;
    if (m_flags.showGradeTally && n > 0) {
        const int first = row;
        for (int k = 0; k < n; ++k) {
            // As with the widths across, the levels share one fixed total, here as row heights.
            r.SetRowHeight(p, row, kTallyMm / n);
            PutCell({1, row, nullptr, kReportClsScoreBodyCentred, kNoFill,
                     scoresheet::kLevelColours[static_cast<size_t>(std::min(k, 4))], kNumberSlot},
                    QString::number(n - k));
            border(1, row, kSideTop | kSideLeft, scoresheet::kThin);
            border(1, row, kSideRight, scoresheet::kHeavy);
            ++row;
        }
        r.MergeCells(p, 0, first, 1, n);
        PutCell({0, first, kTallyHeading, kReportClsScoreBodyCentred | kFormatVertical, kNoFill, 0, kHeadingSlot});
        border(0, first, kSideTop | kSideBottom | kSideLeft, scoresheet::kHeavy);
        border(1, first, kSideTop, scoresheet::kHeavy);
        border(1, row - 1, kSideBottom, scoresheet::kHeavy);
        border(0, row - 1, kSideBottom, scoresheet::kHeavy);
        addBreak(pg->rowBreaks, row);
    }
}

// The page is shown only after the body is complete. The body relies on the same viewpointsOnTop
// value that SetupExtras used for the headings, so the layout must not change between the two
// steps.
int CReportClsScore::SetupBody() {
    if (across()) {
        bodyAcross();
    } else {
        bodyDown();
    }
    ShowBuiltPage(currentPage());
    return 0;
}

// Repeats the choice the bodies make, so that entries the page leaves out do not count: hidden
// subjects and columns are skipped, and so are periods that are not shown. With two terms and the
// year chosen (position 2), the across layout examines periods 0, 1 and 2, the down layout period
// 2 alone. The tally is not examined. The search ends at the first entry found.
bool CReportClsScore::ShowsAnEntry() const {
    const int current = currentPeriod();
    const bool everyPeriod = across() && current == yearIndex();
    const int shownPeriod = std::clamp(current, 0, yearIndex());
    for (const ClsRepChildRow& pupil : m_rows.rows) {
        for (const LaidOutSubject& laid : laidOutSubjects()) {
            if (laid.index >= pupil.subjects.size()) {
                continue;
            }
            const std::vector<ScoreListPeriodBlock>& periods = pupil.subjects[laid.index].periods;
            for (size_t i = 0; i < periods.size(); ++i) {
                if (!everyPeriod && static_cast<int>(i) != shownPeriod) {
                    continue;
                }
                for (const size_t at : laid.columns) {
                    const bool grade = m_layout.subjects[laid.index].viewpoints[at].code == kGradeColumnCode;
                    // Small grades read as empty because putGrade strikes those cells through,
                    // even when the block holds a grade.
                    const QString text = grade ? (smallGrades() ? QString() : periods[i].grade)
                                               : (at < periods[i].cells.size() ? periods[i].cells[at].text : QString());
                    if (common::HoldsAnEntry(text)) {
                        return true;
                    }
                }
            }
        }
    }
    return false;
}

// Gives each pupil one row per shown period: with two terms and the year chosen that is three
// rows, otherwise one. Attendance number, name and tally belong to the pupil and not to a period,
// so they are written only in the first of these rows.
void CReportClsScore::bodyAcross() {
    CReportBook& r = *book();
    const int p = currentPage();
    const int current = currentPeriod();
    const int periods = static_cast<int>(m_layout.periodInitials.size());
    const int n = m_layout.gradeLevels;
    int row = kFirstBodyRow;
    for (size_t index = 0; index < m_rows.rows.size(); ++index) {
        const ClsRepChildRow& pupil = m_rows.rows[index];
        const bool firstPupil = index == 0;
        const bool lastPupil = index + 1 == m_rows.rows.size();
        const int first = row;
        border(0, first, kSideBottom | kSideLeft | kSideRight, scoresheet::kThin);
        border(1, first, kSideBottom | kSideLeft | kSideRight, scoresheet::kThin);
        // Declared outside the period loop because the tally continues from the column where the
        // last period row ended.
        int c = kFirstBodyColumn;
        for (int i = 0; i < periods; ++i) {
            // With the year chosen every period has its row; otherwise the chosen period alone.
            if (current != yearIndex() && current != i) {
                continue;
            }
            r.SetRowHeight(p, row, kBodyRowMm);
            c = kFirstBodyColumn;
            for (const LaidOutSubject& laid : laidOutSubjects()) {
                if (laid.index >= pupil.subjects.size()) {
                    continue;
                }
                // Every pupil needs a block for each entry of periodInitials, since at() throws
                // std::out_of_range when one is absent.
                const ScoreListPeriodBlock& block = pupil.subjects[laid.index].periods.at(static_cast<size_t>(i));
                for (size_t j = 0; j < laid.columns.size(); ++j, ++c) {
                    putBlockCell(c, row, m_layout.subjects[laid.index].viewpoints[laid.columns[j]], block,
                                 laid.columns[j]);
                    // The first column of a subject gets no thin left edge, which would compete
                    // with the heavy line on the boundary to its left.
                    border(c, row, kSideBottom | kSideRight | (j == 0 ? 0 : kSideLeft), scoresheet::kThin);
                    if (lastPupil) {
                        border(c, row, kSideBottom, scoresheet::kHeavy);
                    }
                }
                // After the inner loop c is one past the subject, so c - 1 is its last column.
                border(c - 1, row, kSideRight, scoresheet::kHeavy);
            }
            ++row;
        }
        r.SetRowHeight(p, row, kBodyRowMm);
        if (m_flags.showGradeTally) {
            // Bounded by the pupil's own tally as well as by the levels, so a shorter tally leaves
            // the remaining cells unwritten.
            for (int k = 0; k < n && k < static_cast<int>(pupil.gradeTally.size()); ++k, ++c) {
                putTally(c, first, k, pupil.gradeTally[static_cast<size_t>(k)]);
                border(c, first, kSideLeft | kSideRight, scoresheet::kThin);
                if (lastPupil) {
                    border(c, first, kSideBottom, scoresheet::kHeavy);
                } else {
                    // The first pupil leaves the top edge to the heading above, which already has
                    // a heavy line there.
                    border(c, first, firstPupil ? kSideBottom : kSideTop | kSideBottom, scoresheet::kThin);
                }
                if (k == 0) {
                    border(c, first, kSideLeft, scoresheet::kHeavy);
                }
                if (k == n - 1) {
                    border(c, first, kSideRight, scoresheet::kHeavy);
                }
            }
        }
        PutCellWithOffsets({0, first, nullptr, kFormatRight | kFormatMiddle, kNoFill, 0, kSmallSlot},
                           QString::number(pupil.pupil.attendanceNumber), 0, first, -0.5, 0);
        PutCellWithOffsets({1, first, nullptr, kFormatWrap | kFormatMiddle | kFormatShrink, kNoFill, 0, kSmallSlot},
                           pupil.pupil.name, 1, first, 2.0, 0);
        // Comes after the thin edges drawn at the start of the pupil, which it replaces on the
        // outer sides.
        border(0, first, kSideLeft, scoresheet::kHeavy);
        border(1, first, kSideRight, scoresheet::kHeavy);
        if (lastPupil) {
            border(0, first, kSideBottom, scoresheet::kHeavy);
            border(1, first, kSideBottom, scoresheet::kHeavy);
        }
        // Added once per pupil and not per row, so no position separates the periods of one pupil.
        addBreak(page()->rowBreaks, row);
    }
}

// Gives each pupil one column and shows a single period, the year included as a period of its own.
// The row restarts at the first body row for each pupil and runs through the subjects into the
// tally, just as in headingsDown.
void CReportClsScore::bodyDown() {
    CReportBook& r = *book();
    const int p = currentPage();
    // Unlike bodyAcross, this indexes with the position directly, so it is bounded first: with two
    // terms, -1 becomes 0 and 5 becomes 2, the year.
    const size_t current = static_cast<size_t>(std::clamp(currentPeriod(), 0, yearIndex()));
    const int n = m_layout.gradeLevels;
    int c = kFirstBodyColumn;
    for (size_t index = 0; index < m_rows.rows.size(); ++index, ++c) {
        const ClsRepChildRow& pupil = m_rows.rows[index];
        const bool firstPupil = index == 0;
        const bool lastPupil = index + 1 == m_rows.rows.size();
        r.SetBlockBorder(p, c, scoresheet::kSubjectRow, 1, 2, scoresheet::kAllSides, scoresheet::kThin);
        border(c, scoresheet::kSubjectRow, kSideTop, scoresheet::kHeavy);
        border(c, scoresheet::kViewpointRow, kSideBottom, scoresheet::kHeavy);
        if (firstPupil) {
            r.SetBlockBorder(p, c, scoresheet::kSubjectRow, 1, 2, kSideLeft, scoresheet::kHeavy);
        }
        if (lastPupil) {
            r.SetBlockBorder(p, c, scoresheet::kSubjectRow, 1, 2, kSideRight, scoresheet::kHeavy);
        }
        int row = kFirstBodyRow;
        for (const LaidOutSubject& laid : laidOutSubjects()) {
            if (laid.index >= pupil.subjects.size() || current >= pupil.subjects[laid.index].periods.size()) {
                continue;
            }
            const ScoreListPeriodBlock& block = pupil.subjects[laid.index].periods[current];
            for (size_t j = 0; j < laid.columns.size(); ++j, ++row) {
                putBlockCell(c, row, m_layout.subjects[laid.index].viewpoints[laid.columns[j]], block, laid.columns[j]);
                border(c, row, scoresheet::kAllSides, scoresheet::kThin);
                // Drawn over the thin frame: heavy above each subject's first row, left of the
                // first pupil and right of the last, which together outline the body.
                border(c, row, (j == 0 ? kSideTop : 0) | (firstPupil ? kSideLeft : 0) | (lastPupil ? kSideRight : 0),
                       scoresheet::kHeavy);
            }
            border(c, row - 1, kSideBottom, scoresheet::kHeavy);
        }
        r.SetColumnWidth(p, c, kPupilColumnMm);
        // Replaces the 5 mm that SetupHeadings gave column 0, where the subject names are written
        // downwards.
        r.SetColumnWidth(p, 0, kPupilColumnMm);
        if (m_flags.showGradeTally) {
            for (int k = 0; k < n && k < static_cast<int>(pupil.gradeTally.size()); ++k, ++row) {
                putTally(c, row, k, pupil.gradeTally[static_cast<size_t>(k)]);
                border(c, row, kSideTop | kSideBottom | (firstPupil ? 0 : kSideLeft), scoresheet::kThin);
                // The top edge of the first level and the bottom edge of the last enclose the
                // tally: with five levels these are k = 0 and k = 4.
                border(c, row,
                       kSideRight | (firstPupil ? kSideLeft : 0) | (k == 0 ? kSideTop : 0) |
                           (k == n - 1 ? kSideBottom : 0),
                       scoresheet::kHeavy);
            }
        }
        PutCell({c, scoresheet::kSubjectRow, nullptr, kReportClsScoreBodyCentred, kNoFill, 0, kHeadingSlot},
                QString::number(pupil.pupil.attendanceNumber));
        PutCellWithOffsets({c, scoresheet::kViewpointRow, nullptr,
                            kFormatVertical | kFormatWrap | kFormatCentre | kFormatShrink, kNoFill, 0, kHeadingSlot},
                           pupil.pupil.name, c, scoresheet::kViewpointRow, 0.5, 1.0);
        // A position after every pupil lets a sheet end between any two of them.
        addBreak(page()->columnBreaks, c + 1);
    }
    // Empty pupil columns fill the sheet, fewer on paper, and there only the last sheet's room: they never begin a
    // sheet of their own.
    const int last = printing ? kLastPrintedFiller : kLastScreenFiller;
    // When the pupils reach the last filler column, c is already last + 1; -1 then records that
    // there is no filler and the loop below does not run.
    page()->firstFillerColumn = c <= last ? c : -1;
    for (; c <= last; ++c) {
        r.SetColumnWidth(p, c, kPupilColumnMm);
        addBreak(page()->columnBreaks, c + 1);
    }
}

}  // namespace reports::classdefinitions
