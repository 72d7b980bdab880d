/*
 * Checks a label's text placement by its painted pixels, and a status bar's progress pane by
 * whether its bar is visible. The label is grabbed as an image, in which textRows looks for the
 * red text between the black border lines.
 */
#include "controls/CExStatic.h"
#include "controls/CExStatusBar.h"
#include "platform/paint/PaintConstants.h"

#include <QProgressBar>

#include <gtest/gtest.h>

using namespace controls;
using namespace platform::paint;

namespace {

// The first and last rows inside the border with red ink.
std::pair<int, int> textRows(const QImage& img) {
    // Both stay -1 when no red is found, which the caller checks before using the rows.
    int first = -1;
    int last = -1;
    for (int y = 1; y < img.height() - 1; ++y) {
        for (int x = 1; x < img.width() - 1; ++x) {
            const QColor c = img.pixelColor(x, y);
            // White and black have equal red and green, so neither counts; a pale edge pixel such
            // as (255, 220, 220) differs by only 35 and is passed over too.
            if (c.red() > c.green() + 40) {
                first = first < 0 ? y : first;
                last = y;
                break;
            }
        }
    }
    return {first, last};
}

}  // namespace

TEST(CExStatic, CentredBothWaysCentresAWholeBlockOfLines) {
    const struct {
        const char* name;
        unsigned format;
        bool centred;
    } cases[] = {
        {"centred both ways, two lines", DT_CENTER | DT_VCENTER, true},
        {"vertical centring alone needs a single line", DT_VCENTER, false},
    };
    for (const auto& c : cases) {
        CExStatic label;
        label.resize(160, 120);
        label.setText(u"観点別\n評価"_qs);
        label.SetBackColor(rgb(255, 255, 255));
        label.SetBorder(1, rgb(0, 0, 0));
        label.SetTextColor(rgb(255, 0, 0));
        label.SetFormat(c.format);
        const QImage shot = label.grab().toImage();
        const auto [top, bottom] = textRows(shot);
        ASSERT_GE(top, 0) << c.name;
        const int middle = (top + bottom) / 2;
        if (c.centred) {
            // The label is 120 high, so a centred block has its middle near 60; the margin allows
            // for the font.
            EXPECT_NEAR(middle, 60, 6) << c.name;
        } else {
            EXPECT_LT(top, 10) << c.name;
        }
        EXPECT_EQ(shot.pixelColor(0, 60), QColor(0, 0, 0)) << c.name << ": the border";
    }
}

TEST(CExStatusBar, ProgressPaneHoldsTheBarUnlessTooNarrow) {
    CExStatusBar bar;
    const int indicators[] = {ID_SEPARATOR, 150};
    bar.SetIndicators(indicators);
    bar.SetPaneInfo(1, 150, 200);
    bar.resize(600, 22);
    bar.show();
    EXPECT_EQ(bar.ShowProgressPane(), -1);
    EXPECT_EQ(bar.ShowProgressPane(), 1);
    EXPECT_TRUE(bar.progress()->isVisible());
    // The limit lies between 20 and 21: at 20 the bar is hidden, at 21 it returns without another
    // ShowProgressPane call.
    bar.SetPaneInfo(1, 150, 20);
    EXPECT_FALSE(bar.progress()->isVisible());
    bar.SetPaneInfo(1, 150, 21);
    EXPECT_TRUE(bar.progress()->isVisible());
    bar.SetPaneText(0, u"読み込み中..."_qs);
    EXPECT_EQ(bar.GetPaneText(0), u"読み込み中..."_qs);
}
