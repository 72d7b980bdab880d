/*
 * Checks the attitude entry rules on plain values, with no window or stored class. A mark and a
 * number are two forms of one grade, thresholds turn either into the other, and an item's
 * inputFormat decides which form leads. The tests cover the overall value computed from the items,
 * the derivation after one entry, the linking of a whole row, and the cycling of marks by clicks.
 * An empty mark with the number -1 stands for no grade.
 */
#include "evalscreens/AttitudeEntryRules.h"

#include <gtest/gtest.h>

using namespace evaluation;
using namespace evalscreens;
using classdata::EvaluationSteps;

namespace {

// An inputFormat of 1 makes the number the leading form, 0 the mark. Thresholds are the lowest
// numbers for A to D; the three-level cases pass 0 for C and D.
classcontext::_stEvalItem item(int code, bool numeric, int a, int b, int c, int d) {
    classcontext::_stEvalItem i;
    i.itemCode = code;
    i.inputFormat = numeric ? 1 : 0;
    i.thresholdA = a;
    i.thresholdB = b;
    i.thresholdC = c;
    i.thresholdD = d;
    return i;
}

// The default of -1 is the empty number, so a value with only a mark needs no third argument.
_stAttitudeItemValue value(int code, const QString& mark, int number = -1) {
    _stAttitudeItemValue v;
    v.itemCode = code;
    v.mark = mark;
    v.number = number;
    return v;
}

}  // namespace

TEST(AttitudeEntryRules, TheOverallEvaluationIsTheMeanOfTheItemsGradedByTheCriteria) {
    struct Case {
        const char* name;
        EvaluationSteps steps;
        std::vector<classcontext::_stEvalItem> items;
        std::vector<_stAttitudeItemValue> values;
        classdata::EvaluationThresholds criteria;
        OverallResult expected;
    };
    // A counts as 100, a middle mark as its own threshold, and the lowest mark as half of the last
    // threshold in use. Three levels: 100 + 66 + 33 = 199, a third of which is cut to 66 and meets
    // B. Five levels: 40 and 20 average 30, below D's 40, so E. Ungraded values also leave the
    // divisor: Z and B give 66, not 33.
    const Case cases[] = {
        {"three levels: A, B and C give 100, 66 and half of 66",
         EvaluationSteps::Three,
         {item(1, false, 80, 66, 0, 0), item(2, false, 80, 66, 0, 0), item(3, false, 80, 66, 0, 0)},
         {value(1, u"A"_qs), value(2, u"B"_qs), value(3, u"C"_qs)},
         {80, 66, 0, 0},
         {66, u"B"_qs}},
        {"five levels: D and E give 40 and 20",
         EvaluationSteps::Five,
         {item(1, false, 90, 80, 60, 40), item(2, false, 90, 80, 60, 40)},
         {value(1, u"D"_qs), value(2, u"E"_qs)},
         {90, 80, 60, 40},
         {30, u"E"_qs}},
        {"every item empty",
         EvaluationSteps::Five,
         {item(1, false, 90, 80, 60, 40), item(2, true, 90, 80, 60, 40)},
         {value(1, {}), value(2, {}, -1)},
         {90, 80, 60, 40},
         {-1, {}}},
        {"a number and a mark: 195 / 2 cut",
         EvaluationSteps::Five,
         {item(1, true, 90, 80, 60, 40), item(2, false, 90, 80, 60, 40)},
         {value(1, {}, 95), value(2, u"A"_qs)},
         {90, 80, 60, 40},
         {97, u"A"_qs}},
        {"a value that is no mark counts as none",
         EvaluationSteps::Three,
         {item(1, false, 80, 66, 0, 0), item(2, false, 80, 66, 0, 0)},
         {value(1, u"Z"_qs), value(2, u"B"_qs)},
         {80, 66, 0, 0},
         {66, u"B"_qs}},
    };
    for (const Case& c : cases) {
        // UsedItems holds pointers into c.items, so both loops must bind by reference; a copied
        // item would be gone before ComputeOverall reads it.
        UsedItems items;
        for (const classcontext::_stEvalItem& i : c.items) {
            items.push_back(&i);
        }
        _stUnitAttitudeEval row;
        row.items = c.values;
        const OverallResult result = ComputeOverall(row, items, c.criteria, c.steps);
        EXPECT_EQ(result.number, c.expected.number) << c.name;
        EXPECT_EQ(result.mark, c.expected.mark) << c.name;
    }
}

