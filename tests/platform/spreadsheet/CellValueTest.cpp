// Column letters, references, and what a text put into a cell becomes.
#include "platform/spreadsheet/Cell.h"
#include "platform/spreadsheet/CellRange.h"

#include <gtest/gtest.h>

using namespace platform::spreadsheet;

TEST(CellRange, ColumnLettersBothWays) {
    const std::pair<int, const char*> cases[] = {{1, "A"},    {26, "Z"},    {27, "AA"},     {52, "AZ"}, {53, "BA"},
                                                 {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"}, {0, ""},    {16385, ""}};
    for (const auto& [column, letters] : cases) {
        EXPECT_EQ(columnLetters(column), QString::fromLatin1(letters)) << column;
        if (*letters) {
            EXPECT_EQ(columnFromLetters(QString::fromLatin1(letters)), column) << letters;
        }
    }
    EXPECT_EQ(columnFromLetters(u"XFE"), 0);
    EXPECT_EQ(columnFromLetters(u"A1"), 0);
}

TEST(CellRange, ReadsReferences) {
    struct Case {
        const char* text;
        std::optional<CellRange> range;
    };
    const Case cases[] = {
        {"B3", CellRange{3, 2, 3, 2}},
        {"B3:D7", CellRange{3, 2, 7, 4}},
        {"$B$3:$D$7", CellRange{3, 2, 7, 4}},
        {"D7:B3", CellRange{3, 2, 7, 4}},
        {"3:5", CellRange{3, 1, 5, kMaxColumns}},
        {"A:C", CellRange{1, 1, kMaxRows, 3}},
        {"ab2:ac4", CellRange{2, 28, 4, 29}},
        {"A0", std::nullopt},
        {"A1048577", std::nullopt},
        {"XFE1", std::nullopt},
        {"A1:", std::nullopt},
        {"3", std::nullopt},
        {"A1:3", std::nullopt},
        {"Sheet1!A1", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseRange(QString::fromLatin1(c.text)), c.range) << c.text;
    }
    EXPECT_EQ(rangeReference({2, 28, 4, 29}), u"AB2:AC4");
    EXPECT_EQ(rangeReference(CellRange::cell(1, 1)), u"A1");
}

TEST(CellValue, TextBecomesNumberOnlyWhenItIsAPlainNumber) {
    struct Case {
        const char* text;
        bool keepAsText;
        Cell::Kind kind;
        const char* readBack;
    };
    const Case cases[] = {
        {"12", false, Cell::Kind::Number, "12"},
        {"12.5", false, Cell::Kind::Number, "12.5"},
        {" -3 ", false, Cell::Kind::Number, "-3"},
        {"1e3", false, Cell::Kind::Number, "1000"},
        {"007", false, Cell::Kind::Number, "7"},
        {"007", true, Cell::Kind::Text, "007"},
        {"=SUM(A1:A2)", false, Cell::Kind::Text, "=SUM(A1:A2)"},
        {"1/2", false, Cell::Kind::Text, "1/2"},
        {"12:30", false, Cell::Kind::Text, "12:30"},
        {"2024-04-01", false, Cell::Kind::Text, "2024-04-01"},
        {"1,234", false, Cell::Kind::Text, "1,234"},
        {"inf", false, Cell::Kind::Text, "inf"},
        {"nan", false, Cell::Kind::Text, "nan"},
        {"1e999", false, Cell::Kind::Text, "1e999"},
        {"１２", false, Cell::Kind::Text, "１２"},
        {"", false, Cell::Kind::Empty, ""},
    };
    for (const Case& c : cases) {
        Cell cell;
        putText(cell, QString::fromUtf8(c.text), c.keepAsText);
        EXPECT_EQ(cell.kind, c.kind) << c.text;
        EXPECT_EQ(valueText(cell), QString::fromUtf8(c.readBack)) << c.text;
    }
}

TEST(CellValue, NumbersReadAsTheirFifteenDigitText) {
    const std::pair<double, const char*> cases[] = {
        {0.1 + 0.2, "0.3"}, {1e20, "1E+20"}, {-0.5, "-0.5"}, {123456789012345.0, "123456789012345"}, {0, "0"}};
    for (const auto& [number, text] : cases) {
        Cell cell;
        cell.kind = Cell::Kind::Number;
        cell.number = number;
        EXPECT_EQ(valueText(cell), QString::fromLatin1(text)) << text;
    }
    Cell truth;
    truth.kind = Cell::Kind::Boolean;
    truth.number = 1;
    EXPECT_EQ(valueText(truth), u"True");
}
