// Sheets in a workbook: where new sheets and copies go, names, deletion, and the names that belong to sheets.
#include "platform/spreadsheet/Workbook.h"

#include <gtest/gtest.h>

using namespace platform::spreadsheet;

namespace {

// Lists the names in sheet order, so one comparison checks both the names and the positions.
QStringList names(const Workbook& workbook) {
    QStringList list;
    for (int i = 0; i < workbook.sheetCount(); ++i) {
        list << workbook.sheet(i).name();
    }
    return list;
}

}  // namespace

TEST(Workbook, NewSheetGoesBeforeTheActiveOneAndBecomesActive) {
    Workbook workbook;
    workbook.insertSheetBeforeActive();
    EXPECT_EQ(names(workbook), (QStringList{"Sheet2", "Sheet1"}));
    EXPECT_EQ(workbook.activeSheet(), 0);
    // Sheet1 now stands at 1 and is made active, so the next sheet is inserted at 1 and pushes
    // Sheet1 to 2. Its number is 3 because Sheet2 is taken.
    workbook.setActiveSheet(1);
    workbook.insertSheetBeforeActive();
    EXPECT_EQ(names(workbook), (QStringList{"Sheet2", "Sheet3", "Sheet1"}));
    EXPECT_EQ(workbook.activeSheet(), 1);
}

TEST(Workbook, CopyTakesEverythingOfTheSheetAndBecomesActive) {
    Workbook workbook;
    Sheet& original = workbook.sheet(0);
    putText(original.touch(2, 3), QStringLiteral("値"), false);
    original.merge({1, 1, 2, 2});
    original.rows()[2].height = 30;
    original.pictures().push_back({QByteArray("png"), QStringLiteral("png"), QRectF(1, 2, 3, 4), QString()});
    // The second field ties a name to a sheet by index, here 0. The name after it has none and so
    // belongs to the whole workbook.
    workbook.definedNames().push_back({QStringLiteral("Print_Area"), 0, QStringLiteral("'Sheet1'!$A$1:$C$2"), false});
    workbook.definedNames().push_back({QStringLiteral("Total"), std::nullopt, QStringLiteral("Sheet1!$C$2"), false});

    // The arguments are the sheet to copy and the index the copy takes; the result is the copy's
    // index. From here on index 0 is the copy, so the test looks sheets up anew instead of using
    // the reference taken before.
    EXPECT_EQ(workbook.copySheet(0, 0), 0);
    EXPECT_EQ(names(workbook), (QStringList{"Sheet1 (2)", "Sheet1"}));
    EXPECT_EQ(workbook.activeSheet(), 0);
    const Sheet& copy = workbook.sheet(0);
    EXPECT_EQ(valueText(*copy.find(2, 3)), u"値");
    EXPECT_EQ(copy.merges().size(), 1u);
    EXPECT_EQ(copy.row(2).height, 30);
    EXPECT_EQ(copy.pictures().size(), 1u);
    // The original's print area moved with it to index 1; the copy has its own.
    ASSERT_EQ(workbook.definedNames().size(), 3u);
    EXPECT_EQ(workbook.definedNames()[0].sheet, 1);
    EXPECT_EQ(workbook.definedNames()[2].sheet, 0);
    // The copy's name is appended last, and its formula points to the copy rather than the
    // original. Total is not doubled, because it belongs to no sheet: 2 names become 3, not 4.
    EXPECT_EQ(workbook.definedNames()[2].formula, u"'Sheet1 (2)'!$A$1:$C$2");

    // An index equal to the number of sheets puts the copy at the end. " (2)" is taken by the
    // first copy, so this one gets " (3)".
    EXPECT_EQ(workbook.copySheet(1, 2), 2);
    EXPECT_EQ(names(workbook), (QStringList{"Sheet1 (2)", "Sheet1", "Sheet1 (3)"}));
}

TEST(Workbook, DeletingDropsTheSheetsNamesAndNeverTheLastSheet) {
    Workbook workbook;
    workbook.insertSheetBeforeActive();  // Sheet2, Sheet1
    workbook.definedNames().push_back({QStringLiteral("Print_Area"), 0, QStringLiteral("'Sheet2'!$A$1"), false});
    workbook.definedNames().push_back({QStringLiteral("Print_Area"), 1, QStringLiteral("'Sheet1'!$A$1"), false});
    EXPECT_TRUE(workbook.deleteSheet(0));
    ASSERT_EQ(workbook.definedNames().size(), 1u);
    // The deleted sheet's own name went with it. The surviving name belonged to sheet 1, and its
    // index must follow that sheet down to 0.
    EXPECT_EQ(workbook.definedNames()[0].sheet, 0);
    EXPECT_FALSE(workbook.deleteSheet(0));
    EXPECT_EQ(workbook.sheetCount(), 1);
}

