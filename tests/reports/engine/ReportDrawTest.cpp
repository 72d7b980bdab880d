/*
 * Renders report controls to images and checks the pixels: fills, borders, graphs, pictures,
 * frozen titles, the print date and cell texts. gridOf gives columns and rows whole pixel sizes,
 * so a place in the image can be worked out as the table's offset plus the sizes before it, all
 * multiplied by the zoom. pixelsWhere then returns the smallest rectangle around the pixels of a
 * given colour, and the tests compare its edges and size. Tests that scroll use HostedReport,
 * whose control drives the scroll bars of a dialog.
 */
#include "platform/paint/PaintContext.h"
#include "reports/engine/CExReport.h"
#include "tests/reports/engine/ReportFixture.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

using namespace reports;
using tests::HostedReport;
using tests::isDark;
using tests::pixelsWhere;
using tests::ReportFixture;

namespace {

// Pixels at 96 dpi over 25.4 mm to the inch, about 3.78.
constexpr double kPixelsPerMm = 96 / 25.4;

// Column and row sizes in millimetres that make whole pixels at 96 dpi.
double mmOf(int pixels) {
    // For example 40 pixels are about 10.58 mm, which the book turns back into 40 pixels.
    return pixels / kPixelsPerMm;
}

// Ten columns and rows of 40 by 20 pixels.
void gridOf(ReportFixture& f, int columns = 10, int rows = 10, int width = 40, int height = 20) {
    // Only page 0 is sized, and columns and rows beyond the given counts keep their default sizes.
    for (int c = 0; c < columns; ++c) {
        f.report->book()->SetColumnWidth(0, c, mmOf(width));
    }
    for (int r = 0; r < rows; ++r) {
        f.report->book()->SetRowHeight(0, r, mmOf(height));
    }
}

bool isColour(QColor c, QColor wanted) {
    // A tolerance of 7 in each channel; the alpha value is not compared.
    return std::abs(c.red() - wanted.red()) < 8 && std::abs(c.green() - wanted.green()) < 8 &&
           std::abs(c.blue() - wanted.blue()) < 8;
}

// An owner that records the graph requests it is asked to draw, and fills their rectangles.
struct RecordingOwner final : ReportOwner {
    void DrawReportGraph(const ReportGraphDrawRequest& request) override {
        // The whole request is copied so that its plain values can be checked after rendering has
        // ended.
        requests.push_back(request);
        // Green reads the same whether red is the low or the high byte, so the check on it does
        // not depend on the byte order.
        request.context->FillSolidRect(request.rect, 0x00FF00);
    }
    std::vector<ReportGraphDrawRequest> requests;
};

}  // namespace

TEST(ReportDraw, OnlyColouredBackgroundsAreFilled) {
    ReportFixture f;
    gridOf(f);
    // GetCell leaves a new cell unused, so the mark is set by hand.
    f.report->book()->GetCell(0, 0, 0, true)->used = true;
    f.report->book()->GetCell(0, 1, 0, true)->used = true;
    f.cell(1, 0)->background = 0x00FFFF;
    f.cell(0, 0)->background = 0xFFFFFF;
    f.report->SetZoom(100);
    const QImage image = f.report->RenderView();
    tests::saveOutput(image, QStringLiteral("backgrounds"));
    // Sheet view: the table starts 10 pixels from the window's corner.
    EXPECT_TRUE(isColour(image.pixelColor(10 + 60, 20), QColor(255, 255, 0))) << "yellow, red in the low byte";
    // With columns 40 pixels wide, an offset of 60 falls in column 1 and one of 20 in column 0.
    EXPECT_TRUE(isColour(image.pixelColor(10 + 20, 20), Qt::white));
}

