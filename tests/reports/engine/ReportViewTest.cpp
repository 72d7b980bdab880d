/*
 * Drives the report view by wheel, scroll messages, bars and mouse, and checks where it ends up. A
 * view position runs from 0 to 10000 over the distance the paper can move, whatever the zoom.
 * Wheel turns, bar steps and drags change that position, and the host dialog's bars are kept at
 * the same value. Most cases start from a page in the middle of both ranges, so a move either way
 * shows. The text report at the end shares the interface but ignores the wheel and dragging, and
 * moves by its horizontal bar.
 */
#include "controls/CExStatusBar.h"
#include "reports/book/ReportTexts.h"
#include "reports/engine/CExTextReport.h"
#include "tests/reports/engine/ReportFixture.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace reports;
using tests::HostedReport;

namespace {

QScrollBar* bar(HostedReport& f, int id) {
    return f.dialog->itemAs<QScrollBar>(id);
}

// A page-view report in a 600 by 400 window: the A4 paper (794 by 1123 at 96 dpi) is larger both ways.
struct PageViewReport : HostedReport {
    PageViewReport() : HostedReport(1, kPageView) {
        report->setGeometry(0, 0, 600, 400);
        report->book()->SetCellText(0, 0, 0, u"表"_qs);
        // The bars must know the paper and window sizes before the positions are set, because a
        // direction in which the paper fits is held at 0.
        report->UpdateScrollBars();
        report->SetScrollPositions(5000, 5000);
    }
};

}  // namespace

TEST(ReportView, TheWheelScrollsZoomsAndScrollsSideways) {
    struct Case {
        const char* name;
        int delta;
        Qt::KeyboardModifiers modifiers;
        int vertical;
        int horizontal;
        int zoom;
    };
    // A line is 500 and a page 2500 of the 10000, and turning away subtracts: 5000 - 2500 = 2500
    // for a turn of 1200. When Ctrl and Shift are held together Ctrl decides, so the last case
    // scrolls and leaves the zoom at 100.
    const Case cases[] = {
        {"a step away scrolls up a line", 120, Qt::NoModifier, 4500, 5000, 100},
        {"a step towards scrolls down a line", -120, Qt::NoModifier, 5500, 5000, 100},
        {"a large turn scrolls a page", 1200, Qt::NoModifier, 2500, 5000, 100},
        {"a turn of nothing counts as towards", 0, Qt::NoModifier, 5500, 5000, 100},
        {"Shift zooms in by 5 points", 120, Qt::ShiftModifier, 5000, 5000, 105},
        {"Shift zooms out by 5 points", -120, Qt::ShiftModifier, 5000, 5000, 95},
        {"a large turn with Shift zooms by 50", 1200, Qt::ShiftModifier, 5000, 5000, 150},
        {"Ctrl scrolls left a line", 120, Qt::ControlModifier, 5000, 4500, 100},
        {"Ctrl with Shift scrolls right a page", -1200, Qt::ControlModifier | Qt::ShiftModifier, 5000, 7500, 100},
    };
    for (const Case& c : cases) {
        // A new report for each case, since position and zoom would otherwise carry over from the
        // case before.
        PageViewReport f;
        f.report->OnMouseWheel(c.delta, c.modifiers);
        EXPECT_EQ(f.report->verticalPosition(), c.vertical) << c.name;
        EXPECT_EQ(f.report->horizontalPosition(), c.horizontal) << c.name;
        EXPECT_EQ(qRound(f.report->zoom() * 100), c.zoom) << c.name;
        EXPECT_EQ(bar(f, tests::kHostVerticalBar)->value(), c.vertical) << c.name << ": the bar follows";
    }
}

