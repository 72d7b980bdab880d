/*
 * Builds one pupil's report card, with one block of rows per ticked subject: heading, units,
 * total, then the viewpoint list and chart beside the term opinion, and a legend below the last
 * block. PrepareData copies the subjects first; layOut() turns the copies into row numbers, and
 * RateColumn() fixes the columns. The setup steps take their places from these two, so they agree
 * as long as the copies and options stay unchanged. A Block refers into the copied lists and must
 * not outlive them. SetupBody attaches graph data to cells, and the Draw methods paint from such
 * data when a drawing request comes.
 */
#include "records/sheets/CReportIndRepMiniReport.h"

#include "classcontext/CClassContext.h"
#include "classdata/EvaluationMarks.h"
#include "common/ExactRates.h"
#include "common/HundredthsText.h"
#include "platform/paint/PaintContext.h"
#include "records/data/CIndRepTermEndOpinion.h"
#include "records/sheets/PupilSheetOwner.h"
#include "records/sheets/SheetFontStyles.h"
#include "records/sheets/UnitBar.h"
#include "reports/book/CPercentGraph.h"
#include "reports/book/CReportPage.h"
#include "reports/book/ReportOwner.h"
#include "reports/book/ReportView.h"
#include "reports/engine/CellTextLayout.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace records {

using namespace reports;

