/*
 * Exercises the dialog base from template to destruction: parsing and unit conversion, building
 * controls, modal runs, replacing a control, input method state, messages and timers. Modal runs
 * go through ScriptedDialogs, which answers by template number, so no test waits for a user.
 * Messages and timers are watched through small subclasses that record what reaches their
 * handlers. Posted messages and timers need the event loop, so those tests drive it themselves
 * before they look at the result.
 */
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/InputMethod.h"
#include "platform/ui/Messages.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedDialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QInputMethodQueryEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace platform::ui;

namespace {

constexpr int kAsk = kAppMessage + 1;

struct Question {
    int value;
};

// Records what reaches its handlers. It is used without create(), as messages and timers need no
// controls.
class Receiver : public Dialog {
public:
    Receiver() : Dialog(0, platform::ui::WindowKind::Screen) {}
    std::vector<int> received;
    int timerTicks = 0;
    // Shared by all instances, so it can still be read after a Receiver has been deleted.
    static inline int deliveries = 0;

protected:
    long onMessage(int id, const std::any& payload) override {
        // The pointer is null when the payload holds another type; that is recorded as -1 and
        // answered with 0, so a wrong payload stays visible to the test.
        const auto* q = payloadAs<Question>(payload);
        received.push_back(q ? q->value : -1);
        ++deliveries;
        return q ? q->value * 2 : 0;
    }
    void onTimer(int id) override {
        ++timerTicks;
        // Stopping the timer from its own handler makes it a single shot; otherwise it would go on
        // ticking.
        stopTimer(id);
    }
};

}  // namespace

TEST(DialogTemplate, ParsesControlsAndConvertsDialogUnits) {
    const auto t = DialogTemplate::parse(R"({"caption":"確認","size":[100,50],"font":{"face":"MS UI Gothic","size":9},
        "controls":[{"id":1,"kind":"button","rect":[4,8,40,14],"text":"OK","style":["disabled"]}]})");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->caption, u"確認"_qs);
    ASSERT_NE(t->control(1), nullptr);
    EXPECT_TRUE(t->control(1)->hasStyle(u"disabled"_qs));
    EXPECT_FALSE(DialogTemplate::parse("{not json"));

    const DialogUnits units{6, 12};
    // Across, a dialog unit is a quarter of the first number, down, an eighth of the second: x 4 *
    // 6 / 4 = 6, width 40 * 6 / 4 = 60, height 14 * 12 / 8 = 21.
    EXPECT_EQ(units.toPixels(QRect(4, 8, 40, 14)), QRect(6, 12, 60, 21));
    // At 96 dots per inch and 72 points per inch, 9 * 96 / 72 = 12.
    EXPECT_EQ(pointsToPixels(9), 12);
}

TEST(Dialog, BuildsTheSplashTemplateWithItsControls) {
    Dialog splash(237, WindowKind::Dialog);
    ASSERT_TRUE(splash.create());
    EXPECT_NE(splash.item(256), nullptr);
    auto* bar = splash.itemAs<QProgressBar>(7060);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_FALSE(Dialog(99999, platform::ui::WindowKind::Screen).create());
}

TEST(Dialog, AModalDialogRunsThroughTheSeamOnceBuilt) {
    tests::ScriptedDialogs dialogs;
    // The answer runs in place of the modal loop, after the controls are built, and what it
    // returns becomes the result of doModal.
    dialogs.answer(237, [](Dialog& splash) {
        EXPECT_NE(splash.item(7060), nullptr);
        return 7;
    });
    Dialog splash(237, WindowKind::Dialog);
    EXPECT_EQ(splash.doModal(), 7);
    EXPECT_EQ(dialogs.shown(), std::vector<int>{237});
    EXPECT_TRUE(dialogs.allAnswersUsed());
}

TEST(Dialog, ADialogThatEndsWhileItIsSetUpIsNeverShown) {
    class EndsAtOnce : public Dialog {
    public:
        EndsAtOnce() : Dialog(237, platform::ui::WindowKind::Dialog) {}

    protected:
        bool onInitDialog() override {
            // Ending here comes before the modal run starts, so doModal must hand back the 3
            // without asking for an answer.
            endDialog(3);
            return true;
        }
    };
    // No answer is queued: a dialog that went on to run would fail here instead of waiting.
    tests::ScriptedDialogs dialogs;
    EndsAtOnce dialog;
    EXPECT_EQ(dialog.doModal(), 3);
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_FALSE(dialog.isVisible());
}

TEST(Dialog, OpenHookRunsWhenTheControlsExist) {
    std::vector<QWidget*> seen;
    Dialog::setOpenHook([&](Dialog& d) { seen.push_back(d.item(7060)); });
    Dialog splash(237, WindowKind::Dialog);
    ASSERT_TRUE(splash.create());
    // The hook is static and holds a reference to the local vector, so it is cleared before
    // another dialog can call it.
    Dialog::setOpenHook({});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0], nullptr);
}