TEST(AttitudeEntryRules, AnEnteredValueDerivesItsCounterpartOnlyWhenTheUserDidNotEnterIt) {
    const classcontext::_stEvalItem mark = item(1, false, 80, 66, 40, 20);
    const classcontext::_stEvalItem number = item(2, true, 80, 66, 40, 20);
    _stAttitudeItemValue v = value(1, {});
    ApplyItemText(v, mark, u"B"_qs, EvaluationSteps::Five);
    EXPECT_EQ(v, (_stAttitudeItemValue{1, u"B"_qs, 66, true, false}));
    v.numberEntered = true;
    v.number = 70;
    // D would derive 20, but numberEntered is set, so the 70 is kept.
    ApplyItemText(v, mark, u"D"_qs, EvaluationSteps::Five);
    EXPECT_EQ(v.number, 70) << "a number the user entered stays";
    // Clearing the text empties both forms and both flags, even the number the user entered.
    ApplyItemText(v, mark, {}, EvaluationSteps::Five);
    EXPECT_EQ(v, (_stAttitudeItemValue{1, {}, -1, false, false}));

    _stAttitudeItemValue n = value(2, {});
    // 45 reaches C's 40 but not B's 66, so C is derived and only numberEntered is set.
    ApplyItemText(n, number, u"45"_qs, EvaluationSteps::Five);
    EXPECT_EQ(n, (_stAttitudeItemValue{2, u"C"_qs, 45, false, true}));

    _stUnitAttitudeEval row;
    AttitudeRuleSet rules;
    EXPECT_FALSE(ApplyOverallText(row, u"A"_qs, rules)) << "without criteria there is nothing to derive by";
    EXPECT_TRUE(row.overallMark.isEmpty());
    rules.criteria = classdata::EvaluationThresholds{80, 66, 40, 20};
    EXPECT_TRUE(ApplyOverallText(row, u"C"_qs, rules));
    EXPECT_EQ(row.overallNumber, 40);
    EXPECT_TRUE(row.overallMarkEntered);
}

TEST(AttitudeEntryRules, LinkingDerivesEveryCounterpartAndLeavesLockedOrCriterialessOverallValues) {
    const classcontext::_stEvalItem mark = item(1, false, 80, 66, 40, 20);
    const classcontext::_stEvalItem number = item(2, true, 80, 66, 40, 20);
    const UsedItems items = {&mark, &number};
    // The flags start opposite to each item's form and the counterparts are stale (12 beside A, B
    // beside 50), so linking has to change them all. Each case needs a fresh row because
    // LinkRowValues works in place.
    const auto makeRow = [] {
        _stUnitAttitudeEval row;
        row.items = {{1, u"A"_qs, 12, false, true}, {2, u"B"_qs, 50, true, false}};
        row.overallMark = u"B"_qs;
        row.overallNumber = 3;
        return row;
    };
    struct Case {
        const char* name;
        bool numericOverall;
        bool withCriteria;
        bool locked;
        QString overallMark;
        int overallNumber;
    };
    // In mark form B gives 66; in numeric form 3 lies below 20 and gives E. The last two cases
    // keep the stale pair B and 3.
    const Case cases[] = {
        {"mark form", false, true, false, u"B"_qs, 66},
        {"numeric form", true, true, false, u"E"_qs, 3},
        {"locked row", false, true, true, u"B"_qs, 3},
        {"no criteria row", false, false, false, u"B"_qs, 3},
    };
    for (const Case& c : cases) {
        AttitudeRuleSet rules;
        rules.numericOverall = c.numericOverall;
        if (c.withCriteria) {
            rules.criteria = classdata::EvaluationThresholds{80, 66, 40, 20};
        }
        _stUnitAttitudeEval row = makeRow();
        LinkRowValues(row, items, rules, c.locked);
        // The items are linked in all four cases: neither a lock nor absent criteria stops them,
        // as they use their own thresholds.
        EXPECT_EQ(row.items[0], (_stAttitudeItemValue{1, u"A"_qs, 100, true, false})) << c.name;
        EXPECT_EQ(row.items[1], (_stAttitudeItemValue{2, u"C"_qs, 50, false, true})) << c.name;
        EXPECT_EQ(row.overallMark, c.overallMark) << c.name;
        EXPECT_EQ(row.overallNumber, c.overallNumber) << c.name;
    }
}

TEST(AttitudeEntryRules, AClickCyclesThroughTheClassMarks) {
    struct Case {
        QString from;
        EvaluationSteps steps;
        QString to;
    };
    // The step after the last mark is empty, then A again. A mark outside the class levels, such
    // as x or a D with three levels, also restarts at A.
    const Case cases[] = {
        {{}, EvaluationSteps::Three, u"A"_qs},      {u"A"_qs, EvaluationSteps::Three, u"B"_qs},
        {u"C"_qs, EvaluationSteps::Three, {}},      {u"C"_qs, EvaluationSteps::Five, u"D"_qs},
        {u"E"_qs, EvaluationSteps::Five, {}},       {u"x"_qs, EvaluationSteps::Five, u"A"_qs},
        {u"D"_qs, EvaluationSteps::Three, u"A"_qs},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NextMark(c.from, c.steps), c.to) << c.from.toStdString();
    }
    // No value means the index has no mark at this level, while index 5 yields an empty mark,
    // which is a valid result.
    EXPECT_EQ(MarkOfIndex(3, EvaluationSteps::Three), std::nullopt) << "no D in a three-level class";
    EXPECT_EQ(MarkOfIndex(3, EvaluationSteps::Five), u"D"_qs);
    EXPECT_EQ(MarkOfIndex(5, EvaluationSteps::Three), QString());
}