namespace {

constexpr ColorRef kIndRepMiniReportWhite = 0xFFFFFF;
constexpr ColorRef kIndRepMiniReportBlack = 0x000000;
constexpr ColorRef kIndRepMiniReportRed = 0x0000FF;
constexpr ColorRef kDarkBlue = 0x8B0000;
constexpr ColorRef kLightYellow = 0xE0FFFF;
constexpr ColorRef kGrey = 0xA9A9A9;
constexpr int kIndRepMiniReportCentred = kFormatCentre | kFormatMiddle;

// Row 2, between the pupil line and the first block, is a thin gap.
constexpr int kIndRepMiniReportTitleRow = 0;
constexpr int kIndRepMiniReportPupilRow = 1;
constexpr int kFirstBlockRow = 3;

// The position in kFonts is the font slot that SetupFonts registers, and the last number of a cell
// descriptor is such a slot. Inserting an entry in the middle would shift the fonts of all the
// later slots.
struct MiniFont {
    int size;  // tenths of a point
    int style;
};
constexpr int kPlain = kSheetPlain;
constexpr int kBold = kSheetBold;
constexpr int kSecond = kSheetSecondFace;
constexpr std::array<MiniFont, 17> kFonts{{{160, kBold},
                                           {100, kPlain},
                                           {80, kPlain},
                                           {60, kBold},
                                           {90, kSecond},
                                           {120, kBold},
                                           {100, kPlain},
                                           {120, kSecond},
                                           {70, kPlain},
                                           {65, kPlain},
                                           {80, kPlain},
                                           {120, kPlain},
                                           {70, kPlain},
                                           {110, kSecond},
                                           {105, kSecond},
                                           {100, kSecond},
                                           {90, kSecond}}};
// Slots for the unit sentences, at 11, 10.5, 10 and 9 points; UnitOpinionFont picks one of them.
constexpr int kOneLineFont = 13;
constexpr int kTwoLinesFont = 14;
constexpr int kThreeLinesFont = 15;
constexpr int kManyLinesFont = 16;

constexpr CellDescriptor kIndRepMiniReportTitle{
    0, kIndRepMiniReportTitleRow, nullptr, kIndRepMiniReportCentred, kIndRepMiniReportRed, kIndRepMiniReportWhite, 0};
constexpr CellDescriptor kPupil{
    0, kIndRepMiniReportPupilRow, nullptr, kFormatRight | kFormatMiddle, kIndRepMiniReportWhite, kIndRepMiniReportBlack,
    0};
constexpr CellDescriptor kSubjectName{0, -1, nullptr, kIndRepMiniReportCentred, kDarkBlue, kIndRepMiniReportWhite, 0};
constexpr CellDescriptor kIndRepMiniReportHeading{
    -1, -1, nullptr, kIndRepMiniReportCentred | kFormatWrap, kLightYellow, kIndRepMiniReportBlack, 2};
constexpr CellDescriptor kHundred{-1, -1, u"100%", kFormatRight | kFormatBottom, kLightYellow, kIndRepMiniReportRed, 3};
constexpr CellDescriptor kUnitTests{
    -1, -1, u"単元テストからの評価", kIndRepMiniReportCentred, kLightYellow, kIndRepMiniReportBlack, 1};
constexpr CellDescriptor kIndRepMiniReportUnitName{
    0, -1, nullptr, kFormatWrap | kFormatMiddle, kIndRepMiniReportWhite, kIndRepMiniReportBlack, 1};
constexpr CellDescriptor kIndRepMiniReportNumber{
    -1, -1, nullptr, kFormatRight | kFormatMiddle, kIndRepMiniReportWhite, kIndRepMiniReportBlack, 11};
constexpr CellDescriptor kDash{-1, -1, u"－", kIndRepMiniReportCentred, kIndRepMiniReportWhite, kIndRepMiniReportBlack,
                               11};
constexpr CellDescriptor kTotalName{
    0, -1, u"総合到達度", kFormatRight | kFormatMiddle, kIndRepMiniReportWhite, kIndRepMiniReportBlack, 1};
constexpr CellDescriptor kGreyArea{-1, -1, u"", 0, kGrey, kIndRepMiniReportBlack, 1};
constexpr CellDescriptor kSummary{
    -1, -1, u"総　評", kIndRepMiniReportCentred, kIndRepMiniReportBlack, kIndRepMiniReportWhite, 5};
constexpr CellDescriptor kTermOpinion{-1, -1, nullptr, kFormatWrap, kIndRepMiniReportWhite, kIndRepMiniReportBlack, 7};
// Sentences and names are moved in from the left by kIndent, figures back from the right by the
// negative offset.
constexpr double kIndent = 1.6;
constexpr double kNumberOffset = -1.0;

// Row heights (mm).
constexpr double kIndRepMiniReportTitleHeight = 8;
constexpr double kGapHeight = 1;
constexpr double kIndRepMiniReportHeadingHeight = 9;
constexpr double kTotalHeight = 6;
constexpr double kLegendHeight = 8.5;

// Lines an opinion takes on the card: a line per so many characters, and a line feed starts one.
int LinesOf(const QString& text, int perLine) {
    // Rounds up per part: 72 characters at 35 a line give (72 + 34) / 35 = 3 lines. An empty part
    // still counts as one, so an empty text gives 1. perLine must be above 0. Carriage returns are
    // dropped first so that they do not count as characters.
    int lines = 0;
    for (const QString& part : QString(text).remove(u'\r').split(u'\n')) {
        lines += std::max<int>(1, static_cast<int>((part.size() + perLine - 1) / perLine));
    }
    return lines;
}

// Removes carriage returns as LinesOf does, so the printed text is the one that was counted; line
// feeds stay.
QString ShownText(const QString& text) {
    return QString(text).remove(u'\r');
}

// The unit rows of the one-example card and their sentence column: the card's own heights, in millimetres.
constexpr double kOneExampleRowHeight = 7;
constexpr double kTwoExamplesRowHeight = 15;
// SetupColumnWidths gives the column this width, and UnitRowHeight counts characters per line from
// it. Both must use the same value or rows come out too low for their text.
constexpr double kSentenceColumnWidth = 114;
constexpr double kMillimetresPerPoint = 25.4 / 72;
// A line of the sentence font at the printer takes this many times its size, the gap to the next line included.
constexpr double kLinePitch = 1.5;

// The height a unit's row needs to hold its sentence whole at the legible share of its font's size (whole points,
// as the cell shrinks by points), or the card's own height when that holds it: a long sentence is carried on over
// the lines of a taller row rather than shrunk past reading.
double UnitRowHeight(const QString& sentence, int fontTenths, double cardHeight) {
    // If the points came to 8, a character would be 2.82 mm wide and (114 - 1.6) / 2.82 would
    // allow 39 a line. A sentence of 100 characters takes 3 lines, 4 with the spare one, and 4 x
    // 2.82 x 1.5 = 16.9 mm, more than the 15 mm row of two examples, so the row grows.
    const double points = std::ceil(fontTenths / 10.0 * kLegibleShare);
    const double em = points * kMillimetresPerPoint;
    // At least 1, because LinesOf divides by it.
    const int perLine = std::max(1, static_cast<int>((kSentenceColumnWidth - kIndent) / em));
    // One line more than the count: the no-begin rule and the measured widths can each push a character on.
    const int lines = LinesOf(sentence, perLine) + 1;
    return std::max(cardHeight, lines * em * kLinePitch);
}

}  // namespace

