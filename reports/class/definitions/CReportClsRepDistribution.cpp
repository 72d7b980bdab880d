/*
 * Draws a class's score distribution as a one-page landscape chart: pupils are sorted into 20
 * bands of 5 % by their rate, and their names are stacked upwards from the bottom of each band,
 * coloured by mark. SetDataSources hands over the choice of mode and the results, and has to come
 * before the page is built, since SetupBody collects nobody without params. SetupBody runs one of
 * three collectors (unit, viewpoint or overall), which pass pupils to PlacePupil and then let
 * LayoutPupils sort and write them. PlacePupil also counts the marks, and PutLevelCounts writes
 * those counts into the legend last. The other Setup methods draw the fixed frame, whose rows and
 * columns come from the same constants.
 */
#include "reports/class/definitions/CReportClsRepDistribution.h"

#include "classcontext/CClassContext.h"
#include "classdata/CTermViewpointResults.h"
#include "evaluation/EvaluationDisplayMarks.h"
#include "platform/text/WholeCharacters.h"
#include "reports/book/ReportView.h"
#include "reports/class/beans/CClsRepDistBean.h"
#include "reports/class/beans/CClsRepPointBean.h"
#include "store/CExceptionAppDb.h"
#include "store/ClassValues.h"
#include "store/ClassXml.h"
#include "store/XmlTableCursor.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace reports {

namespace {

using namespace store::classxml;

constexpr int kPage = 0;
// The screen shows the distribution at full size.
constexpr int kFullSize = 100;

// The chart: column 0 the axis, columns 1 to 20 the bands of 5 %; row 0 the heading, 1 the legend, 2 the axis
// caption, rows 3 to 32 the names (filled from the bottom), 33 the rate axis, 34 its unit.
constexpr int kAxisColumn = 0;
// The bands times their width must make 100 %: 20 × 5. The rate axis and BandOfRate both rest on
// this.
constexpr int kBands = 20;
constexpr int kBandWidth = 5;
constexpr int kReportClsRepDistributionHeadingRow = 0;
constexpr int kLegendRow = 1;
constexpr int kReportClsRepDistributionCaptionRow = 2;
constexpr int kTopNameRow = 3;
constexpr int kBottomNameRow = 32;
// 32 - 3 + 1 = 30 names per band. The labels 30, 20 and 10 in SetupExtras and the lines in
// SetupBorders are placed for this height, so they have to change with it.
constexpr int kNameRows = kBottomNameRow - kTopNameRow + 1;
constexpr int kAxisRow = 33;
constexpr int kUnitRow = 34;

// With these sizes the chart is 7 + 20 × 13 = 267 mm wide, and 8 + 6 + 33 × 5 = 179 mm high over
// rows 0 to 34.
constexpr double kHeadingHeightMm = 8;
constexpr double kLegendHeightMm = 6;
constexpr double kRowHeightMm = 5;
constexpr double kAxisWidthMm = 7;
constexpr double kBandWidthMm = 13;
constexpr double kNameOffsetMm = 0.5;

constexpr int kSlotTitle = 0;
constexpr int kSlotHeading = 1;
constexpr int kSlotName = 2;
constexpr int kSlotAxis = 4;
constexpr int kSlotZero = 5;
struct FontSlot {
    int slot;
    int size;  // tenths of a point
    int style;
};
// The first number is the slot the kSlot constants refer to, so 155 gives the title and the
// heading 15.5 points, the title in bold. Names are the smallest at 8 points, to fit a row of 5
// mm.
constexpr std::array<FontSlot, 6> kFonts{
    {{0, 155, kSlotBold}, {1, 155, 0}, {2, 80, 0}, {3, 90, 0}, {4, 90, 0}, {5, 100, 0}}};

// Red is the low byte of a colour and blue the high one, so 0x8B0000 among the mark colours is a
// dark blue.
constexpr ColorRef kRed = 0x0000FF;
constexpr ColorRef kWhite = 0xFFFFFF;
constexpr ColorRef kBlack = 0;
// The colours of the marks A to E.
constexpr std::array<ColorRef, 5> kMarkColours = {0x0000FF, 0x008000, 0x8B0000, 0x802EAB, 0x2A4ABD};
// Marks a pupil without a known mark. It cannot clash with a real colour, as those are not
// negative; LayoutPupils turns it into black.
constexpr int kNoColour = -1;

constexpr int kReportClsRepDistributionCentred = kFormatMiddle | kFormatCentre;
constexpr int kReportClsRepDistributionRightMiddle = kFormatMiddle | kFormatRight;

// The heading's merged blocks of row 0: first and last column.
constexpr std::array<std::pair<int, int>, 4> kHeadingBlocks = {{{0, 2}, {3, 9}, {10, 11}, {12, 20}}};
// These are the first columns of the merged blocks above; text and block have to move together.
constexpr int kTitleColumn = 0;
constexpr int kClassColumn = 3;
constexpr int kItemLabelColumn = 10;
constexpr int kItemColumn = 12;
// Floating placements: the heading cells from the left, the legend from the right.
constexpr int kFloatLeft = 8;
constexpr int kFloatRight = 10;
constexpr std::array<std::pair<int, double>, 4> kHeadingFloats = {
    {{kTitleColumn, 0}, {kClassColumn, 30}, {kItemLabelColumn, 115}, {kItemColumn, 140}}};
// Negative because the legend is placed from the right: the last column has offset 0, the one
// before it -14, and the fifth from the right -56.
constexpr double kLegendStepMm = -14;

constexpr int kSubjectNameLength = 3;
constexpr int kNameLength = 40;
using store::classxml::kFiveLevels;
// The merged language viewpoint, and the English attitude viewpoints, whose attitude is named 態度.
using store::classxml::kLanguageViewpoint;
constexpr int kFirstEnglishAttitude = 504;
constexpr int kLastEnglishAttitude = 506;

// The heading's name of a period code: the year, or a term's label.
QString periodText(int term) {
    return term == 0 ? u"年間"_qs : TermColumnLabel(term);
}

// The place of a mark in A to E, which is also its index in the colours and the counts, or -1 for
// other text. The size test is needed because indexOf would also find an empty string or "AB" at
// 0.
int markIndex(const QString& mark) {
    static const QString kMarks = u"ABCDE"_qs;
    return mark.size() == 1 ? static_cast<int>(kMarks.indexOf(mark)) : -1;
}

}  // namespace