// Wheel events as they come: a touchpad's begin and end of a gesture carry no turn and move nothing, where a turn
// of nothing would scroll down or zoom out; an event of pixels only moves one step their way.
TEST(ReportView, AWheelEventWithoutATurnMovesByItsPixelsOrNotAtAll) {
    struct Case {
        const char* name;
        QPoint angle;
        QPoint pixels;
        Qt::ScrollPhase phase;
        Qt::KeyboardModifiers modifiers;
        int vertical;
        int horizontal;
        int zoom;
    };
    // The size of a pixel move does not count, just its sign: 7 pixels towards the user and a full
    // wheel step of 120 both scroll one line of 500.
    const Case cases[] = {
        {"a gesture begins", {}, {}, Qt::ScrollBegin, Qt::NoModifier, 5000, 5000, 100},
        {"a gesture ends", {}, {}, Qt::ScrollEnd, Qt::NoModifier, 5000, 5000, 100},
        {"a gesture ends with Shift", {}, {}, Qt::ScrollEnd, Qt::ShiftModifier, 5000, 5000, 100},
        {"a gesture ends with Ctrl", {}, {}, Qt::ScrollEnd, Qt::ControlModifier, 5000, 5000, 100},
        {"pixels towards the user scroll down a line", {}, {0, -7}, Qt::ScrollUpdate, Qt::NoModifier, 5500, 5000, 100},
        {"pixels away scroll up a line", {}, {0, 40}, Qt::ScrollUpdate, Qt::NoModifier, 4500, 5000, 100},
        {"pixels away with Shift zoom in by 5", {}, {0, 40}, Qt::ScrollUpdate, Qt::ShiftModifier, 5000, 5000, 105},
        {"pixels towards with Ctrl scroll right a line",
         {},
         {0, -7},
         Qt::ScrollUpdate,
         Qt::ControlModifier,
         5000,
         5500,
         100},
        {"a step of the wheel scrolls down a line", {0, -120}, {}, Qt::NoScrollPhase, Qt::NoModifier, 5500, 5000, 100},
    };
    for (const Case& c : cases) {
        PageViewReport f;
        const QPointF at(100, 100);
        // QWheelEvent takes the pixels before the angle, the reverse of the order in Case. Both
        // are QPoint, so swapping them would still compile.
        QWheelEvent event(at, f.report->mapToGlobal(at), c.pixels, c.angle, Qt::NoButton, c.modifiers, c.phase, false);
        QApplication::sendEvent(f.report.get(), &event);
        EXPECT_EQ(f.report->verticalPosition(), c.vertical) << c.name;
        EXPECT_EQ(f.report->horizontalPosition(), c.horizontal) << c.name;
        EXPECT_EQ(qRound(f.report->zoom() * 100), c.zoom) << c.name;
    }
}

TEST(ReportView, ZoomStaysAtTenPercentAndANarrowPageHasNoHorizontalBar) {
    PageViewReport f;
    f.report->SetZoom(12);
    // Five points off 12 would be 7, and the zoom stops at 10.
    f.report->OnMouseWheel(-120, Qt::ShiftModifier);
    EXPECT_EQ(qRound(f.report->zoom() * 100), 10);
    // The height decides: 400 / 1122 gives 35 percent after truncation, where the width would
    // allow 600 / 794, about 75.
    EXPECT_EQ(f.report->CalcFitZoom(kFitScreen, 2), 100 * 400 / 1122) << "the height fit";

    f.report->SetZoom(50);  // 397 pixels of paper in 600
    f.report->UpdateScrollBars();
    EXPECT_FALSE(bar(f, tests::kHostHorizontalBar)->isEnabled());
    EXPECT_EQ(f.report->horizontalPosition(), 0);
    // At 50 percent the paper is still about 561 pixels high in a window of 400, so this direction
    // keeps its bar.
    EXPECT_TRUE(bar(f, tests::kHostVerticalBar)->isEnabled());
}

TEST(ReportView, ScrollMessagesMoveByTheirCodes) {
    struct Case {
        int code;
        int position;
        int expected;
    };
    // The line, page, top and bottom codes ignore the position that comes with them. The thumb
    // codes take it as it is, held to the end of the range: 12000 becomes 10000. Code 8 moves
    // nothing.
    const Case cases[] = {
        {kScrollLineUp, 0, 4500},   {kScrollLineDown, 0, 5500},        {kScrollPageUp, 0, 2500},
        {kScrollPageDown, 0, 7500}, {kScrollThumbTrack, 12000, 10000}, {kScrollThumbPosition, 1234, 1234},
        {kScrollTop, 0, 0},         {kScrollBottom, 0, 10000},         {8, 0, 5000}};
    for (const Case& c : cases) {
        PageViewReport f;
        f.report->OnVScroll(c.code, c.position);
        EXPECT_EQ(f.report->verticalPosition(), c.expected) << "code " << c.code;
    }
    PageViewReport f;
    bar(f, tests::kHostVerticalBar)->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(f.report->verticalPosition(), 7500) << "the bar's own step comes back as a scroll message";
    EXPECT_EQ(bar(f, tests::kHostVerticalBar)->value(), 7500);

    // While the window waits disabled (as a page does while its screen is set up), a scroll the program asks for
    // still moves the view, as the seal screen's return to its place does.
    PageViewReport waiting;
    // Qt disables the children along with the dialog, so the bar reads as disabled here although
    // the paper is larger than the window. OnVScroll must not take that as a reason to stay put.
    waiting.dialog->setEnabled(false);
    waiting.report->OnVScroll(kScrollThumbTrack, 1234);
    EXPECT_EQ(waiting.report->verticalPosition(), 1234);
}

