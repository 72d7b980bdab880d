#include "app/CPupilRangeSelector.h"
#include "classcontext/CClassContext.h"
#include "platform/ui/CharacterLimit.h"
#include "platform/ui/Dialog.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

using namespace app;
using namespace classcontext;

namespace {

enum { kAll = 1, kRange, kFrom, kTo, kFromSpin, kToSpin };

class PupilRangeTest : public testing::Test {
protected:
    void SetUp() override {
        for (const int id : {kAll, kRange}) {
            dialog.setItem(id, new QRadioButton(&dialog));
        }
        for (const int id : {kFrom, kTo}) {
            dialog.setItem(id, new QLineEdit(&dialog));
        }
        for (const int id : {kFromSpin, kToSpin}) {
            dialog.setItem(id, new QSpinBox(&dialog));
        }
        for (int number : {3, 5, 8, 12}) {
            _stPupilInfo p;
            p.pupilId = number;
            p.attendanceNo = number;
            p.entryOrder = number;
            context.roster().AddPupil(p);
        }
    }

    QSpinBox* spin(int id) { return dialog.itemAs<QSpinBox>(id); }

    platform::ui::Dialog dialog{0, platform::ui::WindowKind::Screen};
    CClassContext context;
    PupilRangeControls controls{kRange, kFrom, kTo, kFromSpin, kToSpin, kAll, kRange};
};

}  // namespace

TEST_F(PupilRangeTest, StartsFromTheSavedRangeWithinTheClassLimits) {
    context.pupilRange() = {5, 20};
    CPupilRangeSelector selector(dialog, context, controls);
    selector.Init();
    EXPECT_EQ(selector.lowest(), 3);
    EXPECT_EQ(selector.highest(), 12);
    EXPECT_EQ(selector.from(), 5);
    EXPECT_EQ(selector.to(), 12) << "a saved bound beyond the highest falls back to it";
    EXPECT_EQ(dialog.itemText(kFrom), u"5"_qs);
    EXPECT_EQ(dialog.itemText(kTo), u"12"_qs);
    EXPECT_EQ(platform::ui::characterLimit(*dialog.itemAs<QLineEdit>(kFrom)), 2);
    EXPECT_EQ(spin(kFromSpin)->minimum(), 3);
    EXPECT_EQ(spin(kFromSpin)->maximum(), 12);
    EXPECT_EQ(spin(kToSpin)->minimum(), 5);
    EXPECT_EQ(selector.mode(), 1);
    EXPECT_TRUE(dialog.itemAs<QRadioButton>(kRange)->isChecked());
    EXPECT_TRUE(dialog.item(kFrom)->isEnabled()) << "range mode enables the range";

    context.pupilRange() = {0, 0};
    controls.startRadio = kAll;
    CPupilRangeSelector all(dialog, context, controls);
    all.Init();
    EXPECT_EQ(all.from(), 3);
    EXPECT_EQ(all.to(), 12);
    EXPECT_EQ(all.mode(), 0);
    EXPECT_FALSE(dialog.item(kFrom)->isEnabled());
    EXPECT_FALSE(dialog.item(kToSpin)->isEnabled());
}

TEST_F(PupilRangeTest, EditedNumbersStayInTheirBoundsAndAreRemembered) {
    CPupilRangeSelector selector(dialog, context, controls);
    selector.Init();
    dialog.setItemText(kTo, u"8"_qs);
    selector.OnToChanged();
    EXPECT_EQ(selector.to(), 8);
    dialog.setItemText(kFrom, u"10"_qs);
    selector.OnFromChanged();
    EXPECT_EQ(selector.from(), 8) << "not above the to";
    EXPECT_EQ(dialog.itemText(kFrom), u"8"_qs);
    dialog.setItemText(kFrom, u"1"_qs);
    selector.OnFromChanged();
    EXPECT_EQ(selector.from(), 3) << "not below the lowest";
    dialog.setItemText(kTo, u"99"_qs);
    selector.OnToChanged();
    EXPECT_EQ(selector.to(), 12) << "not above the highest";
    EXPECT_EQ(context.pupilRange().from, 3);
    EXPECT_EQ(context.pupilRange().to, 12);
    EXPECT_EQ(spin(kToSpin)->minimum(), 3);

    spin(kFromSpin)->setValue(5);
    EXPECT_EQ(dialog.itemText(kFrom), u"5"_qs) << "a spin button writes into its edit";
}

// The range's numbers typed with the input method on, or with a counter after them, are the numbers they show; a
// text that is none is held to the range's bound as before.
TEST_F(PupilRangeTest, NumbersTypedFullWidthAreTheRange) {
    CPupilRangeSelector selector(dialog, context, controls);
    selector.Init();
    const struct {
        int edit;
        QString typed;
        int from;
        int to;
    } cases[] = {
        {kTo, u"８"_qs, 3, 8},      {kFrom, u"５"_qs, 5, 8},   {kTo, u"１２"_qs, 5, 12},
        {kFrom, u"　８"_qs, 8, 12}, {kFrom, u"5番"_qs, 5, 12}, {kTo, u"あ"_qs, 5, 5},
    };
    for (const auto& c : cases) {
        dialog.setItemText(c.edit, c.typed);
        if (c.edit == kFrom) {
            selector.OnFromChanged();
        } else {
            selector.OnToChanged();
        }
        EXPECT_EQ(std::pair(context.pupilRange().from, context.pupilRange().to), std::pair(c.from, c.to))
            << c.typed.toStdString();
        EXPECT_EQ(std::pair(selector.from(), selector.to()), std::pair(c.from, c.to)) << c.typed.toStdString();
    }
}

