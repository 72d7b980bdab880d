// Sheets in a workbook: where new sheets and copies go, names, deletion, and the names that belong to sheets.
#include "platform/spreadsheet/Workbook.h"

#include <gtest/gtest.h>

using namespace platform::spreadsheet;

namespace {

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
    workbook.definedNames().push_back({QStringLiteral("Print_Area"), 0, QStringLiteral("'Sheet1'!$A$1:$C$2"), false});
    workbook.definedNames().push_back({QStringLiteral("Total"), std::nullopt, QStringLiteral("Sheet1!$C$2"), false});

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
    EXPECT_EQ(workbook.definedNames()[2].formula, u"'Sheet1 (2)'!$A$1:$C$2");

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
    EXPECT_EQ(workbook.definedNames()[0].sheet, 0);
    EXPECT_FALSE(workbook.deleteSheet(0));
    EXPECT_EQ(workbook.sheetCount(), 1);
}

TEST(Workbook, SheetNamesFollowTheRules) {
    Workbook workbook;
    workbook.insertSheetBeforeActive();  // Sheet2 at 0, Sheet1 at 1
    struct Case {
        QString name;
        SheetNameProblem problem;
    };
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
    EXPECT_EQ(sheet.touch(2, 1).style, 3);
    EXPECT_EQ(sheet.touch(1, 4).style, 5);
    EXPECT_EQ(sheet.touch(2, 4).style, 3);  // the row's format stands before the column's
    EXPECT_EQ(sheet.touch(1, 1).style, 0);
}
