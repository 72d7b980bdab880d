/*
 * Steps a spin button tied to a line edit and checks three things together: the spin's position,
 * the edit's text and the notices the parent receives. The parent records each notice and returns
 * its preset answer, where zero lets the step happen and one refuses it. The checks run in
 * sequence on the same three widgets, so each starts from the position and the notices left by
 * those before.
 */
#include "platform/ui/Dialog.h"
#include "platform/ui/Messages.h"
#include "platform/ui/SpinButton.h"

#include <QLineEdit>

#include <gtest/gtest.h>

using namespace platform::ui;

namespace {

constexpr int kSpinId = 31;

// A dialog that answers the spin's notices as told and writes them down.
class SpinParent : public Dialog {
public:
    SpinParent() : Dialog(0, platform::ui::WindowKind::Screen) {}
    std::vector<SpinDeltaNotice> notices;
    long answer = 0;

protected:
    long onMessage(int message, const std::any& payload) override {
        // The pointer is null when the payload holds another type, so both the message and the
        // payload must fit before a notice is recorded.
        if (const auto* n = payloadAs<SpinDeltaNotice>(payload); message == WM_NOTIFY && n) {
            notices.push_back(*n);
            return answer;
        }
        return 0;
    }
};

}  // namespace

TEST(SpinButton, StepsWithinItsRangeIntoItsBuddyUnlessTheParentRefuses) {
    SpinParent parent;
    QLineEdit buddy(&parent);
    auto* spin = new SpinButton(&parent);
    spin->setProperty("controlId", kSpinId);
    spin->SetBuddy(&buddy);
    spin->SetRange(1, 3);
    spin->SetPos(7);
    EXPECT_EQ(buddy.text(), u"3"_qs) << "kept within the range";

    spin->Step(-1);
    EXPECT_EQ(buddy.text(), u"2"_qs);
    spin->Step(1);
    spin->Step(1);
    EXPECT_EQ(spin->GetPos(), 3) << "an arrow at the end of the range stays there";
    // The count equals the three calls of Step, so setting the range and the position sent no
    // notice.
    ASSERT_EQ(parent.notices.size(), 3u);
    EXPECT_EQ(parent.notices.back().controlId, kSpinId);
    EXPECT_EQ(parent.notices.back().position, 3) << "told even at the end";
    EXPECT_EQ(parent.notices.back().delta, 1);

    buddy.setText(u"1"_qs);
    EXPECT_EQ(spin->GetPos(), 1) << "a number typed into the buddy is the position";
    parent.answer = 1;
    spin->Step(1);
    EXPECT_EQ(buddy.text(), u"1"_qs) << "refused";
    // The notice carries the position before the step, here 1 with a delta of 1, which is how the
    // parent can judge it before it happens.
    EXPECT_EQ(parent.notices.back().position, 1);

    buddy.setText(u"9"_qs);
    EXPECT_EQ(spin->GetPos(), 3) << "a typed number out of range leaves the last position";
}
