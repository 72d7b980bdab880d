// The codes every operation leaves when what it needs is missing, checked in order: workbook, sheet, range.
#include "gridloom/CGridloomBuilder.h"
#include "tests/gridloom/RecordingMessages.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>

using namespace gridloom;

namespace {

enum class Level { Workbook, Sheet, Range };

struct Operation {
    const char* name;
    Level needs;
    std::function<bool(CGridloomBuilder&)> call;  // true when the operation reported success
};

const std::vector<Operation>& operations() {
    static const std::vector<Operation> list = {
        {"Save", Level::Workbook,
         [](CGridloomBuilder& b) { return b.Save(QStringLiteral("/nonexistent/a.xlsx"), true); }},
        {"ReOpen", Level::Workbook,
         [](CGridloomBuilder& b) { return b.ReOpen(QStringLiteral("/nonexistent/a.xlsx")); }},
        {"NewSheet", Level::Workbook, [](CGridloomBuilder& b) { return b.NewSheet(); }},
        {"SelectSheet(name)", Level::Workbook, [](CGridloomBuilder& b) { return b.SelectSheet(QStringLiteral("x")); }},
        {"SelectSheet(index)", Level::Workbook, [](CGridloomBuilder& b) { return b.SelectSheet(9u); }},
        {"GetSheetCount", Level::Workbook, [](CGridloomBuilder& b) { return b.GetSheetCount() != 0; }},
        {"GetSheetName", Level::Sheet,
         [](CGridloomBuilder& b) {
             QString s;
             return b.GetSheetName(s, 31);
         }},
        {"SetSheetName", Level::Sheet, [](CGridloomBuilder& b) { return b.SetSheetName(QStringLiteral("n")); }},
        {"CopySheet", Level::Sheet, [](CGridloomBuilder& b) { return b.CopySheet(QString(), 0); }},
        {"SelectRange", Level::Sheet, [](CGridloomBuilder& b) { return b.SelectRange(QStringLiteral("A1")); }},
        {"SelectCells", Level::Sheet, [](CGridloomBuilder& b) { return b.SelectCells(1, 1, 1, 1); }},
        {"SelectRows", Level::Sheet, [](CGridloomBuilder& b) { return b.SelectRows(1, 1); }},
        {"SelectCols", Level::Sheet, [](CGridloomBuilder& b) { return b.SelectCols(1, 1); }},
        {"GetExcelData", Level::Sheet,
         [](CGridloomBuilder& b) {
             std::vector<std::vector<ExcelCell>> v(1, std::vector<ExcelCell>(1));
             return b.GetExcelData(1, 1, v);
         }},
        {"SearchRowEnd", Level::Sheet, [](CGridloomBuilder& b) { return b.SearchRowEnd() != 0; }},
        {"GetText", Level::Range,
         [](CGridloomBuilder& b) {
             QString s;
             return b.GetText(s, 5);
         }},
        {"SetText", Level::Range, [](CGridloomBuilder& b) { return b.SetText(QStringLiteral("1")); }},
        {"CopyCells", Level::Range, [](CGridloomBuilder& b) { return b.CopyCells(5, 5); }},
        {"PasteCsv", Level::Range,
         [](CGridloomBuilder& b) { return b.PasteCsv(QStringLiteral("/nonexistent.csv"), 1, 1, 0, 0); }},
        {"PasteImage", Level::Range,
         [](CGridloomBuilder& b) { return b.PasteImage(QStringLiteral("/nonexistent.xtf"), false, 0); }},
        {"SetForegroundColor", Level::Range, [](CGridloomBuilder& b) { return b.SetForegroundColor(0xff); }},
        {"SetBackgroundColor", Level::Range, [](CGridloomBuilder& b) { return b.SetBackgroundColor(0xff); }},
        {"SetBorder", Level::Range,
         [](CGridloomBuilder& b) {
             return b.SetBorder(EBorder::EdgeTop, ELineStyle::Continuous, ELineWeight::Thin, 0);
         }},
        {"SetFont", Level::Range,
         [](CGridloomBuilder& b) { return b.SetFont(QStringLiteral("ＭＳ 明朝"), 10, QStringLiteral("標準"), 1); }},
        {"SetAlignment", Level::Range,
         [](CGridloomBuilder& b) { return b.SetAlignment(EAlignment::Left, EAlignment::Top); }},
        {"SetOrient", Level::Range, [](CGridloomBuilder& b) { return b.SetOrient(EAlignment::Vertical); }},
        {"WrapText", Level::Range, [](CGridloomBuilder& b) { return b.WrapText(true); }},
        {"ShrinkToFit", Level::Range, [](CGridloomBuilder& b) { return b.ShrinkToFit(true); }},
        {"MergeCells", Level::Range, [](CGridloomBuilder& b) { return b.MergeCells(true); }},
        {"SetRowSize", Level::Range, [](CGridloomBuilder& b) { return b.SetRowSize(20); }},
        {"SetColSize", Level::Range, [](CGridloomBuilder& b) { return b.SetColSize(10); }},
        {"GetRowSize", Level::Range, [](CGridloomBuilder& b) { return b.GetRowSize() != 0; }},
    };
    return list;
}

EGridloomErrorCode codeFor(Level missing) {
    switch (missing) {
        case Level::Workbook:
            return EGridloomErrorCode::NoWorkbook;
        case Level::Sheet:
            return EGridloomErrorCode::NoSheet;
        case Level::Range:
            break;
    }
    return EGridloomErrorCode::NoRange;
}

}  // namespace

