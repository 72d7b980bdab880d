// Formats put through the builder and read back: borders on the range's edges, shared edges, fonts, values.
#include "gridloom/CGridloomBuilder.h"
#include "platform/spreadsheet/WorkbookFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using namespace gridloom;

namespace {

ExcelCellBorder border(CGridloomBuilder& builder, unsigned row, unsigned column, EBorder which) {
    ExcelCellBorder out;
    builder.SelectCells(row, column, 1, 1);
    EXPECT_TRUE(builder.GetBorder(which, out));
    return out;
}

constexpr int kNone = int(ELineStyle::None);
constexpr int kContinuous = int(ELineStyle::Continuous);

}  // namespace

TEST(BuilderFormats, BordersGoOnTheRangesEdgesAndShowFromBothSides) {
    CGridloomBuilder builder;
    builder.SelectSheet(1u);
    builder.SelectRange(QStringLiteral("B2:C3"));
    ASSERT_TRUE(builder.SetBorder(EBorder::EdgeTop, ELineStyle::Continuous, ELineWeight::Medium, 0x0000FF));
    ASSERT_TRUE(builder.SetBorder(EBorder::EdgeRight, ELineStyle::Double, ELineWeight::Thick, 0));
    ASSERT_TRUE(builder.SetBorder(EBorder::InsideHorizontal, ELineStyle::Dot, ELineWeight::Thin, 0));

    struct Case {
        unsigned row, column;
        EBorder which;
        int style, weight, colour;
    };
    const Case cases[] = {
        {2, 2, EBorder::EdgeTop, kContinuous, int(ELineWeight::Medium), 0x0000FF},
        {2, 3, EBorder::EdgeTop, kContinuous, int(ELineWeight::Medium), 0x0000FF},
        {3, 2, EBorder::EdgeTop, int(ELineStyle::Dot), int(ELineWeight::Thin), 0},     // inside edge
        {2, 2, EBorder::EdgeBottom, int(ELineStyle::Dot), int(ELineWeight::Thin), 0},  // the same edge from above
        {1, 2, EBorder::EdgeBottom, kContinuous, int(ELineWeight::Medium), 0x0000FF},  // the neighbour's edge
        {2, 4, EBorder::EdgeLeft, int(ELineStyle::Double), int(ELineWeight::Thick), 0},
        {3, 3, EBorder::EdgeRight, int(ELineStyle::Double), int(ELineWeight::Thick), 0},
        {3, 2, EBorder::EdgeBottom, kNone, int(ELineWeight::Thin), 0},
        {2, 2, EBorder::EdgeLeft, kNone, int(ELineWeight::Thin), 0},
        {4, 2, EBorder::EdgeTop, kNone, int(ELineWeight::Thin), 0},
    };
    for (const Case& c : cases) {
        const ExcelCellBorder got = border(builder, c.row, c.column, c.which);
        EXPECT_EQ(got.lineStyle, c.style) << c.row << "," << c.column << " " << int(c.which);
        EXPECT_EQ(got.weight, c.weight) << c.row << "," << c.column << " " << int(c.which);
        EXPECT_EQ(got.colour, c.colour) << c.row << "," << c.column << " " << int(c.which);
    }
    // Clearing an edge from the other side clears it for both.
    builder.SelectRange(QStringLiteral("B1:C1"));
    ASSERT_TRUE(builder.SetBorder(EBorder::EdgeBottom, ELineStyle::None, ELineWeight::Thin, 0));
    EXPECT_EQ(border(builder, 2, 2, EBorder::EdgeTop).lineStyle, kNone);
}

TEST(BuilderFormats, FontsColoursAlignmentAndSizes) {
    CGridloomBuilder builder;
    builder.SelectSheet(1u);
    builder.SelectRange(QStringLiteral("A1:B2"));
    ASSERT_TRUE(builder.SetFont(QString(40, u'字'), 12, QStringLiteral("太字"), 1, QStringLiteral("@")));
    ASSERT_TRUE(builder.SetForegroundColor(0x123456));
    ASSERT_TRUE(builder.SetBackgroundColor(0xABCDEF));
    ASSERT_TRUE(builder.SetAlignment(EAlignment::Right, EAlignment::Top));
    ASSERT_TRUE(builder.SetOrient(EAlignment::Vertical));
    ASSERT_TRUE(builder.SetRowSize(21.75));
    ASSERT_TRUE(builder.SetColSize(12.5));
    builder.SelectCells(2, 2, 1, 1);
    ExcelCellFont font;
    ASSERT_TRUE(builder.GetFont(font));
    EXPECT_EQ(font.name, QString(31, u'字'));
    EXPECT_EQ(font.size, 12);
    EXPECT_EQ(font.style, u"太字");
    EXPECT_EQ(font.underline, int(EUnderline::None));
    EXPECT_EQ(builder.GetForegroundColor(), 0x123456);
    EXPECT_EQ(builder.GetBackgroundColor(), 0xABCDEF);
    ExcelCellAlignment alignment;
    ASSERT_TRUE(builder.GetAlignment(alignment));
    EXPECT_EQ(alignment.horizontal, int(EAlignment::Right));
    EXPECT_EQ(alignment.vertical, int(EAlignment::Top));
    EXPECT_EQ(builder.GetOrient(), int(EAlignment::Vertical));
    EXPECT_EQ(builder.GetRowSize(), 21.75);
    EXPECT_EQ(builder.GetColSize(), 12.5);
    builder.SelectCells(3, 3, 1, 1);
    EXPECT_EQ(builder.GetBackgroundColor(), 0xFFFFFF);  // no fill
    ASSERT_TRUE(builder.GetFont(font));
    EXPECT_EQ(font.style, u"標準");
}

