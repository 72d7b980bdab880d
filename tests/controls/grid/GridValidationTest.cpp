/*
 * Checks what a grid cell accepts when a text is stored in it. A table puts limits on a cell,
 * stores a text through SetCellValue and compares the result, the text left in the cell and the
 * message shown; a refused store keeps the old text and sends no notice. Further tests cover
 * locks, the difference between a value set and a value changed, and the helpers that read
 * numbers, count bytes and tell when typing may move on.
 */
#include "controls/grid/GridCellValidation.h"
#include "controls/grid/GridTexts.h"
#include "tests/controls/grid/GridTestSupport.h"
#include "tests/support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <functional>

using namespace gridtests;

namespace {

// The limit is applied before the store, to a cell holding A0, which is the text expected after a
// refusal. An empty message means that no prompt may appear.
struct StoreCase {
    const char* name;
    std::function<void(CExGrid&)> limit;  // on the cell of column "A", row 0
    QString input;
    std::optional<QString> stored;  // nullopt: refused
    QString message;
};

void limitCell(CExGrid& grid, int kind, int value, const QString* allowed = nullptr) {
    SetInputLimit(allowed, kind, value, nullptr, grid.GetCell(0, 0));
}

// Value limits work without kCellDigits, as the rows for 9 and 101 show. The kind may join flags,
// such as kLimitMaxChars with kLimitCut.
std::function<void(CExGrid&)> limit(int kind, int value) {
    return [=](CExGrid& grid) { limitCell(grid, kind, value); };
}

std::function<void(CExGrid&)> allowed(QString values) {
    // The lambda holds its own copy of the list, so the pointer handed on is still valid when the
    // table's loop calls it, after this function has returned.
    return [=](CExGrid& grid) { limitCell(grid, kLimitAllowedValues, 0, &values); };
}

std::function<void(CExGrid&)> digits(int extraKind = 0, int value = 0) {
    return [=](CExGrid& grid) {
        grid.GetCell(0, 0)->flags |= kCellDigits;
        if (extraKind) {
            limitCell(grid, extraKind, value);
        }
    };
}

}  // namespace

TEST(GridValidation, StoresOrRefusesWithTheCellsMessage) {
    // Wide characters count two bytes and narrow ones one: abあいうえお is 2 + 10 = 12, and a cut to
    // ten leaves ab and four wide characters, 2 + 8. With a limit of seven, あいう𠮷 (6 + 2) loses 𠮷
    // whole, not half of its surrogate pair. The entry [null] admits the empty text. In the fourth
    // place {} means refused, while an empty text that is stored is written out.
    const StoreCase cases[] = {
        {"digits drop leading zeros", digits(), u"007"_qs, u"7"_qs, {}},
        {"digits keep the empty text", digits(), u""_qs, u""_qs, {}},
        {"digits refuse a letter", digits(), u"7a"_qs, {}, u"入力された文字列が数値ではありません。"_qs},
        {"digits refuse a sign", digits(), u"-5"_qs, {}, u"入力された文字列が数値ではありません。"_qs},
        {"digits up to the maximum", digits(kLimitMaxValue, 100), u"0100"_qs, u"100"_qs, {}},
        {"cut to three characters", limit(kLimitMaxChars | kLimitCut, 3), u"abcdef"_qs, u"abc"_qs, {}},
        {"three characters at most",
         limit(kLimitMaxChars, 3),
         u"abcdef"_qs,
         {},
         u"入力できる文字数は 3 文字以下です。"_qs},
        {"two characters at least", limit(kLimitMinChars, 2), u"a"_qs, {}, u"最低 2 文字以上の入力が必要です。"_qs},
        {"at least refuses empty", limit(kLimitMinChars, 2), u""_qs, {}, u"最低 2 文字以上の入力が必要です。"_qs},
        {"below the minimum", limit(kLimitMinValue, 10), u"9"_qs, {}, u"10 以上の数値を入力してください。"_qs},
        {"above the maximum", limit(kLimitMaxValue, 100), u"101"_qs, {}, u"100 以下の数値を入力してください。"_qs},
        {"at the maximum", limit(kLimitMaxValue, 100), u"100"_qs, u"100"_qs, {}},
        {"five wide in ten bytes", limit(kLimitMaxBytes, 10), u"あいうえお"_qs, u"あいうえお"_qs, {}},
        {"six wide in ten bytes",
         limit(kLimitMaxBytes, 10),
         u"あいうえおか"_qs,
         {},
         u"入力は 10 バイトまでにして下さい。"_qs},
        {"ten narrow in ten bytes", limit(kLimitMaxBytes, 10), u"abcdefghij"_qs, u"abcdefghij"_qs, {}},
        {"cut to ten bytes", limit(kLimitMaxBytes | kLimitCut, 10), u"abあいうえお"_qs, u"abあいうえ"_qs, {}},
        {"𠮷 is two bytes, as any kanji", limit(kLimitMaxBytes | kLimitCut, 9), u"あいう𠮷"_qs, u"あいう𠮷"_qs, {}},
        {"cut before a surrogate pair", limit(kLimitMaxBytes | kLimitCut, 7), u"あいう𠮷"_qs, u"あいう"_qs, {}},
        {"allowed A", allowed(u"A;B;[null]"_qs), u"A"_qs, u"A"_qs, {}},
        {"allowed empty", allowed(u"A;B;[null]"_qs), u""_qs, u""_qs, {}},
        {"allowed refuses C", allowed(u"A;B;[null]"_qs), u"C"_qs, {}, u"貼り付けられないデータがありました。"_qs},
        {"[null] first", allowed(u"[null];A"_qs), u""_qs, u""_qs, {}},
        {"allowed is exact", allowed(u"A;B"_qs), u"a"_qs, {}, u"貼り付けられないデータがありました。"_qs},
    };
    for (const auto& c : cases) {
        tests::ScriptedPrompter prompter;
        if (!c.message.isEmpty()) {
            prompter.answerMessage();
        }
        GridInWindow g;
        g.addTextColumns({u"A"_qs}, 1);
        c.limit(*g.grid);
        const bool stored = g.grid->SetCellValue(g.cell(0, 0), c.input, std::nullopt, true, true, false, nullptr);
        EXPECT_EQ(stored, c.stored.has_value()) << c.name;
        EXPECT_EQ(g.cell(0, 0)->text, c.stored.value_or(u"A0"_qs)) << c.name;
        EXPECT_EQ(prompter.messageTexts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message}) << c.name;
        if (!c.message.isEmpty()) {
            EXPECT_EQ(prompter.messages()[0].icon, platform::ui::MessageIcon::Information) << c.name;
            EXPECT_TRUE(g.window.notices.isEmpty()) << c.name;
        }
    }
}

