/*
 * Paints the fixed table lines, bands and headings that surround the grid and the lock boxes of
 * the study record editor. The base dialog paints first, then the frames and bands, then the rules
 * over the bands, and the text last, so each layer covers the one before it. The geometry follows
 * from m_terms and m_levels, which the dialog must have settled before it is painted.
 */
#include "app/CMainFrame.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/PaintContext.h"
#include "records/views/CViewINDStudyRECEdit.h"
#include "records/views/StudyRecordEditIds.h"

namespace records::views {

using namespace studyedit;

namespace {

// Best level first, indexed by level minus one, in the order in which levelColumn places a term's
// columns.
const std::array<const char16_t*, 3> kThreeLevelLabels{u"よくできた", u"できた", u"もうすこし"};
const std::array<const char16_t*, 5> kFiveLevelLabels{u"とてもよくできた", u"よくできた", u"できた", u"もうすこし",
                                                      u"がんばりましょう"};
constexpr platform::paint::ColorRef kBlack = 0x000000;
constexpr platform::paint::ColorRef kWhite = 0xFFFFFF;

}  // namespace

// The table around the grid: the heading band with the term names and the level names written downwards, the
// year's black heading, and the band of the lock boxes below.
void CViewINDStudyRECEdit::paintEvent(QPaintEvent* event) {
    CChildSelectBaseDlg::paintEvent(event);
    // Width of all level columns together, 9 column widths for 3 terms of 3 levels. Positions
    // whose constant ends in Base hold for zero level columns and are moved right by a multiple of
    // the column width.
    const int x = studyedit::kLevelWidth * m_terms * m_levels;
    platform::paint::PaintContext pc(*this, event);
    const auto line = [&pc](int x1, int y1, int x2, int y2) {
        pc.MoveTo(x1, y1);
        pc.LineTo(x2, y2);
    };
    pc.OpenPen(platform::paint::kCosmeticPen, kBlack, 1, platform::paint::PS_SOLID);
    // A hollow brush keeps Rectangle from filling the frames, so what the base painted inside them
    // stays visible.
    pc.OpenBrush(platform::paint::BRUSH_HOLLOW, kBlack);
    pc.Rectangle(studyedit::kFrameLeft, studyedit::kFrameTop, studyedit::kFrameRightBase + x, studyedit::kFrameBottom);
    pc.Rectangle(studyedit::kLockFrameLeft, studyedit::kLockFrameTop, studyedit::kFrameRightBase + x,
                 studyedit::kLockFrameBottom);
    pc.CloseBrush();
    line(studyedit::kFrameLeft, studyedit::kGridBottom, studyedit::kFrameRightBase + x, studyedit::kGridBottom);
    // QRect built from two points includes both corners, hence the minus one on the right and
    // bottom edges.
    pc.FillSolidRect(QRect(QPoint(studyedit::kBandLeft, studyedit::kBandTop),
                           QPoint(studyedit::kBandRightBase + x - 1, studyedit::kGridTop - 1)),
                     studyedit::kHeadingBand);
    pc.FillSolidRect(QRect(QPoint(studyedit::kLockBandLeft, studyedit::kLockBandTop),
                           QPoint(studyedit::kLockBandRightBase + x - 1, studyedit::kLockBandBottom - 1)),
                     studyedit::kHeadingBand);
    pc.FillSolidRect(QRect(studyedit::kYearHeadingLeftBase + x, studyedit::kYearHeadingTop,
                           studyedit::kYearHeadingWidth, studyedit::kYearHeadingHeight),
                     kBlack);
    line(studyedit::kBandLeft, studyedit::kBandTop, studyedit::kFrameRightBase + x, studyedit::kBandTop);
    line(studyedit::kBandLeft, studyedit::kGridTop, studyedit::kFrameRightBase + x, studyedit::kGridTop);
    line(studyedit::kBandRightBase, studyedit::kLevelRuleTop, studyedit::kBandRightBase + x, studyedit::kLevelRuleTop);
    line(studyedit::kBandLeft, studyedit::kBandTop, studyedit::kBandLeft, studyedit::kGridTop);
    line(studyedit::kNameColumnRule, studyedit::kBandTop, studyedit::kNameColumnRule, studyedit::kGridTop);
    // One rule before each term and a last one at the left edge of the year heading, so 3 terms
    // give 4 rules. They run down through the lock band.
    for (int t = 0; t <= m_terms; ++t) {
        const int at = studyedit::kYearHeadingLeftBase + t * studyedit::kLevelWidth * m_levels;
        line(at, studyedit::kBandTop, at, studyedit::kLockFrameBottom);
    }
    // Rules between the levels inside a term. Multiples of m_levels are skipped because the term
    // rules stand there: with 3 by 3 columns, i draws at 1, 2, 4, 5, 7 and 8.
    for (int i = 1; i < m_terms * m_levels; ++i) {
        if (i % m_levels != 0) {
            const int at = studyedit::kYearHeadingLeftBase + i * studyedit::kLevelWidth;
            line(at, studyedit::kLevelRuleTop, at, studyedit::kGridBottom);
        }
    }
    pc.ClosePen();

    // Without the main frame or its font the lines remain and the labels are left out.
    const app::CMainFrame* frame = app::GetMainFrame();
    const platform::paint::Font* font = frame ? frame->GetFont(studyedit::kVerticalFont) : nullptr;
    if (!font) {
        return;
    }
    pc.SetTextColor(kBlack);
    // The label index restarts with each term: with 3 levels, i = 4 gives level 1, "できた" of the
    // second term. Any m_levels other than 5 uses the three labels, so it must not exceed 3 then.
    for (int i = 0; i < m_terms * m_levels; ++i) {
        const int level = i % m_levels;
        const char16_t* label = m_levels == 5 ? kFiveLevelLabels[static_cast<size_t>(level)]
                                              : kThreeLevelLabels[static_cast<size_t>(level)];
        pc.DrawTextAt(QString::fromUtf16(label), studyedit::kLevelLabelLeftBase + studyedit::kLevelWidth * i,
                      studyedit::kLevelLabelTop, font, 0);
    }
    // The year heading was filled black above, so its text needs white.
    pc.SetTextColor(kWhite);
    pc.DrawTextAt(QString::fromUtf16(studyedit::kYearHeading), studyedit::kLevelLabelLeftBase + x,
                  studyedit::kLevelLabelTop, font, 0);
}

}  // namespace records::views