TEST(ReportView, WithoutScrollBarsTheWheelDoesNothing) {
    tests::ReportFixture f;
    f.report->SetBook(&f.book, kPageView, kPortrait);
    f.report->UpdateScrollBars();
    f.report->OnMouseWheel(120, Qt::NoModifier);
    EXPECT_EQ(f.report->verticalPosition(), 0);
}

TEST(ReportView, DraggingThePaperDownMovesTheViewUp) {
    PageViewReport f;
    QTest::mousePress(f.report.get(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 300));
    QTest::mouseMove(f.report.get(), QPoint(300, 290));
    QTest::mouseMove(f.report.get(), QPoint(300, 200));
    QTest::mouseRelease(f.report.get(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
    // 100 pixels of the 1122 - 400 the paper can move.
    EXPECT_EQ(f.report->verticalPosition(), 5000 + 100 * 10000 / (1122 - 400));
    EXPECT_EQ(f.report->horizontalPosition(), 5000);
}

TEST(ReportView, TheCopiedNoticeShowsInTheStatusBar) {
    tests::ReportFixture f;
    controls::CExStatusBar statusBar;
    const int panes[] = {controls::ID_SEPARATOR};
    // The notice is written to pane 0, so the bar needs a pane before the report is given it.
    statusBar.SetIndicators(panes);
    f.report->SetStatusBar(&statusBar);
    f.report->ShowCopiedNotice();
    EXPECT_EQ(statusBar.GetPaneText(0), QString::fromUtf16(kCopiedMessage));
}

TEST(TextReport, NeitherTheWheelNorTheMouseMovesIt) {
    HostedReport f;
    auto text = std::make_unique<CExTextReport>();
    text->Create(tests::kHostReport + 50, f.dialog.get());  // no such control: it stays its own window
    // The dialog becomes the parent, but the unique_ptr still deletes the report. That is sound
    // because the report goes before the fixture and takes itself off the dialog's children.
    // Setting a parent also hides the widget, hence the show further down.
    text->setParent(f.dialog.get());
    text->resize(300, 100);
    CReportBook book;
    text->SetBook(&book, kSheetView, kPortrait);
    text->SetScrollBars(0, tests::kHostHorizontalBar);
    text->book()->InsertPage(0);
    text->book()->SetFontSlot(0, 105, 0);
    for (int c = 0; c < 20; ++c) {
        text->book()->SetColumnWidth(0, c, 20);
        text->book()->SetCellText(0, c, 0, QString::number(c));
    }
    text->SetCurrentPage(0, true);
    text->OnMouseWheel(120, Qt::ShiftModifier);
    EXPECT_EQ(text->zoom(), 1.0);
    QTest::mousePress(text.get(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 50));
    QTest::mouseMove(text.get(), QPoint(10, 10));
    EXPECT_EQ(text->horizontalPosition(), 0);

    QScrollBar* scroll = bar(f, tests::kHostHorizontalBar);
    // The text report scales the bar's own units: 50 becomes 5000, which is 50 of 100, one less
    // than the range's end. Dividing by 101 would give 4950.
    scroll->setRange(0, 101);
    text->OnHScroll(kScrollThumbTrack, 50);
    EXPECT_EQ(text->horizontalPosition(), 5000);
    EXPECT_GT(text->scrollOffset().x(), 0);
    const QImage image = text->RenderView();
    tests::saveOutput(image, QStringLiteral("text-report"));
    EXPECT_EQ(image.pixelColor(299, 99), QColor(0x80, 0x80, 0x80)) << "a grey window";

    // Qt holds back resize events while a widget is hidden, so both are shown before the resize
    // that has to reset the offset. Twenty columns of 20 mm are about 1512 pixels at 96 dpi, less
    // than the new 2000.
    f.dialog->show();
    text->show();
    text->resize(2000, 100);
    EXPECT_EQ(text->scrollOffset().x(), 0) << "wider than the table: the table starts at the left";
    // The book is declared after the report and is destroyed first, so the report must let go of
    // it.
    text->SetBook(nullptr, kSheetView, kPortrait);
}
