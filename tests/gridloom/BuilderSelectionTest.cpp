// Where the builder's selections land, told by the cells a text put into them reaches.
#include "gridloom/A1Reference.h"
#include "gridloom/CGridloomBuilder.h"
#include "platform/spreadsheet/CellRange.h"
#include "tests/gridloom/RecordingMessages.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

using namespace gridloom;

namespace {

using Cells = std::set<std::pair<int, int>>;

// The cells of the first rows and columns that hold "x".
Cells marked(CGridloomBuilder& builder, int rows, int columns) {
    // Reading goes through the builder's own selection, so the caller's range is lost and the last
    // cell scanned, (rows, columns), is left selected. The text starts empty for each cell, so an
    // earlier "x" cannot carry over to a cell that gives nothing.
    Cells found;
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= columns; ++column) {
            QString text;
            builder.SelectCells(row, column, 1, 1);
            builder.GetText(text, 10);
            if (text == u"x") {
                found.insert({row, column});
            }
        }
    }
    return found;
}

// Both corners are included: block(2, 28, 4, 29) is rows 2 to 4 by columns 28 and 29, six cells. A
// bottom above the top gives an empty set.
Cells block(int top, int left, int bottom, int right) {
    Cells cells;
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            cells.insert({row, column});
        }
    }
    return cells;
}

}  // namespace

TEST(A1Reference, ColumnLettersAndRanges) {
    // Letters count in 26s without a zero digit: 27 is 26 + 1, so AA, and 702 is 26 * 26 + 26, so
    // ZZ. Column 0 stands for no column and leaves the row number alone.
    const std::pair<unsigned, const char*> letters[] = {{1, "A1"},   {26, "Z1"},   {27, "AA1"}, {52, "AZ1"},
                                                        {53, "BA1"}, {702, "ZZ1"}, {0, "1"}};
    for (const auto& [column, text] : letters) {
        QString out;
        EXPECT_TRUE(ColumnToLetters(column, 1, out));
        EXPECT_EQ(out, QString::fromLatin1(text)) << column;
    }
    // The text starts filled so that its being empty after the refusal shows that a failed call
    // clears it.
    QString out = QStringLiteral("left");
    EXPECT_FALSE(ColumnToLetters(703, 1, out));
    EXPECT_TRUE(out.isEmpty());
    // Rows come before columns in the arguments, and one cell is still spelled with both corners.
    EXPECT_TRUE(MakeA1Range(3, 2, 3, 2, out));
    EXPECT_EQ(out, u"B3:B3");
    // Column 0 at both ends makes a range of whole rows.
    EXPECT_TRUE(MakeA1Range(3, 0, 5, 0, out));
    EXPECT_EQ(out, u"3:5");
    // A second corner of zeros gives a single reference; 28 is 26 + 2, so AB.
    EXPECT_TRUE(MakeA1Range(2, 28, 0, 0, out));
    EXPECT_EQ(out, u"AB2");
    // The first corner fits (700 is ZX), but 703 is one past ZZ, and one bad corner refuses the
    // whole range.
    EXPECT_FALSE(MakeA1Range(1, 700, 1, 703, out));
}

TEST(BuilderSelection, SelectCellsCases) {
    struct Case {
        unsigned row, column, rows, columns;
        Cells expected;
    };
    // The last two numbers are counts, not a corner: from row 2 and column 28, 3 rows and 2
    // columns end at 2 + 3 - 1 = 4 and 28 + 2 - 1 = 29.
    const Case cases[] = {
        {2, 28, 3, 2, block(2, 28, 4, 29)},
        {1, 1, 1, 1, block(1, 1, 1, 1)},
        {3, 2, 2, 3, block(3, 2, 4, 4)},
    };
    for (const Case& c : cases) {
        // A new workbook for each case keeps the "x" cells of the case before out of the scan.
        CGridloomBuilder builder;
        ASSERT_TRUE(builder.SelectSheet(1u));
        ASSERT_TRUE(builder.SelectCells(c.row, c.column, c.rows, c.columns)) << c.row << "," << c.column;
        ASSERT_TRUE(builder.SetText(QStringLiteral("x")));
        // The scan goes beyond the farthest cell expected, (4, 29), so a selection one row or
        // column too large shows up as well.
        EXPECT_EQ(marked(builder, 6, 30), c.expected) << c.row << "," << c.column;
    }
}

