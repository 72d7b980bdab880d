/*
 * Builds the frame of the class score list on one page: the title rows with class, teacher, order
 * caption and period, then the pupils' name heading. It also holds the lookups that the body code
 * shares. The layout, rows and flags must be filled before BuildPage, because the layout decides
 * the orientation and empty rows stop the build. SetupHeadings has to run before SetupExtras and
 * SetupBody: it resets the page's break lists and sets default column widths, which those steps
 * extend and overwrite.
 */
#include "reports/class/definitions/CReportClsScore.h"

#include "classcontext/CClassContext.h"
#include "reports/class/definitions/ClassReportFonts.h"
#include "reports/class/definitions/ScoreListSheet.h"
#include "store/ClassValues.h"

#include <array>

namespace reports::classdefinitions {

using namespace scoresheet;

namespace {

using store::classxml::kKanjiViewpoint;
using store::classxml::kThreeTerms;
using store::classxml::kWordsViewpoint;

constexpr CellDescriptor kTitle{0, 0, u"児童成績一覧表", kFormatCentre | kFormatMiddle, 0x0000FF, 0xFFFFFF, kTitleSlot};
constexpr CellDescriptor kNameHeading{0,        kSubjectRow, u"氏名",         kFormatCentre | kFormatMiddle,
                                      0xFFFFFF, 0,           kNameHeadingSlot};
constexpr int kRightMiddle = kFormatRight | kFormatMiddle;
// Floating placements of the title cells.
constexpr int kFloatTitle = 9;
constexpr int kFloatClass = 10;
constexpr double kOrderOffsetMm = -2.0;
constexpr double kLabelOffsetAcrossMm = 48.0;
constexpr double kLabelOffsetDownMm = 45.0;
constexpr int kLabelColumns = 5;

// The array lengths are the term counts PeriodLabel works with, so they have to agree with
// yearIndex, whose value is the first index after the terms.
constexpr std::array kThreeTermLabels = {u"１学期", u"２学期", u"３学期"};
constexpr std::array kTwoTermLabels = {u"前期", u"後期"};
constexpr char16_t kYearLabel[] = u"年間";

}  // namespace

CReportClsScore::CReportClsScore(CReportBook& book, const ReportSource& source, ReportView* view,
                                 evaluation::CGuideRepEvaluationMgr* manager)
    : CReportBase(book, source, view), m_context(source.context), m_manager(manager) {}

int CReportClsScore::BuildPage(int page) {
    if (m_rows.rows.empty()) {
        ShowBlank(true);
        return 0;
    }
    // An earlier build without rows may have left the blank area on.
    ShowBlank(false);
    return CReportBase::BuildPage(page);
}

int CReportClsScore::SetupFonts() {
    DefineClassReportFonts(*book());
    return 0;
}

bool CReportClsScore::laidOut(const SupportLinkViewpoint& v) const {
    return v.shown && !(m_flags.mergeLanguage && (v.code == kKanjiViewpoint || v.code == kWordsViewpoint));
}

// Returns places instead of copies, since the same place finds a viewpoint in the layout and its
// cell in a pupil's block. With four viewpoints of which the second is hidden, columns is {0, 2,
// 3}. A subject left without columns is dropped, so the heading code has no empty span to merge.
std::vector<CReportClsScore::LaidOutSubject> CReportClsScore::laidOutSubjects() const {
    std::vector<LaidOutSubject> subjects;
    for (size_t s = 0; s < m_layout.subjects.size(); ++s) {
        const SupportLinkSubject& subject = m_layout.subjects[s];
        LaidOutSubject laid{s, {}};
        for (size_t v = 0; subject.shown && v < subject.viewpoints.size(); ++v) {
            if (laidOut(subject.viewpoints[v])) {
                laid.columns.push_back(v);
            }
        }
        if (!laid.columns.empty()) {
            subjects.push_back(std::move(laid));
        }
    }
    return subjects;
}

CReportPage* CReportClsScore::page() const {
    return book()->pageAt(currentPage());
}

CReportCell* CReportClsScore::cell(int column, int row) const {
    CReportCell* found = book()->GetCell(currentPage(), column, row, true);
    if (found) {
        found->used = true;
    }
    return found;
}

void CReportClsScore::border(int column, int row, int sides, int style) {
    book()->SetCellBorder(currentPage(), column, row, sides, style);
}

// The year follows the terms: with two terms the periods are 0 and 1 and the year is 2.
int CReportClsScore::yearIndex() const {
    return m_context.screen().header.termDivision == kThreeTerms ? kThreeTerms : 2;
}

int CReportClsScore::currentPeriod() const {
    return m_context.screen().currentTermPosition();
}

bool CReportClsScore::smallGrades() const {
    const int grade = m_context.screen().header.grade;
    return grade == 1 || grade == 2;
}

// Index 2 gives ３学期 with three terms but 年間 with two; a negative index also gives the year.
QString CReportClsScore::PeriodLabel(int index) const {
    const bool three = m_context.screen().header.termDivision == kThreeTerms;
    const int terms = three ? static_cast<int>(kThreeTermLabels.size()) : static_cast<int>(kTwoTermLabels.size());
    // The year has no name among the terms.
    if (index < 0 || index >= terms) {
        return QString::fromUtf16(kYearLabel);
    }
    return QString::fromUtf16(three ? kThreeTermLabels[static_cast<size_t>(index)]
                                    : kTwoTermLabels[static_cast<size_t>(index)]);
}

int CReportClsScore::SetupHeadings() {
    CReportBook& r = *book();
    const int p = currentPage();
    // The title takes columns 0 to w - 1, the period label the next five, and the class starts at
    // z, so z has to equal w + kLabelColumns (2 + 5 = 7, 4 + 5 = 9). The class and order merges
    // end together: 7 + 23 and 2 + 28 both give 30, 9 + 17 and 4 + 22 both give 26.
    const int w = across() ? 2 : 4;
    const int z = across() ? 7 : 9;
    if (CReportPage* pg = page()) {
        // Starting afresh matters on a rebuild: addBreak only accepts positions beyond the last
        // one, so the breaks of an earlier, longer page would keep new ones out.
        pg->columnBreaks = {kTitleColumns};
        pg->rowBreaks = {kTitleRows};
    }
    book()->outputPages.clear();
    r.SetPrintTitles(p, kTitleColumns, kTitleRows);
    SetPrintDateAndPageNumber(true, true);
    LayOutMargins();

    PutCells(std::array{kTitle});
    r.SetRowHeight(p, 0, 7);
    r.SetRowHeight(p, 1, 4);
    // Must precede the widths of the two name columns below, which this loop would otherwise
    // overwrite.
    for (int c = 0; c < kSheetColumns; ++c) {
        r.SetColumnWidth(p, c, kColumnMm);
    }
    r.MergeCells(p, 0, 0, w, 1);
    r.MergeCells(p, z, 0, across() ? 23 : 17, 1);
    r.MergeCells(p, w, 1, across() ? 28 : 22, 1);

    const classcontext::ClassHeader& header = m_context.screen().header;
    PutCell({z, 0, nullptr, kRightMiddle, kNoFill, 0, kTitleSlot},
            QString::number(header.grade) + u"年"_qs + header.className + u"組　担任："_qs + header.teacherName);
    const auto floating = [this](int column, int row, int flags, double offset) {
        if (CReportCell* c = cell(column, row)) {
            c->floatFlags = flags;
            c->floatPosition = offset;
        }
    };
    floating(0, 0, kFloatTitle, 0);
    floating(z, 0, kFloatClass, 0);
    PutCell({w, 1, nullptr, kRightMiddle, kNoFill, 0, kSmallSlot}, m_rows.orderCaption);
    floating(w, 1, kFloatClass, kOrderOffsetMm);

    r.MergeCells(p, w, 0, kLabelColumns, 1);
    PutCell({w, 0, nullptr, kFormatMiddle, kNoFill, 0, kTitleSlot}, u"＜"_qs + PeriodLabel(currentPeriod()) + u'＞');
    // Across, the 48 mm equal the widths given below to the two name columns, 5 + 43.
    floating(w, 0, kFloatTitle, across() ? kLabelOffsetAcrossMm : kLabelOffsetDownMm);

    if (across()) {
        r.SetRowHeight(p, 2, 6);
        r.SetRowHeight(p, 3, 15);
        r.SetColumnWidth(p, 0, 5);
        r.SetColumnWidth(p, 1, 43);
    } else {
        r.SetRowHeight(p, 2, 4);
        r.SetRowHeight(p, 3, 25);
        r.SetRowHeight(p, 4, 6);
        r.SetColumnWidth(p, 0, 5);
        r.SetColumnWidth(p, 1, 18);
    }
    r.MergeCells(p, 0, kSubjectRow, 2, 2);
    PutCells(std::array{kNameHeading});
    if (across()) {
        r.SetBlockBorder(p, 0, kSubjectRow, 2, 3, kAllSides, kHeavy);
    } else {
        r.SetBlockBorder(p, 0, kSubjectRow, 3, 2, kAllSides, kHeavy);
        border(0, kViewpointRow, kAllSides, kHeavy);
    }
    return 0;
}

int CReportClsScore::SetupExtras() {
    if (across()) {
        headingsAcross();
    } else {
        headingsDown();
    }
    return 0;
}

}  // namespace reports::classdefinitions
