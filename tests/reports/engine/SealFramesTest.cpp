#include "classcontext/ClassScreenSettings.h"
#include "reports/engine/SealFrames.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace reports;

TEST(SealFrames, FramesBeforeTheStartThenSealAfterSealSheetBySheet) {
    // Labels of 3 by 16, placing from the last position of the first sheet: 47 positions before it, then two
    // pupils of one seal each, the second on the next sheet.
    SealLayout labels;
    labels.startRow = 16;
    labels.startColumn = 3;
    labels.sealCount = 3;
    const std::vector<SealFrame> frames = sealFrames(labels);
    ASSERT_EQ(frames.size(), 4u * 49);
    EXPECT_EQ(frames[0], (SealFrame{0, 2, 1, u"wakuT.jpg"_qs}));
    EXPECT_EQ(frames[1], (SealFrame{0, 2, 4, u"wakuB.jpg"_qs})) << "five report rows a position";
    EXPECT_EQ(frames[2], (SealFrame{0, 3, 1, u"wakuR.jpg"_qs}));
    EXPECT_EQ(frames[3], (SealFrame{0, 1, 1, u"wakuL.jpg"_qs}));
    EXPECT_EQ(frames[4 * 47], (SealFrame{0, 10, 76, u"wakuT.jpg"_qs})) << "the start: column 2 of position row 15";
    EXPECT_EQ(frames[4 * 48], (SealFrame{1, 2, 1, u"wakuT.jpg"_qs})) << "the next sheet's first position";

    // Without grade and class a position has four rows; the 3 by 10 sheet has frames of its own.
    SealLayout plain{1, 2, 2, 0, 1, 1, 2};
    const std::vector<SealFrame> small = sealFrames(plain);
    ASSERT_EQ(small.size(), 4u);
    EXPECT_EQ(small[1], (SealFrame{0, 2, 3, u"wakuB.jpg"_qs}));
    EXPECT_EQ(small[2].picture, u"wakuR_B.jpg"_qs);

    // Desk cards, 4 by 2, two seals for each of five pupils: ten seals, two of them on the second sheet.
    SealLayout desk{2, 0, 0, 1, 1, 1, 6};
    const std::vector<SealFrame> cards = sealFrames(desk);
    ASSERT_EQ(cards.size(), 40u);
    EXPECT_EQ(cards[4 * 5], (SealFrame{0, 9, 5, u"wakuT_desk.jpg"_qs})) << "column 1 of the second row";
    EXPECT_EQ(cards[4 * 5 + 2].column, 13);
    EXPECT_EQ(cards.back(), (SealFrame{1, 8, 1, u"wakuL_desk.jpg"_qs}));
}

// The preview takes the frames off where the seal sheet drew them: both read the layout as the seal screen offers
// it, whatever a class file holds past its choices.
TEST(SealFrames, AStoredLayoutPastTheChoicesReadsAsTheSheetStarts) {
    struct Case {
        int sheetKind, form, copies, startRow, startColumn;
        SealLayout expected;
    };
    const Case cases[] = {
        {2, 1, 2, 2, 4, {2, 1, 1, 2, 2, 4, 0}},
        {1030, 1030, 1030, 1030, 1030, {0, 0, 0, 0, 1, 1, 0}},
        {-1, -1, -1, -1, -1, {0, 0, 0, 0, 1, 1, 0}},
        {3, 3, 3, 17, 4, {0, 0, 0, 0, 1, 1, 0}},
        {1, 2, 0, 10, 3, {1, 2, 2, 0, 10, 3, 0}},
        // Desk cards have two rows of four: the third row is no start.
        {2, 0, 1, 3, 4, {2, 0, 0, 1, 1, 4, 0}},
    };
    for (const Case& c : cases) {
        classcontext::ScreenSettingValues values;
        values.ApplyDefaults();
        values.SetNumber(classcontext::kRowSealSheetKind, c.sheetKind);
        values.SetNumber(classcontext::kRowSealGradeForm, c.form);
        values.SetNumber(classcontext::kRowSealClassForm, c.form);
        values.SetNumber(classcontext::kRowSealCopies, c.copies);
        values.SetNumber(classcontext::kRowSealStartRow, c.startRow);
        values.SetNumber(classcontext::kRowSealStartColumn, c.startColumn);
        const SealLayout read = sealLayoutOf(values);
        SCOPED_TRACE(testing::Message() << "stored " << c.sheetKind << "/" << c.form << "/" << c.copies << "/"
                                        << c.startRow << "/" << c.startColumn);
        EXPECT_EQ(read.sheetKind, c.expected.sheetKind);
        EXPECT_EQ(read.gradeForm, c.expected.gradeForm);
        EXPECT_EQ(read.classForm, c.expected.classForm);
        EXPECT_EQ(read.copies, c.expected.copies);
        EXPECT_EQ(read.startRow, c.expected.startRow);
        EXPECT_EQ(read.startColumn, c.expected.startColumn);
    }
}