// The thresholds are read here, once, and the reading needs m_context, which the initialiser list
// has already set. An archive that cannot be read makes the construction throw.
CReportClsRepDistribution::CReportClsRepDistribution(CReportBook& book, const ReportSource& source, ReportView* view,
                                                     evaluation::CGuideRepEvaluationMgr* marks)
    : CReportBase(book, source, view),
      m_context(source.context),
      m_marks(marks),
      m_absentAsZero(source.absentCountsAsZero) {
    SetLandscape();
    LoadSubjectThresholds();
}

CReportClsRepDistribution::~CReportClsRepDistribution() = default;

// Five levels apply only when the class setting says so; every other value counts as three. The
// setting is read anew on each call.
int CReportClsRepDistribution::levels() const {
    return m_context.screen().classSetting.evaluationLevels == kFiveLevels ? kFiveLevels : 3;
}

QString CReportClsRepDistribution::lowestMark() const {
    return levels() == kFiveLevels ? u"E"_qs : u"C"_qs;
}

// Keeps the lower bounds of the marks per term and subject for LevelOfRate. The level count in
// force here must still hold when the page is built: with three levels the last two bounds are
// stored as 0, and a later switch to five would then give no D or E to a rate of 0 or more.
void CReportClsRepDistribution::LoadSubjectThresholds() {
    store::XmlTableCursor c;
    if (!c.Open(m_context.archivePath(), kDocument) || !c.Select(kTermSubjectTable, {}, true)) {
        throw store::CExceptionAppDb{};
    }
    const bool five = levels() == kFiveLevels;
    for (; c.HasRow(); c.MoveNext()) {
        // Columns 3 to 6 hold the lowest rates of A, B, C and D. The lowest mark needs no bound,
        // as it takes whatever is left.
        m_thresholds.push_back({c.GetIntAt(1),
                                c.GetIntAt(2),
                                {c.GetIntAt(3), c.GetIntAt(4), five ? c.GetIntAt(5) : 0, five ? c.GetIntAt(6) : 0}});
    }
}

