// What the writers rely on of sheets: where new sheets and copies go, names, and the last sheet.
#include "gridloom/CGridloomBuilder.h"
#include "tests/gridloom/RecordingMessages.h"

#include <gtest/gtest.h>

using namespace gridloom;

namespace {

// Walks the sheets by selecting them, so the last sheet is current afterwards and a test must
// select again before it goes on. The size 31 is the longest name SetSheetName is shown to accept.
QStringList sheetNames(CGridloomBuilder& builder) {
    QStringList names;
    for (unsigned i = 1; i <= builder.GetSheetCount(); ++i) {
        QString name;
        builder.SelectSheet(i);
        builder.GetSheetName(name, 31);
        names << name;
    }
    return names;
}

QString currentName(CGridloomBuilder& builder) {
    QString name;
    builder.GetSheetName(name, 31);
    return name;
}

}  // namespace

TEST(BuilderSheets, NewSheetGoesBeforeTheActiveOneAndBecomesCurrent) {
    CGridloomBuilder builder;
    ASSERT_TRUE(builder.NewSheet(QStringLiteral("新規")));
    EXPECT_EQ(currentName(builder), u"新規");
    // Sheet1 has moved to second place. With it active, the unnamed sheet lands between the two
    // and is named Sheet3.
    ASSERT_TRUE(builder.SelectSheet(2u));
    ASSERT_TRUE(builder.NewSheet());
    EXPECT_EQ(sheetNames(builder), (QStringList{"新規", "Sheet3", "Sheet1"}));
}

TEST(BuilderSheets, CopiesGoWhereAskedAndBecomeCurrent) {
    CGridloomBuilder builder;
    builder.SelectSheet(1u);
    builder.SetSheetName(QStringLiteral("A"));
    builder.CopySheet(QStringLiteral("B"), 0);
    builder.CopySheet(QStringLiteral("C"), 0);
    builder.CopySheet(QStringLiteral("D"), 0);
    ASSERT_EQ(builder.GetSheetCount(), 4u);
    // Sheets are found by name without regard to case: "a" selects the sheet "A".
    builder.SelectSheet(QStringLiteral("a"));
    builder.SelectCells(1, 1, 1, 1);
    // Written after B, C and D were copied, so the text can reach E only through the copy made
    // next.
    builder.SetText(QStringLiteral("元"));
    ASSERT_TRUE(builder.CopySheet(QStringLiteral("E"), 0));
    EXPECT_EQ(currentName(builder), u"E");
    builder.SelectCells(1, 1, 1, 1);
    QString text;
    builder.GetText(text, 5);
    EXPECT_EQ(text, u"元");
    EXPECT_EQ(sheetNames(builder), (QStringList{"A", "B", "C", "D", "E"}));
    builder.SelectSheet(QStringLiteral("A"));
    // Place 0 puts a copy after the last sheet; any other place tried here is the position the
    // copy takes, so 2 puts F second and moves B along.
    ASSERT_TRUE(builder.CopySheet(QStringLiteral("F"), 2));
    EXPECT_EQ(currentName(builder), u"F");
    EXPECT_EQ(sheetNames(builder), (QStringList{"A", "F", "B", "C", "D", "E"}));
}

// A text that may hold anything names the sheet by the workbook's rule, where SetSheetName refuses it.
TEST(BuilderSheets, NameSheetMakesAUsableNameOfAnyText) {
    tests::RecordingMessages messages;
    CGridloomBuilder builder;
    builder.NewSheet(QStringLiteral("上田(3番)"));
    builder.NewSheet(QStringLiteral("名簿"));
    // The current sheet is 名簿, the last one added. Each of the three refused characters becomes an
    // underscore.
    EXPECT_TRUE(builder.NameSheet(QStringLiteral("上田:*?(3番)")));
    EXPECT_EQ(currentName(builder), u"上田___(3番)");
    EXPECT_TRUE(builder.NameSheet(QStringLiteral("上田(3番)")));
    EXPECT_EQ(currentName(builder), u"上田(3番) (2)") << "another sheet has the name";
    EXPECT_TRUE(builder.NameSheet(QString()));
    EXPECT_EQ(currentName(builder), u"上田(3番) (2)") << "none keeps the name";
    EXPECT_EQ(builder.errorCode(), EGridloomErrorCode::Success);
}

