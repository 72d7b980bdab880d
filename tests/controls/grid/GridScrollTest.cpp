// Scrolling: the grid's own bars, bars of the screen, grids scrolled together and controls that follow.
#include "controls/CExEdit.h"
#include "tests/controls/grid/GridTestSupport.h"

#include <QScrollBar>

#include <gtest/gtest.h>

using namespace gridtests;

namespace {

// Builds grids larger than their view, scrolls them by scroll bar, by direct call or by keyboard,
// and checks where the content ends up. The expected figures come from the shared cell sizes: 40
// rows of 20 pixels make 800, against a window 300 high. For the grid's own vertical bar and the
// screen's alike, the value equals the scroll position and the maximum is the content less the
// visible part. Steps in a test start from the position the earlier ones left, so their order
// matters.
constexpr int kRows = 40;
constexpr int kBarId = 3001;
constexpr int kHorizontalBarId = 3002;

QStringList columnNames(int count) {
    QStringList names;
    for (int i = 0; i < count; ++i) {
        names << QString::number(i);
    }
    return names;
}

// Looks only at the grid's direct children, so a bar nested inside another child is not mistaken
// for the grid's own. Gives null when there is none.
QScrollBar* ownBar(CExGrid* grid, Qt::Orientation orientation) {
    for (QScrollBar* bar : grid->findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly)) {
        if (bar->orientation() == orientation) {
            return bar;
        }
    }
    return nullptr;
}

// Keeps the calls in order, so a test can check both how often it was told and with what.
struct Follower : HorizontalScrollFollower {
    std::vector<std::pair<int, int>> calls;
    void FollowHorizontalScroll(int code, int position) override { calls.emplace_back(code, position); }
};

}  // namespace

TEST(GridScroll, TheOwnBarsMatchTheContentAndScrollByWholeRows) {
    GridInWindow g;
    g.addTextColumns(columnNames(3), kRows);
    g.showActive();
    QScrollBar* vertical = ownBar(g.grid, Qt::Vertical);
    QScrollBar* horizontal = ownBar(g.grid, Qt::Horizontal);
    ASSERT_TRUE(vertical && horizontal);
    EXPECT_TRUE(vertical->isVisible());
    EXPECT_FALSE(horizontal->isVisible()) << "three columns fit";
    EXPECT_EQ(g.grid->clientRect().width(), g.grid->width() - vertical->width());
    EXPECT_EQ(vertical->maximum(), kRows * kRowHeight - g.grid->clientRect().height());
    EXPECT_EQ(vertical->pageStep(), g.grid->clientRect().height());

    vertical->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    const int line = g.grid->scrollPosition().y();
    // The bottom edge must fall on a row edge: with a client 300 high, position 20 gives 320, a
    // multiple of 20.
    EXPECT_EQ((line + g.grid->clientRect().height()) % kRowHeight, 0) << "the next row comes in whole";
    EXPECT_EQ(vertical->value(), line);
    // 103 lies between the row edges 100 and 120, so the check passes only if the grid moves the
    // thumb's position.
    vertical->setSliderPosition(103);
    vertical->triggerAction(QAbstractSlider::SliderMove);
    EXPECT_TRUE(g.grid->scrollPosition().y() % kRowHeight == 0 ||
                (g.grid->scrollPosition().y() + g.grid->clientRect().height()) % kRowHeight == 0)
        << "the thumb snaps to a row edge";
    vertical->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(g.grid->scrollPosition().y(), vertical->maximum());

    // A grid wider than its window gets the horizontal bar too.
    GridInWindow wide;
    wide.addTextColumns(columnNames(12), kRows);
    wide.showActive();
    EXPECT_TRUE(ownBar(wide.grid, Qt::Horizontal)->isVisible());
    wide.grid->setScrollingDisabled(true, false);
    wide.grid->UpdateScrollBars(true);
    EXPECT_FALSE(ownBar(wide.grid, Qt::Vertical)->isVisible());
    // Called directly because the hidden bar cannot be used; the grid itself has to refuse.
    wide.grid->OnVScroll(kScrollToEnd, 0);
    EXPECT_EQ(wide.grid->scrollPosition().y(), 0) << "vertical scrolling is off";
}