TEST(BuilderErrorCodes, EachOperationNamesWhatIsMissing) {
    tests::RecordingMessages messages;
    for (const Level missing : {Level::Workbook, Level::Sheet, Level::Range}) {
        for (const Operation& operation : operations()) {
            if (operation.needs < missing) {
                continue;
            }
            // A template that is not there leaves no workbook.
            CGridloomBuilder builder(missing == Level::Workbook ? QStringLiteral("/nonexistent/t.xlsx") : QString());
            if (missing == Level::Range) {
                builder.SelectSheet(1u);
            }
            EXPECT_FALSE(operation.call(builder)) << operation.name;
            EXPECT_EQ(builder.errorCode(), codeFor(missing)) << operation.name;
        }
    }
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'\n').toStdString();
}

TEST(BuilderErrorCodes, DeleteSheetWithoutSheetLeavesTheCode) {
    CGridloomBuilder builder;
    builder.SelectSheet(7u);
    ASSERT_EQ(builder.errorCode(), EGridloomErrorCode::NoSheet);
    EXPECT_FALSE(builder.DeleteSheet());
    EXPECT_EQ(builder.errorCode(), EGridloomErrorCode::NoSheet);
}

TEST(BuilderErrorCodes, ArgumentsAndTargets) {
    tests::RecordingMessages messages;
    tests::TempFolder folder;
    CGridloomBuilder builder;
    builder.SelectSheet(1u);
    builder.SelectCells(1, 1, 1, 1);
    struct Case {
        const char* name;
        std::function<bool()> call;
        EGridloomErrorCode code;
    };
    const QString picture = folder.file(QStringLiteral("none.xtf"));
    const Case cases[] = {
        {"copy before a missing sheet", [&] { return builder.CopySheet(QString(), 5); }, EGridloomErrorCode::NoTarget},
        {"copy to no cell", [&] { return builder.CopyCells(0, 1); }, EGridloomErrorCode::NoTarget},
        {"picture missing", [&] { return builder.PasteImage(picture, false, 0); }, EGridloomErrorCode::PictureMissing},
        {"aligned picture missing",
         [&] { return builder.PasteImage(picture, true, EAlignment::Left, EAlignment::Top); },
         EGridloomErrorCode::PictureMissing},
        {"no CSV", [&] { return builder.PasteCsv(folder.file(QStringLiteral("no.csv")), 1, 1, 0, 0); },
         EGridloomErrorCode::NoCsvBlock},
        {"bad line style", [&] { return builder.SetBorder(EBorder::EdgeTop, ELineStyle(99), ELineWeight::Thin, 0); },
         EGridloomErrorCode::Failure},
        {"bad font style", [&] { return builder.SetFont(QStringLiteral("a"), 9, QStringLiteral("極太"), 1); },
         EGridloomErrorCode::Failure},
        {"row too high", [&] { return builder.SetRowSize(500); }, EGridloomErrorCode::Failure},
        {"the last sheet", [&] { return builder.DeleteSheet(); }, EGridloomErrorCode::Failure},
    };
    for (const Case& c : cases) {
        builder.SelectSheet(1u);
        builder.SelectCells(1, 1, 1, 1);
        EXPECT_FALSE(c.call()) << c.name;
        EXPECT_EQ(builder.errorCode(), c.code) << c.name;
    }
    // Failures are reported in a box; missing things and arguments are not.
    EXPECT_EQ(messages.shown.size(), 4) << messages.shown.join(u'\n').toStdString();
    for (const QString& shown : messages.shown) {
        EXPECT_TRUE(shown.startsWith(u"Error: ")) << shown.toStdString();
    }
}

TEST(BuilderErrorCodes, TheApplicationIsSharedAndEndsWithTheLastBuilder) {
    EXPECT_FALSE(CGridloomBuilder::isExcel());
    EXPECT_EQ(CGridloomBuilder::getVersion(0), 0u);
    {
        CGridloomBuilder first;
        const CGridloomApplication* shared = CGridloomBuilder::s_pApplication;
        {
            CGridloomBuilder second;
            EXPECT_EQ(CGridloomBuilder::s_pApplication, shared);
        }
        EXPECT_TRUE(CGridloomBuilder::isExcel());
        EXPECT_EQ(CGridloomBuilder::getVersion(0), 16u);
        EXPECT_EQ(CGridloomBuilder::getVersion(1), 0u);
        EXPECT_EQ(CGridloomBuilder::getVersion(2), 0u);
    }
    EXPECT_FALSE(CGridloomBuilder::isExcel());
    CGridloomBuilder third;
    EXPECT_TRUE(CGridloomBuilder::isExcel());
}
