// The loop regions of template sheets: the marker rows or columns go, the block between them is repeated per
// pupil, and every cell of the built sheet refers to the pupil of its copy.

#include "support/reports/TemplateLoops.h"

#include <gtest/gtest.h>

namespace {

using reports::ExcelCell;
using reports::LoopRegion;
using reports::TemplateSheet;
using support::ExpandLoopRegion;
using support::PupilIndexOfCell;

// A sheet whose cells hold "r<row>c<column>" (from 1), with the given texts put in.
TemplateSheet sheetOf(int rows, int columns, std::initializer_list<std::tuple<int, int, QString>> texts = {}) {
    TemplateSheet sheet(static_cast<size_t>(rows), std::vector<ExcelCell>(static_cast<size_t>(columns)));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            sheet[static_cast<size_t>(r)][static_cast<size_t>(c)].value = u"r%1c%2"_qs.arg(r + 1).arg(c + 1);
        }
    }
    for (const auto& [row, column, text] : texts) {
        sheet[static_cast<size_t>(row - 1)][static_cast<size_t>(column - 1)].value = text;
    }
    return sheet;
}

TEST(TemplateLoops, AVerticalBlockOfTwoRowsRepeatsForThirtyPupils) {
    // Rows 1-2 above, the start marker on 3, the block on 4-5, the end marker on 6, rows 7-8 below.
    TemplateSheet sheet = sheetOf(8, 3, {{3, 1, u"$LoopVertStart$"_qs}, {6, 1, u"$LoopVertEnd$"_qs}});
    const LoopRegion region = ExpandLoopRegion(sheet, 30);
    EXPECT_EQ(region.kind, support::kVerticalLoop);
    EXPECT_EQ(region.first, 3);
    EXPECT_EQ(region.end, 5);
    ASSERT_EQ(sheet.size(), size_t(2 + 60 + 2));
    EXPECT_EQ(sheet[2][0].value, u"r4c1"_qs);
    EXPECT_EQ(sheet[3][0].value, u"r5c1"_qs);
    EXPECT_EQ(sheet[60][0].value, u"r4c1"_qs) << "the last pupil's copy";
    EXPECT_EQ(sheet[61][2].value, u"r5c3"_qs);
    EXPECT_EQ(sheet[62][0].value, u"r7c1"_qs) << "row 7 ends up 56 rows lower";

    const struct {
        int row;
        int pupil;
    } cells[] = {{0, 0}, {2, 0}, {3, 0}, {4, 1}, {5, 1}, {60, 29}, {61, 29}, {62, 0}, {63, 0}};
    for (const auto& c : cells) {
        EXPECT_EQ(PupilIndexOfCell(region, 0, c.row, 30), c.pupil) << "row " << c.row;
    }
}

TEST(TemplateLoops, AHorizontalBlockWidensEveryRowAlike) {
    TemplateSheet sheet = sheetOf(3, 6, {{1, 2, u"$LoopHorzStart$"_qs}, {1, 4, u"$LoopHorzEnd$"_qs}});
    const LoopRegion region = ExpandLoopRegion(sheet, 3);
    EXPECT_EQ(region.kind, support::kHorizontalLoop);
    for (const auto& row : sheet) {
        ASSERT_EQ(row.size(), size_t(6 - 2 + 2));
    }
    EXPECT_EQ(sheet[2][0].value, u"r3c1"_qs);
    EXPECT_EQ(sheet[2][1].value, u"r3c3"_qs);
    EXPECT_EQ(sheet[2][3].value, u"r3c3"_qs);
    EXPECT_EQ(sheet[2][4].value, u"r3c5"_qs);
    EXPECT_EQ(PupilIndexOfCell(region, 1, 0, 3), 0);
    EXPECT_EQ(PupilIndexOfCell(region, 3, 2, 3), 2);
    EXPECT_EQ(PupilIndexOfCell(region, 4, 2, 3), 0) << "right of the region: the first pupil";
}

TEST(TemplateLoops, CopiedMergesStayMergedPerPupil) {
    TemplateSheet sheet = sheetOf(4, 2, {{1, 1, u"$LoopVertStart$"_qs}, {3, 1, u"$LoopVertEnd$"_qs}});
    sheet[1][0].mergeOrigin = true;
    sheet[1][0].merged = true;
    sheet[1][0].mergeColumns = 2;
    sheet[1][0].mergeRows = 1;
    sheet[1][1].merged = true;
    ExpandLoopRegion(sheet, 3);
    ASSERT_EQ(sheet.size(), size_t(3 + 1));
    for (size_t r = 0; r < 3; ++r) {
        EXPECT_TRUE(sheet[r][0].mergeOrigin) << r;
        EXPECT_EQ(sheet[r][0].mergeColumns, 2) << r;
        EXPECT_TRUE(sheet[r][1].merged) << r;
    }
}

TEST(TemplateLoops, SheetsWithoutACompleteRegionStayAsTheyAre) {
    const struct {
        const char* name;
        TemplateSheet sheet;
    } cases[] = {
        {"no markers", sheetOf(3, 3)},
        {"start without end", sheetOf(3, 3, {{1, 1, u"$LoopVertStart$"_qs}})},
        {"empty block", sheetOf(3, 3, {{1, 1, u"$LoopVertStart$"_qs}, {2, 1, u"$LoopVertEnd$"_qs}})},
        {"end before start", sheetOf(3, 3, {{3, 1, u"$LoopVertStart$"_qs}, {1, 1, u"$LoopVertEnd$"_qs}})},
    };
    for (const auto& c : cases) {
        TemplateSheet sheet = c.sheet;
        const LoopRegion region = ExpandLoopRegion(sheet, 30);
        EXPECT_EQ(region.kind, support::kNoLoop) << c.name;
        EXPECT_EQ(sheet.size(), c.sheet.size()) << c.name;
        EXPECT_EQ(PupilIndexOfCell(region, 0, 2, 30), 0) << c.name;
    }
}

}  // namespace

// A block as a damaged format may hold it, as tall or as wide as a page, is repeated no further than one copy past
// the page for 45 pupils: the page still shows it runs over, and the sheet does not grow to 45 pages' worth.
TEST(TemplateLoops, ABlockIsRepeatedNoFurtherThanPastThePage) {
    constexpr int kBlock = 300;
    TemplateSheet tall = sheetOf(kBlock + 2, 2, {{1, 1, u"$LoopVertStart$"_qs}, {kBlock + 2, 1, u"$LoopVertEnd$"_qs}});
    ExpandLoopRegion(tall, 45);
    EXPECT_GT(tall.size(), size_t(reports::kReportRows));
    EXPECT_LE(tall.size(), size_t(reports::kReportRows + kBlock));
    EXPECT_EQ(tall.back()[1].value, u"r%1c2"_qs.arg(kBlock + 1)) << "whole copies only";

    TemplateSheet wide = sheetOf(2, kBlock + 2, {{1, 1, u"$LoopHorzStart$"_qs}, {1, kBlock + 2, u"$LoopHorzEnd$"_qs}});
    ExpandLoopRegion(wide, 45);
    for (const auto& row : wide) {
        EXPECT_GT(row.size(), size_t(reports::kReportColumns));
        EXPECT_LE(row.size(), size_t(reports::kReportColumns + kBlock));
    }
    // A class that fits is given every copy.
    TemplateSheet fits = sheetOf(4, 2, {{1, 1, u"$LoopVertStart$"_qs}, {4, 1, u"$LoopVertEnd$"_qs}});
    ExpandLoopRegion(fits, 45);
    EXPECT_EQ(fits.size(), size_t(2 * 45));
}
