/*
 * Checks the conversions between numbers, marks and levels, first as plain functions with fixed
 * thresholds, then through a class reloaded from the fixture archive. The plain tests need no
 * context. The class tests use the criteria and subjects that Reload put into the context, so
 * their expected values follow the rows in FixtureClassXml.
 */
#include "classcontext/CClassContext.h"
#include "classdata/EvaluationMarks.h"
#include "tests/classdata/FixtureClass.h"

#include <gtest/gtest.h>

using namespace classdata;

namespace {

// Lower bounds for A, B, C and D, in that order.
constexpr EvaluationThresholds kT{80, 60, 40, 20};

}  // namespace

TEST(EvaluationMarks, MarkOfANumber) {
    struct Case {
        int number;
        EvaluationSteps steps;
        const char16_t* mark;
    };
    // Each bound belongs to the higher mark: 80 is A and 79 is B. With three steps the C and D
    // bounds play no part, so 59, 10 and even -5 are all C.
    const Case cases[] = {
        {80, EvaluationSteps::Five, u"A"},   {79, EvaluationSteps::Five, u"B"},  {60, EvaluationSteps::Three, u"B"},
        {59, EvaluationSteps::Five, u"C"},   {59, EvaluationSteps::Three, u"C"}, {40, EvaluationSteps::Five, u"C"},
        {39, EvaluationSteps::Five, u"D"},   {20, EvaluationSteps::Five, u"D"},  {19, EvaluationSteps::Five, u"E"},
        {10, EvaluationSteps::Five, u"E"},   {10, EvaluationSteps::Three, u"C"}, {-5, EvaluationSteps::Three, u"C"},
        {100, EvaluationSteps::Three, u"A"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EvaluationMarkFor(c.number, kT, c.steps), QString::fromUtf16(c.mark))
            << c.number << " in " << static_cast<int>(c.steps) << " steps";
    }
}

TEST(EvaluationMarks, NumberOfAMark) {
    struct Case {
        const char16_t* mark;
        EvaluationSteps steps;
        int number;
    };
    // A mark stands for its own lower bound, and the lowest mark for half the bound above it: C of
    // three steps is 60 / 2 = 30, E of five is 20 / 2 = 10. A has no number here and gives -1, as
    // do unknown, empty and lower-case marks.
    const Case cases[] = {
        {u"B", EvaluationSteps::Five, 60}, {u"C", EvaluationSteps::Five, 40}, {u"C", EvaluationSteps::Three, 30},
        {u"D", EvaluationSteps::Five, 20}, {u"E", EvaluationSteps::Five, 10}, {u"A", EvaluationSteps::Five, -1},
        {u"-", EvaluationSteps::Five, -1}, {u"", EvaluationSteps::Three, -1}, {u"b", EvaluationSteps::Five, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EvaluationMarkValue(QString::fromUtf16(c.mark), kT, c.steps), c.number)
            << QString::fromUtf16(c.mark).toStdString() << " in " << static_cast<int>(c.steps) << " steps";
    }
    EXPECT_EQ(EvaluationMarkValue(u"C"_qs, {80, 67, 40, 20}, EvaluationSteps::Three), 33) << "half, rounded down";
    // An odd bound again: 21 / 2 gives 10.
    EXPECT_EQ(EvaluationMarkValue(u"E"_qs, {80, 60, 40, 21}, EvaluationSteps::Five), 10);
}

TEST(EvaluationMarks, LevelsAndTheirMarks) {
    EXPECT_EQ(EvaluationMarkLevel(u"A"_qs, EvaluationSteps::Three), 1);
    EXPECT_EQ(EvaluationMarkLevel(u"C"_qs, EvaluationSteps::Three), 3);
    // 0 means no level: D does not exist with three steps, and a text longer than one mark is not
    // read by its first letter.
    EXPECT_EQ(EvaluationMarkLevel(u"D"_qs, EvaluationSteps::Three), 0);
    EXPECT_EQ(EvaluationMarkLevel(u"E"_qs, EvaluationSteps::Five), 5);
    EXPECT_EQ(EvaluationMarkLevel(u"AB"_qs, EvaluationSteps::Five), 0);
    EXPECT_EQ(EvaluationMarkLevel(QString(), EvaluationSteps::Five), 0);

    EXPECT_EQ(EvaluationLevelMark(2, EvaluationSteps::Three), u"B"_qs);
    EXPECT_EQ(EvaluationLevelMark(4, EvaluationSteps::Five), u"D"_qs);
    EXPECT_EQ(EvaluationLevelMark(4, EvaluationSteps::Three), std::nullopt) << "no D in a three-step class";
    EXPECT_EQ(EvaluationLevelMark(0, EvaluationSteps::Five), std::nullopt);
    EXPECT_EQ(EvaluationLevelMark(6, EvaluationSteps::Five), std::nullopt);

    EXPECT_EQ(EvaluationStepsOf(3), EvaluationSteps::Three);
    EXPECT_EQ(EvaluationStepsOf(5), EvaluationSteps::Five);
}

TEST(EvaluationMarks, AttitudeViewpointName) {
    EXPECT_EQ(AttitudeViewpointName(u"英語"_qs), u"態度"_qs);
    EXPECT_EQ(AttitudeViewpointName(u"国語"_qs), u"関意態"_qs);
    // The lookup by code must agree with the one by name.
    EXPECT_EQ(AttitudeViewpointNameOf(50), u"態度"_qs);
    EXPECT_EQ(AttitudeViewpointNameOf(30), u"関意態"_qs);
}

namespace {

// The context is a plain member, so it exists before SetUp runs and lasts until after TearDown.
class ClassEvaluationTest : public tests::ClassFixtureTest {
protected:
    void SetUp() override {
        ClassFixtureTest::SetUp();
        context.SetArchivePath(classArchive);
        // A fatal failure here keeps the test body from running on an empty context.
        ASSERT_TRUE(context.Reload(false));
    }
    classcontext::CClassContext context;
};

}  // namespace

TEST_F(ClassEvaluationTest, TheClassSaysItsStepsEntryFormsAndAttitudeCriteria) {
    EXPECT_EQ(ClassEvaluationSteps(context), EvaluationSteps::Three);
    EXPECT_EQ(SubjectInputForm(context, 30), 0);
    EXPECT_EQ(SubjectInputForm(context, 60), 1);
    EXPECT_EQ(SubjectInputForm(context, 77), -1) << "a subject the grade does not have";
    // Set directly, without SelectSubject, because only the code matters to this call.
    context.screen().currentSubjectCode = 60;
    EXPECT_EQ(CurrentSubjectInputForm(context), 1);

    const classcontext::_stUnitPointEval* attitude =
        FindAttitudeCriteria(context, *context.units().FindUnit(u"U30-1"_qs));
    ASSERT_NE(attitude, nullptr);
    EXPECT_EQ(attitude->viewpointCode, 301);
    EXPECT_EQ(ThresholdsOf(*attitude), (EvaluationThresholds{80, 60, 40, 20}));
    // The fixture writes no criteria row for U30-2, so there is nothing to find.
    EXPECT_EQ(FindAttitudeCriteria(context, *context.units().FindUnit(u"U30-2"_qs)), nullptr);
}
