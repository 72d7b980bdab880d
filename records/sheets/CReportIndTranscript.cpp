/*
 * Lays out and fills one pupil's transcript page, with viewpoints along one axis and the term and
 * year blocks along the other; the landscape flag swaps the axes. BuildPage picks the pupil and
 * has layOut() give each shown viewpoint a row or column. The Setup steps size, border, merge and
 * fill cells from that shared layout, so it has to exist before they run. SetupExtras puts
 * placeholders in the grid, and SetupBody writes results over them, so the placeholders have to
 * come first. Classes up to school grade 2 get a diagonal stroke in place of a subject grade.
 */
#include "records/sheets/CReportIndTranscript.h"

#include "classcontext/CClassContext.h"
#include "classdata/DisplayTables.h"
#include "classdata/EvaluationMarks.h"
#include "evaluation/CGuideRepEvaluationMgr.h"
#include "records/data/RecordGrades.h"
#include "records/data/RowFields.h"
#include "records/sheets/HeaderPlacement.h"
#include "records/sheets/PupilSheetOwner.h"
#include "reports/book/CReportPage.h"
#include "store/ClassValues.h"

#include <array>

namespace records {

using namespace reports;

namespace {

// The caption entries by their place in the two tables.
enum TranscriptEntry {
    kEntryTitle,
    kEntryPupil,
    kEntryPeriodHead,
    kEntryTermLabel,
    kEntryYearLabel,
    // Count, rate and mark labels have to stay consecutive and in this order, because
    // SetupHeadings and SetupExtras reach them as kEntryCountLabel + i, where i is also the cell's
    // offset within a block.
    kEntryCountLabel,
    kEntryRateLabel,
    kEntryMarkLabel,
    kEntryGradeLabel,
    kEntrySubject,
    kEntryViewpoint,
    kEntryCount,
    kEntryRate,
    kEntryMark,
    kEntryGrade,
    kEntryNote,
    // Gives both caption tables their length, so a new entry needs a row at the same place in each
    // table.
    kTranscriptEntries
};

constexpr ColorRef kTitleRed = 0x0000FF;
constexpr ColorRef kWhiteText = 0xFFFFFF;
constexpr char16_t kNote[] = u"（到達度は％換算で表示）";
constexpr char16_t kEmptyFigure[] = u"\u2010";  // the count and rate placeholders
constexpr char16_t kEmptyMark[] = u"-";

using CaptionTable = std::array<CellDescriptor, kTranscriptEntries>;

// In both layouts a subject's name (kEntrySubject) shrinks to its block, however few viewpoints the block has (算数
// over one row or column).
const CaptionTable kLandscapeCaptions{{{0, 0, kTranscriptTitle, 0x14, kTitleRed, kWhiteText, 10},
                                       {6, 1, nullptr, 0x20, kNoFill, 0, 10},
                                       {0, 2, u"期", 0x14, kNoFill, 0, 12},
                                       {-1, 2, nullptr, 0x15, kNoFill, 0, 7},
                                       {-1, 2, u"年間", 0x15, kNoFill, 0, 7},
                                       {-1, 3, u"単元数", 0x14, kNoFill, 0, 7},
                                       {-1, 3, u"到達度", 0x14, kNoFill, 0, 7},
                                       {-1, 3, u"評価", 0x14, kNoFill, 0, 7},
                                       {-1, 3, u"評定", 0x14, kNoFill, 0, 8},
                                       {0, -1, nullptr, 0x14 | kFormatShrink, kNoFill, 0, 7},
                                       {1, -1, nullptr, 0x11, kNoFill, 0, 7},
                                       {1, -1, nullptr, 0x14, kNoFill, 0, 9},
                                       {1, -1, nullptr, 0x14, kNoFill, 0, 9},
                                       {1, -1, nullptr, 0x14, kNoFill, 0, 7},
                                       {1, -1, nullptr, 0x14, kNoFill, 0, 11},
                                       {1, -1, kNote, 0x04, kNoFill, 0, 0}}};

// Holds the same entries in the same order as the landscape table. A coordinate of -1 marks a
// position that depends on the layout, and the Setup steps pass the real column and row for those
// entries. A null text is likewise supplied by the caller.
const CaptionTable kPortraitCaptions{{{0, 0, kTranscriptTitle, 0x14, kTitleRed, kWhiteText, 10},
                                      {0, 1, nullptr, 0x20, kNoFill, 0, 10},
                                      {0, 2, u"期", 0x14, kNoFill, 0, 12},
                                      {-1, 2, nullptr, 0x14, kNoFill, 0, 7},
                                      {-1, 2, u"年間", 0x14, kNoFill, 0, 7},
                                      {-1, 3, u"単元数", 0x14, kNoFill, 0, 7},
                                      {-1, 3, u"到達度", 0x14, kNoFill, 0, 7},
                                      {-1, 3, u"評価", 0x14, kNoFill, 0, 7},
                                      {-1, 3, u"評定", 0x14, kNoFill, 0, 8},
                                      {0, -1, nullptr, 0x15 | kFormatShrink, kNoFill, 0, 7},
                                      {1, -1, nullptr, 0x04, kNoFill, 0, 7},
                                      {1, -1, nullptr, 0x14, kNoFill, 0, 9},
                                      {1, -1, nullptr, 0x14, kNoFill, 0, 9},
                                      {1, -1, nullptr, 0x14, kNoFill, 0, 7},
                                      {1, -1, nullptr, 0x14, kNoFill, 0, 11},
                                      {1, -1, kNote, 0x04, kNoFill, 0, 7}}};

struct TranscriptFont {
    int slot;
    int size;  // tenths of a point
    int style;
};
// Sizes are in tenths, so 142 stands for 14.2 points.
constexpr std::array<TranscriptFont, 9> kTranscriptFonts{{{0, 97, 0},
                                                          {2, 142, 1},
                                                          {6, 142, 0},
                                                          {7, 110, 0},
                                                          {8, 110, 1},
                                                          {9, 110, 2},
                                                          {10, 142, 1},
                                                          {11, 130, 1},
                                                          {12, 150, 0}}};

// Indexed by block number, without the year block, which takes its label from the caption table.
// SetupHeadings uses this array for exactly three terms and the two-entry one otherwise, so
// terms() has to be 2 or 3.
const std::array<const char16_t*, 3> kThreeTermLabels{u"１", u"２", u"３"};
const std::array<const char16_t*, 2> kTwoTermLabels{u"前", u"後"};

// Landscape: rows of the heading, the period blocks start below them; portrait: the columns before the blocks.
constexpr int kLandscapeFirstBlockRow = 5;
// Columns 0 to 2 hold the subject and the two viewpoint columns, so the first term's count stands
// in column 3.
constexpr int kPortraitFirstBlockColumn = 3;
constexpr int kPortraitFirstViewpointRow = 4;
constexpr int kLandscapeFirstViewpointColumn = 2;
// One block is count, rate and mark, at offsets 0, 1 and 2.
constexpr int kBlockSize = 3;
constexpr int kEmptyGridColumns = 2;
// Compared with the class's school grade: up to and including this one, no subject grade is worked
// out or written.
constexpr int kLastGradeWithoutGrades = 2;
// Period code of the whole-year result. Its block comes after the terms although its code is the
// lowest.
constexpr int kTranscriptYear = 0;
// The note floats below the body at the left; the title and the pupil line stand as every sheet's headers.
constexpr int kFloatBottomLeft = 5;

const CaptionTable& captionsOf(bool landscape) {
    return landscape ? kLandscapeCaptions : kPortraitCaptions;
}

// The block of a result's period: the terms first, the year last; -1 for a code that belongs to no block.
int blockOfPeriod(int period, int terms) {
    // Has to be tested before the subtraction below, which would turn code 0 into a negative block
    // and drop the year's results.
    if (period == kTranscriptYear) {
        return terms;
    }
    // Two-term classes use codes 4 and 5, three-term classes 1 to 3. With two terms, period 5
    // gives 5 - 4 = block 1.
    const int first = terms == store::classxml::kTwoTerms ? 4 : 1;
    const int block = period - first;
    // Codes of the other term system fall out here: with two terms, period 2 gives 2 - 4 = -2 and
    // so -1, which SetupBody skips.
    return block >= 0 && block < terms ? block : -1;
}

}  // namespace

CReportIndTranscript::CReportIndTranscript(CReportBook& book, const ReportSource& source, const PupilSheetOwner& owner,
                                           evaluation::CGuideRepEvaluationMgr& grades, ReportView* view)
    : CReportPupilSheet(book, source, owner, view), m_grades(grades) {
    // The orientation is fixed here, before any page is built, because layOut(), gradeLine() and
    // the Setup steps all ask landscape() which axis is which.
    if (classContext().screen().values.Flag(classcontext::kRowTranscriptLandscape)) {
        SetLandscape();
    } else {
        SetPortrait();
    }
}

int CReportIndTranscript::BuildPage(int page) {
    if (!hasData()) {
        return 0;
    }
    // The heading reads the pupil's id from m_pupil, and SetupBody hands it to the grade
    // calculation, so it is set before the cells are built.
    m_pupil = pages().Build(classContext().roster(), page);
    // Has to precede the base class's build: the Setup steps look up subjects and viewpoints with
    // at(), which throws for a code that has not been laid out.
    layOut();
    const int result = CReportBase::BuildPage(page);
    PutCells(captionsOf(landscape()));
    if (landscape()) {
        // The figures are the heading columns and rows in front of the grid: 2 and 5 here, 3 and 4
        // in portrait. They have to follow the first-block and first-viewpoint constants if those
        // change.
        book()->SetPrintTitles(page, 2, 5);
    } else {
        book()->SetPrintTitles(page, 3, 4);
    }
    // The limits come from layOut() and leave out the filler column, the thin spacer row and the
    // note row.
    book()->SetPageLimits(m_lastColumn, m_lastRow);
    return result;
}

// Filters the subject list by the owner's selection and keeps its order, which becomes the order
// on the sheet. The result is built anew on each call, so the selection and the language setting
// must not change between layOut() and the Setup steps, or their lookups would no longer match.
std::vector<CReportIndTranscript::Shown> CReportIndTranscript::shownSubjects() const {
    std::vector<Shown> out;
    if (!subjectList()) {
        return out;
    }
    // Merged, 漢字 and 言葉 give way to 言語; apart, 言語 stays beside them (its mark alone counts for the grade,
    // merged or apart).
    const bool merged = classContext().applicationState().languageAndKanji;
    for (const _stIndTestSubjectPoints& subject : *subjectList()) {
        if (!owner().IsSubjectSelected(subject.subjectCode)) {
            continue;
        }
        Shown shown{subject.subjectCode, {}};
        for (const subjectdata::_stIndPointName& p : subject.points) {
            const bool part = p.viewpointName == store::classxml::kKanjiViewpointName ||
                              p.viewpointName == store::classxml::kWordsViewpointName;
            if (!(merged && part)) {
                shown.points.push_back(p);
            }
        }
        // A selected subject is kept even if no viewpoint is left in it, so callers have to cope
        // with an empty points list.
        out.push_back(std::move(shown));
    }
    return out;
}

// Answers from the selection and shownSubjects() instead of m_viewpoints, so it does not depend on
// layOut() having run. Subject and viewpoint code both have to match.
bool CReportIndTranscript::showsResult(const _stIndPointResult& result) const {
    if (!owner().IsSubjectSelected(result.subjectCode)) {
        return false;
    }
    for (const Shown& s : shownSubjects()) {
        for (const subjectdata::_stIndPointName& p : s.points) {
            if (s.subjectCode == result.subjectCode && p.viewpointCode == result.viewpointCode) {
                return true;
            }
        }
    }
    return false;
}

int CReportIndTranscript::shownViewpointCount() const {
    int count = 0;
    for (const Shown& s : shownSubjects()) {
        count += static_cast<int>(s.points.size());
    }
    return count;
}

// True only while the language setting keeps the parts apart. Such a viewpoint has its name in the
// second heading cell, so SetupMerges leaves its two heading cells unjoined and SetupBorders opens
// the line beside the first one.
bool CReportIndTranscript::separateLanguagePart(const subjectdata::_stIndPointName& point) const {
    return !classContext().applicationState().languageAndKanji &&
           (point.viewpointName == store::classxml::kKanjiViewpointName ||
            point.viewpointName == store::classxml::kWordsViewpointName);
}

// Gives a row in landscape and a column in portrait: the line just after the year block. With
// three terms, landscape has blocks from row 5 and 4 * 3 rows of them, so 17 = 3 * 3 + 8; portrait
// starts at column 3 and gives 15.
int CReportIndTranscript::gradeLine() const {
    return kBlockSize * terms() + (landscape() ? 8 : 6);
}

// Numbers the shown viewpoints one after another and notes where each subject begins. In
// landscape, a first subject with four viewpoints takes columns 2 to 5 and the next one starts at
// 6. The maps are cleared first, so a later page keeps nothing from the one before.
void CReportIndTranscript::layOut() {
    m_viewpoints.clear();
    m_subjects.clear();
    m_separate.clear();
    int next = landscape() ? kLandscapeFirstViewpointColumn : kPortraitFirstViewpointRow;
    for (const Shown& s : shownSubjects()) {
        m_subjects[s.subjectCode] = next;
        for (const subjectdata::_stIndPointName& p : s.points) {
            // Keyed by viewpoint code alone, so codes have to be unique across subjects; a
            // repeated code would move the earlier viewpoint's results to the later line.
            m_viewpoints[p.viewpointCode] = next;
            if (separateLanguagePart(p)) {
                m_separate.push_back(next);
            }
            ++next;
        }
    }
    if (landscape()) {
        // Without a ticked subject two empty columns stand before the filler, and the page ends before them.
        m_lastColumn = next - 1;
        m_lastRow = gradeLine();
    } else {
        m_lastColumn = gradeLine();
        m_lastRow = next - 1;
    }
    // The row between the body and the note is the 0.1 high spacer set in SetupRowHeights.
    m_noteRow = m_lastRow + 2;
}

int CReportIndTranscript::SetupFonts() {
    for (const TranscriptFont& f : kTranscriptFonts) {
        book()->SetFontSlot(f.slot, f.size, f.style);
    }
    return 0;
}

int CReportIndTranscript::SetupRowHeights() {
    const int page = currentPage();
    const int t = terms();
    CReportBook& b = *book();
    b.SetRowHeight(page, 0, 8);
    b.SetRowHeight(page, 1, 7);
    b.SetRowHeight(page, 2, 7);
    CReportPage* p = b.GetPage(page);
    if (landscape()) {
        b.SetRowHeight(page, 3, 9);
        b.SetRowHeight(page, 4, 9);
        // Runs through the year block too, since gradeLine() is the first row after it.
        for (int row = kLandscapeFirstBlockRow; row < gradeLine(); ++row) {
            b.SetRowHeight(page, row, 9);
        }
        b.SetRowHeight(page, gradeLine(), 12);
        b.SetRowHeight(page, gradeLine() + 1, 0.1);
        b.SetRowHeight(page, gradeLine() + 2, 8);
        if (p) {
            // With three terms the list becomes 5, 8, 11, 14, 17 and 18: the start of each block,
            // the grade row, and the row after the body.
            p->rowBreaks = {kLandscapeFirstBlockRow};
            for (int k = 0; k <= t; ++k) {
                p->rowBreaks.push_back(kLandscapeFirstBlockRow + kBlockSize * (k + 1));
            }
            p->rowBreaks.push_back(gradeLine() + 1);
        }
    } else {
        b.SetRowHeight(page, 3, 7);
        for (int row = kPortraitFirstViewpointRow; row <= m_lastRow; ++row) {
            b.SetRowHeight(page, row, 5);
        }
        b.SetRowHeight(page, m_lastRow + 1, 0.1);
        b.SetRowHeight(page, m_noteRow, 8);
        if (p) {
            // In portrait the entries follow the subjects instead of the periods, so they fall
            // where a subject begins and not between its viewpoints.
            p->rowBreaks = {kPortraitFirstViewpointRow};
            for (const auto& [code, row] : m_subjects) {
                (void)code;
                p->rowBreaks.push_back(row);
            }
            p->rowBreaks.push_back(m_lastRow + 1);
        }
    }
    return 0;
}

int CReportIndTranscript::SetupColumnWidths() {
    const int page = currentPage();
    const int t = terms();
    CReportBook& b = *book();
    CReportPage* p = b.GetPage(page);
    if (landscape()) {
        b.SetColumnWidth(page, 0, 6);
        b.SetColumnWidth(page, 1, 18);
        int column = kLandscapeFirstViewpointColumn;
        // With nothing selected there are no viewpoints to count, and two blank columns are sized
        // before the wide filler column.
        const int columns = owner().CountSelectedSubjects() == 0 ? kEmptyGridColumns : shownViewpointCount();
        for (int k = 0; k < columns; ++k) {
            b.SetColumnWidth(page, column++, 7);
        }
        b.SetColumnWidth(page, column, 500);
        if (p) {
            p->columnBreaks = {kLandscapeFirstViewpointColumn};
            for (const auto& [code, first] : m_subjects) {
                (void)code;
                p->columnBreaks.push_back(first);
            }
            p->columnBreaks.push_back(m_lastColumn + 1);
        }
    } else {
        b.SetColumnWidth(page, 0, 5);
        b.SetColumnWidth(page, 1, 9);
        b.SetColumnWidth(page, 2, 10);
        // Counts to t inclusive, because the year block follows the terms.
        for (int k = 0; k <= t; ++k) {
            const int c = kPortraitFirstBlockColumn + kBlockSize * k;
            b.SetColumnWidth(page, c, 13);
            b.SetColumnWidth(page, c + 1, 13);
            b.SetColumnWidth(page, c + 2, 10);
        }
        b.SetColumnWidth(page, gradeLine(), 11);
        b.SetColumnWidth(page, gradeLine() + 1, 40);
        if (p) {
            p->columnBreaks = {kPortraitFirstBlockColumn};
            for (int k = 0; k <= t; ++k) {
                p->columnBreaks.push_back(kPortraitFirstBlockColumn + kBlockSize * (k + 1));
            }
            p->columnBreaks.push_back(m_lastColumn + 1);
        }
    }
    return 0;
}

int CReportIndTranscript::SetupBorders() {
    const int page = currentPage();
    const int t = terms();
    CReportBook& b = *book();
    const int columns = m_lastColumn + 1;
    // The bordered area starts at row 2, below the title and pupil line, so rows 2 to m_lastRow
    // make m_lastRow - 1 rows.
    const int rows = m_lastRow - 1;
    if (rows <= 0 || columns <= 0) {
        return 0;
    }
    // The thin grid goes down first. The thick frame, the block and subject lines, and finally the
    // changes for the separate language parts are laid over it, so a different order would let the
    // grid overwrite them.
    b.SetBlockBorder(page, 0, 2, columns, rows, kSideTop | kSideLeft, kBorderThin);
    b.SetFrameBorder(page, 0, 2, m_lastColumn, m_lastRow, kSideTop | kSideBottom | kSideLeft | kSideRight,
                     kBorderThick);
    if (landscape()) {
        for (int k = 0; k <= t; ++k) {
            b.SetBlockBorder(page, 0, kLandscapeFirstBlockRow + kBlockSize * k, columns, 1, kSideTop, kBorderThick);
        }
        b.SetCellBorder(page, 0, 2, kSideBottom, kBorderThick);
        // With no viewpoint shown, m_lastColumn is 1 and the width below would be 0. Otherwise
        // columns 2 to m_lastColumn make m_lastColumn - 1 columns.
        if (m_lastColumn >= kLandscapeFirstViewpointColumn) {
            b.SetBlockBorder(page, kLandscapeFirstViewpointColumn, 3, m_lastColumn - 1, 1, kSideBottom, kBorderThick);
        }
        for (const auto& [code, first] : m_subjects) {
            (void)code;
            b.SetBlockBorder(page, first, 2, 1, m_lastRow - 1, kSideLeft, kBorderThick);
        }
        b.SetBlockBorder(page, 0, gradeLine() - 1, columns, 1, kSideBottom, kBorderThin);
        for (const int column : m_separate) {
            // Takes away the line to the left of the upper heading cell, so it runs on from the
            // viewpoint before it, while the thin bottom line sets off the part's name in row 4.
            b.SetCellBorder(page, column, 3, kSideLeft, 0);
            b.SetCellBorder(page, column, 3, kSideBottom, kBorderThin);
        }
    } else {
        b.SetCellBorder(page, 0, 2, kSideBottom | kSideRight, kBorderThick);
        b.SetBlockBorder(page, 2, 2, 1, rows, kSideRight, kBorderThick);
        b.SetBlockBorder(page, 1, 2, 1, rows, kSideRight, kBorderThick);
        for (int k = 0; k <= t; ++k) {
            b.SetBlockBorder(page, kPortraitFirstBlockColumn + kBlockSize * k, 2, 1, rows, kSideLeft, kBorderThick);
        }
        b.SetBlockBorder(page, 0, kPortraitFirstViewpointRow, columns, 1, kSideTop, kBorderThick);
        for (const auto& [code, first] : m_subjects) {
            (void)code;
            b.SetBlockBorder(page, 0, first, columns, 1, kSideTop, kBorderThick);
        }
        for (const int row : m_separate) {
            // The same opening turned round for portrait: the line above column 1 goes, and the
            // part's name stands boxed in column 2.
            b.SetCellBorder(page, 1, row, kSideTop, 0);
            b.SetCellBorder(page, 1, row, kSideRight, kBorderThin);
            b.SetCellBorder(page, 2, row, kSideBottom, kBorderThin);
        }
    }
    return 0;
}

int CReportIndTranscript::SetupMerges() {
    const int page = currentPage();
    const int t = terms();
    CReportBook& b = *book();
    b.MergeCells(page, 0, 0, 4, 1);
    const bool none = owner().CountSelectedSubjects() == 0;
    const std::vector<Shown> subjects = shownSubjects();
    if (landscape()) {
        // The four numbers are column, row, width and height, so this joins cells across row 1 for
        // the pupil line.
        b.MergeCells(page, 0, 1, none ? 15 : 20, 1);
        b.MergeCells(page, 0, 2, 2, 3);
        for (int k = 0; k < t; ++k) {
            b.MergeCells(page, 0, kLandscapeFirstBlockRow + kBlockSize * k, 1, kBlockSize);
        }
        // One row longer than a term's label, so that the year label also covers the grade row,
        // which directly follows its block.
        b.MergeCells(page, 0, kLandscapeFirstBlockRow + kBlockSize * t, 1, kBlockSize + 1);
        for (const Shown& s : subjects) {
            const int span = static_cast<int>(s.points.size());
            // A subject without viewpoints has no line of its own; its stored start is where the
            // next subject begins, so a merge there would touch another subject's cells.
            if (span == 0) {
                continue;
            }
            const int first = m_subjects.at(s.subjectCode);
            b.MergeCells(page, first, 2, span, 1);
            b.MergeCells(page, first, gradeLine(), span, 1);
            for (const subjectdata::_stIndPointName& p : s.points) {
                // Ordinary viewpoint names use both heading rows, 3 and 4. A separate language
                // part needs row 4 to itself.
                if (!separateLanguagePart(p)) {
                    b.MergeCells(page, m_viewpoints.at(p.viewpointCode), 3, 1, 2);
                }
            }
        }
    } else {
        b.MergeCells(page, 0, 1, 16, 1);
        b.MergeCells(page, 0, 2, 3, 2);
        for (int k = 0; k < t; ++k) {
            b.MergeCells(page, kPortraitFirstBlockColumn + kBlockSize * k, 2, kBlockSize, 1);
        }
        b.MergeCells(page, kPortraitFirstBlockColumn + kBlockSize * t, 2, kBlockSize + 1, 1);
        for (const Shown& s : subjects) {
            const int span = static_cast<int>(s.points.size());
            if (span == 0) {
                continue;
            }
            const int first = m_subjects.at(s.subjectCode);
            b.MergeCells(page, 0, first, 1, span);
            b.MergeCells(page, gradeLine(), first, 1, span);
            for (const subjectdata::_stIndPointName& p : s.points) {
                if (!separateLanguagePart(p)) {
                    b.MergeCells(page, 1, m_viewpoints.at(p.viewpointCode), 2, 1);
                }
            }
        }
    }
    b.MergeCells(page, 1, m_noteRow, 5, 1);
    return 0;
}

int CReportIndTranscript::SetupHeadings() {
    const CaptionTable& captions = captionsOf(landscape());
    const int t = terms();
    book()->centre = false;
    SetPrintDateAndPageNumber(true, false);
    const classcontext::CClassContext& context = classContext();
    // Without active pupils there is nobody to look up, so the pupil line is left out and the
    // other headings are still written.
    if (context.roster().HasActivePupils()) {
        const classcontext::_stPupilInfo& pupil = context.roster().FindByPupilId(m_pupil.pupilId);
        const classcontext::_stClassSetting& setting = context.screen().classSetting;
        PutCell(captions[kEntryPupil],
                QStringLiteral("%1年%2組%3番 %4")
                    .arg(setting.grade)
                    .arg(setting.className)
                    .arg(pupil.attendanceNo)
                    .arg(pupil.name),
                0, 1);
    }
    for (int k = 0; k <= t; ++k) {
        const QString label = k == t ? QString() : QString::fromUtf16(t == 3 ? kThreeTermLabels[k] : kTwoTermLabels[k]);
        const CellDescriptor& entry = captions[k == t ? kEntryYearLabel : kEntryTermLabel];
        // The year's text already stands in the caption table, so no text is passed for it; the
        // term entry there is null and needs one.
        const std::optional<QString> text = k == t ? std::nullopt : std::optional<QString>(label);
        // For the second term, k = 1, this is row 5 + 3 = 8 in landscape and column 3 + 3 = 6 in
        // portrait.
        const int origin = (landscape() ? kLandscapeFirstBlockRow : kPortraitFirstBlockColumn) + kBlockSize * k;
        if (landscape()) {
            PutCell(entry, text, 0, origin);
        } else {
            PutCell(entry, text, origin, 2);
        }
        for (int i = 0; i < kBlockSize; ++i) {
            const CellDescriptor& blockLabel = captions[kEntryCountLabel + i];
            if (landscape()) {
                PutCellWithOffsets(blockLabel, std::nullopt, 1, origin + i, 0.5, 0);
            } else {
                PutCellWithOffsets(blockLabel, std::nullopt, origin + i, 3, 0.5, 0);
            }
        }
    }
    if (landscape()) {
        PutCell(captions[kEntryGradeLabel], std::nullopt, 1, gradeLine());
    } else {
        PutCell(captions[kEntryGradeLabel], std::nullopt, gradeLine(), 3);
    }
    PlaceHeaderCell(*book(), currentPage(), 0, 0, kHeaderTopLeft);
    PlaceHeaderCell(*book(), currentPage(), 0, 1, kHeaderTopRight);
    return 0;
}

int CReportIndTranscript::SetupNotes() {
    PutCell(captionsOf(landscape())[kEntryNote], std::nullopt, 1, m_noteRow);
    // The cell can be null, so the float settings are applied only when it is there.
    if (CReportCell* note = book()->GetCell(currentPage(), 1, m_noteRow, true)) {
        note->floatFlags = kFloatBottomLeft;
        note->floatPosition = 0;
    }
    return 0;
}

// Writes subject and viewpoint names and puts a placeholder in each figure cell of the grid.
// SetupBody replaces only those it has values for, so running this after it would wipe out the
// results.
int CReportIndTranscript::SetupExtras() {
    const CaptionTable& captions = captionsOf(landscape());
    const int t = terms();
    const bool noGrades = classContext().screen().classSetting.grade <= kLastGradeWithoutGrades;
    const QString figure = QString::fromUtf16(kEmptyFigure);
    const QString mark = QString::fromUtf16(kEmptyMark);
    for (const Shown& s : shownSubjects()) {
        const int first = m_subjects.at(s.subjectCode);
        const QString name = classContext().GetSubjectName(s.subjectCode);
        if (landscape()) {
            PutCellWithOffsets(captions[kEntrySubject], name, first, 2, 1.0, 0);
        } else {
            PutCell(captions[kEntrySubject], name, 0, first);
        }
        for (const subjectdata::_stIndPointName& p : s.points) {
            const int at = m_viewpoints.at(p.viewpointCode);
            const bool separate = separateLanguagePart(p);
            if (landscape()) {
                // A separate language part goes one row lower, into the heading cell that
                // SetupMerges left free for it; in portrait it goes one column to the right.
                PutCellWithOffsets(captions[kEntryViewpoint], p.viewpointName, at, separate ? 4 : 3, 0, 1.0);
            } else {
                PutCellWithOffsets(captions[kEntryViewpoint], p.viewpointName, separate ? 2 : 1, at, 1.0, 0.5);
            }
            for (int k = 0; k <= t; ++k) {
                const int origin = (landscape() ? kLandscapeFirstBlockRow : kPortraitFirstBlockColumn) + kBlockSize * k;
                for (int i = 0; i < kBlockSize; ++i) {
                    // The last cell of a block is the mark and takes the other dash; count and
                    // rate share the first.
                    const QString& text = i == kBlockSize - 1 ? mark : figure;
                    if (landscape()) {
                        // The label entries lend their format here, so placeholders look like the
                        // labels until a result brings its own entry.
                        PutCell(captions[kEntryCountLabel + i], text, at, origin + i);
                    } else {
                        PutCell(captions[kEntryCountLabel + i], text, origin + i, at);
                    }
                }
            }
            const int column = landscape() ? at : gradeLine();
            const int row = landscape() ? gradeLine() : at;
            if (noGrades) {
                // The stroke is drawn in the grade cell of each viewpoint, and SetupBody returns
                // before writing grades for these classes.
                book()->SetCellBorder(currentPage(), column, row, kSideRising, kBorderThin);
            } else {
                PutCell(captions[kEntryGrade], figure, column, row);
            }
        }
    }
    return 0;
}

int CReportIndTranscript::SetupBody() {
    const classcontext::CClassContext& context = classContext();
    const int pupilId = m_pupil.pupilId;
    const PupilViewpointResults* pupil = pupilResults(currentPage());
    // Without results for this page the placeholders simply stay.
    if (!pupil) {
        return 0;
    }
    const CaptionTable& captions = captionsOf(landscape());
    const int t = terms();
    // Used both for the cells below and for the points behind the grades. Viewpoints dropped by
    // the merged language setting are missing from m_viewpoints and so fail this test.
    const auto shown = [this](const _stIndPointResult& r) {
        return owner().IsSubjectSelected(r.subjectCode) && m_viewpoints.count(r.viewpointCode) != 0;
    };
    for (const auto& [viewpoint, rows] : *pupil) {
        for (const _stIndPointResult& r : rows) {
            if (!shown(r)) {
                continue;
            }
            const int block = blockOfPeriod(r.period, t);
            if (block < 0) {
                continue;
            }
            // Relies on the outer key being the same code as the rows' viewpointCode, which is
            // what the test above checked; at() throws if it has no line.
            const int at = m_viewpoints.at(viewpoint);
            const int origin = (landscape() ? kLandscapeFirstBlockRow : kPortraitFirstBlockColumn) + kBlockSize * block;
            // Turns an offset in the block into column and row. In landscape with three terms,
            // period 2 and a viewpoint in column 4 give origin 8, so count, rate and mark go to
            // rows 8, 9 and 10 of that column.
            const auto place = [&](int i) {
                return landscape() ? std::pair{at, origin + i} : std::pair{origin + i, at};
            };
            const auto [countColumn, countRow] = place(0);
            PutCell(captions[kEntryCount], QString::number(r.count), countColumn, countRow);
            // An empty mark leaves the dash in place, whereas the count is written even when it is
            // 0.
            if (!r.mark.isEmpty()) {
                const auto [markColumn, markRow] = place(2);
                PutCell(captions[kEntryMark], r.mark, markColumn, markRow, classdata::EvaluationMarkColour(r.mark));
            }
            // -1 means there is no rate. A rate of 0 is a real figure and is printed.
            if (r.rate != -1) {
                const auto [rateColumn, rateRow] = place(1);
                PutCell(captions[kEntryRate], QString::number(r.rate), rateColumn, rateRow);
            }
        }
    }
    if (context.screen().classSetting.grade <= kLastGradeWithoutGrades) {
        return 0;
    }
    // Every subject's points are summed over the whole walk before any grade is written, so a subject whose
    // viewpoint codes are not together is graded on all its marks.
    const int levels = static_cast<int>(classdata::ClassEvaluationSteps(context));
    const auto points = TranscriptYearPoints(*pupil, shown, levels);
    for (const auto& [subjectCode, values] : points) {
        writeGrade(subjectCode, TranscriptGrade(m_grades, pupilId, subjectCode, values, levels));
    }
    return 0;
}

// Writes the grade once per subject, in the cell of its first viewpoint, since SetupMerges joins
// the subject's grade cells from there. A missing grade is still passed on, and
// TranscriptGradeText decides what is printed.
void CReportIndTranscript::writeGrade(int subjectCode, std::optional<int> grade) {
    const auto position = m_subjects.find(subjectCode);
    // A subject that was not laid out has no cell, so its grade is dropped.
    if (position == m_subjects.end()) {
        return;
    }
    const CellDescriptor& entry = captionsOf(landscape())[kEntryGrade];
    if (landscape()) {
        PutCell(entry, TranscriptGradeText(grade), position->second, gradeLine());
    } else {
        PutCell(entry, TranscriptGradeText(grade), gradeLine(), position->second);
    }
}

}  // namespace records