TEST(BuilderSheets, NamesAreRefusedWithCode2AndTheLastSheetStays) {
    tests::RecordingMessages messages;
    CGridloomBuilder builder;
    builder.NewSheet(QStringLiteral("名簿"));
    // In order: one character over 31, a slash, brackets, a name that differs from the existing
    // Sheet1 only in case, and an empty one.
    const QString refused[] = {QString(32, u'x'), QStringLiteral("a/b"), QStringLiteral("[1]"),
                               QStringLiteral("SHEET1"), QString()};
    for (const QString& name : refused) {
        // The null string becomes an empty one here, because null means "keep the name" and would
        // succeed.
        EXPECT_FALSE(builder.SetSheetName(name.isNull() ? QStringLiteral("") : name)) << name.toStdString();
        EXPECT_EQ(builder.errorCode(), EGridloomErrorCode::Failure);
    }
    EXPECT_EQ(currentName(builder), u"名簿");
    EXPECT_TRUE(builder.SetSheetName(QString()));  // none keeps the name
    EXPECT_TRUE(builder.SetSheetName(QString(31, u'x')));
    EXPECT_FALSE(builder.NewSheet(QStringLiteral("sheet1")));
    EXPECT_EQ(builder.errorCode(), EGridloomErrorCode::Failure);

    // New sheets stand before Sheet1, so deleting from the front leaves Sheet1. A refused deletion
    // ends the test, so the loop cannot run on.
    while (builder.GetSheetCount() > 1) {
        builder.SelectSheet(1u);
        ASSERT_TRUE(builder.DeleteSheet());
    }
    // Selected again so that the deletion has a current sheet and is refused for being the last.
    builder.SelectSheet(1u);
    EXPECT_FALSE(builder.DeleteSheet());
    EXPECT_EQ(builder.errorCode(), EGridloomErrorCode::Failure);
    EXPECT_EQ(builder.GetSheetCount(), 1u);
}

// The writers' order for one sheet a page: a new sheet, a copy of it after the last, then the sheet before
// the new one goes. With new sheets before the active one, every filled page stays.
TEST(BuilderSheets, PagePerSheetOrderKeepsEveryPage) {
    CGridloomBuilder builder;
    builder.SelectSheet(1u);
    builder.SetSheetName(QStringLiteral("P1"));
    builder.SelectCells(1, 1, 1, 1);
    builder.SetText(QStringLiteral("1"));
    for (unsigned k = 2; k <= 3; ++k) {
        // With k = 2 the new sheet goes before P1 and the copy after it: new, P1, copy. Deleting
        // sheet 1 leaves P1 and the copy.
        ASSERT_TRUE(builder.NewSheet(QStringLiteral("新規シート%1").arg(k)));
        ASSERT_TRUE(builder.CopySheet(QStringLiteral("コピー新規"), 0));
        // At k = 3 the order is P1, new, P2, copy, so sheet k - 1 = 2 is again the new one. Were
        // new sheets added after the active one, this would delete a filled page.
        ASSERT_TRUE(builder.SelectSheet(k - 1));
        ASSERT_TRUE(builder.DeleteSheet());
        ASSERT_TRUE(builder.SelectSheet(k));
        // The new name also frees コピー新規 for the next round, since a name already in use is
        // refused.
        ASSERT_TRUE(builder.SetSheetName(QStringLiteral("P%1").arg(k)));
        builder.SelectCells(1, 1, 1, 1);
        builder.SetText(QString::number(k));
    }
    EXPECT_EQ(sheetNames(builder), (QStringList{"P1", "P2", "P3"}));
    // Names alone would not show a lost page, so the text written on each is read back too.
    for (unsigned k = 1; k <= 3; ++k) {
        builder.SelectSheet(k);
        builder.SelectCells(1, 1, 1, 1);
        QString text;
        builder.GetText(text, 5);
        EXPECT_EQ(text, QString::number(k));
    }
}