// A step of a spin button is taken as the range at once: the edit it writes into never had the focus to leave.
TEST_F(PupilRangeTest, ASpinButtonsStepIsTheRangeAtOnce) {
    CPupilRangeSelector selector(dialog, context, controls);
    selector.Init();
    dialog.setItemText(kTo, u"8"_qs);
    selector.OnToChanged();
    spin(kToSpin)->stepBy(2);
    EXPECT_EQ(dialog.itemText(kTo), u"10"_qs);
    EXPECT_EQ(selector.to(), 10);
    EXPECT_EQ(context.pupilRange().to, 10);
    EXPECT_EQ(spin(kFromSpin)->maximum(), 10) << "the from spin reaches the new to";
    spin(kFromSpin)->stepBy(1);
    EXPECT_EQ(selector.from(), 4);
    EXPECT_EQ(context.pupilRange().from, 4);
    EXPECT_EQ(spin(kToSpin)->minimum(), 4);
}

// A class of 50 can number its pupils up to 100 (numbers kept for pupils who left, a second list from 51). The
// range must show and keep the number 100, typed, left or reached by the spin button.
TEST_F(PupilRangeTest, AClassNumberedToAHundredKeepsItsLastPupilInTheRange) {
    for (int number : {99, 100}) {
        _stPupilInfo p;
        p.pupilId = number;
        p.attendanceNo = number;
        p.entryOrder = number;
        context.roster().AddPupil(p);
    }
    CPupilRangeSelector selector(dialog, context, controls);
    selector.Init();
    EXPECT_EQ(selector.highest(), 100);
    EXPECT_EQ(dialog.itemText(kTo), u"100"_qs);
    selector.OnToChanged();  // the edit loses the focus
    EXPECT_EQ(selector.to(), 100);
    EXPECT_EQ(context.pupilRange().to, 100);

    dialog.setItemText(kTo, u"99"_qs);
    selector.OnToChanged();
    ASSERT_EQ(selector.to(), 99);
    spin(kToSpin)->setValue(100);
    EXPECT_EQ(dialog.itemText(kTo), u"100"_qs) << "the spin button's step to the last pupil";
    selector.OnToChanged();
    EXPECT_EQ(context.pupilRange().to, 100);

    dialog.setItemText(kFrom, u"100"_qs);
    selector.OnFromChanged();
    EXPECT_EQ(context.pupilRange().from, 100) << "the last pupil alone";
    EXPECT_EQ(dialog.itemText(kFrom), u"100"_qs);
}

// The class's saved range may lie outside the roster it opens with (pupils left since it was saved): the range
// comes back within the roster's numbers, shown, and each spin steps one number from it.
TEST_F(PupilRangeTest, ASavedRangeOutsideTheRosterComesBackWithinIt) {
    // A bound outside the roster's numbers (3, 5, 8, 12), or an end before the start, falls back to the lowest or
    // the highest number.
    struct Saved {
        int from;
        int to;
        int shownFrom;
        int shownTo;
    };
    for (const Saved saved : {Saved{20, 30, 3, 12}, Saved{1, 2, 3, 12}, Saved{10, 5, 10, 12}}) {
        SCOPED_TRACE(testing::Message() << "saved " << saved.from << "-" << saved.to);
        context.pupilRange() = {saved.from, saved.to};
        CPupilRangeSelector selector(dialog, context, controls);
        selector.Init();
        ASSERT_EQ(selector.lowest(), 3);
        ASSERT_EQ(selector.highest(), 12);
        EXPECT_EQ(selector.from(), saved.shownFrom);
        EXPECT_EQ(selector.to(), saved.shownTo);
        EXPECT_EQ(dialog.itemText(kFrom), QString::number(selector.from()));
        EXPECT_EQ(dialog.itemText(kTo), QString::number(selector.to()));
        const int from = selector.from();
        const int to = selector.to();
        if (to > from) {
            spin(kFromSpin)->stepBy(1);
            EXPECT_EQ(dialog.itemText(kFrom), QString::number(from + 1));
            EXPECT_EQ(dialog.itemText(kTo), QString::number(to));
            spin(kToSpin)->stepBy(-1);
            EXPECT_EQ(dialog.itemText(kTo), QString::number(to - 1 > from + 1 ? to - 1 : from + 1));
        }
        // The next case's selector takes the spins over.
        spin(kFromSpin)->disconnect();
        spin(kToSpin)->disconnect();
    }
}

TEST(PupilRange, AnEmptyRosterGivesZeroToZero) {
    CClassContext context;
    context.ResetPupilRange();
    EXPECT_EQ(context.pupilRange().from, 0);
    EXPECT_EQ(context.pupilRange().to, 0);
}