// What a writer asks for may be anything (a pupil's name): the name it gets replaces what no name holds with "_",
// drops apostrophes at either end, is cut to 31 characters and stays unique whatever the case.
TEST(Workbook, AUsableSheetNameIsMadeOfAnyText) {
    Workbook workbook;
    workbook.insertSheetBeforeActive();  // Sheet2 at 0, Sheet1 at 1
    ASSERT_TRUE(workbook.renameSheet(0, QStringLiteral("山田_太郎")));
    ASSERT_TRUE(workbook.renameSheet(1, QStringLiteral("Sheet1") + QString(25, u'x')));
    const QString thirtyOne(31, u'あ');
    const QString pairs = QString(15, u'あ') + QStringLiteral("𠮷𠮷𠮷");  // 15 + 3 pairs: 21 units
    struct Case {
        const char* what;
        QString wanted;
        // The sheet that is to bear the name. Its present name does not count as taken; -1 stands
        // for a sheet not yet in the book.
        int index;
        QString expected;
    };
    // Lengths count UTF-16 units. 30 letters and a pair make 32 units; a cut at 31 would split the
    // pair, so 30 remain. A taken name of 31 must make room for the 4 units of " (2)", which
    // leaves 27: "Sheet1" and 21 x. With no usable text left, index 1 gives Sheet2 and a new third
    // sheet gives Sheet3.
    const Case cases[] = {
        {"each forbidden character", QStringLiteral("a:b\\c/d?e*f[g]h"), 1, QStringLiteral("a_b_c_d_e_f_g_h")},
        {"a control character", QStringLiteral("a\tb"), 1, QStringLiteral("a_b")},
        {"apostrophes at either end", QStringLiteral("''名前'"), 1, QStringLiteral("名前")},
        {"an apostrophe inside", QStringLiteral("O'Neil"), 1, QStringLiteral("O'Neil")},
        {"only apostrophes", QStringLiteral("'''"), 1, QStringLiteral("Sheet2")},
        {"empty", QString(), -1, QStringLiteral("Sheet3")},
        {"too long", thirtyOne + QStringLiteral("い"), 1, thirtyOne},
        {"too long, a pair at the cut", QString(30, u'あ') + QStringLiteral("𠮷"), 1, QString(30, u'あ')},
        {"pairs kept whole", pairs, 1, pairs},
        {"another sheet's name", QStringLiteral("山田:太郎"), 1, QStringLiteral("山田_太郎 (2)")},
        {"its own name", QStringLiteral("山田/太郎"), 0, QStringLiteral("山田_太郎")},
        {"taken and at the length", QStringLiteral("Sheet1") + QString(25, u'x'), -1,
         QStringLiteral("Sheet1") + QString(21, u'x') + QStringLiteral(" (2)")},
    };
    for (const Case& c : cases) {
        const QString made = workbook.usableSheetName(c.wanted, c.index);
        EXPECT_EQ(made, c.expected) << c.what;
        // Whatever name is made must also pass the check used for renaming, so the two methods
        // have to keep the same rules.
        EXPECT_EQ(workbook.checkSheetName(made, c.index), SheetNameProblem::None) << c.what;
    }
    // Another sheet's name in another case, and the next free number after it.
    ASSERT_TRUE(workbook.renameSheet(1, QStringLiteral("Sheet1")));
    // Sheet1 at index 1 clashes despite the case. The wanted spelling is kept and only the number
    // is added.
    EXPECT_EQ(workbook.usableSheetName(QStringLiteral("sheet1"), 0), QStringLiteral("sheet1 (2)"));
    ASSERT_TRUE(workbook.renameSheet(0, QStringLiteral("Sheet1 (2)")));
    EXPECT_EQ(workbook.usableSheetName(QStringLiteral("Sheet1"), -1), QStringLiteral("Sheet1 (3)"));
}

TEST(Workbook, SheetNamesFollowTheRules) {
    Workbook workbook;
    workbook.insertSheetBeforeActive();  // Sheet2 at 0, Sheet1 at 1
    struct Case {
        QString name;
        SheetNameProblem problem;
    };
    // Every name is checked as a new name for sheet 0, which is Sheet2. So "sheet1" collides with
    // the other sheet, while "SHEET2" collides with nothing.
    const Case cases[] = {
        {QString(31, u'あ'), SheetNameProblem::None},
        {QString(32, u'あ'), SheetNameProblem::TooLong},
        {QString(), SheetNameProblem::Empty},
        {QStringLiteral("a:b"), SheetNameProblem::BadCharacter},
        {QStringLiteral("a\\b"), SheetNameProblem::BadCharacter},
        {QStringLiteral("a/b"), SheetNameProblem::BadCharacter},
        {QStringLiteral("a?b"), SheetNameProblem::BadCharacter},
        {QStringLiteral("a*b"), SheetNameProblem::BadCharacter},
        {QStringLiteral("a[b"), SheetNameProblem::BadCharacter},
        {QStringLiteral("a]b"), SheetNameProblem::BadCharacter},
        {QStringLiteral("'ab"), SheetNameProblem::BadCharacter},
        {QStringLiteral("sheet1"), SheetNameProblem::Taken},
        {QStringLiteral("SHEET2"), SheetNameProblem::None},  // its own name in another case
        {QStringLiteral("1年2組"), SheetNameProblem::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(workbook.checkSheetName(c.name, 0), c.problem) << c.name.toStdString();
    }
    // Renaming must also rewrite formulas that mention the sheet. The unquoted Sheet2! comes back
    // as the new name in quotes.
    workbook.definedNames().push_back({QStringLiteral("Print_Area"), 0, QStringLiteral("Sheet2!$A$1"), false});
    EXPECT_TRUE(workbook.renameSheet(0, QStringLiteral("名簿")));
    EXPECT_EQ(workbook.definedNames()[0].formula, u"'名簿'!$A$1");
    EXPECT_FALSE(workbook.renameSheet(0, QStringLiteral("SHEET1")));
}

TEST(Workbook, ACellMadeInAFormattedRowOrColumnTakesThatFormat) {
    Workbook workbook;
    Sheet& sheet = workbook.sheet(0);
    sheet.rows()[2].style = 3;
    sheet.setColumns(4, 4, [](ColumnFormat& format) { format.style = 5; });
    // None of the four positions held a cell before, so the style read is the one given when touch
    // makes the cell. Cell (2, 4) lies in both the formatted row and the formatted column.
    EXPECT_EQ(sheet.touch(2, 1).style, 3);
    EXPECT_EQ(sheet.touch(1, 4).style, 5);
    EXPECT_EQ(sheet.touch(2, 4).style, 3);  // the row's format stands before the column's
    EXPECT_EQ(sheet.touch(1, 1).style, 0);
}