TEST(GridScroll, TheScreensBarsScrollGridsTogetherAndFollowersKeepUp) {
    NoticeRecorder window;
    window.resize(700, 300);
    auto* bar = new QScrollBar(Qt::Vertical, &window);
    // The grid is given only ids, so each bar carries its own in this property.
    bar->setProperty("controlId", kBarId);
    bar->setGeometry(660, 0, 20, 300);
    auto* sideways = new QScrollBar(Qt::Horizontal, &window);
    sideways->setProperty("controlId", kHorizontalBarId);
    sideways->setGeometry(0, 280, 640, 20);
    // Names on the left, scores on the right; both follow the one bar.
    auto* names = new CExGrid(&window);
    auto* scores = new CExGrid(&window);
    names->setGeometry(0, 0, 200, 280);
    scores->setGeometry(200, 0, 440, 280);
    for (CExGrid* grid : {names, scores}) {
        grid->Setup(kRowHeight, 0);
        // Two columns (120 pixels) fit the names' 200; twelve (720) overflow the scores' 440, so
        // only the scores need to scroll sideways.
        for (int c = 0; c < (grid == names ? 2 : 12); ++c) {
            grid->DefineNumberedColumn(c, c, kColumnWidth, kCellSelectable);
            for (int row = 0; row < kRows; ++row) {
                grid->AppendIntCell(QString::number(c), row);
            }
        }
    }
    scores->setExternalScrollBars(kBarId, kHorizontalBarId);
    scores->addVerticalPartner(names);
    names->setScrollingDisabled(false, true);
    Follower report;
    scores->addHorizontalFollower(&report);
    names->Refresh(1);
    scores->Refresh(1);
    window.show();

    // Checked after the window is shown, since isVisible() is false for any child of a hidden
    // window.
    EXPECT_FALSE(ownBar(scores, Qt::Vertical)->isVisible()) << "the screen's bar stands in for the grid's own";
    EXPECT_TRUE(bar->isEnabled());
    EXPECT_EQ(bar->maximum(), kRows * kRowHeight - scores->clientRect().height());
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_GT(scores->scrollPosition().y(), 0);
    EXPECT_EQ(names->scrollPosition().y(), scores->scrollPosition().y()) << "the names keep to their rows";
    EXPECT_EQ(bar->value(), scores->scrollPosition().y());

    sideways->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    ASSERT_EQ(report.calls.size(), 1u);
    // The follower hears the position reached, not the step that led there.
    EXPECT_EQ(report.calls[0], std::make_pair(kScrollThumbPosition, scores->scrollPosition().x()));
    // With a client 440 wide, seven columns and 20 pixels of the eighth show; scrolling to 40 puts
    // the right edge at 480, eight whole columns.
    EXPECT_EQ((scores->scrollPosition().x() + scores->clientRect().width()) % kColumnWidth, 0)
        << "the next column comes in whole";
    scores->removeHorizontalFollower(&report);
    sideways->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(report.calls.size(), 1u);

    // While the window waits disabled (as a page does while a screen is set up), the grid still scrolls where it
    // is asked to, and its partner with it.
    window.setEnabled(false);
    // Disabling the window makes isEnabled() false for the bar in it too, so that alone must not
    // stop the grid; below, the bar disabled by itself must.
    scores->OnVScroll(kScrollToStart, 0);
    EXPECT_EQ(scores->scrollPosition().y(), 0);
    EXPECT_EQ(names->scrollPosition().y(), 0);
    // Without a sideways offset left from the steps above, the return to 0 would prove nothing.
    ASSERT_GT(scores->scrollPosition().x(), 0);
    scores->ScrollHorizontally(kScrollToStart, 0);
    EXPECT_EQ(scores->scrollPosition().x(), 0);
    window.setEnabled(true);

    bar->setEnabled(false);
    const int kept = scores->scrollPosition().y();
    scores->OnVScroll(kScrollToEnd, 0);
    EXPECT_EQ(scores->scrollPosition().y(), kept) << "a disabled bar stops the scrolling";
}

TEST(GridScroll, TheEditorMovesWithItsCellAndIsStoredWhenTheCellLeavesTheView) {
    GridInWindow g;
    g.addTextColumns(columnNames(2), kRows);
    g.showActive();
    g.makeCurrent(0, 2);
    typeText(u"q"_qs);
    ASSERT_EQ(g.grid->editedCell(), g.cell(0, 2));
    g.grid->OnVScroll(kScrollToPosition, kRowHeight);
    // Row 2 starts at 40; scrolled by 20 it shows at 20, and the editor sits one pixel inside the
    // cell, at 21.
    EXPECT_EQ(g.grid->editor()->geometry().top(), kRowHeight + 1);
    g.grid->OnVScroll(kScrollToEnd, 0);
    EXPECT_EQ(g.grid->editedCell(), nullptr);
    EXPECT_EQ(g.cell(0, 2)->text, u"q"_qs) << "what was typed is kept";
}

TEST(GridScroll, MovingTheCurrentCellScrollsItIntoView) {
    GridInWindow g;
    g.addTextColumns(columnNames(12), kRows);
    g.showActive();
    g.makeCurrent(0, 0);
    pressKey(Qt::Key_End);
    // Twenty rows take 400 pixels, more than the grid's height, so the view cannot stay at the
    // top.
    for (int i = 0; i < 20; ++i) {
        pressKey(Qt::Key_Down);
    }
    const QRect client = g.grid->clientRect();
    // The origin is in client coordinates, with the scroll already taken off, so it compares
    // directly with the client rectangle.
    const QRect cell(g.grid->GetCellOrigin(g.grid->currentCell()), QSize(kColumnWidth, kRowHeight));
    EXPECT_TRUE(client.contains(cell)) << "the current cell shows whole";
    EXPECT_EQ(cell.bottom(), client.bottom()) << "scrolled no further than needed";
    // Row 10 starts at 200, well short of the last scroll position, so the grid has room to bring
    // it right to the top.
    g.grid->EnsureCellVisibleByName(u"11"_qs, 10);
    EXPECT_EQ(g.grid->GetCellOrigin(g.cell(11, 10)).y(), 0) << "mode 1 puts the cell at the top";
}