// Keeps the pointers without copying what they point to, so the caller's objects must live until
// the last build of the page. Null records or results are allowed: the mode that needs them then
// places nobody.
void CReportClsRepDistribution::SetDataSources(const _stDistReportParams* params, const DistributionRecords* records,
                                               const classdata::CTermViewpointResults* results) {
    m_params = params;
    m_records = records;
    m_results = results;
    subjectdata::LoadSubjectPointLists(m_context, m_subjectViewpoints);
}

// Builds and shows the single page and returns what BuildPage gave; the page is shown whatever
// that result is.
int CReportClsRepDistribution::ShowFirstPage() {
    ShowBlank(false);
    setCurrentPage(kPage);
    const int result = BuildPage(kPage);
    SetPrintDateAndPageNumber(true, false);
    LayOutMargins();
    // The view shows the page before its margins are laid out for it, centred.
    ShowBuiltPage(kPage);
    if (ReportView* v = view()) {
        v->SetZoomHint(kFullSize);
    }
    // Centring is switched on after the first showing, so the margins have to be laid out and the
    // page shown a second time for it to take effect.
    book()->centre = true;
    LayOutMargins();
    ShowBuiltPage(kPage);
    return result;
}

int CReportClsRepDistribution::SetupFonts() {
    for (const FontSlot& f : kFonts) {
        book()->SetFontSlot(f.slot, f.size, f.style);
    }
    return 0;
}

int CReportClsRepDistribution::SetupRowHeights() {
    CReportBook& r = *book();
    r.SetRowHeight(currentPage(), kReportClsRepDistributionHeadingRow, kHeadingHeightMm);
    r.SetRowHeight(currentPage(), kLegendRow, kLegendHeightMm);
    for (int row = kReportClsRepDistributionCaptionRow; row <= kUnitRow; ++row) {
        r.SetRowHeight(currentPage(), row, kRowHeightMm);
    }
    return 0;
}

int CReportClsRepDistribution::SetupColumnWidths() {
    CReportBook& r = *book();
    r.SetColumnWidth(currentPage(), kAxisColumn, kAxisWidthMm);
    for (int band = 1; band <= kBands; ++band) {
        r.SetColumnWidth(currentPage(), band, kBandWidthMm);
    }
    return 0;
}

// A double line over the names and under them (the rate axis), dashed lines at every tenth pupil and dotted ones
// at every fifth; a heavy line closes every 10 % and a thin one every other 5 %.
int CReportClsRepDistribution::SetupBorders() {
    CReportBook& r = *book();
    const int p = currentPage();
    // Draws a line along the top of one row over the 20 bands, leaving the axis column out, and
    // stops with false at the first cell that refuses it.
    const auto across = [&](int row, int style) {
        for (int band = 1; band <= kBands; ++band) {
            if (!r.SetCellBorder(p, band, row, kSideTop, style)) {
                return false;
            }
        }
        return true;
    };
    if (!across(kReportClsRepDistributionCaptionRow, kBorderThick)) {
        return 0;
    }
    for (int k = 0; k < kNameRows; ++k) {
        // k counts from the top while pupils count from the bottom, so the row of k holds pupil 30
        // - k: k = 0, 10 and 20 are the rows of the 30th, 20th and 10th, k = 5 that of the 25th.
        // Other rows have style 0 and get no line.
        const int style = k % 10 == 0 ? kBorderDashed : (k % 10 == 5 ? kBorderDotted : 0);
        if (style && !across(kTopNameRow + k, style)) {
            break;
        }
    }
    across(kAxisRow, kBorderThick);
    for (int column = kBands; column >= kAxisColumn; --column) {
        // The right side of band n stands at n × 5 %, so even columns close a full 10 %: column 2
        // at 10 %, column 3 at 15 %. Column 0 is even too, which gives the axis its heavy line.
        const int style = column % 2 == 0 ? kBorderThick : kBorderThin;
        for (int row = kReportClsRepDistributionCaptionRow; row <= kBottomNameRow; ++row) {
            if (!r.SetCellBorder(p, column, row, kSideRight, style)) {
                return 0;
            }
        }
    }
    return 0;
}