CReportIndRepMiniReport::CReportIndRepMiniReport(CReportBook& book, const ReportSource& source, ReportView* view,
                                                 const PupilSheetOwner& owner, const CDbPersonalUnitReport* unit)
    : CReportMiniReportBase(book, source, view, owner) {
    SetUnitSource(unit);
    SetPrintDateAndPageNumber(true, false);
    SetPortrait();
}

// A subject counts as drawn under the conditions that give it a block: it is ticked, belongs to
// the card's subjects and has a slot in the unit data. An opinion stored for any other subject
// does not make the card worth showing, since there is no block to print it in.
bool CReportIndRepMiniReport::ShowsASubject() const {
    const auto drawn = [this](int subjectCode) {
        const CDbPersonalUnitReport* unit = unitSource();
        return unit && owner().IsSubjectSelected(subjectCode) &&
               std::find(kCardSubjects.begin(), kCardSubjects.end(), subjectCode) != kCardSubjects.end() &&
               std::any_of(unit->subjects().begin(), unit->subjects().end(),
                           [&](const _stUnitReportSubject& s) { return s.subjectCode == subjectCode; });
    };
    return RatesATickedUnit() || RatesATickedViewpoint() || WritesAnOpinionOf(drawn) ||
           (unitSource() && unitSource()->StoresAUnitOpinionOf(drawn, twoExamples()));
}

bool CReportIndRepMiniReport::twoExamples() const {
    return options().material == kMiniTwoExamples;
}

// Any other marker option means no reference column, no marker in the bars and a card one column
// narrower.
bool CReportIndRepMiniReport::hasMarker() const {
    return options().marker == kMiniClassAverage || options().marker == kMiniExpectedScore;
}

// The reference value, when shown, takes column 4 and moves the rate to 5. The rest is counted
// from the rate column c: the bar from c + 1 to c + 8 and the sentence at c + 9, which is column
// 14 with a marker and 13 without.
int CReportIndRepMiniReport::RateColumn() const {
    return hasMarker() ? 5 : 4;
}

// Copies the subjects in the order of kCardSubjects, not that of the data. Card subjects without a
// slot are passed over, and the first slot wins if a code occurs twice. Clearing first keeps a
// repeated call from adding the subjects again.
void CReportIndRepMiniReport::PrepareData() {
    m_subjects.clear();
    if (const CDbPersonalUnitReport* unit = unitSource()) {
        for (const int code : kCardSubjects) {
            for (const _stUnitReportSubject& slot : unit->subjects()) {
                if (slot.subjectCode == code) {
                    m_subjects.push_back(slot);
                    break;
                }
            }
        }
    }
    CopyViewpointSubjects();
}

// A first subject with four units gets heading 3, units 4 to 7, total 8, graph 9 and opinion 10,
// and the next block starts at 11. Unticked subjects take no rows.
std::vector<CReportIndRepMiniReport::Block> CReportIndRepMiniReport::layOut() const {
    std::vector<Block> blocks;
    int row = kFirstBlockRow;
    for (size_t i = 0; i < m_subjects.size(); ++i) {
        const int code = m_subjects[i].subjectCode;
        if (!owner().IsSubjectSelected(code)) {
            continue;
        }
        Block b;
        // The index points into m_subjects, which also holds the unticked subjects, so it is not
        // the number of the block on the card.
        b.subject = i;
        for (const _stPointReportSubject& v : m_viewpointSubjects) {
            if (v.subjectCode == code) {
                // A pointer into m_viewpointSubjects, valid until that list is filled again.
                b.viewpoints = &v;
            }
        }
        b.heading = row;
        b.total = row + 1 + static_cast<int>(m_subjects[i].units.size());
        b.graph = b.total + 1;
        b.opinion = b.graph + 1;
        row = b.opinion + 1;
        blocks.push_back(b);
    }
    return blocks;
}

