// Reading a block back cell by cell, picture placement, and the template markers.
#include "gridloom/CGridloomBuilder.h"
#include "gridloom/PicturePlacement.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/XlsxWriter.h"
#include "tests/gridloom/RecordingMessages.h"
#include "tests/support/TempFolder.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace gridloom;

namespace {

using Block = std::vector<std::vector<ExcelCell>>;

// Gives default cells that the tests address as block[row][column], both counted from zero, so B2
// is block[1][1]. GetExcelData gets its row and column counts separately from the block; the tests
// pass matching numbers except where a mismatch is the point.
Block makeBlock(int rows, int columns) {
    return Block(std::size_t(rows), std::vector<ExcelCell>(std::size_t(columns)));
}

}  // namespace

// Reads A1:D4 around the merged area B2:C3, so the block holds the area and the ring of cells
// outside it. The ring shows where the merge ends and how a border on its edge looks from the
// neighbouring cell.
TEST(ReadBack, MergedAreaB2C3) {
    CGridloomBuilder builder;
    builder.SelectSheet(1u);
    builder.SelectRange(QStringLiteral("B2"));
    builder.SetText(QStringLiteral("結合"));
    builder.SelectRange(QStringLiteral("B2:C3"));
    builder.SetFont(QStringLiteral("ＭＳ 明朝"), 14, QStringLiteral("太字"), 1);
    // Set while B2:C3 is the selection, so the line lies under row 3, the last row of the area,
    // and not under B2 alone.
    builder.SetBorder(EBorder::EdgeBottom, ELineStyle::Continuous, ELineWeight::Thin, 0);
    builder.MergeCells(true);
    builder.SetRowSize(30);
    Block block = makeBlock(4, 4);
    ASSERT_TRUE(builder.GetExcelData(4, 4, block));

    const ExcelCell& origin = block[1][1];
    EXPECT_TRUE(origin.mergeOrigin);
    EXPECT_TRUE(origin.merged);
    EXPECT_EQ(origin.mergeOriginRow, 1);
    EXPECT_EQ(origin.mergeOriginColumn, 1);
    EXPECT_EQ(origin.mergeRows, 2);
    EXPECT_EQ(origin.mergeColumns, 2);
    EXPECT_EQ(origin.value, u"結合");
    EXPECT_EQ(origin.font.name, u"ＭＳ 明朝");
    EXPECT_EQ(origin.font.style, u"太字");
    const ExcelCell defaults;
    // These are C2, B3 and C3. Each points back to B2 as (1, 1), but the extent stands in the
    // origin alone: mergeRows is 2 there and 0 here. Code that walks a merged area has to take its
    // size from the origin.
    for (const auto& [i, j] : {std::pair{1, 2}, std::pair{2, 1}, std::pair{2, 2}}) {
        const ExcelCell& member = block[std::size_t(i)][std::size_t(j)];
        EXPECT_TRUE(member.merged) << i << j;
        EXPECT_FALSE(member.mergeOrigin) << i << j;
        EXPECT_EQ(member.mergeOriginRow, 1);
        EXPECT_EQ(member.mergeOriginColumn, 1);
        EXPECT_EQ(member.mergeRows, 0);
        EXPECT_EQ(member.rowHeight, 30);
        EXPECT_GT(member.columnWidth, 0);
        // Only borders and sizes are read in a merged area's other cells.
        EXPECT_EQ(member.font.name, defaults.font.name);
        EXPECT_EQ(member.alignment.horizontal, defaults.alignment.horizontal);
    }
    // One line is read from both sides: as the bottom of B3, block[2][1], and as the top of B4,
    // block[3][1], though no border was set on B4 itself.
    EXPECT_EQ(block[2][1].borders[int(ExcelBorderSlot::Bottom)].lineStyle, int(ELineStyle::Continuous));
    EXPECT_EQ(block[3][1].borders[int(ExcelBorderSlot::Top)].lineStyle, int(ELineStyle::Continuous));
    // A1 was never written or formatted, yet its alignment is read as General and Bottom.
    EXPECT_FALSE(block[0][0].merged);
    EXPECT_EQ(block[0][0].alignment.horizontal, int(EAlignment::General));
    EXPECT_EQ(block[0][0].alignment.vertical, int(EAlignment::Bottom));
}

TEST(ReadBack, ValuesAndWhereTheRangeIsLeft) {
    CGridloomBuilder builder;
    builder.SelectSheet(1u);
    builder.SelectRange(QStringLiteral("A1"));
    // Longer than a cell's text may be on reading back: of the 300 characters the first 256 are
    // expected below.
    builder.SetText(QString(300, u'長'));
    builder.SelectRange(QStringLiteral("B1"));
    // Digits are taken as a number, so the trailing zero is not kept and the cell reads back as
    // 3.5.
    builder.SetText(QStringLiteral("3.50"));
    builder.SelectRange(QStringLiteral("B3"));
    builder.SetText(QStringLiteral("last"));
    Block block = makeBlock(3, 2);
    ASSERT_TRUE(builder.GetExcelData(3, 2, block));
    EXPECT_EQ(block[0][0].value, QString(256, u'長'));
    EXPECT_EQ(block[0][1].value, u"3.5");
    // No range is selected between the two reads. GetExcelData leaves the selection on the last
    // cell it read, which for 3 rows and 2 columns is B3, so GetText returns that cell's text.
    QString text;
    ASSERT_TRUE(builder.GetText(text, 10));
    EXPECT_EQ(text, u"last");
    // A request for zero rows succeeds, even though its five columns are more than the two the
    // block has.
    EXPECT_TRUE(builder.GetExcelData(0, 5, block));
}