TEST(ReportDraw, AMergedBlockTakesItsEdgesFromItsFarCells) {
    ReportFixture f;
    gridOf(f);
    f.report->book()->MergeCells(0, 1, 1, 2, 2);
    // The block covers columns 1 and 2 and rows 1 and 2, so its right line is read from a cell in
    // column 2 and its bottom line from a cell in row 2, not from the anchor (1, 1).
    f.cell(2, 1)->borders[kEdgeRight] = {kBorderThick, 0};
    f.cell(1, 2)->borders[kEdgeBottom] = {kBorderThin, 0};
    f.cell(1, 1)->borders[kEdgeRight] = {kBorderThin, 0};  // inside the block: never drawn
    // Three times the size makes a column 120 pixels, a row 60 and the offset 30, and lets pen
    // widths be told apart.
    f.report->SetZoom(300);
    const QImage image = f.report->RenderView();
    tests::saveOutput(image, QStringLiteral("merged-block"));
    // At 300 percent the thin pen is 2 pixels and the thick one 4. The block spans x 130..370, y 70..190.
    const int origin = 30;
    // The block's right edge lies at 30 + 3 * 120 = 390. The strip reaches 6 pixels to each side
    // of it, enough for the whole pen, and keeps away from the corners where the other line would
    // be caught. The bottom edge at 210 is searched in the same way.
    const QRect right = pixelsWhere(image, QRect(origin + 3 * 120 - 6, origin + 60 + 20, 12, 40), isDark);
    const QRect bottom = pixelsWhere(image, QRect(origin + 120 + 40, origin + 3 * 60 - 6, 40, 12), isDark);
    EXPECT_EQ(right.width(), 4);
    EXPECT_EQ(bottom.height(), 2);
    // The line between the block's two columns would be at 30 + 2 * 120 = 270; the anchor's own
    // right border asks for one there.
    EXPECT_TRUE(pixelsWhere(image, QRect(origin + 2 * 120 - 6, origin + 60 + 10, 12, 100), isDark).isEmpty())
        << "no line inside the block";
}

TEST(ReportDraw, ABorderStyleTakesThePenOfItsFirstBit) {
    ReportFixture f;
    gridOf(f);
    // Column 1 is left free between them, so the two left lines lie 240 pixels apart and neither
    // gets into the other's strip.
    for (int c : {0, 2}) {
        f.report->book()->GetCell(0, c, 0, true)->used = true;
    }
    f.cell(0, 0)->borders[kEdgeLeft] = {kBorderMedium | kBorderHairline, 0};  // 0x180: thick before hairline
    f.cell(2, 0)->borders[kEdgeLeft] = {kBorderHairline, 0};
    f.report->SetZoom(300);
    const QImage image = f.report->RenderView();
    const auto lineAt = [&](int x) {
        // isDark would miss the hairline: its grey of 0x80 has a lightness of 128, above that
        // function's limit of 100. Hence the higher limit here.
        return pixelsWhere(image, QRect(x - 6, 40, 12, 20), [](QColor c) { return c.lightness() < 200; });
    };
    EXPECT_EQ(lineAt(30).width(), 4);
    const QRect hairline = lineAt(30 + 2 * 120);
    EXPECT_EQ(hairline.width(), 1);
    EXPECT_TRUE(isColour(image.pixelColor(hairline.left(), 50), QColor(0x80, 0x80, 0x80))) << "grey on the screen";
}

TEST(ReportDraw, GraphCellsAreDrawnByTheOwnerOnly) {
    ReportFixture f;
    gridOf(f);
    // The graph has an id but no data: drawing hands the id to the owner, and without an owner the
    // cell stays white.
    f.report->book()->AddCellGraph(0, 1, 1, 42, nullptr);
    const QImage without = f.report->RenderView();
    // Cell (1, 1) starts at 10 + 40 = 50 across and 10 + 20 = 30 down.
    EXPECT_TRUE(pixelsWhere(without, QRect(50, 30, 40, 20), [](QColor c) { return c != Qt::white; }).isEmpty());

    RecordingOwner owner;
    f.report->SetOwner(&owner);
    const QImage with = f.report->RenderView();
    // Stops the test unless exactly one request came, since front() on an empty vector is
    // undefined.
    ASSERT_EQ(owner.requests.size(), 1u);
    const ReportGraphDrawRequest& r = owner.requests.front();
    EXPECT_EQ(r.graphId, 42);
    // One pixel is left on each side of the 40 by 20 cell at (50, 30), which gives 38 by 18 at
    // (51, 31).
    EXPECT_EQ(r.rect, QRect(51, 31, 38, 18)) << "the cell inset by the border";
    EXPECT_NEAR(r.pixelsPerMm, kPixelsPerMm, 1e-9);
    EXPECT_FALSE(r.printing);
    EXPECT_TRUE(isColour(with.pixelColor(70, 40), QColor(0, 255, 0)));
}