// The row of the gap under the last block; the legend goes one row further down. Without blocks it
// is the first block row.
int CReportIndRepMiniReport::endRow(const std::vector<Block>& blocks) const {
    return blocks.empty() ? kFirstBlockRow : blocks.back().opinion + 1;
}

// Accepts null for a subject without viewpoints. SetupBody asks here first, so a subject with
// nothing to chart gets neither list nor chart.
bool CReportIndRepMiniReport::hasChartViewpoints(const _stPointReportSubject* block) const {
    if (!block) {
        return false;
    }
    for (const _stPointReportItem& v : block->viewpoints) {
        if (ChartShowsViewpoint(block->subjectCode, v)) {
            return true;
        }
    }
    return false;
}

// Chooses one font for the whole card from its longest unit sentence, so that all subjects print
// alike. With two examples, a longest text of 60 characters makes (60 + 34) / 35 = 2 lines and
// gives 10.5 points. With one example the choice is just between 10 points for a single line and 9
// for more.
int CReportIndRepMiniReport::UnitOpinionFont() const {
    const bool two = twoExamples();
    int most = 0;
    bool anyUnit = false;
    for (const _stUnitReportSubject& s : m_subjects) {
        if (!owner().IsSubjectSelected(s.subjectCode)) {
            continue;
        }
        for (const _stUnitReportUnit& u : s.units) {
            anyUnit = true;
            // Counted on the 言語 texts, whichever the card shows.
            most = std::max(most, two ? LinesOf(u.twoExamples, 35) : LinesOf(u.oneExample, 30));
        }
    }
    if (!anyUnit) {
        return kManyLinesFont;
    }
    if (!two) {
        return most <= 1 ? kThreeLinesFont : kManyLinesFont;
    }
    switch (most) {
        case 1:
            return kOneLineFont;
        case 2:
            return kTwoLinesFont;
        case 3:
            return kThreeLinesFont;
        default:
            return kManyLinesFont;
    }
}

int CReportIndRepMiniReport::SetupFonts() {
    for (size_t slot = 0; slot < kFonts.size(); ++slot) {
        book()->SetFontSlot(static_cast<int>(slot), kFonts[slot].size, kFonts[slot].style);
    }
    return 0;
}

int CReportIndRepMiniReport::SetupRowHeights() {
    CReportBook& b = *book();
    const int p = currentPage();
    b.SetRowHeight(p, 0, kIndRepMiniReportTitleHeight);
    b.SetRowHeight(p, 1, kIndRepMiniReportTitleHeight);
    b.SetRowHeight(p, 2, kGapHeight);
    const bool two = twoExamples();
    // Taken once for the card, as the result depends on all the ticked subjects and not on the
    // block at hand.
    const int opinionFont = UnitOpinionFont();
    const std::vector<Block> blocks = layOut();
    for (const Block& block : blocks) {
        b.SetRowHeight(p, block.heading, kIndRepMiniReportHeadingHeight);
        int row = block.heading + 1;
        for (const _stUnitReportUnit& u : m_subjects[block.subject].units) {
            // The height is measured on the sentence that will be printed, while the font was
            // chosen on the 言語 texts; a longer printed text is therefore met by a taller row.
            b.SetRowHeight(p, row++,
                           UnitRowHeight(ShownOpinion(u), kFonts[static_cast<size_t>(opinionFont)].size,
                                         two ? kTwoExamplesRowHeight : kOneExampleRowHeight));
        }
        b.SetRowHeight(p, block.total, kTotalHeight);
        // This thin row belongs to the graphs: SetupMerges joins it to the opinion row below,
        // giving them 1 + 35 = 36 mm with two examples or 1 + 25 = 26 mm with one.
        b.SetRowHeight(p, block.graph, kGapHeight);
        b.SetRowHeight(p, block.opinion, two ? 35 : 25);
    }
    const int end = endRow(blocks);
    b.SetRowHeight(p, end, kGapHeight);
    b.SetRowHeight(p, end + 1, kLegendHeight);
    return 0;
}