int CReportClsRepDistribution::SetupMerges() {
    for (const auto& [first, last] : kHeadingBlocks) {
        // The merge takes a number of columns, not a last column: the block 3 to 9 spans 7.
        book()->MergeCells(currentPage(), first, kReportClsRepDistributionHeadingRow, last - first + 1, 1);
    }
    return 0;
}

int CReportClsRepDistribution::SetupHeadings() {
    CReportBook& r = *book();
    const int p = currentPage();
    PutCell({kTitleColumn, kReportClsRepDistributionHeadingRow, u"得点分布表", kReportClsRepDistributionCentred, kRed,
             kWhite, kSlotTitle});

    // A default set stands in when no params were given, so the heading below needs no null test.
    const _stDistReportParams params = m_params ? *m_params : _stDistReportParams{};
    QString subjectName;
    // The name stays empty when the class does not have the subject; the brackets are then drawn
    // around nothing.
    for (const classcontext::SubjectInfo& s : m_context.screen().classSubjects) {
        if (s.subjectCode == params.subject) {
            subjectName = platform::text::cutCharacters(s.subjectName, kSubjectNameLength);
            break;
        }
    }
    // A unit is always headed by the term in the params, whatever the period mode; the other modes
    // name a term only in period mode 1 and the year otherwise.
    const QString period = params.periodMode == 1 || params.mode == kDistByUnit ? periodText(params.term) : u"年間"_qs;
    const classcontext::_stClassSetting& setting = m_context.screen().classSetting;
    // For the subject 国語, grade 3, class 1 and the whole year this reads 【国語】 3年1組 年間. Class name
    // and period are filled in by one arg call, so a percent sign with a digit in the class name
    // is not taken for a placeholder.
    PutCell({kClassColumn, kReportClsRepDistributionHeadingRow, nullptr, kReportClsRepDistributionCentred, kWhite,
             kBlack, kSlotTitle},
            u"【%1】 %2年%3組 %4"_qs.arg(subjectName).arg(setting.grade).arg(setting.className, period));

    const CellDescriptor label{kItemLabelColumn, kReportClsRepDistributionHeadingRow,
                               nullptr,          kReportClsRepDistributionRightMiddle,
                               kWhite,           kBlack,
                               kSlotHeading};
    const CellDescriptor item{kItemColumn, kReportClsRepDistributionHeadingRow, nullptr, kFormatMiddle, kWhite, kBlack,
                              kSlotHeading};
    switch (params.mode) {
        case kDistByUnit:
            PutCell(label, u"単元別："_qs);
            PutCell(item, params.unitName);
            break;
        case kDistByViewpoint:
            PutCell(label, u"観点別："_qs);
            PutCell(item, params.viewpointName);
            break;
        case kDistOverall:
            PutCell(label, u"総合評価"_qs);
            break;
        default:
            break;
    }

    // Makes the cell when it does not exist yet and marks it as used, so a placement can be set
    // before or without any text.
    const auto floating = [&](int column, int row, int flags, double offset) {
        if (CReportCell* cell = r.GetCell(p, column, row, true)) {
            cell->used = true;
            cell->floatFlags = flags;
            cell->floatPosition = offset;
        }
    };
    for (const auto& [column, offset] : kHeadingFloats) {
        floating(column, kReportClsRepDistributionHeadingRow, kFloatLeft, offset);
    }
    // Five legend cells are placed even when the class has three levels; PutLevelCounts then fills
    // the three on the right.
    for (int k = 0; k < kFiveLevels; ++k) {
        floating(kBands - k, kLegendRow, kFloatRight, k * kLegendStepMm);
    }
    r.SetPrintTitles(p, 1, 2);
    return 0;
}