TEST(ReportDraw, AKeptAspectPictureIsScaledAndCentred) {
    // Declared before the fixture, so the picture file is still there for as long as the control
    // and its book live.
    QTemporaryDir folder;
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString path = folder.filePath(QStringLiteral("red.png"));
    ASSERT_TRUE(picture.save(path));
    ReportFixture f;
    gridOf(f, 3, 3, 52, 52);  // an inner rectangle of 50 by 50
    f.report->book()->AddCellImage(0, 1, 1, path, true);
    const QImage image = f.report->RenderView();
    tests::saveOutput(image, QStringLiteral("picture-aspect"));
    const QRect red = pixelsWhere(image, QRect(0, 0, 300, 300), [](QColor c) { return isColour(c, Qt::red); });
    // The picture is twice as wide as high, so the inner width of 50 decides and the height
    // becomes 25. The 25 pixels left over are shared above and below, with 12 above after rounding
    // down.
    EXPECT_EQ(red.size(), QSize(50, 25));
    EXPECT_EQ(red.topLeft(), QPoint(10 + 52 + 1, 10 + 52 + 1 + 12)) << "vertically centred";
}

TEST(ReportDraw, TitleRowsStayWhenTheSheetScrollsAndMoveWithThePaper) {
    HostedReport f;
    gridOf(f, 5, 60, 80, 20);
    // Each row gets its own number as text, so that a scrolled body looks different; only the two
    // title rows are yellow, which lets them be found by colour.
    for (int r = 0; r < 60; ++r) {
        f.report->book()->SetCellText(0, 0, r, QString::number(r));
        f.cell(0, r)->background = r < 2 ? 0x00FFFF : 0xFFFFFF;
    }
    f.report->book()->SetPrintTitles(0, 0, 2);
    // Comes after the rows are sized and filled and before scrolling: 60 rows of 20 pixels make a
    // table 1200 high.
    f.report->UpdateScrollBars();
    const QImage before = f.report->RenderView();
    ASSERT_TRUE(f.report->SetScrollPositions(5000, 0));
    const QImage after = f.report->RenderView();
    tests::saveOutput(after, QStringLiteral("sheet-view-scrolled"));
    const auto yellowRows = [](const QImage& image) {
        // Only the first column is searched, from 10 to 89 across, over the full height of the
        // image.
        return pixelsWhere(image, QRect(10, 0, 80, image.height()),
                           [](QColor c) { return isColour(c, QColor(255, 255, 0)); });
    };
    EXPECT_EQ(yellowRows(before), yellowRows(after)) << "frozen like panes";
    // The copy starts at 60, below the two title rows, which end at 10 + 2 * 20 = 50.
    EXPECT_NE(before.copy(0, 60, 100, 200), after.copy(0, 60, 100, 200)) << "while the body has moved";

    // In page view the title rows go with the paper.
    f.report->SetBook(&f.book, kPageView, kPortrait);
    f.report->SetCurrentPage(0, true);
    // Back to the top first, so that the next image is the unscrolled one to compare with.
    f.report->SetScrollPositions(0, 0);
    const QImage paperTop = f.report->RenderView();
    f.report->SetScrollPositions(5000, 0);
    const QImage paperDown = f.report->RenderView();
    tests::saveOutput(paperDown, QStringLiteral("page-view-scrolled"));
    // This also holds when the titles have left the image altogether: pixelsWhere then returns an
    // empty rectangle whose top is 0.
    EXPECT_GT(yellowRows(paperTop).top(), yellowRows(paperDown).top());
}