int CReportIndRepMiniReport::SetupColumnWidths() {
    CReportBook& b = *book();
    const int p = currentPage();
    const int c = RateColumn();
    for (int column = 0; column <= c; ++column) {
        b.SetColumnWidth(p, column, 10);
    }
    for (int column = c + 1; column <= c + 8; ++column) {
        // With a marker, the two middle bar columns shrink from 7 to 3 mm. That gives back 8 of
        // the 10 mm the reference column adds: up to the sentence the card is 60 + 48 = 108 mm
        // wide, against 50 + 56 = 106 mm without a marker.
        const bool narrow = hasMarker() && (column == c + 4 || column == c + 5);
        b.SetColumnWidth(p, column, narrow ? 3 : 7);
    }
    b.SetColumnWidth(p, c + 9, kSentenceColumnWidth);
    b.SetColumnWidth(p, c + 10, 10);
    // The column at c + 10 gets a width but lies outside the card's body, whose last column is the
    // sentence.
    m_lastColumn = c + 9;
    return 0;
}

int CReportIndRepMiniReport::SetupBorders() {
    CReportBook& b = *book();
    const int p = currentPage();
    const int c = RateColumn();
    constexpr int kAll = kSideTop | kSideBottom | kSideLeft | kSideRight;
    // ShowPupil reads these rows later, so they are collected afresh for the current layout.
    m_headingRows.clear();
    for (const Block& block : layOut()) {
        m_headingRows.push_back(block.heading);
        for (int row = block.heading; row <= block.total; ++row) {
            // The frames follow the merges of the unit rows: name, reference, rate, bar and
            // sentence. Without a marker column 4 is the rate itself, framed as column c. The
            // graph and opinion rows get no frame here.
            b.SetFrameBorder(p, 0, row, 3, row, kAll, kBorderThin);
            if (hasMarker()) {
                b.SetFrameBorder(p, 4, row, 4, row, kAll, kBorderThin);
            }
            b.SetFrameBorder(p, c, row, c, row, kAll, kBorderThin);
            b.SetFrameBorder(p, c + 1, row, c + 8, row, kAll, kBorderThin);
            b.SetFrameBorder(p, c + 9, row, c + 9, row, kAll, kBorderThin);
        }
    }
    return 0;
}

int CReportIndRepMiniReport::SetupMerges() {
    CReportBook& b = *book();
    const int p = currentPage();
    const int c = RateColumn();
    const int n = static_cast<int>(Title().size());
    // The title's span grows with its length: 4 columns up to 6 characters, then two fewer than
    // the characters (7 give 5, 14 give 12), and 12 beyond that.
    b.MergeCells(p, 0, kIndRepMiniReportTitleRow, n <= 6 ? 4 : (n > 14 ? 12 : n - 2), 1);
    // Spans the columns from 0 up to the sentence column, c + 10 of them.
    b.MergeCells(p, 0, kIndRepMiniReportPupilRow, hasMarker() ? 15 : 14, 1);
    const std::vector<Block> blocks = layOut();
    for (const Block& block : blocks) {
        b.MergeCells(p, 0, block.heading, 4, 1);
        // Leaves c + 1 and c + 8 as cells of their own on both sides of the graph title; the right
        // one carries "100%".
        b.MergeCells(p, c + 2, block.heading, 6, 1);
        for (int row = block.heading + 1; row < block.total; ++row) {
            b.MergeCells(p, 0, row, 4, 1);
            b.MergeCells(p, c + 1, row, 8, 1);
        }
        b.MergeCells(p, 0, block.total, 4, 1);
        b.MergeCells(p, c + 1, block.total, 5, 1);
        b.MergeCells(p, c + 6, block.total, 3, 1);
        b.MergeCells(p, 0, block.graph, 4, 2);
        // The chart runs from column 4 to c + 5 and the opinion from c + 6 to the sentence column,
        // so they meet without overlap. With a marker that is 4 to 10 and 11 to 14.
        b.MergeCells(p, 4, block.graph, c + 2, 2);
        b.MergeCells(p, c + 6, block.opinion, 4, 1);
    }
    if (!blocks.empty()) {
        b.MergeCells(p, 1, endRow(blocks) + 1, 13, 1);
    }
    return 0;
}

int CReportIndRepMiniReport::SetupHeadings() {
    PutCell(kIndRepMiniReportTitle, Title());
    PutCell(kPupil, PupilLine());
    // The title keeps to the top left of every printed sheet.
    if (CReportCell* cell = book()->GetCell(currentPage(), 0, kIndRepMiniReportTitleRow, false)) {
        cell->floatFlags = 9;
        cell->floatPosition = 0;
    }
    return 0;
}