int CReportClsRepDistribution::SetupExtras() {
    const auto axis = [this](int column, int row, const QString& text, int format, int slot) {
        PutCell({column, row, nullptr, format, kWhite, kBlack, slot}, text);
    };
    axis(kAxisColumn, kAxisRow, u"0"_qs, kReportClsRepDistributionRightMiddle, kSlotZero);
    axis(kAxisColumn, kReportClsRepDistributionCaptionRow, u"(人)"_qs, kReportClsRepDistributionCentred, kSlotAxis);
    // The labels stand in the row of the pupil they count: 30 in row 3, 20 in row 13, 10 in row
    // 23.
    for (const int tens : {3, 2, 1}) {
        axis(kAxisColumn, kTopNameRow + (3 - tens) * 10, QString::number(tens * 10), kReportClsRepDistributionCentred,
             kSlotAxis);
    }
    // Right-aligned in every second band, so the number ends at the heavy line it names: band 2
    // shows 10, band 20 shows 100.
    for (int band = 2; band <= kBands; band += 2) {
        axis(band, kAxisRow, QString::number(band * kBandWidth), kReportClsRepDistributionRightMiddle, kSlotAxis);
    }
    axis(kBands, kUnitRow, u"(%)"_qs, kReportClsRepDistributionRightMiddle, kSlotAxis);
    return 0;
}

int CReportClsRepDistribution::SetupBody() {
    // Both are filled by adding, so without this reset a second build would count and draw the
    // pupils twice.
    m_counts = {};
    m_pupils.clear();
    if (m_params) {
        switch (m_params->mode) {
            case kDistByUnit:
                BuildUnitMode();
                break;
            case kDistByViewpoint:
                BuildViewpointMode();
                break;
            case kDistOverall:
                BuildOverallMode();
                break;
            default:
                break;
        }
    }
    // Has to follow the collectors, which fill the counts. It also runs without params, and the
    // legend then shows zeros.
    PutLevelCounts();
    return 0;
}

void CReportClsRepDistribution::BuildUnitMode() {
    if (!m_records) {
        return;
    }
    for (const classcontext::_stPupilInfo* pupil : m_context.roster().ActivePupils()) {
        // The first record of this pupil for the unit is taken. A pupil without one is left out of
        // the chart and of the legend's counts alike.
        const auto record = std::find_if(m_records->begin(), m_records->end(), [&](const _SUnitRate& r) {
            return r.pupil == pupil->pupilId && r.unitCode == m_params->unitCode;
        });
        // A record without full marks has no rate to show.
        if (record == m_records->end() || record->fullMarks == 0) {
            continue;
        }
        PlacePupil(pupil->pupilId, pupil->name, record->rate, record->score, record->mark);
    }
    LayoutPupils();
}

void CReportClsRepDistribution::BuildViewpointMode() {
    if (!m_results) {
        return;
    }
    // Term 0 stands for the whole year, as in periodText.
    const int term = m_params->periodMode == 1 ? m_params->term : 0;
    // Goes through the results rather than the roster, so each matching row puts one name on the
    // chart. A negative value means there is no result and is passed over, while 0 is a real rate
    // and lands in the first band.
    for (const classdata::CTermViewpointResults::Row& row : m_results->rows()) {
        if (row.subjectCode != m_params->subject || row.viewpointCode != m_params->viewpointCode ||
            row.termCode != term || row.value < 0) {
            continue;
        }
        // Transferred pupils stand on no chart.
        const classcontext::_stPupilInfo& pupil = m_context.roster().FindByPupilId(row.pupilId);
        // The lookup returns a reference even for a pupil it does not find, so the number is
        // compared to make sure the entry really is this pupil's.
        if (pupil.pupilId != row.pupilId || pupil.transferred) {
            continue;
        }
        PlacePupil(row.pupilId, pupil.name, row.value, row.scoreTotal, row.mark);
    }
    LayoutPupils();
}