TEST(ReportDraw, ACellOfTheTitleColumnsMergedIntoTheBodyShowsWholeAndScrollsWithTheBody) {
    HostedReport f;
    gridOf(f, 40, 10, 40, 20);
    // Two title columns and one title row: the columns are given before the rows.
    f.report->book()->SetPrintTitles(0, 2, 1);
    // A summary line under the table: it starts in the title columns and runs on over four body columns.
    f.report->book()->MergeCells(0, 0, 5, 6, 1);
    f.report->book()->SetCellText(0, 0, 5, u"総合評価　◎：01人　○：00人　△：07人"_qs);
    f.report->book()->SetCellFormat(0, 0, 5, kFormatMiddle);
    f.cell(0, 5)->background = 0x00FFFF;
    // A text in the last cell stretches the used extent over all 40 columns, 1600 pixels.
    // RecalcPage takes that extent and UpdateScrollBars follows it, so the order of these calls
    // matters.
    f.report->book()->SetCellText(0, 39, 9, u"端"_qs);
    f.report->book()->RecalcPage(0);
    f.report->UpdateScrollBars();
    const auto yellow = [](const QImage& image) {
        return pixelsWhere(image, image.rect(), [](QColor c) { return isColour(c, QColor(255, 255, 0)); });
    };
    const QImage whole = f.report->RenderView();
    tests::saveOutput(whole, QStringLiteral("sheet-view-merged-over-titles"));
    const QRect shown = yellow(whole);
    // All six merged columns are filled, 240 pixels, and not just the 80 of the titles.
    EXPECT_EQ(shown.width(), 6 * 40) << "beyond the two title columns";
    const QRect line(shown.left(), shown.top(), shown.width(), shown.height());
    // Skips the first three columns, two of the titles and one of the body, so ink found here
    // belongs to text that runs well into the body.
    EXPECT_GT(pixelsWhere(whole, line.adjusted(3 * 40, 0, 0, 0), tests::isDark).width(), 0)
        << "its text goes on right of the titles";

    // Scrolled sideways, the part right of the titles moves with the body; the titles' part stays.
    ASSERT_TRUE(f.report->SetScrollPositions(0, 500));
    // The first number given to SetScrollPositions is the vertical position, the second the
    // horizontal one, so this view has moved sideways only.
    const QImage scrolled = f.report->RenderView();
    tests::saveOutput(scrolled, QStringLiteral("sheet-view-merged-over-titles-scrolled"));
    const QRect moved = yellow(scrolled);
    EXPECT_EQ(moved.left(), shown.left());
    EXPECT_LT(moved.width(), shown.width());
    // The part over the titles always remains, 2 * 40 = 80 pixels, while columns of the block that
    // scrolled behind it are missing from the width.
    EXPECT_GE(moved.width(), 2 * 40);
}

TEST(ReportDraw, ThePrintDateMovesTheTableDown) {
    // Declared before the control, so the printer is taken out of the system only after the
    // control is gone.
    tests::InstalledPdfPrinter printer;
    HostedReport f(1, kPageView);
    gridOf(f, 2, 2, 40, 20);
    f.report->book()->SetCellText(0, 0, 0, u"表"_qs);
    f.cell(0, 0)->background = 0x0000FF;
    // Renders anew at each call, so it shows the settings in force at that moment; the first row
    // is found by its red fill.
    const auto firstRowTop = [&] {
        const QImage image = f.report->RenderView();
        return pixelsWhere(image, image.rect(), [](QColor c) { return isColour(c, QColor(255, 0, 0)); }).top();
    };
    f.report->SetPrintDateAndPageNumber(false, false);  // the margins laid out for the page built
    const int plain = firstRowTop();
    f.report->SetPrintDateAndPageNumber(true, false);
    const QImage dated = f.report->RenderView();
    tests::saveOutput(dated, QStringLiteral("page-view-dated"));
    // The date line takes 4 mm: 4 * 3.78 is about 15.1, cut to 15 pixels.
    EXPECT_EQ(firstRowTop() - plain, static_cast<int>(4 * kPixelsPerMm));
}

