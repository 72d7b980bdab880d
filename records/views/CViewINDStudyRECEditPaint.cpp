#include "app/CMainFrame.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/PaintContext.h"
#include "records/views/CViewINDStudyRECEdit.h"
#include "records/views/StudyRecordEditIds.h"

namespace records::views {

using namespace studyedit;

namespace {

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
    const int x = kLevelWidth * m_terms * m_levels;
    platform::paint::PaintContext pc(*this, event);
    const auto line = [&pc](int x1, int y1, int x2, int y2) {
        pc.MoveTo(x1, y1);
        pc.LineTo(x2, y2);
    };
    pc.OpenPen(platform::paint::kCosmeticPen, kBlack, 1, platform::paint::PS_SOLID);
    pc.OpenBrush(platform::paint::BRUSH_HOLLOW, kBlack);
    pc.Rectangle(kFrameLeft, kFrameTop, kFrameRightBase + x, kFrameBottom);
    pc.Rectangle(kLockFrameLeft, kLockFrameTop, kFrameRightBase + x, kLockFrameBottom);
    pc.CloseBrush();
    line(kFrameLeft, kGridBottom, kFrameRightBase + x, kGridBottom);
    pc.FillSolidRect(QRect(QPoint(kBandLeft, kBandTop), QPoint(kBandRightBase + x - 1, kGridTop - 1)), kHeadingBand);
    pc.FillSolidRect(
        QRect(QPoint(kLockBandLeft, kLockBandTop), QPoint(kLockBandRightBase + x - 1, kLockBandBottom - 1)),
        kHeadingBand);
    pc.FillSolidRect(QRect(kYearHeadingLeftBase + x, kYearHeadingTop, kYearHeadingWidth, kYearHeadingHeight), kBlack);
    line(kBandLeft, kBandTop, kFrameRightBase + x, kBandTop);
    line(kBandLeft, kGridTop, kFrameRightBase + x, kGridTop);
    line(kBandRightBase, kLevelRuleTop, kBandRightBase + x, kLevelRuleTop);
    line(kBandLeft, kBandTop, kBandLeft, kGridTop);
    line(kNameColumnRule, kBandTop, kNameColumnRule, kGridTop);
    for (int t = 0; t <= m_terms; ++t) {
        const int at = kYearHeadingLeftBase + t * kLevelWidth * m_levels;
        line(at, kBandTop, at, kLockFrameBottom);
    }
    for (int i = 1; i < m_terms * m_levels; ++i) {
        if (i % m_levels != 0) {
            const int at = kYearHeadingLeftBase + i * kLevelWidth;
            line(at, kLevelRuleTop, at, kGridBottom);
        }
    }
    pc.ClosePen();

    const app::CMainFrame* frame = app::GetMainFrame();
    const platform::paint::Font* font = frame ? frame->GetFont(kVerticalFont) : nullptr;
    if (!font) {
        return;
    }
    pc.SetTextColor(kBlack);
    for (int i = 0; i < m_terms * m_levels; ++i) {
        const int level = i % m_levels;
        const char16_t* label = m_levels == 5 ? kFiveLevelLabels[static_cast<size_t>(level)]
                                              : kThreeLevelLabels[static_cast<size_t>(level)];
        pc.DrawTextAt(QString::fromUtf16(label), kLevelLabelLeftBase + kLevelWidth * i, kLevelLabelTop, font, 0);
    }
    pc.SetTextColor(kWhite);
    pc.DrawTextAt(QString::fromUtf16(kYearHeading), kLevelLabelLeftBase + x, kLevelLabelTop, font, 0);
}

}  // namespace records::views