TEST(GridValidation, LocksRefuseOnlyWhenRespected) {
    GridInWindow g;
    g.addTextColumns({u"A"_qs}, 1);
    g.cell(0, 0)->flags |= kCellLocked;
    EXPECT_FALSE(g.grid->SetCellValue(g.cell(0, 0), u"x"_qs, std::nullopt, true, true, true, nullptr));
    EXPECT_TRUE(g.grid->SetCellValue(g.cell(0, 0), u"x"_qs, std::nullopt, true, true, false, nullptr));
    // Assigned, not added: the lock set above is gone, so this refusal comes from kCellDisabled
    // alone.
    g.cell(0, 0)->flags = kCellDisabled;
    EXPECT_FALSE(g.grid->SetCellValue(g.cell(0, 0), u"y"_qs, std::nullopt, true, true, true, nullptr));
}

TEST(GridValidation, TheSameValueIsSetNotChanged) {
    GridInWindow g;
    g.addTextColumns({u"A"_qs}, 1);
    g.grid->setUndoEnabled(true);
    GridUndoList records;
    EXPECT_TRUE(g.grid->SetCellValue(g.cell(0, 0), u"A0"_qs, std::nullopt, true, true, false, &records));
    EXPECT_TRUE(records.empty());
    EXPECT_TRUE(g.grid->SetCellValue(g.cell(0, 0), u"new"_qs, std::nullopt, true, true, false, &records));
    EXPECT_EQ(records.size(), 1u);
    // Only the reading is new here, and that still counts as a change.
    EXPECT_TRUE(g.grid->SetCellValue(g.cell(0, 0), u"new"_qs, u"よみ"_qs, true, true, false, &records));
    // The log is not cleared between the three stores, so it holds one notice from each. The cell
    // changed twice but stands once in changedCells.
    EXPECT_EQ(g.window.notices, (QStringList{u"CELLSET A 0"_qs, u"CELLCHANGED A 0"_qs, u"CELLCHANGED A 0"_qs}));
    EXPECT_EQ(g.grid->changedCells().size(), 1u);
    EXPECT_EQ(g.cell(0, 0)->reading, u"よみ"_qs);
}

TEST(GridValidation, NonTextCellsSkipTheChecks) {
    GridInWindow g;
    g.addColumn(u"C"_qs, GridCellType::CheckBox, {u"01"_qs});
    g.cell(0, 0)->flags |= kCellDigits;
    EXPECT_TRUE(g.grid->SetCellValue(g.cell(0, 0), u"11"_qs, std::nullopt, true, false, false, nullptr));
    EXPECT_EQ(g.cell(0, 0)->text, u"11"_qs);
}

TEST(GridValidation, NumbersReadAsTheCLibraryReadsThem) {
    // Leading blanks are skipped, reading stops at the first character that is no digit, and a
    // text without a number gives 0. A number too large for an int is held at 2147483647.
    const std::pair<QString, int> cases[] = {
        {u""_qs, 0}, {u"abc"_qs, 0}, {u"  42x"_qs, 42}, {u"-7"_qs, -7}, {u"+8"_qs, 8}, {u"99999999999"_qs, 2147483647},
    };
    for (const auto& [text, number] : cases) {
        EXPECT_EQ(leadingNumber(text), number) << text.toStdString();
    }
    EXPECT_EQ(byteCount(u"aあ"_qs), 3);
}

TEST(GridValidation, AutoAdvanceWhenNoFurtherDigitFits) {
    GridCell cell;
    cell.limits.flags = kLimitAutoAdvance | kLimitMaxValue | kLimitMinValue;
    cell.limits.maxValue = 100;
    cell.limits.minValue = 5;
    // With a maximum of 100, a digit typed after 1 gives 10 to 19 and still fits, while after 11
    // it gives at least 110, so 11 is reached. 10 can still grow to 100, so it is acceptable but
    // not reached. 101 is reached but too large, and 1 lies below the minimum of 5.
    const std::tuple<QString, bool, bool> cases[] = {
        {u"1"_qs, false, false}, {u"11"_qs, true, true},   {u"10"_qs, false, true},
        {u"100"_qs, true, true}, {u"101"_qs, true, false}, {u""_qs, false, false},
    };
    for (const auto& [typed, reached, acceptable] : cases) {
        EXPECT_EQ(AutoAdvanceReached(cell, typed), reached) << typed.toStdString();
        EXPECT_EQ(AutoAdvanceAcceptable(cell, typed), acceptable) << typed.toStdString();
    }
    // Without kLimitAutoAdvance the same 11 does not count as reached.
    cell.limits.flags = kLimitMaxValue;
    EXPECT_FALSE(AutoAdvanceReached(cell, u"11"_qs));
}
