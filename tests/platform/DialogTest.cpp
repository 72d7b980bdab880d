#include "platform/ui/Dialog.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Messages.h"
#include "tests/support/QtPrinters.h"

#include <QCoreApplication>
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

class Receiver : public Dialog {
public:
    Receiver() : Dialog(0) {}
    std::vector<int> received;
    int timerTicks = 0;
    static inline int deliveries = 0;

protected:
    long onMessage(int id, const std::any& payload) override {
        const auto* q = payloadAs<Question>(payload);
        received.push_back(q ? q->value : -1);
        ++deliveries;
        return q ? q->value * 2 : 0;
    }
    void onTimer(int id) override {
        ++timerTicks;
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
    EXPECT_EQ(units.toPixels(QRect(4, 8, 40, 14)), QRect(6, 12, 60, 21));
    EXPECT_EQ(pointsToPixels(9), 12);
}

TEST(Dialog, BuildsTheSplashTemplateWithItsControls) {
    Dialog splash(237);
    ASSERT_TRUE(splash.create());
    EXPECT_NE(splash.item(256), nullptr);
    auto* bar = splash.itemAs<QProgressBar>(7060);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_FALSE(Dialog(99999).create());
}

TEST(Messages, SendAnswersAtOncePostArrivesLater) {
    Receiver r;
    EXPECT_EQ(sendMessage(&r, kAsk, Question{21}), 42);
    postMessage(&r, kAsk, Question{5});
    EXPECT_EQ(r.received, std::vector<int>{21});
    QCoreApplication::sendPostedEvents(&r);
    EXPECT_EQ(r.received, (std::vector<int>{21, 5}));
    EXPECT_EQ(sendMessage(&r, kAsk, std::string("wrong payload")), 0);
}

TEST(Messages, PostedToADestroyedWindowIsDropped) {
    auto* r = new Receiver;
    postMessage(r, kAsk, Question{1});
    const int before = Receiver::deliveries;
    delete r;
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(Receiver::deliveries, before);
}

TEST(Dialog, TimersById) {
    Receiver r;
    r.setTimer(7, 1);
    EXPECT_TRUE(r.isTimerActive(7));
    QTest::qWaitFor([&] { return r.timerTicks > 0; }, 2000);
    QTest::qWait(20);
    EXPECT_EQ(r.timerTicks, 1);
    EXPECT_FALSE(r.isTimerActive(7));
}
