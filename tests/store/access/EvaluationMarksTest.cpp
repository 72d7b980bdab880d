// The mark and number rules of a class evaluating in 3 or 5 steps.

#include "store/access/EvaluationMarks.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(EvaluationMarks, NumbersToMarks) {
    struct Case {
        int number, levels;
        QString mark;
    };
    // Limits count as reached: 80 is A, 79 is B. With three steps the limits 40 and 20 play no
    // part, so everything below 60 is C, even -1.
    const Case cases[] = {{100, 5, u"A"_qs}, {80, 3, u"A"_qs}, {79, 5, u"B"_qs}, {59, 5, u"C"_qs}, {59, 3, u"C"_qs},
                          {25, 5, u"D"_qs},  {10, 5, u"E"_qs}, {10, 3, u"C"_qs}, {-1, 3, u"C"_qs}};
    for (const Case& c : cases) {
        EXPECT_EQ(store::EvaluationMarkFor(c.number, 80, 60, 40, 20, c.levels), c.mark) << c.number << "/" << c.levels;
    }
}

TEST(EvaluationMarks, MarksToNumbers) {
    struct Case {
        QString mark;
        int levels, number;
    };
    // A mark gives its lower limit. The lowest mark has none and gives 10, half of 20, or with
    // three steps 30, half of 60. A, whose limit is not passed in, gives -1 like an unknown mark.
    const Case cases[] = {{u"B"_qs, 5, 60}, {u"C"_qs, 5, 40}, {u"C"_qs, 3, 30}, {u"D"_qs, 5, 20},
                          {u"E"_qs, 5, 10}, {u"A"_qs, 5, -1}, {u"-"_qs, 3, -1}, {QString(), 3, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(store::EvaluationMarkValue(c.mark, 60, 40, 20, c.levels), c.number)
            << c.mark.toStdString() << "/" << c.levels;
    }
}

}  // namespace
