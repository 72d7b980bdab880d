// The last five sentence codes of a row of the opinion list.

#include "reports/class/achievement/MergeOpinionCodes.h"

#include <gtest/gtest.h>

#include <vector>

namespace tests {
namespace {

using namespace reports;

// Codes enter one at a time until the first 0. In the third case 6 pushes out the oldest, 1 2 3 4
// 5 becoming 2 3 4 5 6; 2 is by then the first code and moves behind 6, giving 3 4 5 6 2.
TEST(MergeOpinionCodesTest, TheMostRecentCodeGoesLast) {
    const struct {
        const char* name;
        OpinionCodeList row;
        OpinionCodeList codes;
        OpinionCodeList merged;
    } cases[] = {
        {"an empty row takes the codes up to the first 0", {0, 0, 0, 0, 0}, {3, 7, 0, 9, 9}, {3, 7, 0, 0, 0}},
        {"a code the row has moves to the end", {3, 7, 9, 0, 0}, {7, 0, 0, 0, 0}, {3, 9, 7, 0, 0}},
        {"a full row drops its oldest code, then 2 moves to the end",
         {1, 2, 3, 4, 5},
         {6, 2, 0, 0, 0},
         {3, 4, 5, 6, 2}},
        {"a list that starts with 0 changes nothing", {4, 8, 0, 0, 0}, {0, 5, 6, 0, 0}, {4, 8, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        std::vector<OpinionCodeRow> table(3);
        // The sentence codes take columns 5 to 9. The distinct values 11 to 15 before them would
        // reveal a shift that runs over the boundary.
        table[1] = {11, 12, 13, 14, 15, c.row[0], c.row[1], c.row[2], c.row[3], c.row[4]};
        // The call writes the merged row back into its argument, so each case hands over a copy.
        OpinionCodeList codes = c.codes;
        MergeOpinionCodes(1, table, codes);
        EXPECT_EQ(codes, c.merged) << c.name;
        const OpinionCodeRow expected = {11,          12,          13,          14,          15,
                                         c.merged[0], c.merged[1], c.merged[2], c.merged[3], c.merged[4]};
        EXPECT_EQ(table[1], expected) << c.name << ": the first five columns stay";
        EXPECT_EQ(table[0], OpinionCodeRow{}) << c.name;
    }
}

TEST(MergeOpinionCodesTest, ARowOutsideTheTableChangesNothing) {
    std::vector<OpinionCodeRow> table(2);
    // With two rows, -1 and 2 are the nearest indexes outside on either side; the caller's codes
    // must come back unmerged as well.
    for (const int row : {-1, 2}) {
        OpinionCodeList codes = {3, 7, 0, 0, 0};
        MergeOpinionCodes(row, table, codes);
        EXPECT_EQ(codes, (OpinionCodeList{3, 7, 0, 0, 0})) << row;
        EXPECT_EQ(table[0], OpinionCodeRow{}) << row;
        EXPECT_EQ(table[1], OpinionCodeRow{}) << row;
    }
}

}  // namespace
}  // namespace tests