void CReportIndRepMiniReport::putNumber(int column, int row, int value) {
    PutNumberWithOffsets(kIndRepMiniReportNumber, value, column, row, kNumberOffset, 0);
}

void CReportIndRepMiniReport::putPoints(int column, int row, long long hundredths) {
    PutCellWithOffsets(kIndRepMiniReportNumber, common::HundredthsText(hundredths), column, row, kNumberOffset, 0);
}

void CReportIndRepMiniReport::putDash(int column, int row) {
    PutCell(kDash, std::nullopt, column, row);
}

void CReportIndRepMiniReport::putHeadingRow(const Block& b) {
    const int c = RateColumn();
    const int r = b.heading;
    PutCell(kSubjectName, SubjectHeading(m_subjects[b.subject].subjectCode), 0, r);
    QString graph = u"到達度グラフ"_qs;
    // Without a marker neither branch runs, because column 4 then belongs to the rate.
    if (options().marker == kMiniClassAverage) {
        PutCell(kIndRepMiniReportHeading, u"学級平均"_qs, 4, r);
        graph += u"\n（▼=学級平均）"_qs;
    } else if (options().marker == kMiniExpectedScore) {
        PutCell(kIndRepMiniReportHeading, u"期待得点"_qs, 4, r);
        graph += u"\n（▼=期待得点）"_qs;
    }
    PutCell(kIndRepMiniReportHeading, u"到達度％"_qs, c, r);
    // This cell lies outside the merged graph title and is put empty so that it takes the
    // heading's colour.
    PutCell(kIndRepMiniReportHeading, QString(), c + 1, r);
    PutCell(kIndRepMiniReportHeading, graph, c + 2, r);
    // Kept off the border on its right, as the figures are.
    PutCellWithOffsets(kHundred, std::nullopt, c + 8, r, kNumberOffset, -0.5);
    PutCell(kUnitTests, std::nullopt, c + 9, r);
}

// SetupRowHeights measures with this choice and putUnitRows prints with it; picking the text
// elsewhere could give a row too low for its sentence.
const QString& CReportIndRepMiniReport::ShownOpinion(const _stUnitReportUnit& u) const {
    return ShownUnitOpinion(u, twoExamples(), options().languageCombined);
}

// Puts name, reference, rate, bar and sentence for each unit of the block. barId is the caller's
// running count, so bars of later blocks go on from the last number.
void CReportIndRepMiniReport::putUnitRows(const Block& b, int& barId, int opinionFont) {
    const int c = RateColumn();
    const bool zeroRule = absentCountsAsZero();
    const bool threeLevels = classdata::ClassEvaluationSteps(classContext()) == classdata::EvaluationSteps::Three;
    int row = b.heading + 1;
    for (const _stUnitReportUnit& u : m_subjects[b.subject].units) {
        PutCellWithOffsets(kIndRepMiniReportUnitName, u.unitName, 0, row, kIndent, 0);
        auto bar = std::make_unique<UnitBarData>();
        bar->markerSize = twoExamples() ? 2.5 : 1.5;
        if (options().marker == kMiniClassAverage) {
            if (u.hasClassAverage) {
                const int marker = u.classAveragePercent;
                putNumber(4, row, marker);
                bar->markerPercent = marker;
            } else {
                putDash(4, row);
            }
        } else if (options().marker == kMiniExpectedScore) {
            if (u.hasExpectedScore) {
                putPoints(4, row, u.expectedScore);
                // The marker is worked out from the unit's own expected score and own full marks,
                // not from the figure printed beside it.
                bar->markerPercent = ReferencePercent(u.ownExpectedScore, u.ownExpectedFullMarks);
            } else {
                putDash(4, row);
            }
        }
        // A unit without a rate keeps an empty bar.
        const std::optional<int> rate = UnitOwnPercent(u, zeroRule);
        bar->percent = rate.value_or(0);
        // The bar cannot tell a missing rate from 0, but the column can: it prints the dash for
        // the first and 0 for the second.
        if (rate) {
            putNumber(c, row, *rate);
        } else {
            putDash(c, row);
        }
        bar->colour = UnitBarColour(bar->percent, u, threeLevels);
        book()->AddCellGraph(currentPage(), c + 1, row, kMiniBarIds + barId++, std::move(bar));
        const QString& opinion = ShownOpinion(u);
        // Built here instead of among the constants because the font slot is known only once the
        // card's longest sentence is.
        const CellDescriptor text{
            c + 9,      row, nullptr, kFormatWrap | kFormatMiddle, kIndRepMiniReportWhite, kIndRepMiniReportBlack,
            opinionFont};
        PutCellWithOffsets(text, ShownText(opinion), c + 9, row, kIndent, 0);
        ++row;
    }
}