void CReportClsRepDistribution::BuildOverallMode() {
    // The subject's own viewpoint list decides what is added up; for a subject not in it the chart
    // stays empty.
    const auto subject = std::find_if(
        m_subjectViewpoints.begin(), m_subjectViewpoints.end(),
        [this](const subjectdata::_stIndSubjectPointList& s) { return s.subjectCode == m_params->subject; });
    if (subject == m_subjectViewpoints.end() || !m_results) {
        return;
    }
    const int term = m_params->periodMode == 1 ? m_params->term : 0;
    for (const classcontext::_stPupilInfo* pupil : m_context.roster().ActivePupils()) {
        int score = 0;
        int full = 0;
        bool found = false;
        // Adds up score and full marks over the viewpoints, leaving out attitude and the merged
        // language viewpoint. Attitude is recognised by its name, and the English codes 504 to 506
        // are compared with a different name from the rest.
        for (const subjectdata::_stIndPointName& v : subject->points) {
            const bool english = v.viewpointCode >= kFirstEnglishAttitude && v.viewpointCode <= kLastEnglishAttitude;
            const QString& attitude =
                english ? store::classxml::kEnglishAttitudeViewpointName : store::classxml::kAttitudeViewpointName;
            if (v.viewpointName == attitude || v.viewpointCode == kLanguageViewpoint) {
                continue;
            }
            const int s = m_results->GetScore(pupil->pupilId, m_params->subject, term, v.viewpointCode);
            if (s >= 0) {
                score += s;
                found = true;
            }
            // Full marks are added whether or not the pupil has a score here. With 40 of 50 in one
            // viewpoint and no score in another of 50, the rate is 40 × 100 / 100 = 40.
            const int f = m_results->GetFullScore(pupil->pupilId, m_params->subject, term, v.viewpointCode);
            if (f >= 0) {
                full += f;
            }
        }
        // Without full marks there is no rate to show.
        if (!found || full == 0) {
            continue;
        }
        // Whole-number division drops the fraction: 47 of 60 gives 4700 / 60 = 78. Multiplying
        // first matters, since 47 / 60 alone would be 0.
        const int rate = score * 100 / full;
        PlacePupil(pupil->pupilId, pupil->name, rate, score, LevelOfRate(term, m_params->subject, rate));
    }
    LayoutPupils();
}

// Gives the mark of a rate by testing the lower bounds from the top down; a rate equal to a bound
// gets the better mark. With bounds 80, 60, 40 and 20, a rate of 45 is C, 39 is D and 19 is E;
// with three levels 39 is still C.
QString CReportClsRepDistribution::LevelOfRate(int term, int subject, int rate) const {
    const auto row = std::find_if(m_thresholds.begin(), m_thresholds.end(),
                                  [&](const _stSubjectThreshold& t) { return t.term == term && t.subject == subject; });
    if (row == m_thresholds.end()) {
        // No bounds exist for this term and subject. The dash is not one of the five marks, so
        // PlacePupil draws the pupil in black and leaves it out of the counts.
        return u"-"_qs;
    }
    const std::array<int, 4>& t = row->thresholds;
    if (rate >= t[0]) {
        return u"A"_qs;
    }
    if (rate >= t[1]) {
        return u"B"_qs;
    }
    if (rate >= t[2] || levels() != kFiveLevels) {
        return u"C"_qs;
    }
    return rate >= t[3] ? u"D"_qs : u"E"_qs;
}

// Records a pupil for LayoutPupils and counts the mark at once; nothing is written to the page
// yet. A pupil with an unknown mark is still drawn, so the legend's counts can add up to less than
// the names.
void CReportClsRepDistribution::PlacePupil(int pupilId, const QString& name, double rate, double score,
                                           const QString& mark) {
    const int index = markIndex(mark);
    if (index >= 0) {
        ++m_counts[static_cast<size_t>(index)];
    }
    m_pupils.push_back({pupilId, platform::text::cutCharacters(name, kNameLength), rate, score,
                        index >= 0 ? static_cast<int>(kMarkColours[static_cast<size_t>(index)]) : kNoColour});
}

