/*
 * Lays out one pupil's marks over six school years as a table: four heading rows, then a block of
 * rows for each chosen subject that has a viewpoint to show. shownItems decides which viewpoints
 * get a row; lastRow, SetupExtras and VisitEntries each add up its counts from the same first row,
 * so names, borders and marks meet on the same rows. VisitEntries is the one walk over the marks:
 * SetupBody writes what it yields, HoldsAMark only looks for a real mark. Both need the data, the
 * subjects and the merge choice set beforehand.
 */
#include "totals/CReportYearComparisonPerformanceTransition.h"

#include "common/EnteredText.h"
#include "reports/book/CReportPage.h"
#include "store/ClassValues.h"
#include "totals/CDbYearComparison.h"

namespace totals {

using namespace reports;
using namespace yearcomparison;

namespace {

constexpr int kTransitionTitleRow = 0;
constexpr int kPupilRow = 1;
constexpr int kTransitionYearRow = 2;
constexpr int kKindRow = 3;
constexpr int kFirstBlockRow = 4;
// Two name columns and two for each of the kYears years: 2 + 2 × 6 = 14, so the two constants
// change together.
constexpr int kColumns = 14;
constexpr int kYears = 6;
constexpr double kTopRowsMm = 10;
constexpr double kTransitionRowMm = 5.75;
constexpr double kSubjectWidthMm = 10;
constexpr double kViewpointWidthMm = 18;
constexpr double kYearWidthMm = 12.8;
constexpr int kTransitionAllSides = kSideTop | kSideBottom | kSideLeft | kSideRight;
// The header position kinds of the title and the pupil line.
constexpr int kHeaderTopLeft = 9;
constexpr int kHeaderTopRight = 10;
// The first and second years have no 評定: their cells are struck through.
constexpr int kFirstRatedYear = 3;
using store::classxml::kKanjiViewpoint;
using store::classxml::kLanguageViewpoint;
using store::classxml::kWordsViewpoint;

constexpr ColorRef kTransitionWhite = 0xFFFFFF;
constexpr ColorRef kTransitionRed = 0x0000FF;
constexpr CellDescriptor kTransitionTitle{
    0, kTransitionTitleRow, u"成績推移表", kFormatCentre | kFormatMiddle, kTransitionRed, kTransitionWhite, 0};
constexpr CellDescriptor kPupilLine{0, kPupilRow, nullptr, kFormatRight | kFormatMiddle, kTransitionWhite, 0, 1};
constexpr CellDescriptor kText{-1, -1, nullptr, kFormatCentre | kFormatMiddle, kTransitionWhite, 0, 2};
constexpr CellDescriptor kVertical{-1, -1, nullptr, kFormatCentre | kFormatMiddle | kFormatVertical, kTransitionWhite,
                                   0,  2};
constexpr CellDescriptor kRating{-1, -1, nullptr, kFormatCentre | kFormatMiddle, kTransitionWhite, 0, 3};

struct TransitionFontSlot {
    int slot;
    int tenths;
    int style;
};
constexpr TransitionFontSlot kTransitionFonts[] = {{0, 180, 5}, {1, 180, 5}, {2, 110, 4}, {3, 180, 4}};

}  // namespace

CReportYearComparisonPerformanceTransition::CReportYearComparisonPerformanceTransition(
    reports::CReportBook& book, const reports::ReportSource& source, reports::ReportView* view)
    : CReportBase(book, source, view) {}

// Gives positions in the subject's item table, not codes; the same positions index a pupil's entry
// of a school year. The last item is left out because VisitEntries takes it as the rating, and
// writing the bound as i + 1 keeps an empty table from wrapping around.
std::vector<size_t> CReportYearComparisonPerformanceTransition::shownItems(size_t subject) const {
    std::vector<size_t> items;
    if (!m_data) {
        return items;
    }
    const YearSubjectTable& table = m_data->subjectTables()[subject];
    // A row per viewpoint of the class: a stored mark of a viewpoint the class no longer has gets no row of its own,
    // and no other viewpoint's row either; every mark stays on the row of its code.
    for (size_t i = 0; i + 1 < table.items.size(); ++i) {
        const int code = table.items[i].code;
        // With merging on, the two single viewpoints are dropped; with it off, the merged one is,
        // so the two forms do not stand side by side.
        const bool hidden = m_merge ? code == kKanjiViewpoint || code == kWordsViewpoint : code == kLanguageViewpoint;
        if (!hidden && table.items[i].listed) {
            items.push_back(i);
        }
    }
    return items;
}

// Two chosen subjects with 4 and 3 viewpoints give 4 + 4 + 3 = 11: the blocks take rows 4 to 10,
// and row 11 is the spacer SetupExtras adds.
int CReportYearComparisonPerformanceTransition::lastRow() const {
    int row = kFirstBlockRow;
    for (size_t s = 0; s < static_cast<size_t>(kSubjectCount); ++s) {
        if (chosen(s)) {
            row += static_cast<int>(shownItems(s).size());
        }
    }
    return row;
}

int CReportYearComparisonPerformanceTransition::SetupFonts() {
    for (const TransitionFontSlot& f : kTransitionFonts) {
        book()->SetFontSlot(f.slot, f.tenths, f.style);
    }
    return 0;
}

int CReportYearComparisonPerformanceTransition::SetupRowHeights() {
    reports::CReportBook& r = *book();
    r.SetRowHeight(currentPage(), kTransitionTitleRow, kTopRowsMm);
    r.SetRowHeight(currentPage(), kPupilRow, kTopRowsMm);
    r.SetRowHeight(currentPage(), kTransitionYearRow, kTransitionRowMm);
    r.SetRowHeight(currentPage(), kKindRow, kTransitionRowMm);
    return 0;
}

int CReportYearComparisonPerformanceTransition::SetupColumnWidths() {
    reports::CReportBook& r = *book();
    r.SetColumnWidth(currentPage(), 0, kSubjectWidthMm);
    r.SetColumnWidth(currentPage(), 1, kViewpointWidthMm);
    for (int c = 2; c < kColumns; ++c) {
        r.SetColumnWidth(currentPage(), c, kYearWidthMm);
    }
    return 0;
}

int CReportYearComparisonPerformanceTransition::SetupBorders() {
    book()->SetBlockBorder(currentPage(), 0, kTransitionYearRow, kColumns, 2, kTransitionAllSides, kBorderThin);
    return 0;
}

int CReportYearComparisonPerformanceTransition::SetupMerges() {
    reports::CReportBook& r = *book();
    const int p = currentPage();
    r.MergeCells(p, 0, kTransitionTitleRow, 3, 1);
    r.MergeCells(p, 0, kPupilRow, kColumns, 1);
    r.MergeCells(p, 0, kTransitionYearRow, 1, 2);
    r.MergeCells(p, 1, kTransitionYearRow, 1, 2);
    // Each year heading spans its 評価 and 評定 columns: year 3 sits on columns 6 and 7.
    for (int c = 2; c < kColumns; c += 2) {
        r.MergeCells(p, c, kTransitionYearRow, 2, 1);
    }
    return 0;
}

int CReportYearComparisonPerformanceTransition::SetupHeadings() {
    reports::CReportBook& r = *book();
    const int p = currentPage();
    if (CReportPage* page = r.GetPage(p)) {
        page->columnBreaks = {2};
        // Assigned afresh, so a second layout does not pile up breaks. SetupExtras appends the end
        // of each block to this list and therefore has to run after this method, or its breaks are
        // lost.
        page->rowBreaks = {kFirstBlockRow};
        for (int y = 1; y <= kYears; ++y) {
            page->columnBreaks.push_back(2 * y);
        }
        page->columnBreaks.push_back(kColumns);
    }
    r.SetPrintTitles(p, 2, kFirstBlockRow);
    book()->centre = true;
    PutCell(kTransitionTitle);
    if (m_pupil) {
        PutCell(
            kPupilLine,
            u"%1年%2組%3番 %4"_qs.arg(m_pupil->grade).arg(m_pupil->className).arg(m_pupil->number).arg(m_pupil->name));
    }
    // The title keeps to the left edge and the pupil line to the right edge of every sheet, whole.
    for (const auto& [row, kind] :
         {std::pair{kTransitionTitleRow, kHeaderTopLeft}, std::pair{kPupilRow, kHeaderTopRight}}) {
        if (CReportCell* cell = r.GetCell(p, 0, row, true)) {
            cell->floatFlags = kind;
            cell->floatPosition = 0;
        }
    }
    PutCell(kVertical, u"教科"_qs, 0, kTransitionYearRow);
    PutCell(kText, u"観点"_qs, 1, kTransitionYearRow);
    for (int y = 1; y <= kYears; ++y) {
        PutCell(kText, u"%1年"_qs.arg(y), 2 * y, kTransitionYearRow);
        PutCell(kText, u"評価"_qs, 2 * y, kKindRow);
        PutCell(kText, u"評定"_qs, 2 * y + 1, kKindRow);
    }
    return 0;
}

int CReportYearComparisonPerformanceTransition::SetupExtras() {
    if (!m_data) {
        return 0;
    }
    reports::CReportBook& r = *book();
    const int p = currentPage();
    CReportPage* page = r.GetPage(p);
    int row = kFirstBlockRow;
    for (size_t s = 0; s < static_cast<size_t>(kSubjectCount); ++s) {
        if (!chosen(s)) {
            continue;
        }
        const YearSubjectTable& table = m_data->subjectTables()[s];
        const std::vector<size_t> items = shownItems(s);
        // Skipped before anything is merged or framed, since a block of zero rows has no cell to
        // hold the subject's name.
        if (items.empty()) {
            continue;
        }
        const int rows = static_cast<int>(items.size());
        for (int i = 0; i < rows; ++i) {
            r.SetRowHeight(p, row + i, kTransitionRowMm);
            PutCell(kText, table.items[items[static_cast<size_t>(i)]].name, 1, row + i);
        }
        r.MergeCells(p, 0, row, 1, rows);
        PutCell(kVertical, table.name, 0, row);
        // A year has one rating per subject, so its column is merged over the block, and
        // VisitEntries hands the rating to the block's first row.
        for (int c = 3; c < kColumns; c += 2) {
            r.MergeCells(p, c, row, 1, rows);
        }
        r.SetBlockBorder(p, 0, row, kColumns, rows, kTransitionAllSides, kBorderThin);
        for (int y = 1; y < kFirstRatedYear; ++y) {
            r.SetCellBorder(p, 2 * y + 1, row, kSideRising, kBorderThin);
        }
        row += rows;
        if (page) {
            page->rowBreaks.push_back(row);
        }
    }
    // The spacer row below the table holds nothing: a break after it would print it alone on a sheet of headings
    // whenever the table just fits the paper.
    r.SetRowHeight(p, row, kTransitionRowMm);
    return 0;
}

// The visitor always returns true, so the walk runs to its end; a pupil whose history is not built
// leaves the body empty.
int CReportYearComparisonPerformanceTransition::SetupBody() {
    if (!m_data || !m_pupil || !m_pupil->history.built) {
        return 0;
    }
    VisitEntries(*m_pupil, [this](bool rating, const QString& text, int column, int row) {
        PutCell(rating ? kRating : kText, text, column, row);
        return true;
    });
    return 0;
}

// Tests the pupil passed in, not the one set for the page, so it can be asked before SetPupil. The
// walk ends at the first entry other than a dash: "-", "-", "A" stops at the third. With no
// entries at all the answer is false.
bool CReportYearComparisonPerformanceTransition::HoldsAMark(const TransitionPupil& pupil) const {
    bool found = false;
    // "-" is the mark of none: a page of dashes alone holds no mark.
    VisitEntries(pupil, [&found](bool, const QString& text, int, int) {
        found = text.trimmed() != u"-";
        return !found;
    });
    return found;
}

// Goes subject by subject, then year by year, handing over the viewpoints of a year before its
// rating. Entries that hold nothing are passed over without a call. A false from put ends the
// whole walk, not just the current subject.
void CReportYearComparisonPerformanceTransition::VisitEntries(const TransitionPupil& pupil,
                                                              const EntryVisitor& put) const {
    if (!m_data || !pupil.history.built) {
        return;
    }
    int row = kFirstBlockRow;
    for (size_t s = 0; s < static_cast<size_t>(kSubjectCount); ++s) {
        if (!chosen(s)) {
            continue;
        }
        const std::vector<size_t> items = shownItems(s);
        const std::vector<SubjectYear>& years = pupil.history.subjects[s];
        // An empty table wraps this to the largest size_t, which the test against entry.size()
        // below turns away.
        const size_t ratingAt = m_data->subjectTables()[s].items.size() - 1;
        for (size_t i = 0; i < years.size() && i < static_cast<size_t>(kYears); ++i) {
            const SubjectYear& entry = years[i];
            // i counts from 0: the third year has i = 2 and column 2 + 2 × 2 = 6, with its rating
            // in column 7.
            const int column = 2 + 2 * static_cast<int>(i);
            for (size_t k = 0; k < items.size(); ++k) {
                if (items[k] < entry.size() && common::HoldsAnEntry(entry[items[k]]) &&
                    !put(false, entry[items[k]], column, row + static_cast<int>(k))) {
                    return;
                }
            }
            // A rating stored for a year before kFirstRatedYear is ignored, as its cell is struck
            // through. The test on items matters because a subject without rows has no block: its
            // rating would land on the first row of the next subject.
            if (static_cast<int>(i) + 1 >= kFirstRatedYear && ratingAt < entry.size() &&
                common::HoldsAnEntry(entry[ratingAt]) && !items.empty() &&
                !put(true, entry[ratingAt], column + 1, row)) {
                return;
            }
        }
        row += static_cast<int>(items.size());
    }
}

}  // namespace totals