TEST(BuilderFormats, SetTextStoresNumbersAsNumbersAndNothingElse) {
    tests::TempFolder folder;
    CGridloomBuilder builder;
    builder.SelectSheet(1u);
    const QString texts[] = {QStringLiteral("12"), QStringLiteral("=1+2"), QStringLiteral("2024/4/1"),
                             QStringLiteral("007")};
    for (unsigned i = 0; i < 4; ++i) {
        builder.SelectCells(1, i + 1, 1, 1);
        if (i == 3) {
            builder.SetFont(QStringLiteral("ＭＳ ゴシック"), 10, QStringLiteral("標準"), 1, QStringLiteral("@"));
        }
        ASSERT_TRUE(builder.SetText(texts[i]));
    }
    const QString path = folder.file(QStringLiteral("values.xlsx"));
    ASSERT_TRUE(builder.Save(path, true));
    const auto loaded = platform::spreadsheet::loadWorkbookFile(path);
    ASSERT_TRUE(loaded.workbook);
    const auto& sheet = loaded.workbook->sheet(0);
    using Kind = platform::spreadsheet::Cell::Kind;
    EXPECT_EQ(sheet.find(1, 1)->kind, Kind::Number);
    EXPECT_EQ(sheet.find(1, 2)->kind, Kind::Text);
    EXPECT_TRUE(sheet.find(1, 2)->formula().isEmpty());
    EXPECT_EQ(sheet.find(1, 3)->kind, Kind::Text);
    EXPECT_EQ(sheet.find(1, 4)->kind, Kind::Text);
    EXPECT_EQ(valueText(*sheet.find(1, 4)), u"007");
}

TEST(BuilderFormats, CopyCellsAndPasteCsvWorkOnTheSheet) {
    tests::TempFolder folder;
    CGridloomBuilder builder;
    builder.SelectSheet(1u);
    builder.SelectRange(QStringLiteral("A1:B2"));
    builder.SetBackgroundColor(0x00FF00);
    builder.SelectRange(QStringLiteral("A1"));
    builder.SetText(QStringLiteral("見出し"));
    builder.SelectRange(QStringLiteral("A1:B2"));
    builder.MergeCells(true);
    ASSERT_TRUE(builder.CopyCells(5, 3));
    builder.SelectCells(5, 3, 1, 1);
    QString text;
    builder.GetText(text, 10);
    EXPECT_EQ(text, u"見出し");
    builder.SelectCells(6, 4, 1, 1);
    EXPECT_EQ(builder.GetBackgroundColor(), 0x00FF00);

    const QString csv =
        folder.write(QStringLiteral("block.csv"),
                     QByteArray("\xEF\xBB\xBF") + QStringLiteral("a,b,c\n1,\"x,\"\"y\"\"\",3\n4,5,6\n").toUtf8());
    builder.SelectRange(QStringLiteral("H1"));
    ASSERT_TRUE(builder.PasteCsv(csv, 2, 2, 0, 0));  // from B2 to the end: 2 rows, 2 columns
    const std::pair<const char*, const char*> expected[] = {{"H1", "x,\"y\""}, {"I1", "3"}, {"H2", "5"}, {"I2", "6"}};
    for (const auto& [cell, value] : expected) {
        builder.SelectRange(QString::fromLatin1(cell));
        builder.GetText(text, 20);
        EXPECT_EQ(text, QString::fromUtf8(value)) << cell;
    }
    builder.SelectRange(QStringLiteral("J1"));
    EXPECT_FALSE(builder.PasteCsv(csv, 9, 1, 0, 0));
    EXPECT_EQ(builder.errorCode(), EGridloomErrorCode::NoCsvBlock);
}
