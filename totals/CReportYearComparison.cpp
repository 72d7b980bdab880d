/*
 * Builds a sheet per grade that sets each pupil's results of this year beside those of earlier
 * years, five year columns to an item. The constructor reads the saved matches and the last-year
 * pupils they refer to; BuildPage derives the grade from the page, and the Setup methods size and
 * fill the table from m_data for that grade. lastYearRows joins the two sources by linking current
 * pupils to earlier records. Merges, headings and body each walk subjects and items in the same
 * order and must stay in step.
 */
#include "totals/CReportYearComparison.h"

#include "totals/CDbYearComparison.h"

#include <set>

namespace totals {

using namespace reports;
using namespace yearcomparison;

namespace {

constexpr int kYearComparisonSubjectRow = 0;
constexpr int kItemRow = 1;
constexpr int kYearComparisonYearRow = 2;
constexpr int kYearComparisonFirstPupilRow = 3;
constexpr int kLeadColumns = 5;
constexpr int kYearsPerItem = 5;
constexpr double kYearComparisonRowMm = 5;
constexpr double kLeadWidthsMm[kLeadColumns] = {18, 18, 18, 25, 40};
constexpr double kItemWidthMm = 9;
constexpr int kFontTenths = 130;
// On screen the grade, class and number keep a millimetre left, the code and the name a millimetre right.
constexpr double kNumberOffsetMm = -1.0;
constexpr double kTextOffsetMm = 1.0;

constexpr int kCellFormat = kFormatBottom | kFormatCentre;
// Shared by all cells of the sheet; the calls supply text and position.
constexpr CellDescriptor kCell{-1, -1, nullptr, kCellFormat, 0xFFFFFF, 0, 0};
constexpr const char16_t* kLeadHeadings[kLeadColumns] = {u"年", u"組", u"番号", u"ID", u"名前"};
constexpr int kYearComparisonAllSides = kSideTop | kSideBottom | kSideLeft | kSideRight;

// Adds up the items of all subjects. Null data counts as no items, which leaves just the lead
// columns.
int itemCount(const CDbYearComparison* data) {
    int items = 0;
    if (data) {
        for (const YearSubjectTable& t : data->subjectTables()) {
            items += static_cast<int>(t.items.size());
        }
    }
    return items;
}

}  // namespace

CReportYearComparison::CReportYearComparison(reports::CReportBook& book, const reports::ReportSource& source,
                                             reports::ReportView* view, const QString& interannualArchive)
    : CReportBase(book, source, view) {
    // If no matches can be read the list is empty, and the sheet shows this year's results alone.
    m_matches = ReadSavedMatches(interannualArchive).value_or(std::vector<SavedMatch>{});
    std::set<int> wanted;
    for (const SavedMatch& m : m_matches) {
        wanted.insert(m.lastYearId);
    }
    // The wanted ids are gathered first so that one read can be given all of them; with no match
    // the archive is not read a second time.
    if (!wanted.empty()) {
        m_lastYear = ReadLastYearPupils(interannualArchive, &wanted, true).value_or(LastYearGrades{});
    }
}

// Twelve items give 5 + 12 * 5 = 65 columns.
int CReportYearComparison::columnCount() const {
    return kLeadColumns + itemCount(m_data) * kYearsPerItem;
}

int CReportYearComparison::pupilRows() const {
    return m_data ? static_cast<int>(m_data->gradeResults(m_grade).size()) : 0;
}

int CReportYearComparison::BuildPage(int page) {
    // Page 0 is grade 1. This has to precede the base class's build, since pupilRows and the Setup
    // methods read m_grade.
    m_grade = page + 1;
    const int result = CReportBase::BuildPage(page);
    book()->SetSheetName(page, u"%1年"_qs.arg(m_grade));
    return result;
}

int CReportYearComparison::SetupFonts() {
    book()->SetFontSlot(0, kFontTenths, 0);
    return 0;
}

int CReportYearComparison::SetupRowHeights() {
    for (int r = 0; r < kYearComparisonFirstPupilRow + pupilRows(); ++r) {
        book()->SetRowHeight(currentPage(), r, kYearComparisonRowMm);
    }
    return 0;
}

int CReportYearComparison::SetupColumnWidths() {
    for (int c = 0; c < columnCount(); ++c) {
        book()->SetColumnWidth(currentPage(), c, c < kLeadColumns ? kLeadWidthsMm[c] : kItemWidthMm);
    }
    return 0;
}

int CReportYearComparison::SetupBorders() {
    reports::CReportBook& r = *book();
    const int p = currentPage();
    const int columns = columnCount();
    // Without items there are no columns right of the lead ones, and the block would have no
    // width.
    if (columns > kLeadColumns) {
        r.SetBlockBorder(p, kLeadColumns, kYearComparisonSubjectRow, columns - kLeadColumns,
                         kYearComparisonFirstPupilRow, kYearComparisonAllSides, kBorderThin);
    }
    // The lead columns have their headings in the year row, so the two rows above them stay
    // without lines.
    r.SetBlockBorder(p, 0, kYearComparisonYearRow, kLeadColumns, 1, kYearComparisonAllSides, kBorderThin);
    if (pupilRows() > 0) {
        r.SetBlockBorder(p, 0, kYearComparisonFirstPupilRow, columns, pupilRows(), kYearComparisonAllSides,
                         kBorderThin);
    }
    return 0;
}

int CReportYearComparison::SetupMerges() {
    if (!m_data) {
        return 0;
    }
    int column = kLeadColumns;
    for (const YearSubjectTable& t : m_data->subjectTables()) {
        // A first subject with two items spans columns 5 to 14, and its items start at 5 and 10.
        book()->MergeCells(currentPage(), column, kYearComparisonSubjectRow,
                           static_cast<int>(t.items.size()) * kYearsPerItem, 1);
        for (size_t i = 0; i < t.items.size(); ++i, column += kYearsPerItem) {
            book()->MergeCells(currentPage(), column, kItemRow, kYearsPerItem, 1);
        }
    }
    return 0;
}

int CReportYearComparison::SetupHeadings() {
    for (int c = 0; c < kLeadColumns; ++c) {
        PutCell(kCell, QString::fromUtf16(kLeadHeadings[c]), c, kYearComparisonYearRow);
    }
    if (!m_data) {
        return 0;
    }
    int column = kLeadColumns;
    for (const YearSubjectTable& t : m_data->subjectTables()) {
        PutCell(kCell, t.name, column, kYearComparisonSubjectRow);
        for (const YearItem& item : t.items) {
            PutCell(kCell, item.name, column, kItemRow);
            // Only this loop moves the column on, so subject and item names land in the first cell
            // of their merged blocks, and after five years the column stands at the next item.
            for (int y = 1; y <= kYearsPerItem; ++y, ++column) {
                PutCell(kCell, u"%1年"_qs.arg(y), column, kYearComparisonYearRow);
            }
        }
    }
    return 0;
}

// Returns an entry per pupil in the order of gradeResults, null where no earlier record is linked.
// The pointers lead into m_lastYear and hold only while it is unchanged. m_data must not be null,
// which SetupBody checks beforehand.
std::vector<const LastYearPupil*> CReportYearComparison::lastYearRows() const {
    const std::vector<YearResults>& pupils = m_data->gradeResults(m_grade);
    std::vector<const LastYearPupil*> rows(pupils.size(), nullptr);
    // First-year pupils have no earlier year to show.
    if (m_grade < 2) {
        return rows;
    }
    const LastYearGrade& below = m_lastYear[static_cast<size_t>(m_grade - 1)];
    for (size_t p = 0; p < pupils.size(); ++p) {
        for (const SavedMatch& m : m_matches) {
            // Grade, class and pupil id must all agree.
            if (m.grade != m_grade || m.className != pupils[p].className || m.pupilId != pupils[p].pupilId) {
                continue;
            }
            // The search ends only when the record is found. A match whose lastYearId is not in
            // this grade's records is passed over, and a later match for the same pupil can still
            // serve.
            if (const auto found = below.find(m.lastYearId); found != below.end()) {
                rows[p] = &found->second;
                break;
            }
        }
    }
    return rows;
}

int CReportYearComparison::SetupBody() {
    if (!m_data) {
        return 0;
    }
    const std::vector<YearResults>& pupils = m_data->gradeResults(m_grade);
    const std::vector<const LastYearPupil*> lastYear = lastYearRows();
    for (size_t p = 0; p < pupils.size(); ++p) {
        const YearResults& pupil = pupils[p];
        const int row = kYearComparisonFirstPupilRow + static_cast<int>(p);
        PutCellWithOffsets(kCell, QString::number(pupil.grade), 0, row, kNumberOffsetMm, 0);
        PutCellWithOffsets(kCell, pupil.className, 1, row, kNumberOffsetMm, 0);
        PutCellWithOffsets(kCell, QString::number(pupil.number), 2, row, kNumberOffsetMm, 0);
        PutCellWithOffsets(kCell, pupil.code, 3, row, kTextOffsetMm, 0);
        PutCellWithOffsets(kCell, pupil.name, 4, row, kTextOffsetMm, 0);
        int column = kLeadColumns;
        for (size_t s = 0; s < m_data->subjectTables().size(); ++s) {
            const size_t items = m_data->subjectTables()[s].items.size();
            for (size_t i = 0; i < items; ++i, column += kYearsPerItem) {
                const SubjectYear& now = pupil.year[s];
                // This year's value goes into the column of the pupil's grade: in grade 3, an item
                // starting at column 10 has it in column 12. Empty or absent values leave the cell
                // unwritten.
                if (i < now.size() && !now[i].isEmpty()) {
                    PutCell(kCell, now[i], column + m_grade - 1, row);
                }
                const LastYearPupil* before = lastYear[p];
                // Earlier years fill the columns to the left, 10 and 11 in that case. The bound y
                // < m_grade keeps them off this year's column even if the record holds more years,
                // and a pupil without a record skips the loop.
                for (int y = 1; before && y < m_grade && y <= static_cast<int>(before->years.size()); ++y) {
                    const SubjectYear& old = before->years[static_cast<size_t>(y - 1)][s];
                    if (i < old.size() && !old[i].isEmpty()) {
                        PutCell(kCell, old[i], column + y - 1, row);
                    }
                }
            }
        }
    }
    return 0;
}

}  // namespace totals
