/*
 * Draws the meanings of the understanding and action marks into a given rectangle as three blocks
 * side by side. It first measures the blocks and shrinks the font until they fit, then paints box,
 * title, headings and marks from left to right with that font. Measuring and painting share
 * blockWidth and the same gaps; if one changed without the other, the last block could leave the
 * box.
 */
#include "moral/screens/MoralLegendPaint.h"

#include "moral/reports/MoralMarkLegend.h"
#include "moral/reports/MoralReportColours.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/PaintContext.h"

#include <QFontMetrics>

#include <algorithm>
#include <span>

namespace moral::screens {

namespace {

constexpr int kLegendLines = 5;  // the headings and up to four marks
constexpr int kMargin = 6;
constexpr int kBlockGap = 10;
constexpr int kMarkGap = 4;
constexpr int kSmallestPixels = 8;
constexpr platform::paint::ColorRef kLegendFrame = 0x808080;
constexpr unsigned kLineFormat = platform::paint::DT_LEFT | platform::paint::DT_VCENTER |
                                 platform::paint::DT_SINGLELINE | platform::paint::DT_NOPREFIX;

// The marks are a view into the legend tables, not a copy. A white firstBack means that no mark of
// the block gets a coloured back.
struct Block {
    const char16_t* heading;  // null: the block goes on under the heading of the one before
    std::span<const MarkMeaning> marks;
    platform::paint::ColorRef firstBack;
};

QString text(const char16_t* words) {
    return QString::fromUtf16(words);
}

// Width of the mark column including the gap to the meanings, taken from the widest mark so that
// all meanings of a block start at the same x.
int markWidth(const QFontMetrics& metrics, std::span<const MarkMeaning> marks) {
    int widest = 0;
    for (const MarkMeaning& m : marks) {
        widest = std::max(widest, metrics.horizontalAdvance(text(m.mark)));
    }
    return widest + kMarkGap;
}

int blockWidth(const QFontMetrics& metrics, std::span<const MarkMeaning> marks) {
    int widest = 0;
    for (const MarkMeaning& m : marks) {
        widest = std::max(widest, metrics.horizontalAdvance(text(m.meaning)));
    }
    return markWidth(metrics, marks) + widest;
}

}  // namespace

void PaintMarkLegend(platform::paint::PaintContext& pc, const QRect& place, QFont font) {
    const std::span<const MarkMeaning> action(kActionLegend);
    // The action marks are split at kActionLegendLeftBlock into two blocks to keep within four
    // rows. The second has no heading of its own and no coloured first mark, since its first mark
    // is not the first of the action legend.
    const Block blocks[] = {
        {kUnderstandingLegendHeading, kUnderstandingLegend, kUnderstandingBest},
        {kActionLegendHeading, action.first(kActionLegendLeftBlock), kActionBest},
        {nullptr, action.subspan(kActionLegendLeftBlock), kMoralWhite},
    };
    const auto totalWidth = [&](const QFontMetrics& metrics) {
        // With three blocks the fixed part is 2 * 6 for the margins plus 10 * 2 for the gaps, 32
        // pixels in all, before any text.
        int width = 2 * kMargin + kBlockGap * (std::size(blocks) - 1);
        for (const Block& b : blocks) {
            width += blockWidth(metrics, b.marks);
        }
        return width;
    };
    // For the 103 pixel high legend place this gives 103 / 5 = 20 pixels a line, and so a font of
    // at most 18.
    const int lineHeight = place.height() / kLegendLines;
    // QFontInfo is asked because a QFont set in points reports -1 as its own pixel size. From here
    // on the font has a real pixel size, which the loop below counts down.
    font.setPixelSize(std::min(QFontInfo(font).pixelSize(), lineHeight - 2));
    // Goes down a pixel at a time and stops at 8 even if the blocks are still too wide, so in a
    // very narrow place the text can run past the edge.
    while (font.pixelSize() > kSmallestPixels && totalWidth(QFontMetrics(font)) > place.width()) {
        font.setPixelSize(font.pixelSize() - 1);
    }
    const QFontMetrics metrics(font);

    pc.FillSolidRect(place, kMoralWhite);
    pc.OpenPen(platform::paint::kCosmeticPen, kLegendFrame, 1, platform::paint::PS_SOLID);
    pc.MoveTo(place.left(), place.top());
    pc.LineTo(place.right(), place.top());
    pc.LineTo(place.right(), place.bottom());
    pc.LineTo(place.left(), place.bottom());
    pc.LineTo(place.left(), place.top());
    pc.ClosePen();
    pc.SetTextColor(kMoralBlack);

    QRect title(place.left() + kMargin, place.top(), place.width() - 2 * kMargin, lineHeight);
    pc.DrawText(text(kLegendTitle), title, kLineFormat, font);
    const int headingIndent = metrics.horizontalAdvance(text(kLegendTitle)) + kBlockGap;
    int x = place.left() + kMargin;
    for (const Block& b : blocks) {
        if (b.heading) {
            // The first block starts at the margin, where the title already stands, so its heading
            // is pushed to the right of the title. Later headings stand over their own block
            // unless that would still overlap the title.
            QRect heading(std::max(x, place.left() + kMargin + headingIndent), place.top(), lineHeight * 4, lineHeight);
            pc.DrawText(text(b.heading), heading, kLineFormat, font);
        }
        const int marks = markWidth(metrics, b.marks);
        int y = place.top() + lineHeight;
        bool first = true;
        for (const MarkMeaning& m : b.marks) {
            QRect mark(x, y, marks - kMarkGap, lineHeight);
            // Only the first mark of a block is shown on its colour, and the fill has to come
            // before the text it lies under.
            if (first && b.firstBack != kMoralWhite) {
                pc.FillSolidRect(mark, b.firstBack);
            }
            pc.DrawText(text(m.mark), mark, kLineFormat | platform::paint::DT_CENTER, font);
            QRect meaning(x + marks, y, place.right() - x - marks, lineHeight);
            pc.DrawText(text(m.meaning), meaning, kLineFormat, font);
            y += lineHeight;
            first = false;
        }
        // Moves on by the same width and gap that totalWidth added up.
        x += blockWidth(metrics, b.marks) + kBlockGap;
    }
}

}  // namespace moral::screens