int CReportClsRepDistribution::BandOfRate(double rate) {
    const int v = static_cast<int>(rate);
    // Rounds up to the band whose upper end the rate does not pass, after dropping its fraction: 5
    // gives 9 / 5 = 1, 6 gives 10 / 5 = 2, 100 gives 104 / 5 = 20. The clamp puts a rate of 0 into
    // band 1 and one above 100 into band 20.
    return std::clamp((v + kBandWidth - 1) / kBandWidth, 1, kBands);
}

// The band of a pupil is its rate's; within a band the pupils stand by score when absent pupils count as 0,
// else by rate, the larger 児童管理番号 lower among equals. A band holds 30 names: beyond that its top cell says
// how many more it has.
void CReportClsRepDistribution::LayoutPupils() {
    // The band leads the sort key because the loop below expects the pupils of a band to stand
    // together. The number is negated to put the larger first: of two equals numbered 7 and 12, 12
    // takes row 32 and 7 the row above.
    std::stable_sort(m_pupils.begin(), m_pupils.end(), [this](const _stDistPupil& a, const _stDistPupil& b) {
        const double ka = m_absentAsZero ? a.score : a.rate;
        const double kb = m_absentAsZero ? b.score : b.rate;
        return std::tuple(BandOfRate(a.rate), ka, -a.pupilId) < std::tuple(BandOfRate(b.rate), kb, -b.pupilId);
    });
    for (size_t first = 0; first < m_pupils.size();) {
        const int band = BandOfRate(m_pupils[first].rate);
        size_t end = first;
        while (end < m_pupils.size() && BandOfRate(m_pupils[end].rate) == band) {
            ++end;
        }
        const size_t count = end - first;
        // A band of exactly 30 shows all its names. With 32, 29 names fill rows 32 up to 4 and the
        // top row reads 他3人; those left out are the highest in the band, as the names are written
        // in ascending order.
        const size_t shown = count > kNameRows ? kNameRows - 1 : count;
        for (size_t k = 0; k < shown; ++k) {
            const _stDistPupil& pupil = m_pupils[first + k];
            const ColorRef colour = pupil.colour == kNoColour ? kBlack : static_cast<ColorRef>(pupil.colour);
            PutCellWithOffsets(
                {band, kBottomNameRow - static_cast<int>(k), nullptr, kFormatMiddle, kWhite, colour, kSlotName},
                pupil.name, band, kBottomNameRow - static_cast<int>(k), kNameOffsetMm, 0, false, colour);
        }
        if (shown < count) {
            PutCellWithOffsets({band, kTopNameRow, nullptr, kFormatMiddle, kWhite, kBlack, kSlotName},
                               u"他%1人"_qs.arg(count - shown), band, kTopNameRow, kNameOffsetMm, 0);
        }
        first = end;
    }
}

// Writes the legend from the counts made while placing, so pupils hidden behind a 他 cell are
// included.
void CReportClsRepDistribution::PutLevelCounts() {
    const int n = levels();
    const evaluation::DisplayMarks marks =
        m_marks ? evaluation::GetClassEvaluationMarks(*m_marks) : evaluation::DisplayMarks{};
    static const QString kLetters = u"ABCDE"_qs;
    for (int k = 0; k < n; ++k) {
        const size_t i = static_cast<size_t>(k);
        // The class's own symbol is shown where there is one, otherwise the letter. The colour
        // goes by position, so it matches the names whatever the symbol.
        const QString mark = marks[i].isEmpty() ? kLetters.mid(k, 1) : marks[i];
        // Keeps the legend against the right edge: five levels take columns 16 to 20, three take
        // 18 to 20, with the lowest mark in column 20 either way.
        PutCell({kBands + 1 - n + k, kLegendRow, nullptr, kReportClsRepDistributionRightMiddle, kWhite, kMarkColours[i],
                 kSlotAxis},
                u"%1:%2人"_qs.arg(mark).arg(m_counts[i]));
    }
}

}  // namespace reports
