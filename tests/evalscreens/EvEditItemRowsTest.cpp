/*
 * Checks how the item editor's rows are built from stored items, how their thresholds are judged,
 * and how the rows turn back into items to save. The round trip matters most at its edges: padding
 * must disappear again on saving, rows beyond the fixed count must survive, and new items need
 * codes that clash with no other item of the subject. All of it is plain function calls, with no
 * dialog or archive.
 */
#include "evalscreens/EvEditItemRows.h"

#include <gtest/gtest.h>

using namespace evalscreens;

namespace {

// Code 0 stands for an item not saved yet; subject 30 and the thresholds 80 and 60 are fixed for
// all items made here.
classcontext::_stEvalItem item(int code, const QString& name, int rank = 1, int form = 0) {
    classcontext::_stEvalItem i;
    i.itemCode = code;
    i.subjectCode = 30;
    i.used = true;
    i.itemName = name;
    i.rank = rank;
    i.inputFormat = form;
    i.thresholdA = 80;
    i.thresholdB = 60;
    return i;
}

}  // namespace

TEST(EvEditItemRows, RowsArePaddedToFourteenAndMoreAreKept) {
    std::vector<classcontext::_stEvalItem> stored;
    for (int n = 0; n < 16; ++n) {
        stored.push_back(item(3001 + n, u"項目"_qs + QString::number(n), n + 1));
    }
    // The list holds pointers into stored, so they are taken only once it is full; a later
    // push_back could move the items.
    classcontext::CEvalItemList::Items few{&stored[0], &stored[1]};
    const auto padded = EditorItemRows(few);
    ASSERT_EQ(padded.size(), 14u);
    EXPECT_EQ(padded[2].rank, kEmptyRowRank);
    EXPECT_EQ(padded[13].inputFormat, kEmptyRowForm);

    classcontext::CEvalItemList::Items all;
    for (const auto& i : stored) {
        all.push_back(&i);
    }
    const auto rows = EditorItemRows(all);
    ASSERT_EQ(rows.size(), 16u);
    const auto saved = ItemsToSave(rows, 30, {});
    ASSERT_EQ(saved.size(), 16u) << "the items beyond the fourteen rows are saved back, not deleted";
    EXPECT_EQ(saved[15].itemCode, 3016);
    EXPECT_EQ(saved[15].rank, 16);
    EXPECT_EQ(saved[15].itemName, u"項目15"_qs);
}

TEST(EvEditItemRows, ThresholdsMustBeSetAndFalling) {
    struct Case {
        std::array<int, 4> values;
        int levels;
        QString problem;  // empty: accepted
    };
    const QString missing = u"全ての評価基準を設定してください。"_qs;
    // -1 is an unset threshold, and three levels need just the first two values. 80 above -1 is
    // falling, so the unset check must catch it on its own.
    const Case cases[] = {
        {{80, 60, -1, -1}, 3, {}},
        {{70, 70, -1, -1}, 3, u"「計算」の評価基準を A > B になるように設定してください。"_qs},
        {{80, -1, -1, -1}, 3, missing},
        {{90, 80, 60, 40}, 5, {}},
        {{90, 80, 80, 40}, 5, u"「計算」の評価基準を A > B > C > D になるように設定してください。"_qs},
        {{90, 80, 60, -1}, 5, missing},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ThresholdProblem(u"計算"_qs, c.values, c.levels).value_or(QString()), c.problem)
            << c.values[0] << ' ' << c.values[1] << ' ' << c.levels;
    }
}

TEST(EvEditItemRows, NewItemsTakeTheMasterCodeOnceThenCodesFromFifty) {
    const classcontext::_stEvalItem master = item(3002, u"ノート"_qs);
    const std::map<QString, const classcontext::_stEvalItem*> masters{{u"ノート"_qs, &master}};
    std::vector<classcontext::_stEvalItem> rows = EditorItemRows({});
    rows[0] = item(0, u"ノート"_qs);
    rows[1] = item(0, u"ノート"_qs);
    rows[2] = item(0, u"自作"_qs, 3, 1);
    rows[5] = item(3001, QString());  // a saved item whose name was cleared
    const auto saved = ItemsToSave(rows, 30, masters);
    ASSERT_EQ(saved.size(), 4u) << "empty rows never saved are left out";
    EXPECT_EQ(saved[0].itemCode, 3002);
    EXPECT_EQ(saved[1].itemCode, 3050) << "the master's code is taken already";
    EXPECT_EQ(saved[2].itemCode, 3051);
    EXPECT_EQ(saved[2].inputFormat, 1);
    EXPECT_EQ(saved[3].itemCode, 3001);
    EXPECT_EQ(saved[3].rank, kEmptyRowRank);
    // The row was made with rank 1; saving numbers it by its place, the second.
    EXPECT_EQ(saved[1].rank, 2);
}

// The codes the subject's items held before a save are given to no new item of it: the master's code of a name
// typed anew, and the next free code, pass over them.
TEST(EvEditItemRows, ANewItemNeverTakesACodeTheSubjectHeldBefore) {
    const classcontext::_stEvalItem master = item(3002, u"ノート"_qs);
    const std::map<QString, const classcontext::_stEvalItem*> masters{{u"ノート"_qs, &master}};
    std::vector<classcontext::_stEvalItem> rows = EditorItemRows({});
    rows[0] = item(3001, u"計算"_qs);
    rows[1] = item(0, u"ノート"_qs);
    rows[2] = item(0, u"自作"_qs);
    // 3001 stays with its own row, as the held codes bind new items only. ノート may not take 3002
    // and 3050 is held too, so it gets 3051 and the next row 3052.
    const auto saved = ItemsToSave(rows, 30, masters, {3001, 3002, 3050});
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[0].itemCode, 3001);
    EXPECT_EQ(saved[1].itemCode, 3051);
    EXPECT_EQ(saved[2].itemCode, 3052);
}