TEST(ReportDraw, TextsStayInTheirCellsByTheirFormats) {
    ReportFixture f;
    f.report->resize(700, 500);
    f.report->book()->SetFontSlot(1, 140, kSlotFirstFace);
    // Columns of 40, 160 and 120 pixels; rows of 160 and 60.
    const int widths[] = {40, 160, 120, 120};
    for (int c = 0; c < 4; ++c) {
        f.report->book()->SetColumnWidth(0, c, mmOf(widths[c]));
    }
    f.report->book()->SetRowHeight(0, 0, mmOf(160));
    f.report->book()->SetRowHeight(0, 1, mmOf(60));
    struct Text {
        int column;
        int row;
        QString text;
        int format;
        bool fixedPitch;
    };
    const Text texts[] = {
        {0, 0, u"縦書きのテキスト"_qs, kFormatVertical | kFormatCentre, false},
        {1, 0, u"長い文章は折り返して表示されます。句読点は行頭に来ません。"_qs, kFormatWrap | kFormatMiddle, false},
        {2, 0, u"中央"_qs, kFormatCentre | kFormatMiddle, false},
        {3, 0, u"右寄せ"_qs, kFormatRight | kFormatBottom, false},
        {1, 1, u"一二三四五六"_qs, kFormatVertical | kFormatWrap, true},
        {2, 1, u"ABC あいう"_qs, kFormatCentre | kFormatMiddle, true},
    };
    for (const Text& t : texts) {
        f.report->book()->SetCellText(0, t.column, t.row, t.text, t.fixedPitch);
        f.report->book()->SetCellFormat(0, t.column, t.row, t.format);
        f.report->book()->SetCellFont(1, 0, t.column, t.row, 0);
    }
    // Two characters to a line break the six of this vertical text into three columns, which the
    // last check looks for.
    f.cell(1, 1)->charsPerLine = 2;
    // The frame is given by its last column and row, 3 and 1, while the block below is given by
    // its counts, 4 and 2; both cover the same eight cells.
    f.report->book()->SetFrameBorder(0, 0, 0, 3, 1, kSideTop | kSideBottom | kSideLeft | kSideRight, kBorderThin);
    f.report->book()->SetBlockBorder(0, 0, 0, 4, 2, kSideRight | kSideBottom, kBorderThin);
    f.report->book()->RecalcPage(0);
    f.report->SetZoom(100);
    const QImage image = f.report->RenderView();
    tests::saveOutput(image, QStringLiteral("cell-texts"));

    const auto inkIn = [&](int left, int top, int width, int height) {
        // Stays 2 pixels inside the cell on every side, so the border lines are not taken for
        // text.
        return pixelsWhere(image, QRect(10 + left + 2, 10 + top + 2, width - 4, height - 4), isDark);
    };
    const QRect vertical = inkIn(0, 0, 40, 160);
    // Eight characters one below the other make a strip much higher than wide; written across, it
    // would be the reverse.
    EXPECT_GT(vertical.height(), 4 * vertical.width()) << "written downwards";
    EXPECT_NEAR(vertical.center().x(), 10 + 20, 3) << "its column centred";
    const QRect wrapped = inkIn(40, 0, 160, 160);
    EXPECT_GT(wrapped.height(), 3 * 18) << "several lines";
    // Column 1 ends at 40 + 160 = 200 from the table's corner, so wrapped text must not pass that.
    EXPECT_LE(wrapped.right(), 10 + 200);
    const QRect centred = inkIn(200, 0, 120, 160);
    EXPECT_NEAR(centred.center().x(), 10 + 260, 3);
    EXPECT_NEAR(centred.center().y(), 10 + 80, 3);
    const QRect right = inkIn(320, 0, 120, 160);
    // The last column runs from 320 to 440; the text must end within 4 pixels of its right edge.
    EXPECT_NEAR(right.right(), 10 + 440, 4);
    EXPECT_GT(right.top(), 10 + 120) << "at the bottom";
    const QRect columns = inkIn(40, 160, 160, 60);
    // Wider than two characters side by side, so there must be a third column.
    EXPECT_GT(columns.width(), 2 * 18) << "three columns of two";
}