void CReportIndRepMiniReport::putTotalRow(const Block& b) {
    const int c = RateColumn();
    const int r = b.total;
    const _stUnitReportSubject& s = m_subjects[b.subject];
    const bool zeroRule = absentCountsAsZero();
    PutCell(kTotalName, std::nullopt, 0, r);
    if (options().marker == kMiniClassAverage) {
        // When absence counts as zero the class rate taken over the totals is used, otherwise the
        // one taken over the pupils. This is the same setting that decides the pupil's own total
        // below.
        const int rate = zeroRule ? s.rateByTotals : s.rateByPupils;
        if (rate < 0 || s.fullMarksTotal <= 0) {
            putDash(4, r);
        } else {
            putNumber(4, r, rate);
        }
    } else if (options().marker == kMiniExpectedScore) {
        long long expected = 0;
        // Tells a sum of 0 from having no expected score at all, which prints a dash.
        bool anyExpected = false;
        for (const _stUnitReportUnit& u : s.units) {
            // A unit weighted 0 is left out of the totals.
            if (u.hasExpectedScore && u.weight != 0) {
                expected += u.expectedScore;
                anyExpected = true;
            }
        }
        if (anyExpected) {
            putPoints(4, r, expected);
        } else {
            putDash(4, r);
        }
    }
    const std::optional<int> rate = PupilSubjectTotal(s, zeroRule).Percent();
    // A negative full marks total gives a dash even if the pupil's total has a rate.
    if (!rate || s.fullMarksTotal < 0) {
        putDash(c, r);
    } else {
        putNumber(c, r, *rate);
    }
    PutCell(kGreyArea, std::nullopt, c + 1, r);
    PutCell(kSummary, std::nullopt, c + 6, r);
}

int CReportIndRepMiniReport::SetupBody() {
    const int c = RateColumn();
    const int p = currentPage();
    const std::vector<Block> blocks = layOut();
    const int opinionFont = UnitOpinionFont();
    const classcontext::_stPupilInfo& pupil = PagePupil();
    int barId = 0;
    int chartId = kMiniChartIds;
    int listId = kMiniListIds;
    bool markerDrawn = false;
    // Breaks are offered at row 2 and after each block's opinion row, not between the units of a
    // subject.
    std::vector<int> rowBreaks{2};
    for (const Block& b : blocks) {
        putHeadingRow(b);
        putUnitRows(b, barId, opinionFont);
        putTotalRow(b);
        if (hasChartViewpoints(b.viewpoints)) {
            // The same viewpoints are attached twice: as a list in the name columns, built without
            // marker values, and as the chart beside it, which has them if the card shows a
            // marker.
            book()->AddCellGraph(p, 0, b.graph, listId++, ViewpointGraph(*b.viewpoints, false));
            std::unique_ptr<MiniReportGraphData> chart = ViewpointGraph(*b.viewpoints, hasMarker());
            // Has to be read before the chart is handed over on the next line. One chart with
            // marker values is enough for the legend to be told that a marker is drawn.
            markerDrawn = markerDrawn || !chart->markerValues.empty();
            book()->AddCellGraph(p, 4, b.graph, chartId++, std::move(chart));
        }
        const int subject = m_subjects[b.subject].subjectCode;
        // Without an opinion source the text is empty, but the cell is still put.
        const QString opinion = opinions() ? opinions()->GetOpinion(pupil.pupilId, TermCode(), subject) : QString();
        PutCellWithOffsets(kTermOpinion, ShownText(opinion), c + 6, b.opinion, kIndent, 0);
        rowBreaks.push_back(b.opinion + 1);
    }
    const int end = endRow(blocks);
    if (CReportPage* page = book()->pageAt(p)) {
        page->lastBodyColumn = c + 9;
        page->lastBodyRow = end;
        page->rowBreaks = std::move(rowBreaks);
        // The whole width from column 0 to the sentence is one stretch, with no break offered
        // inside it.
        page->columnBreaks = {0, c + 10};
    }
    if (owner().CountSelectedSubjects() != 0) {
        auto legend = std::make_unique<MiniReportGraphData>();
        legend->markerDrawn = markerDrawn;
        book()->AddCellGraph(p, 1, end + 1, kMiniLegendId, std::move(legend));
        if (CReportCell* cell = book()->GetCell(p, 1, end + 1, false)) {
            cell->used = true;
            cell->floatFlags = 5;
        }
    }
    return 0;
}