TEST(ReadBack, AMergedAreaPastTheBlockIsRefusedBeforeReading) {
    tests::RecordingMessages messages;
    CGridloomBuilder builder;
    builder.SelectSheet(1u);
    builder.SelectRange(QStringLiteral("A1"));
    builder.SetText(QStringLiteral("v"));
    // The area reaches row 4 while the block ends at row 3, so its lower part has no place in the
    // block.
    builder.SelectRange(QStringLiteral("B2:C4"));
    builder.MergeCells(true);
    Block block = makeBlock(3, 3);
    EXPECT_FALSE(builder.GetExcelData(3, 3, block));
    EXPECT_EQ(builder.errorCode(), EGridloomErrorCode::Failure);
    // A1 holds "v" and is the first cell of the range. That its place in the block is still empty
    // shows that the refusal came before a single value was copied.
    EXPECT_TRUE(block[0][0].value.isEmpty());
    // The other mismatch: the counts ask for 5 by 5 cells but the block holds 2 by 2. Each of the
    // two refusals shows one message, which makes the two counted below.
    Block small = makeBlock(2, 2);
    EXPECT_FALSE(builder.GetExcelData(5, 5, small));
    EXPECT_EQ(messages.shown.size(), 2);
}

// A template whose merged areas overlap (A1:B2 and B2:C3, as no office program writes them) reads back each cell
// within its table: the area that starts first holds B2, the other is not merged at all.
TEST(ReadBack, OverlappingMergedAreasAreReadWithinTheTable) {
    // The sheet is filled directly, with rows and columns counted from 1 and the row first:
    // touch(2, 3) is C2, read back later as block[1][2]. The builder then gets the workbook as a
    // written file, so the overlap also passes through writing and loading.
    platform::spreadsheet::Workbook workbook;
    platform::spreadsheet::Sheet& sheet = workbook.sheet(0);
    platform::spreadsheet::putText(sheet.touch(1, 1), QStringLiteral("first"), false);
    platform::spreadsheet::putText(sheet.touch(2, 3), QStringLiteral("second"), false);
    sheet.addMergeAsRead({1, 1, 2, 2});
    sheet.addMergeAsRead({2, 2, 3, 3});
    tests::TempFolder folder;
    const QString path = folder.write(QStringLiteral("overlaps.xlsx"), platform::spreadsheet::writeXlsx(workbook));
    CGridloomBuilder builder(path);
    ASSERT_EQ(builder.GetSheetCount(), 1u);
    ASSERT_TRUE(builder.SelectSheet(1u));
    Block block = makeBlock(3, 3);
    ASSERT_TRUE(builder.GetExcelData(3, 3, block));
    const ExcelCell& origin = block[0][0];
    EXPECT_TRUE(origin.mergeOrigin);
    EXPECT_EQ(origin.mergeRows, 2);
    EXPECT_EQ(origin.mergeColumns, 2);
    EXPECT_EQ(origin.value, u"first");
    EXPECT_TRUE(block[1][1].merged);
    EXPECT_FALSE(block[1][1].mergeOrigin);
    EXPECT_EQ(block[1][1].mergeOriginRow, 0) << "B2 belongs to A1:B2";
    // C2, B3 and C3 lie in the second area only. Since B2 already belongs to A1:B2, that area is
    // dropped whole and these cells read as single ones; C2 still gives its own text.
    for (const auto& [i, j] : {std::pair{1, 2}, std::pair{2, 1}, std::pair{2, 2}}) {
        EXPECT_FALSE(block[std::size_t(i)][std::size_t(j)].merged) << i << j;
        EXPECT_FALSE(block[std::size_t(i)][std::size_t(j)].mergeOrigin) << i << j;
    }
    EXPECT_EQ(block[1][2].value, u"second");
}

