/*
 * Sends wheel turns straight to a slider, a combo box and a line edit in one window and checks who
 * takes the focus and whose value moves. A turn over the slider or the edit gives that widget the
 * focus, while a turn over the combo box goes to whichever widget has the focus already. The steps
 * share one window, so each relies on the focus and the slider value left by the one before.
 */
#include "platform/ui/WheelRouting.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

void turnWheel(QWidget& over, int delta) {
    const QPointF at(over.width() / 2.0, over.height() / 2.0);
    // A delta of 120 is one notch of an ordinary wheel, positive when turned away from the user.
    QWheelEvent wheel(at, over.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // The event is delivered before this returns, so the caller can check the outcome at once.
    QApplication::sendEvent(&over, &wheel);
}

TEST(WheelRouting, TheWheelTurnsThePointedWindowButNeverAChoice) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* combo = new QComboBox;
    combo->addItems({u"２年"_qs, u"３年"_qs, u"４年"_qs});
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(0, 10);
    // The middle of the range leaves room to move either way.
    slider->setValue(5);
    auto* edit = new QLineEdit;
    for (QWidget* w : std::initializer_list<QWidget*>{combo, slider, edit}) {
        layout->addWidget(w);
    }
    platform::ui::RouteWheelToPointedWindow(window);
    window.show();
    window.activateWindow();
    // A widget in an inactive window does not get the keyboard focus, so the focus checks must
    // wait for this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    edit->setFocus();
    turnWheel(*slider, 120);
    EXPECT_TRUE(slider->hasFocus()) << "the pointed window takes the focus";
    EXPECT_GT(slider->value(), 5);

    // From the first entry a downward notch could move on to the second, so an unchanged index
    // means something. The same notch undoes the slider's earlier one and brings it back to 5.
    turnWheel(*combo, -120);
    EXPECT_EQ(combo->currentIndex(), 0) << "a wheel over a combo box leaves its choice";
    EXPECT_TRUE(slider->hasFocus());
    EXPECT_EQ(slider->value(), 5) << "and turns the window with the focus back";

    turnWheel(*edit, 120);
    EXPECT_TRUE(edit->hasFocus());
    turnWheel(*combo, -120);
    EXPECT_EQ(combo->currentIndex(), 0) << "nothing turns when the focused window does not use the wheel";
}

}  // namespace