TEST(BuilderSelection, ColumnZZIsTheLastAndAFailedSelectionLeavesNoRange) {
    CGridloomBuilder builder;
    builder.SelectSheet(1u);
    ASSERT_TRUE(builder.SelectCells(1, 702, 1, 1));
    ASSERT_TRUE(builder.SetText(QStringLiteral("zz")));
    QString text;
    EXPECT_TRUE(builder.GetText(text, 5));
    EXPECT_EQ(text, u"zz");
    // The second case starts inside the limit but ends at 700 + 4 - 1 = 703. The last has a count
    // of zero in one direction, which is refused, unlike the four zeros that ask for the used
    // range.
    const unsigned past[][4] = {{1, 703, 1, 1}, {1, 700, 1, 4}, {0, 1, 1, 1}, {1, 1, 0, 3}};
    for (const auto& p : past) {
        // A good selection comes first, so that the failing one has a range to clear.
        builder.SelectCells(1, 702, 1, 1);
        EXPECT_FALSE(builder.SelectCells(p[0], p[1], p[2], p[3]));
        EXPECT_EQ(builder.errorCode(), EGridloomErrorCode::NoRange);
        // Nothing lands in the range selected before.
        EXPECT_FALSE(builder.SetText(QStringLiteral("lost")));
        EXPECT_EQ(builder.errorCode(), EGridloomErrorCode::NoRange);
    }
}

// A block by its place reaches past ZZ to the sheet's last column, and no further.
TEST(BuilderSelection, ABlockByItsPlaceReachesEveryColumn) {
    CGridloomBuilder builder;
    builder.SelectSheet(1u);
    // Two rows and two columns from (2, 1023) cover rows 2 and 3 of columns 1023 and 1024.
    ASSERT_TRUE(builder.SelectBlock(2, 1023, 2, 2));
    ASSERT_TRUE(builder.SetText(QStringLiteral("x")));
    // Two opposite corners must hold the text, and the neighbours to the left, below and to the
    // right must not.
    for (const auto& [row, column, held] :
         {std::tuple{2, 1023, true}, {3, 1024, true}, {2, 1022, false}, {4, 1024, false}, {2, 1025, false}}) {
        QString text;
        // The cells are reached by a written reference because SelectCells, which marked() uses,
        // stops at column 702.
        ASSERT_TRUE(
            builder.SelectRange(QStringLiteral("%1%2").arg(platform::spreadsheet::columnLetters(column)).arg(row)));
        builder.GetText(text, 5);
        EXPECT_EQ(text == u"x", held) << row << "," << column;
    }
    EXPECT_TRUE(builder.SelectBlock(1, 16384, 1, 1));
    // The first two start on the sheet's last column and last row and end one past them, at 16385
    // and 1048577; the others have a row or a count of zero.
    const unsigned past[][4] = {{1, 16384, 1, 2}, {1048576, 1, 2, 1}, {0, 1, 1, 1}, {1, 1, 1, 0}};
    for (const auto& p : past) {
        EXPECT_FALSE(builder.SelectBlock(p[0], p[1], p[2], p[3]));
        EXPECT_EQ(builder.errorCode(), EGridloomErrorCode::NoRange);
    }
}

TEST(BuilderSelection, RowsColumnsUsedRangeAndReferences) {
    CGridloomBuilder builder;
    builder.SelectSheet(1u);
    ASSERT_TRUE(builder.SelectRows(3, 3));
    ASSERT_TRUE(builder.SetText(QStringLiteral("x")));
    // Start 3 and count 3 give rows 3 to 5. The selection covers whole rows, and the scan looks at
    // their first three columns.
    EXPECT_EQ(marked(builder, 6, 3), block(3, 1, 5, 3));

    // A second workbook is needed because the filled rows above would widen the used range tested
    // below.
    CGridloomBuilder other;
    other.SelectSheet(1u);
    // A count of zero is a BadArgument here, where SelectCells and SelectBlock answer NoRange.
    EXPECT_FALSE(other.SelectRows(3, 0));
    EXPECT_EQ(other.errorCode(), EGridloomErrorCode::BadArgument);
    EXPECT_FALSE(other.SelectCols(3, 0));
    EXPECT_EQ(other.errorCode(), EGridloomErrorCode::BadArgument);
    other.SelectRange(QStringLiteral("B2"));
    other.SetText(QStringLiteral("1"));
    other.SelectRange(QStringLiteral("C4"));
    other.SetText(QStringLiteral("2"));
    ASSERT_TRUE(other.SelectCells(0, 0, 0, 0));  // the used range, B2:C4
    ASSERT_TRUE(other.SetText(QStringLiteral("x")));
    // The used range is the rectangle around both texts, so cells that were empty, such as C2 and
    // B3, are filled too.
    EXPECT_EQ(marked(other, 6, 6), block(2, 2, 4, 3));
    EXPECT_FALSE(other.SelectRange(QStringLiteral("not a range")));
    EXPECT_EQ(other.errorCode(), EGridloomErrorCode::NoRange);
}