void CReportIndRepMiniReport::AfterBuild() {
    book()->SetPrintTitles(currentPage(), 0, 2);
}

int CReportIndRepMiniReport::ShowPupil(int pupilId) {
    // The build comes first: the loop below needs both the page and the heading rows that
    // SetupBorders recorded.
    BuildShownPage(pupilId);
    // On screen a line closes each heading's "100%" cell.
    for (const int row : m_headingRows) {
        book()->SetCellBorder(currentPage(), RateColumn() + 8, row, kSideBottom, kBorderThin);
    }
    ShowBuiltPage(currentPage());
    if (view()) {
        view()->SetZoomHint(85);
    }
    return 0;
}

void CReportIndRepMiniReport::DrawUnitBar(const ReportGraphDrawRequest& request) const {
    // The qualifier is needed: inside this method the bare name means the method itself, which
    // would call itself without end.
    records::DrawUnitBar(request);
}

void CReportIndRepMiniReport::DrawViewpointChart(const ReportGraphDrawRequest& request) const {
    const double ratio = twoExamples() ? 0.28 : 0.19;
    // The radius is a share of the cell's width, rounded up: 510 pixels give 143 with two examples
    // and 97 with one. The smaller share goes with the lower graph rows of the one-example card.
    const int radius = static_cast<int>(std::ceil(ratio * request.rect.width()));
    DrawChart(request, request.font(twoExamples() ? 10 : 9), radius);
}

void CReportIndRepMiniReport::DrawViewpointList(const ReportGraphDrawRequest& request) const {
    // The request carries general graph data, so data of another kind gives null here and nothing
    // is drawn; a missing context or font ends the call too.
    const auto* data = dynamic_cast<const MiniReportGraphData*>(request.data);
    const platform::paint::Font* font = request.font(twoExamples() ? 6 : 12);
    if (!data || !request.context || !font) {
        return;
    }
    PercentLegendSettings list;
    list.context = request.context;
    list.font = font;
    list.values = data->pupilValues;
    list.tags = data->labels;
    // Gives one empty name per label, so that names and tags have the same length.
    for (int i = 0; i < data->labels.size(); ++i) {
        list.names << QString();
    }
    list.boxBrushColour = request.dimmed ? 0xCFCFCF : 0xFFFFFF;
    list.boxPenColour = 0xFFFFFF;
    list.margin = 0;
    const int entry = request.context->MeasureText(percentLegendValue(list, 0), font, 0, false).height();
    // The list's height is n entries with half an entry between them: four entries of 20 pixels
    // give 20 x 5.5 = 110, that is 80 plus three gaps of 10. The first entry's height stands for
    // all of them.
    const double height = entry * (1.5 * data->labels.size() - 0.5);
    list.x = request.rect.left() + 3 * request.pixelsPerMm;
    // Centres the list in the cell: in one 200 pixels high, a list of 110 starts 45 below the top.
    list.y = request.rect.top() + (request.rect.height() - height) / 2;
    DrawPercentLegend(list);
}

void CReportIndRepMiniReport::DrawLegend(const ReportGraphDrawRequest& request) const {
    // Distances are given in millimetres and multiplied by pixelsPerMm, so the legend keeps its
    // printed size at any resolution.
    DrawChartLegend(request, request.font(8), request.rect.left(), request.rect.top() + 3 * request.pixelsPerMm,
                    25 * request.pixelsPerMm);
}

}  // namespace records
