/*
 * Lays out one pupil's sheet per page: a row per viewpoint with a mark for each term and for the
 * year, and one grade per subject. BuildPage settles whose page it is before the base class builds
 * it. Borders, merges, names, marks and grades each walk tickedSubjects and shownPoints anew,
 * counting rows from kFirstViewpointRow, so they line up only while all of them skip and advance
 * alike. SetupBody leaves the year sums in m_pointSums, from which UpdateGrades rewrites the
 * grades without building the page again.
 */
#include "records/sheets/CRepGuideReport.h"

#include "classcontext/CClassContext.h"
#include "classdata/CTermViewpointResults.h"
#include "classdata/DisplayTables.h"
#include "classdata/EvaluationMarks.h"
#include "evaluation/GuidePeriodGrades.h"
#include "records/data/RecordGrades.h"
#include "records/data/RowFields.h"
#include "records/sheets/CReportPersonalBase.h"
#include "records/sheets/HeaderPlacement.h"
#include "records/sheets/PupilSheetOwner.h"
#include "records/sheets/SheetFontStyles.h"
#include "reports/book/ReportConstants.h"
#include "store/ClassValues.h"

#include <array>

#include <algorithm>

namespace records {

using namespace reports;

namespace {

constexpr int kGuideColumns = 10;
constexpr int kGuideRows = 50;
// Equals kTitleRows: rows 0 to 6 hold the title, pupil line, captions and term labels, and the
// first viewpoint follows directly on row 7.
constexpr int kFirstViewpointRow = 7;
constexpr int kSubjectColumn = 1;
// Viewpoint names are merged over columns 2 and 3, which is why the term marks start at column 4.
constexpr int kViewpointColumn = 2;
constexpr int kFirstTermColumn = 4;
// Stays at 7 whatever the term division: three terms fill columns 4 to 6, two terms fill 4 and 5
// and leave column 6 without label or mark.
constexpr int kYearColumn = 7;
constexpr int kGradeColumn = 8;
constexpr int kTitleRows = 7;
constexpr int kMaxTerms = 3;
constexpr int kLastGradeWithoutMarks = 2;  // 評定 is given from the third grade

// One width per column, left to right. A value left out would not fail to compile but give the
// last column a width of 0.
constexpr std::array<double, kGuideColumns> kGuideWidths{13, 12, 13, 13, 27, 27, 27, 27, 18, 13};

// Column and row come first in each descriptor; a -1 there is supplied by the PutCell call, which
// in turn passes -1 for a column the descriptor already fixes. The last number of each is a slot
// listed in kGuideFonts, so a new number needs an entry there too.
const CellDescriptor kGuideTitle{0, 0, kGuideSheetTitle, 0x14, 0xFFFFFF, 0, 0};
const CellDescriptor kGuidePupil{0, 1, nullptr, 0x24, 0xFFFFFF, 0, 1};
const CellDescriptor kGuideMark{-1, -1, nullptr, 0x14, 0xFFFFFF, 0, 2};
const CellDescriptor kGuideSubject{kSubjectColumn, -1, nullptr, 0x15, 0xFFFFFF, 0, 5};
const CellDescriptor kGuideViewpoint{kViewpointColumn, -1, nullptr, 0x14, 0xFFFFFF, 0, 8};
const CellDescriptor kGuideGrade{kGradeColumn, -1, nullptr, 0x14, 0xFFFFFF, 0, 11};
const std::array<CellDescriptor, 7> kGuideCaptions{{{0, 2, u"◆各教科の学習の記録", 0x14, 0xFFFFFF, 0, 3},
                                                    {0, 3, u"評定は関意態の評価を含む", 0x24, 0xFFFFFF, 0, 9},
                                                    {1, 4, u"教科", 0x14, 0xFFFFFF, 0, 4},
                                                    {2, 4, u"I 観点別学習状況", 0x14, 0xFFFFFF, 0, 10},
                                                    {8, 4, u"II 評定", 0x14, 0xFFFFFF, 0, 10},
                                                    {2, 5, u"観点", 0x14, 0xFFFFFF, 0, 7},
                                                    {7, 5, u"年間", 0x14, 0xFFFFFF, 0, 9}}};
const CellDescriptor kGuideTermLabel{-1, 5, nullptr, 0x14, 0xFFFFFF, 0, 9};
const CellDescriptor kGuideTestLabel{-1, 6, u"テスト評価", 0x14, 0xFFFFFF, 0, 9};
const std::array<const char16_t*, kMaxTerms> kThreeTermLabels{u"１学期", u"２学期", u"３学期"};
const std::array<const char16_t*, 2> kTwoTermLabels{u"前期", u"後期"};

// A size of 107 is 10.7 points. Slots need not be consecutive: the table below sets none for 6.
struct GuideFont {
    int slot;
    int size;  // tenths of a point
    bool bold;
};
constexpr std::array<GuideFont, 11> kGuideFonts{{{0, 200, true},
                                                 {1, 130, true},
                                                 {2, 120, true},
                                                 {3, 110, true},
                                                 {4, 107, true},
                                                 {5, 150, true},
                                                 {7, 112, true},
                                                 {8, 112, false},
                                                 {9, 87, false},
                                                 {10, 107, true},
                                                 {11, 200, true}}};

// A two-character subject name gets a full-width space between its characters (国　語).
QString spacedSubjectName(const QString& name) {
    return name.size() == 2 ? name.left(1) + u'\u3000' + name.right(1) : name;
}

}  // namespace

CRepGuideReport::CRepGuideReport(CReportBook& book, const ReportSource& source, ReportView* view,
                                 const PupilSheetOwner& owner, evaluation::CGuideRepEvaluationMgr& grades)
    : CReportBase(book, source, view), m_owner(owner), m_grades(grades) {
    // The pages are all inserted up front, so that ShowPupil can build whichever one the roster
    // position of the pupil leads to.
    for (int page = 0; page < kPupilPages; ++page) {
        book.InsertPage(page);
    }
    SetPrintDateAndPageNumber(true, false);
}

// The order matters: SetupBody reads m_gradeLevels, and m_pages has to know the pupil before
// BuildPage asks it who belongs on the page. The page is shown whatever the build returned.
int CRepGuideReport::ShowPupil(int pupilId, int gradeLevels) {
    m_gradeLevels = gradeLevels;
    const int page = PupilPages::ShownPageOf(classContext().roster(), pupilId);
    m_pages.Showing(pupilId);
    const int result = BuildPage(page);
    ShowBuiltPage(page);
    return result;
}

int CRepGuideReport::BuildPage(int page) {
    // Must come before the base class builds: the pupil line and the marks take the pupil from
    // m_pupil, and would otherwise be those of the page built before.
    m_pupil = m_pages.Build(classContext().roster(), page);
    const int result = CReportBase::BuildPage(page);
    book()->SetPrintTitles(page, 0, kTitleRows);
    return result;
}

int CRepGuideReport::SetupFonts() {
    for (const GuideFont& f : kGuideFonts) {
        book()->SetFontSlot(f.slot, f.size, f.bold ? kSheetBold : kSheetPlain);
    }
    return 0;
}

int CRepGuideReport::SetupRowHeights() {
    CReportBook* r = book();
    r->SetRowHeight(currentPage(), 0, 15);
    r->SetRowHeight(currentPage(), 1, 6);
    r->SetRowHeight(currentPage(), 2, 4);
    r->SetRowHeight(currentPage(), 3, 4);
    // Covers rows 4 to 49, which leaves 43 viewpoint rows of even height; a row beyond that gets
    // no height here.
    for (int row = 4; row < kGuideRows; ++row) {
        r->SetRowHeight(currentPage(), row, 6);
    }
    return 0;
}

int CRepGuideReport::SetupColumnWidths() {
    for (int column = 0; column < kGuideColumns; ++column) {
        book()->SetColumnWidth(currentPage(), column, kGuideWidths[column]);
    }
    return 0;
}

// Block arguments are column, row, width, height. Thin frames are drawn before the thick ones that
// share their edges, so the thick line is the one set last; swapping them would thin out the
// subject divisions.
int CRepGuideReport::SetupBorders() {
    CReportBook* r = book();
    const int page = currentPage();
    constexpr int kAll = kSideTop | kSideBottom | kSideLeft | kSideRight;
    r->SetBlockBorder(page, 1, 4, 8, 3, kAll, kBorderThick);
    r->SetBlockBorder(page, 4, 5, 4, 1, kSideBottom, kBorderThin);
    r->SetBlockBorder(page, 4, 5, 3, 2, kSideRight, kBorderThin);
    int row = kFirstViewpointRow;
    for (const subjectdata::_stIndSubjectPointList* subject : tickedSubjects()) {
        const int v = static_cast<int>(shownPoints(*subject).size());
        // The thick top line further down has a fixed height of 1, so for a subject without
        // viewpoints it would land on the next subject's first row.
        if (v == 0) {
            continue;
        }
        r->SetBlockBorder(page, kViewpointColumn, row, 6, v, kAll, kBorderThin);
        r->SetBlockBorder(page, kSubjectColumn, row, 1, v, kAll, kBorderThick);
        r->SetBlockBorder(page, kGradeColumn, row, 1, v, kAll, kBorderThick);
        r->SetBlockBorder(page, kFirstTermColumn, row, 1, v, kSideLeft, kBorderThick);
        r->SetBlockBorder(page, kViewpointColumn, row, 6, 1, kSideTop, kBorderThick);
        row += v;
    }
    // Closes the table under the last subject. With subjects of 5 and 4 viewpoints the rows are 7
    // to 11 and 12 to 15, row ends at 16 and the line goes under 15. Without subjects it falls on
    // row 6, the bottom of the headings.
    r->SetBlockBorder(page, kViewpointColumn, row - 1, 6, 1, kSideBottom, kBorderThick);
    return 0;
}

int CRepGuideReport::SetupMerges() {
    CReportBook* r = book();
    const int page = currentPage();
    r->MergeCells(page, 0, 0, 10, 1);
    r->MergeCells(page, 0, 1, 10, 1);
    r->MergeCells(page, 0, 2, 4, 1);
    r->MergeCells(page, 0, 3, 9, 1);
    r->MergeCells(page, 1, 4, 1, 3);
    r->MergeCells(page, 2, 4, 6, 1);
    r->MergeCells(page, 8, 4, 1, 3);
    r->MergeCells(page, 2, 5, 2, 2);
    int row = kFirstViewpointRow;
    for (const subjectdata::_stIndSubjectPointList* subject : tickedSubjects()) {
        const int v = static_cast<int>(shownPoints(*subject).size());
        if (v == 0) {
            continue;
        }
        for (int i = 0; i < v; ++i) {
            r->MergeCells(page, kViewpointColumn, row + i, 2, 1);
        }
        // Subject and grade each become one cell over the subject's rows, so their text is put in
        // the first of these rows only.
        r->MergeCells(page, kSubjectColumn, row, 1, v);
        r->MergeCells(page, kGradeColumn, row, 1, v);
        row += v;
    }
    return 0;
}

int CRepGuideReport::SetupHeadings() {
    PutCell(kGuideTitle);
    // A class without active pupils has nobody to look up; the title, captions and term labels are
    // still put.
    if (classContext().roster().HasActivePupils()) {
        const classcontext::_stPupilInfo& pupil = classContext().roster().FindByPupilId(m_pupil.pupilId);
        const classcontext::ClassHeader& header = classContext().screen().header;
        PutCell(kGuidePupil, QStringLiteral("%1年 %2組 %3番 %4")
                                 .arg(header.grade)
                                 .arg(header.className)
                                 .arg(m_pupil.number)
                                 .arg(pupil.name));
    }
    PutCells(kGuideCaptions);
    PlaceHeaderCell(*book(), currentPage(), 0, 0, kHeaderFromLeft);
    PlaceHeaderCell(*book(), currentPage(), 0, 1, kHeaderTopRight);
    PlaceHeaderCell(*book(), currentPage(), 0, 2, kHeaderFromLeft);
    const bool threeTerms = classContext().screen().classSetting.termDivision == store::classxml::kThreeTerms;
    const int terms = threeTerms ? kMaxTerms : static_cast<int>(kTwoTermLabels.size());
    for (int t = 0; t < terms; ++t) {
        PutCell(kGuideTermLabel, QString::fromUtf16(threeTerms ? kThreeTermLabels[t] : kTwoTermLabels[t]),
                kFirstTermColumn + t);
        PutCell(kGuideTestLabel, std::nullopt, kFirstTermColumn + t);
    }
    PutCell(kGuideTestLabel, std::nullopt, kYearColumn);
    return 0;
}

// Writes the subject and viewpoint names and notes the row of each viewpoint. m_rows is keyed by
// the viewpoint code alone, so it relies on a code belonging to one subject.
int CRepGuideReport::SetupExtras() {
    m_rows.clear();
    int row = kFirstViewpointRow;
    for (const subjectdata::_stIndSubjectPointList* subject : tickedSubjects()) {
        const std::vector<subjectdata::_stIndPointName> points = shownPoints(*subject);
        if (points.empty()) {
            continue;
        }
        PutCell(kGuideSubject, spacedSubjectName(subject->subjectName), -1, row);
        for (const subjectdata::_stIndPointName& p : points) {
            PutCell(kGuideViewpoint, p.viewpointName, -1, row);
            m_rows[p.viewpointCode] = row++;
        }
    }
    return 0;
}

int CRepGuideReport::SetupBody() {
    // The sums belong to one pupil; any left from the page before would be added to this one's.
    m_pointSums.clear();
    const int pupilId = pupilOfPage();
    const int classLevels = static_cast<int>(classdata::ClassEvaluationSteps(classContext()));
    const std::vector<classcontext::_stTermInfo>& terms = classContext().screen().termSelection;
    const int termCount =
        classContext().screen().classSetting.termDivision == store::classxml::kThreeTerms ? kMaxTerms : 2;
    int row = kFirstViewpointRow;
    for (const subjectdata::_stIndSubjectPointList* subject : tickedSubjects()) {
        const std::vector<subjectdata::_stIndPointName> points = shownPoints(*subject);
        if (points.empty()) {
            continue;
        }
        evaluation::_stEvalPointTotal& total = m_pointSums[subject->subjectCode];
        // The scale of the marks is the class's own number of evaluation steps, separate from
        // m_gradeLevels, the scale of the grade worked out from them.
        total.levels = classLevels;
        const int first = row;
        for (const subjectdata::_stIndPointName& p : points) {
            // Bounded twice: by the term columns the sheet has and by the entries of
            // termSelection. A term without an entry gets no mark cell at all, not even the
            // no-mark sign.
            for (int t = 0; t < termCount && t < static_cast<int>(terms.size()); ++t) {
                putMark(kFirstTermColumn + t, row, pupilId, subject->subjectCode, terms[t].termCode, p.viewpointCode);
            }
            // Term code 0 asks for the mark of the whole year; the grade below is summed from the
            // same code.
            putMark(kYearColumn, row, pupilId, subject->subjectCode, 0, p.viewpointCode);
            ++row;
        }
        // The grade's marks are those of the class, whichever of 言語 and its halves the sheet shows.
        std::vector<int> shown;
        for (const subjectdata::_stIndPointName& p : points) {
            shown.push_back(p.viewpointCode);
        }
        for (const int code : evaluation::GradeCountedViewpoints(subject->subjectCode, shown)) {
            AddGuideYearMark(total, m_results ? m_results->GetMark(pupilId, subject->subjectCode, 0, code) : QString());
        }
        // Grades 1 and 2 get a diagonal stroke instead of a 評定. The row counter has already passed
        // the subject's viewpoints, so leaving the loop body here keeps the next subject in place.
        if (classContext().screen().classSetting.grade <= kLastGradeWithoutMarks) {
            book()->SetCellBorder(currentPage(), kGradeColumn, first, kSideRising, kBorderThin);
            continue;
        }
        putGrade(first, GuideSheetGrade(m_grades, pupilId, subject->subjectCode, total, m_gradeLevels, true));
    }
    return 0;
}

// Rewrites the grade column of the current page for another number of levels, then saves that
// number. It needs a page built before it, with the same subjects ticked and the same 言語 setting,
// as rows are counted from the present choice but sums come from the last SetupBody.
bool CRepGuideReport::UpdateGrades(int gradeLevels) {
    m_gradeLevels = gradeLevels;
    const int pupilId = pupilOfPage();
    int row = kFirstViewpointRow;
    for (const subjectdata::_stIndSubjectPointList* subject : tickedSubjects()) {
        const int v = static_cast<int>(shownPoints(*subject).size());
        if (v == 0) {
            continue;
        }
        const auto total = m_pointSums.find(subject->subjectCode);
        // A subject without sums from the last build gets no grade, rather than one worked out
        // from an empty total.
        putGrade(row, total == m_pointSums.end() ? std::nullopt
                                                 : GuideSheetGrade(m_grades, pupilId, subject->subjectCode,
                                                                   total->second, gradeLevels, false));
        row += v;
    }
    // The result tells only whether the level was saved; the new grades are shown either way.
    const bool saved = m_grades.SaveLevel(gradeLevels);
    ShowBuiltPage(currentPage());
    return saved;
}

// Only 国語 is filtered, since 言語 is 漢字 and 言葉 taken together and must not stand beside them. From
// 漢字, 言葉 and 言語 the merged setting keeps 言語 alone, the other keeps 漢字 and 言葉. The order of the
// rest is unchanged.
std::vector<subjectdata::_stIndPointName> CRepGuideReport::shownPoints(
    const subjectdata::_stIndSubjectPointList& subject) const {
    if (subject.subjectCode != kJapaneseSubject) {
        return subject.points;
    }
    const bool merged = classContext().applicationState().languageAndKanji;
    std::vector<subjectdata::_stIndPointName> out;
    for (const subjectdata::_stIndPointName& p : subject.points) {
        const bool part = p.viewpointCode == kKanjiViewpoint || p.viewpointCode == kWordsViewpoint;
        if (merged ? !part : p.viewpointCode != kLanguageViewpoint) {
            out.push_back(p);
        }
    }
    return out;
}

// The pointers lead into *m_subjects and hold only while that list is unchanged. Its order is the
// order of subjects on the sheet; without a list the result is empty and just the headings remain.
std::vector<const subjectdata::_stIndSubjectPointList*> CRepGuideReport::tickedSubjects() const {
    std::vector<const subjectdata::_stIndSubjectPointList*> out;
    if (m_subjects) {
        for (const subjectdata::_stIndSubjectPointList& s : *m_subjects) {
            if (m_owner.IsSubjectSelected(s.subjectCode)) {
                out.push_back(&s);
            }
        }
    }
    return out;
}

// Looks through the results of the whole class, not just the pupil shown, and accepts a mark from
// any term or the year. It stops at the first one found among the ticked subjects and shown
// viewpoints.
bool CRepGuideReport::ShowsASubject() const {
    if (!m_results) {
        return false;
    }
    for (const subjectdata::_stIndSubjectPointList* subject : tickedSubjects()) {
        for (const subjectdata::_stIndPointName& p : shownPoints(*subject)) {
            const auto& rows = m_results->rows();
            // Only the mark of a pupil some output carries puts something on a page handed out.
            if (std::any_of(rows.begin(), rows.end(), [&](const classdata::CTermViewpointResults::Row& r) {
                    return r.subjectCode == subject->subjectCode && r.viewpointCode == p.viewpointCode &&
                           !r.mark.isEmpty() && r.mark != classdata::kNoMark &&
                           classContext().roster().IsCarried(r.pupilId);
                })) {
                return true;
            }
        }
    }
    return false;
}

int CRepGuideReport::pupilOfPage() const {
    return m_pupil.pupilId;
}

void CRepGuideReport::putMark(int column, int row, int pupilId, int subjectCode, int termCode, int viewpointCode) {
    QString mark = m_results ? m_results->GetMark(pupilId, subjectCode, termCode, viewpointCode) : QString();
    // Replaced before the colour is chosen, so that the colour is looked up for the text actually
    // printed. Missing results end here too, as an empty mark.
    if (mark.isEmpty()) {
        mark = QString::fromUtf16(classdata::kNoMark);
    }
    PutCell(kGuideMark, mark, column, row, classdata::EvaluationMarkColour(mark));
}

// Row is the subject's first, where the merged grade cell begins. An absent grade is still
// written, as the text GuideGradeText gives for it, so it replaces a grade put there earlier.
void CRepGuideReport::putGrade(int row, std::optional<int> grade) {
    PutCell(kGuideGrade, GuideGradeText(grade), -1, row);
}

}  // namespace records
