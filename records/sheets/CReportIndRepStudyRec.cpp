/*
 * Builds a page showing one pupil's marks: the class's viewpoints run down, the levels of each
 * term and a year column run across. BuildPage first fixes the pupil, the number of levels and the
 * number of terms, since nearly all the positions worked out by the Setup methods depend on them.
 * Those methods share two results: SetupBorders stores the table's size, which SetupMerges,
 * SetupNotes and the end of BuildPage read, and SetupExtras fills m_rows, by which SetupBody finds
 * the row of a mark. The screen supplies the wording, the saved marks and the test results
 * beforehand through SetLists and SetResults, and the owner decides which subjects are ticked.
 */
#include "records/sheets/CReportIndRepStudyRec.h"

#include "classcontext/CClassContext.h"
#include "classdata/DisplayTables.h"
#include "classdata/EvaluationMarks.h"
#include "records/sheets/CReportPersonalBase.h"
#include "records/sheets/HeaderPlacement.h"
#include "records/sheets/PupilSheetOwner.h"
#include "records/sheets/SheetFontStyles.h"
#include "reports/book/CReportCell.h"
#include "reports/book/ReportConstants.h"

#include <array>
#include <set>

namespace records {

using namespace reports;

namespace {

constexpr ColorRef kStudyWhite = 0xFFFFFF;
constexpr ColorRef kStudyBlack = 0x000000;
constexpr ColorRef kStudyRed = 0x0000FF;
constexpr int kStudyFirstRow = 5;
// Column 0 holds the subject and columns 1 to 8 the wording, so the levels start at 9.
// levelColumn() and yearColumn() in the header carry this layout as the literals 8 and 9 and must
// change together with it.
constexpr int kStudyFirstLevelColumn = 9;
constexpr int kStudyWordingColumns = 8;
constexpr int kStudyTitleColumns = 9;
constexpr int kStudyTitleRows = 5;
constexpr int kStudyShortLabel = 5;
constexpr int kStudyFiveLevels = 5;
constexpr int kStudyThreeTerms = 3;
constexpr int kStudyAllSides = kSideTop | kSideBottom | kSideLeft | kSideRight;

// In these descriptors -1 stands for a column or row that the call supplies, and nullptr for a
// text that it supplies. The two colours are the background and then the text, and the last number
// is a slot of kStudyFonts.
const CellDescriptor kStudyTitle{0, 0, nullptr, 0x14, kStudyRed, kStudyWhite, 2};
const CellDescriptor kStudyPupil{0, 1, nullptr, 0x24, kStudyWhite, kStudyBlack, 2};
const CellDescriptor kStudyWording{-1, -1, nullptr, 0x06, kStudyWhite, kStudyBlack, 1};
const CellDescriptor kStudySubject{0, -1, nullptr, 0x15, kStudyWhite, kStudyBlack, 0};
const CellDescriptor kStudyTermName{-1, 3, nullptr, 0x14, kStudyWhite, kStudyBlack, 0};
// Two descriptors that differ only in their font: slot 3 at 7.5 points for short level names, slot
// 4 at 6.7 points for long ones.
const CellDescriptor kStudyShortLevel{-1, 4, nullptr, 0x11, kStudyWhite, kStudyBlack, 3};
const CellDescriptor kStudyLongLevel{-1, 4, nullptr, 0x11, kStudyWhite, kStudyBlack, 4};
const CellDescriptor kStudyYearHeading{-1, 3, u"年間評価", 0x15, kStudyBlack, kStudyWhite, 8};
const CellDescriptor kStudyCircle{-1, -1, u"○", 0x14, kStudyWhite, kStudyBlack, 0};
const CellDescriptor kStudyYearMark{-1, -1, nullptr, 0x14, kStudyWhite, kStudyBlack, 8};
const CellDescriptor kStudyLegend{0, -1, nullptr, 0x24, kStudyWhite, kStudyBlack, 5};
// Both captions have a fixed place and text, so BuildPage can put them in one call without
// overrides.
const std::array<CellDescriptor, 2> kStudyCaptions{
    {{1, 3, u"評価の観点", 0x14, kStudyWhite, kStudyBlack, 6}, {0, 3, u"教科", 0x15, kStudyWhite, kStudyBlack, 0}}};

// One font of the sheet; the slot is the number by which the cell descriptors above choose it.
struct StudyFont {
    int slot;
    int size;  // tenths of a point
    int style;
};
constexpr std::array<StudyFont, 9> kStudyFonts{{{0, 97, kSheetPlain},
                                                {1, 82, kSheetSecondFace},
                                                {2, 142, kSheetBold},
                                                {3, 75, kSheetPlain},
                                                {4, 67, kSheetPlain},
                                                {5, 90, kSheetPlain},
                                                {6, 140, kSheetPlain},
                                                {7, 110, kSheetBold},
                                                {8, 97, kSheetBold}}};

const std::array<const char16_t*, 3> kStudyThreeTermNames{u"１学期", u"２学期", u"３学期"};
const std::array<const char16_t*, 2> kStudyTwoTermNames{u"前期", u"後期"};
// Names in column order, left to right; SetupHeadings reads them at level - 1. The year legends
// below spell out the same names beside their letters, so a changed name has to be changed in both
// places.
const std::array<const char16_t*, 3> kStudyThreeLevelNames{u"よくできた", u"できた", u"もうすこし"};
const std::array<const char16_t*, 5> kStudyFiveLevelNames{u"とてもよくできた", u"よくできた", u"できた", u"もうすこし",
                                                          u"がんばりましょう"};
constexpr char16_t kStudyThreeLevelLegend[] = u"年間評価 A=よくできた B=できた C=もうすこし";
constexpr char16_t kStudyFiveLevelLegend[] =
    u"年間評価 A=とてもよくできた B=よくできた C=できた D=もうすこし E=がんばりましょう";

// The term index of a period: 1 to 3 for 期コード 1 to 3, 1 and 2 for 前期 (4) and 後期 (5).
int studyTermOf(int period) {
    // 4 - 3 gives 1 and 5 - 3 gives 2, so both kinds of period share the same columns. The result
    // is not limited here; putTermMark drops a term the page does not have.
    return period <= kStudyThreeTerms ? period : period - kStudyThreeTerms;
}

}  // namespace

CReportIndRepStudyRec::CReportIndRepStudyRec(CReportBook& book, const ReportSource& source, ReportView* view,
                                             const PupilSheetOwner& owner)
    : CReportBase(book, source, view), m_owner(owner) {
    // The pages are made once here; ShowPupil and BuildPage only address them by index.
    for (int page = 0; page < kPupilPages; ++page) {
        book.InsertPage(page);
    }
}

void CReportIndRepStudyRec::SetLists(std::shared_ptr<const StudyWording> wording,
                                     std::shared_ptr<const StudyEvaluations> evaluations) {
    // tickedSubjects() returns pointers into the wording list, so a pointer obtained before this
    // call must not be used after it.
    m_wording = std::move(wording);
    m_evaluations = std::move(evaluations);
}

QString CReportIndRepStudyRec::title() const {
    const QString& stored = classContext().applicationState().studyRecordTitle;
    return stored.isEmpty() ? QString::fromUtf16(kStudyRecordDefaultTitle) : stored;
}

int CReportIndRepStudyRec::ShowPupil(int pupilId) {
    const int page = PupilPages::ShownPageOf(classContext().roster(), pupilId);
    // BuildPage is given only a page index, so the pupil's id has to reach m_pages before Build
    // runs there.
    m_pages.Showing(pupilId);
    const int result = BuildPage(page);
    ShowBuiltPage(page);
    return result;
}

int CReportIndRepStudyRec::BuildPage(int page) {
    m_pupil = m_pages.Build(classContext().roster(), page);
    const classcontext::CClassContext& context = classContext();
    // Levels and terms must be set before the base class builds the page, because column positions
    // come from them. Three terms of three levels put the year mark in column 18, two terms of
    // five levels in column 19.
    m_levels = classdata::ClassEvaluationSteps(context) == classdata::EvaluationSteps::Five ? kStudyFiveLevels : 3;
    // Any term division other than 3 is laid out as two terms.
    m_terms = context.screen().header.termDivision == kStudyThreeTerms ? kStudyThreeTerms : 2;
    const int result = CReportBase::BuildPage(page);
    PutCells(kStudyCaptions);
    book()->SetPrintTitles(page, kStudyTitleColumns, kStudyTitleRows);
    // Both limits were stored by SetupBorders during this build, so this has to follow the base
    // call.
    book()->SetPageLimits(m_columnCount, m_lastRow);
    return result;
}

// The owner is asked again on every call, and row heights, borders, merges, texts and the legend
// each count their rows from this list. They agree only while the ticks and the wording stay the
// same throughout a build. Without a wording list the result is empty and the table keeps just its
// heading rows.
std::vector<const _stIndStudySubject*> CReportIndRepStudyRec::tickedSubjects() const {
    std::vector<const _stIndStudySubject*> out;
    if (m_wording) {
        for (const _stIndStudySubject& subject : *m_wording) {
            if (m_owner.IsSubjectSelected(subject.subjectCode)) {
                out.push_back(&subject);
            }
        }
    }
    return out;
}

int CReportIndRepStudyRec::viewpointCount() const {
    int count = 0;
    for (const _stIndStudySubject* subject : tickedSubjects()) {
        count += static_cast<int>(subject->viewpoints.size());
    }
    return count;
}

int CReportIndRepStudyRec::SetupFonts() {
    for (const StudyFont& f : kStudyFonts) {
        book()->SetFontSlot(f.slot, f.size, f.style);
    }
    return 0;
}

int CReportIndRepStudyRec::SetupRowHeights() {
    const int page = currentPage();
    // One height for each row above the first viewpoint; row 4, with the level names, is by far
    // the tallest.
    constexpr std::array<double, kStudyFirstRow> kHeadRows{6, 6, 1, 4, 23};
    for (int row = 0; row < kStudyFirstRow; ++row) {
        book()->SetRowHeight(page, row, kHeadRows[static_cast<size_t>(row)]);
    }
    CReportPage* sheet = book()->GetPage(page);
    if (sheet) {
        // Breaks lie at the first viewpoint row and after the last row of each subject, not
        // between a subject's viewpoints. Subjects with 3 and 4 viewpoints give 5, 8 and 12.
        sheet->rowBreaks = {kStudyFirstRow};
    }
    int row = kStudyFirstRow;
    for (const _stIndStudySubject* subject : tickedSubjects()) {
        for (size_t i = 0; i < subject->viewpoints.size(); ++i) {
            book()->SetRowHeight(page, row++, 6);
        }
        if (sheet) {
            sheet->rowBreaks.push_back(row);
        }
    }
    // The narrow row directly under the table separates it from the legend, whose row comes next;
    // SetupNotes works out that same row by itself.
    book()->SetRowHeight(page, row, 2);
    book()->SetRowHeight(page, row + 1, 6);
    return 0;
}

int CReportIndRepStudyRec::SetupColumnWidths() {
    const int page = currentPage();
    book()->SetColumnWidth(page, 0, 5);
    for (int column = 1; column <= kStudyWordingColumns; ++column) {
        book()->SetColumnWidth(page, column, 15);
    }
    const double levelWidth = m_levels == kStudyFiveLevels ? 5 : 6;
    for (int column = kStudyFirstLevelColumn; column < yearColumn(); ++column) {
        book()->SetColumnWidth(page, column, levelWidth);
    }
    book()->SetColumnWidth(page, yearColumn(), 6);
    book()->SetColumnWidth(page, yearColumn() + 1, 1);
    if (CReportPage* sheet = book()->GetPage(page)) {
        // The list is emptied first because the same page can be built again with other levels or
        // terms.
        sheet->columnBreaks.clear();
        for (int t = 0; t < m_terms; ++t) {
            sheet->columnBreaks.push_back(kStudyFirstLevelColumn + t * m_levels);
        }
        // The year column itself is not listed, so nothing divides it from the last term. Three
        // terms of three levels give 9, 12, 15 and 19.
        sheet->columnBreaks.push_back(yearColumn() + 1);
    }
    return 0;
}

int CReportIndRepStudyRec::SetupBorders() {
    const int page = currentPage();
    const int n = viewpointCount();
    // The frame starts at heading row 3 and takes in the two heading rows and the n viewpoint
    // rows. With 10 viewpoints it covers rows 3 to 14.
    book()->SetBlockBorder(page, 0, 3, yearColumn() + 1, n + 2, kStudyAllSides, kBorderThick);
    m_lastRow = n + kStudyFirstRow;
    m_columnCount = yearColumn() + 1;
    for (int t = 1; t <= m_terms; ++t) {
        const int first = levelColumn(t, 1);
        book()->SetBlockBorder(page, first, 4, m_levels, 1, kSideTop, kBorderThin);
        // The last level of a term is left out, so this thin line is not drawn at the term's right
        // edge.
        book()->SetBlockBorder(page, first, 4, m_levels - 1, n + 1, kSideRight, kBorderThin);
    }
    int row = kStudyFirstRow;
    for (const _stIndStudySubject* subject : tickedSubjects()) {
        const int v = static_cast<int>(subject->viewpoints.size());
        // The thin lines cover all but the subject's last row, so a subject with a single
        // viewpoint needs none.
        if (v > 1) {
            book()->SetBlockBorder(page, 0, row, yearColumn() + 1, v - 1, kSideBottom, kBorderThin);
        }
        row += v;
    }
    return 0;
}

int CReportIndRepStudyRec::SetupMerges() {
    const int page = currentPage();
    const int length = static_cast<int>(title().size());
    // The title's merge widens with its length: up to 2 characters take 2 columns, 3 to 5 take 3,
    // 6 to 8 take 4. The default title of 5 characters gives (5 - 3) / 3 + 3 = 3.
    book()->MergeCells(page, 0, 0, length <= 2 ? 2 : (length - 3) / 3 + 3, 1);
    // Needs the column count that SetupBorders stored for this page.
    book()->MergeCells(page, 0, 1, m_columnCount, 1);
    for (int t = 1; t <= m_terms; ++t) {
        book()->MergeCells(page, levelColumn(t, 1), 3, m_levels, 1);
    }
    book()->MergeCells(page, 0, 3, 1, 2);
    book()->MergeCells(page, 1, 3, kStudyWordingColumns, 2);
    book()->MergeCells(page, yearColumn(), 3, 1, 2);
    int row = kStudyFirstRow;
    for (const _stIndStudySubject* subject : tickedSubjects()) {
        const int v = static_cast<int>(subject->viewpoints.size());
        // A subject without viewpoints takes up no rows, so there is nothing to merge.
        if (v > 0) {
            book()->MergeCells(page, 0, row, 1, v);
        }
        for (int i = 0; i < v; ++i) {
            book()->MergeCells(page, 1, row + i, kStudyWordingColumns, 1);
        }
        row += v;
    }
    return 0;
}

int CReportIndRepStudyRec::SetupHeadings() {
    SetPrintDateAndPageNumber(true, false);
    LayOutMargins();
    PutCell(kStudyTitle, title());
    const classcontext::CClassContext& context = classContext();
    const classcontext::_stPupilInfo& pupil = context.roster().FindByPupilId(m_pupil.pupilId);
    const classcontext::ClassHeader& header = context.screen().header;
    PutCell(
        kStudyPupil,
        QStringLiteral("%1年%2組%3番 %4").arg(header.grade).arg(header.className).arg(m_pupil.number).arg(pupil.name));
    PlaceHeaderCell(*book(), currentPage(), 0, 0, kHeaderTopLeft);
    PlaceHeaderCell(*book(), currentPage(), 0, 1, kHeaderTopRight);
    for (int t = 1; t <= m_terms; ++t) {
        const char16_t* name = m_terms == kStudyThreeTerms ? kStudyThreeTermNames[static_cast<size_t>(t - 1)]
                                                           : kStudyTwoTermNames[static_cast<size_t>(t - 1)];
        PutCell(kStudyTermName, QString::fromUtf16(name), levelColumn(t, 1));
        for (int level = 1; level <= m_levels; ++level) {
            const QString label = QString::fromUtf16(m_levels == kStudyFiveLevels
                                                         ? kStudyFiveLevelNames[static_cast<size_t>(level - 1)]
                                                         : kStudyThreeLevelNames[static_cast<size_t>(level - 1)]);
            // Names of more than 5 characters get the smaller font. Of the names above these are
            // the first and the last of the five levels, with 8 characters each.
            PutCellWithOffsets(label.size() > kStudyShortLabel ? kStudyLongLevel : kStudyShortLevel, label,
                               levelColumn(t, level), 4, 0.0, 1.0);
        }
    }
    PutCell(kStudyYearHeading, std::nullopt, yearColumn());
    return 0;
}

int CReportIndRepStudyRec::SetupNotes() {
    // One row is skipped below the table: with 10 viewpoints the table ends at row 14 and the
    // legend stands in row 16.
    const int row = viewpointCount() + kStudyFirstRow + 1;
    PutCell(kStudyLegend,
            QString::fromUtf16(m_levels == kStudyFiveLevels ? kStudyFiveLevelLegend : kStudyThreeLevelLegend), -1, row);
    book()->MergeCells(currentPage(), 0, row, m_columnCount, 1);
    // The legend stands below the table on every printed sheet.
    PlaceHeaderCell(*book(), currentPage(), 0, row, kHeaderBelowRight);
    return 0;
}

int CReportIndRepStudyRec::SetupExtras() {
    // The sheet object is used for one pupil after another, so rows of an earlier build must not
    // remain for SetupBody to find.
    m_rows.clear();
    int row = kStudyFirstRow;
    for (const _stIndStudySubject* subject : tickedSubjects()) {
        PutCell(kStudySubject, classContext().GetSubjectName(subject->subjectCode), -1, row);
        for (const _stIndStudyViewpoint& viewpoint : subject->viewpoints) {
            PutCellWithOffsets(kStudyWording, viewpoint.wording, 1, row, 2.5, 0.0);
            // Keyed by the viewpoint code alone, without the subject; if a code came twice, the
            // later row would replace the earlier one.
            m_rows[viewpoint.viewpointCode] = row++;
        }
    }
    return 0;
}

void CReportIndRepStudyRec::putTermMark(int row, int period, int level) {
    const int term = studyTermOf(period);
    // A term or level outside the page puts no circle. Without this check a third-term mark on a
    // two-term page of three levels would land from column 15 on, where the year marks begin.
    if (term >= 1 && term <= m_terms && level >= 1 && level <= m_levels) {
        PutCell(kStudyCircle, std::nullopt, levelColumn(term, level), row);
    }
}

void CReportIndRepStudyRec::putYearMark(int row, const QString& mark) {
    // The colour chosen for the mark replaces the black of the descriptor. The mark is written as
    // it is stored, without the range check that term marks go through.
    PutCell(kStudyYearMark, mark, yearColumn(), row, classdata::EvaluationMarkColour(mark));
}

int CReportIndRepStudyRec::SetupBody() {
    const classcontext::CClassContext& context = classContext();
    const int pupilId = m_pupil.pupilId;
    // A class without active pupils keeps the headings and wording but gets no marks.
    if (!context.roster().HasActivePupils()) {
        return 0;
    }
    const classdata::EvaluationSteps steps = classdata::ClassEvaluationSteps(context);
    std::set<int> savedSubjects;
    if (m_evaluations) {
        for (const _stIndStudyPupil& pupil : *m_evaluations) {
            if (pupil.pupilId != pupilId) {
                continue;
            }
            for (const _stIndStudyEval& evaluation : pupil.evaluations) {
                const auto row = m_rows.find(evaluation.viewpointCode);
                // m_rows holds the viewpoints of ticked subjects only, so this also leaves out
                // saved marks of subjects that are not ticked.
                if (row == m_rows.end()) {
                    continue;
                }
                // Noted before the mark is placed, so even a saved mark that yields no circle
                // counts. One saved mark in one term is enough to keep the test results out of the
                // whole subject, its other terms and year mark included.
                savedSubjects.insert(evaluation.subjectCode);
                // Period 0 is the whole year; other periods are terms.
                if (evaluation.period == 0) {
                    putYearMark(row->second, evaluation.mark);
                } else {
                    putTermMark(row->second, evaluation.period, classdata::EvaluationMarkLevel(evaluation.mark, steps));
                }
            }
        }
    }
    const auto results = m_results ? m_results->find(pupilId) : PupilPointResultMap::const_iterator{};
    // The null test has to come first: without results the iterator belongs to no map and must not
    // be compared.
    if (!m_results || results == m_results->end()) {
        return 0;
    }
    for (const auto& [viewpoint, list] : results->second) {
        const auto row = m_rows.find(viewpoint);
        if (row == m_rows.end()) {
            continue;
        }
        for (const _stIndPointResult& result : list) {
            // The row was found by viewpoint alone, so the result's own subject is tested here,
            // both for its tick and for saved marks, which take precedence.
            if (!m_owner.IsSubjectSelected(result.subjectCode) || savedSubjects.contains(result.subjectCode)) {
                continue;
            }
            if (result.period == 0) {
                putYearMark(row->second, result.mark);
            } else {
                putTermMark(row->second, result.period, classdata::EvaluationMarkLevel(result.mark, steps));
            }
        }
    }
    return 0;
}

}  // namespace records