TEST(Dialog, AControlTakesOverATemplateItem) {
    Dialog dialog(0, WindowKind::Screen);
    auto* first = new QPushButton(u"一"_qs, &dialog);
    auto* old = new QPushButton(u"二"_qs, &dialog);
    auto* last = new QPushButton(u"三"_qs, &dialog);
    old->setGeometry(5, 6, 70, 20);
    old->setEnabled(false);
    dialog.setItem(1, first);
    dialog.setItem(2, old);
    dialog.setItem(3, last);
    QWidget::setTabOrder(first, old);
    QWidget::setTabOrder(old, last);
    // Turns null when the button is deleted, which shows that replaceItem destroys the old control
    // and does not just hide it.
    QPointer<QPushButton> gone = old;

    auto* control = new QLineEdit;
    // The new control is made without a parent and takes everything from the old one: parent,
    // geometry, disabled state, id and the place between its neighbours in the tab order.
    ASSERT_TRUE(dialog.replaceItem(2, control));
    EXPECT_TRUE(gone.isNull());
    EXPECT_EQ(dialog.item(2), control);
    EXPECT_EQ(control->parentWidget(), &dialog);
    EXPECT_EQ(control->geometry(), QRect(5, 6, 70, 20));
    EXPECT_FALSE(control->isEnabled());
    EXPECT_EQ(controlIdOf(control), 2);
    EXPECT_EQ(first->nextInFocusChain(), control);
    EXPECT_EQ(control->nextInFocusChain(), last);
    // No item has the id 9, so there is nothing to take over; the label already has the dialog as
    // parent and is freed with it.
    EXPECT_FALSE(dialog.replaceItem(9, new QLabel(&dialog)));
}

TEST(InputMethod, AClosedFieldTakesNoComposition) {
    QLineEdit line;
    QPlainTextEdit text;
    for (QWidget* field : std::initializer_list<QWidget*>{&line, &text}) {
        const auto accepts = [&] {
            // Asks the widget the way Qt's input method does, so the check covers what the
            // platform would be told and not just the stored setting.
            QInputMethodQueryEvent query(Qt::ImEnabled | Qt::ImHints);
            QCoreApplication::sendEvent(field, &query);
            return query.value(Qt::ImEnabled).toBool();
        };
        EXPECT_TRUE(accepts()) << field->metaObject()->className();
        setInputMethodOpen(field, false);
        EXPECT_FALSE(accepts()) << field->metaObject()->className();
        EXPECT_FALSE(isInputMethodOpen(field));
        setInputMethodOpen(field, true);
        EXPECT_TRUE(accepts()) << field->metaObject()->className();
    }
}

TEST(Messages, SendAnswersAtOncePostArrivesLater) {
    Receiver r;
    EXPECT_EQ(sendMessage(&r, kAsk, Question{21}), 42);
    postMessage(&r, kAsk, Question{5});
    // The posted 5 is still in the queue here; it arrives when the posted events are sent.
    EXPECT_EQ(r.received, std::vector<int>{21});
    QCoreApplication::sendPostedEvents(&r);
    EXPECT_EQ(r.received, (std::vector<int>{21, 5}));
    EXPECT_EQ(sendMessage(&r, kAsk, std::string("wrong payload")), 0);
}

TEST(Messages, PostedToADestroyedWindowIsDropped) {
    auto* r = new Receiver;
    postMessage(r, kAsk, Question{1});
    // Earlier tests in the same run may have counted deliveries, so the check compares with this
    // value and not with zero.
    const int before = Receiver::deliveries;
    delete r;
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(Receiver::deliveries, before);
}

TEST(Dialog, TimersById) {
    Receiver r;
    r.setTimer(7, 1);
    EXPECT_TRUE(r.isTimerActive(7));
    // Runs the event loop until the first tick, or gives up after two seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return r.timerTicks > 0; }, 2000));
    EXPECT_EQ(r.timerTicks, 1);
    EXPECT_FALSE(r.isTimerActive(7)) << "stopped by its handler, so it ticks no more";
}

TEST(Dialog, AWindowDestroyedWhileShownWithTheFocusInAFieldGoesQuietly) {
    class Recorder : public Dialog {
    public:
        explicit Recorder(std::vector<int>& commands)
            : Dialog(139, platform::ui::WindowKind::Dialog), m_commands(commands) {}

    protected:
        void onCommand(int id, int) override { m_commands.push_back(id); }

    private:
        // Refers to a vector outside the dialog, so commands can be read once the dialog is gone.
        std::vector<int>& m_commands;
    };
    std::vector<int> commands;
    {
        Recorder dialog(commands);
        ASSERT_TRUE(dialog.create());
        dialog.show();
        dialog.activateWindow();
        QApplication::setActiveWindow(&dialog);
        dialog.item(3050)->setFocus();
        QTest::keyClicks(dialog.item(3050), u"abc"_qs);
        QCoreApplication::processEvents();
        ASSERT_TRUE(dialog.item(3050)->hasFocus());
        // Focusing and typing may have sent commands already; from here just those caused by the
        // destruction would count.
        commands.clear();
    }
    // The field lost the focus after the dialog's own part was gone: nothing reached it.
    EXPECT_TRUE(commands.empty());
}