TEST(BuilderSelection, SelectSheetClearsTheCurrentRange) {
    CGridloomBuilder builder;
    // This gives the workbook a second sheet for SelectSheet(2u) to move to.
    builder.NewSheet(QStringLiteral("二"));
    builder.SelectSheet(1u);
    ASSERT_TRUE(builder.SelectCells(1, 1, 1, 1));
    ASSERT_TRUE(builder.SelectSheet(2u));
    // A range belongs to the sheet it was selected on: after a change of sheet, writing needs a
    // new selection and does not land at the same address.
    EXPECT_FALSE(builder.SetText(QStringLiteral("lost")));
    EXPECT_EQ(builder.errorCode(), EGridloomErrorCode::NoRange);
}

TEST(BuilderSelection, GetTextCutsToTheSize) {
    CGridloomBuilder builder;
    builder.SelectSheet(1u);
    builder.SelectCells(1, 1, 1, 1);
    builder.SetText(QStringLiteral("名前です"));
    QString text;
    ASSERT_TRUE(builder.GetText(text, 1));
    EXPECT_EQ(text, u"名");
    ASSERT_TRUE(builder.GetText(text, 100));
    EXPECT_EQ(text, u"名前です");
}

// An importer's length is the characters the teacher sees: a pupil's name of 40 with 𠮷 in it comes back whole, and
// no cut keeps half of 𠮷 or parts 葛 from its selector or か from its mark.
TEST(BuilderSelection, TextsAreReadInWholeCharacters) {
    // These take more UTF-16 units than characters: 𠮷 is a surrogate pair, 葛 with its selector
    // three units, か with its mark two. A cut counted in units would split them.
    const QString kichi = QStringLiteral("𠮷");
    const QString kuzu = QStringLiteral("葛\U000E0100");
    const QString ga = QStringLiteral("か\u3099");
    const QString a39 = QString(39, u'あ');
    struct Case {
        const char* name;
        QString cell;
        int length;
        QString read;
    };
    // The first two texts are 41 units long but 40 characters, so a length of 40 keeps them whole.
    // At 39 the closing 𠮷 goes entirely, with no half left behind.
    const Case cases[] = {
        {"a name of 40 led by 𠮷", kichi + a39, 40, kichi + a39},
        {"a name of 40 ended by 𠮷", a39 + kichi, 40, a39 + kichi},
        {"𠮷 past the length", a39 + kichi, 39, a39},
        {"葛󠄀 with its selector", kuzu + kuzu, 1, kuzu},
        {"が with its mark", ga + ga, 1, ga},
    };
    CGridloomBuilder builder;
    builder.SelectSheet(1u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(builder.SelectCells(1, 1, 1, 1) && builder.SetText(c.cell));
        EXPECT_EQ(builder.CellText(1, 1, c.length), c.read);
        QString text;
        ASSERT_TRUE(builder.GetText(text, c.length));
        EXPECT_EQ(text, c.read);
    }
    // Sheet names follow the same rule: two characters of this name are three units.
    ASSERT_TRUE(builder.SetSheetName(kichi + u"田組"_qs));
    QString name;
    ASSERT_TRUE(builder.GetSheetName(name, 2));
    EXPECT_EQ(name, kichi + u"田"_qs);
}

TEST(BuilderSelection, CellTextReadsOneCellCutOrNothing) {
    CGridloomBuilder builder;
    builder.SelectSheet(1u);
    builder.SelectCells(2, 3, 1, 1);
    builder.SetText(QStringLiteral("名前です"));
    builder.SelectCells(4, 1, 1, 1);
    builder.SetText(QStringLiteral("12"));
    struct Case {
        unsigned row, column;
        int length;
        const char16_t* expected;
    };
    // An empty cell, row 0, column 703 and row 1048577 all read as empty text, so a caller cannot
    // tell a cell out of range from an empty one by the result.
    const Case cases[] = {
        {2, 3, 2, u"名前"}, {2, 3, 32767, u"名前です"}, {4, 1, 1, u"1"},       {2, 2, 10, u""},
        {0, 3, 10, u""},    {2, 703, 10, u""},          {1048577, 1, 10, u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(builder.CellText(c.row, c.column, c.length), QString::fromUtf16(c.expected))
            << c.row << "," << c.column << " up to " << c.length;
    }
    // The cell read stays selected.
    EXPECT_EQ(builder.CellText(5, 5, 10), u"");
    ASSERT_TRUE(builder.SetText(QStringLiteral("x")));
    // The texts written earlier do not count, as marked() compares the whole text with "x".
    EXPECT_EQ(marked(builder, 6, 6), block(5, 5, 5, 5));

    // Declared before the builder, so that it is in place while the constructor tries a path that
    // cannot be opened.
    tests::RecordingMessages messages;
    CGridloomBuilder unread(QStringLiteral("/nonexistent/book.xlsx"));
    EXPECT_EQ(unread.CellText(1, 1, 10), u"");
}