TEST(ReadBack, Markers) {
    CGridloomBuilder builder;
    builder.SelectSheet(1u);
    // On an empty sheet the two end searches report -1. SearchLoopType reports 0 instead and still
    // writes both positions, so the caller must test its result before using the 49s.
    EXPECT_EQ(builder.SearchRowEnd(), -1);
    EXPECT_EQ(builder.SearchColEnd(), -1);
    int column = 0;
    int row = 0;
    EXPECT_EQ(builder.SearchLoopType(column, row), 0);
    EXPECT_EQ(column, 49);
    EXPECT_EQ(row, 49);
    builder.SelectRange(QStringLiteral("A1"));
    builder.SetText(QStringLiteral("$RowEnd$"));
    // Positions count from zero, so a marker in A1 gives 0. That is a valid hit, and only -1 means
    // none.
    EXPECT_EQ(builder.SearchRowEnd(), 0);
    builder.SelectRange(QStringLiteral("A1"));
    // The first marker is cleared, or the row search would go on finding A1. With A12 and E1 as
    // the markers the results are 12 - 1 = 11 and column E = 4.
    builder.SetText(QString());
    builder.SelectRange(QStringLiteral("A12"));
    builder.SetText(QStringLiteral("$RowEnd$"));
    builder.SelectRange(QStringLiteral("E1"));
    builder.SetText(QStringLiteral("$ColEnd$"));
    builder.SelectRange(QStringLiteral("C7"));
    builder.SetText(QStringLiteral("$LoopVertical$"));
    builder.SelectRange(QStringLiteral("D2"));
    builder.SetText(QStringLiteral("$LoopHorizontal$"));
    EXPECT_EQ(builder.SearchRowEnd(), 11);
    EXPECT_EQ(builder.SearchColEnd(), 4);
    // D2 stands higher than C7, so a search row by row would meet the horizontal marker first. The
    // search goes column by column and answers 1 for the vertical one, at column 2 and row 6.
    EXPECT_EQ(builder.SearchLoopType(column, row), 1);  // column C comes first
    EXPECT_EQ(column, 2);
    EXPECT_EQ(row, 6);
}

TEST(PicturePlacement, InsetAndAlignedGeometry) {
    // The same margin of about 0.866 is taken from all four sides: the left edge moves from 10 to
    // 10.866, and the width loses it twice, 100 - 1.732 = 98.268.
    const QRectF inset = insetPictureRect(QRectF(10, 20, 100, 50));
    EXPECT_DOUBLE_EQ(inset.left(), 10.866141732283465);
    EXPECT_DOUBLE_EQ(inset.top(), 20.866141732283463);
    EXPECT_DOUBLE_EQ(inset.width(), 98.26771653543307);
    EXPECT_DOUBLE_EQ(inset.height(), 48.267716535433074);

    const QRectF range(10, 20, 100, 50);
    // The rectangle expected for a 40 by 10 picture in the range, or none where the pair of
    // alignments is refused.
    struct Case {
        EAlignment horizontal, vertical;
        bool fit;
        std::optional<QRectF> rect;
    };
    const Case cases[] = {
        {EAlignment::Center, EAlignment::Bottom, false, QRectF(40, 60, 40, 10)},
        {EAlignment::Left, EAlignment::Top, false, QRectF(10, 20, 40, 10)},
        {EAlignment::Right, EAlignment::Center, false, QRectF(70, 40, 40, 10)},
        {EAlignment::Right, EAlignment::Bottom, true, QRectF(10, 20, 100, 50)},
        {EAlignment::Top, EAlignment::Top, false, std::nullopt},
        {EAlignment::Left, EAlignment::Left, false, std::nullopt},
    };
    // Centre and bottom give x = 10 + (100 - 40) / 2 = 40 and y = 20 + 50 - 10 = 60. With fit the
    // picture takes the whole range and the alignment no longer matters. Top is no horizontal
    // alignment and Left no vertical one, so those pairs give no rectangle.
    for (const Case& c : cases) {
        EXPECT_EQ(alignedPictureRect(range, QSizeF(40, 10), c.fit, c.horizontal, c.vertical), c.rect)
            << int(c.horizontal) << " " << int(c.vertical);
    }
}

TEST(PicturePlacement, PasteImageReadsPicturesByContent) {
    tests::TempFolder folder;
    QImage image(40, 10, QImage::Format_RGB888);
    image.fill(Qt::red);
    // Both files carry the same extension, so only their bytes tell the picture from the text.
    const QString bmp = folder.file(QStringLiteral("graph.xtf"));
    ASSERT_TRUE(image.save(bmp, "BMP"));
    const QString notAPicture = folder.write(QStringLiteral("text.xtf"), QByteArray("not a picture"));
    tests::RecordingMessages messages;
    CGridloomBuilder builder;
    builder.SelectSheet(1u);
    builder.SelectRange(QStringLiteral("B2:C3"));
    EXPECT_TRUE(builder.PasteImage(bmp, false, 0));
    EXPECT_TRUE(builder.PasteImage(bmp, true, 0x0000FF));
    EXPECT_TRUE(builder.PasteImage(bmp, false, EAlignment::Center, EAlignment::Bottom));
    EXPECT_FALSE(builder.PasteImage(bmp, false, EAlignment::Top, EAlignment::Bottom));
    EXPECT_EQ(builder.errorCode(), EGridloomErrorCode::BadArgument);
    EXPECT_FALSE(builder.PasteImage(notAPicture, false, 0));
    EXPECT_EQ(builder.errorCode(), EGridloomErrorCode::Failure);
    // Two calls were refused, but one message in all was shown.
    EXPECT_EQ(messages.shown.size(), 1);
}
