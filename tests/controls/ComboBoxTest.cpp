/*
 * Checks what a combo box tells its dialog and when: one command at each step of the selection,
 * then another once the choice has settled. All tests but the last send keys or selections to an
 * AttachedCombo and compare the dialog's log, which keeps the commands in order of arrival. The
 * last needs no dialog and checks the data kept with the items.
 */
#include "controls/CExComboBox.h"
#include "tests/controls/ControlRecorder.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TypeAhead.h"

#include <QLineEdit>

#include <QTest>

#include <gtest/gtest.h>

using namespace controls;

namespace {

constexpr int kComboBoxId = 5042;
// The recorder writes the id in decimal and the code in hexadecimal without a prefix, so code
// 0x80c9 under id 5042 gives exactly this text.
const QString kNow = u"command 5042 80c9"_qs;
const QString kSettled = u"command 5042 80c8"_qs;

struct AttachedCombo {
    // Declared before the combo, so it is destroyed after it.
    tests::ControlRecorder dialog;
    CExComboBox combo;

    AttachedCombo() {
        // The plain control must be registered under the id before SubclassDlgItem is given that
        // id.
        dialog.placeTemplateControl<QComboBox>(kComboBoxId);
        combo.SubclassDlgItem(kComboBoxId, &dialog);
        for (const char* term : {"1学期", "2学期", "3学期", "学年"}) {
            combo.AddItem(QString::fromUtf8(term));
        }
        dialog.show();
        combo.setFocus();
    }
};

}  // namespace

TEST(CExComboBox, EachStepIsToldAtOnceAndTheSettledChoiceOnce) {
    AttachedCombo a;
    // From no selection (-1), three steps down select 0, 1 and 2.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(&a.combo, Qt::Key_Down);
    }
    EXPECT_EQ(a.dialog.log, QStringList({kNow, kNow, kNow}));
    EXPECT_TRUE(a.combo.isDelayedNoticePending());
    EXPECT_EQ(a.combo.pendingDelay(), kDefaultSelChangeDelayMs);

    // The wait runs the event loop and stops at the first settled command, so the delay has to
    // stay below 2000 ms.
    ASSERT_TRUE(QTest::qWaitFor([&] { return a.dialog.log.contains(kSettled); }, 2000));
    EXPECT_FALSE(a.combo.isDelayedNoticePending()) << "no second notice to come";
    EXPECT_EQ(a.dialog.log, QStringList({kNow, kNow, kNow, kSettled}));
    EXPECT_EQ(a.combo.GetCurSel(), 2);
}

TEST(CExComboBox, AfterTheListClosesUpTheSettledNoticeComesAtOnce) {
    AttachedCombo a;
    a.combo.showPopup();
    a.combo.hidePopup();
    QTest::keyClick(&a.combo, Qt::Key_Down);
    EXPECT_EQ(a.combo.pendingDelay(), 0);
    // Even with a delay of 0 the settled command is looked for only after the event loop has run.
    QCoreApplication::processEvents();
    EXPECT_EQ(a.dialog.log, QStringList({kNow, kSettled}));

    QTest::keyClick(&a.combo, Qt::Key_Down);
    EXPECT_EQ(a.combo.pendingDelay(), kDefaultSelChangeDelayMs) << "the close-up counts once";
}

// A choice made and a key typed into another field before the choice settled: the screen hears of the settled
// choice before the key reaches the field, so the key lands on what the choice shows. Keys on the list itself
// leave the choice settling.
TEST(CExComboBox, TheSettledChoiceComesBeforeAKeyTypedElsewhere) {
    AttachedCombo a;
    auto* field = a.dialog.placeTemplateControl<QLineEdit>(kComboBoxId + 1, QRect(10, 50, 100, 30));
    struct KeyLog : QObject {
        QStringList* log;
        explicit KeyLog(QStringList* l) : log(l) {}
        // The filter sees the key before the field does and writes to the dialog's own log, which
        // makes their order comparable. Returning false lets the key go on to the field.
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::KeyPress) {
                *log << u"typed "_qs + static_cast<QKeyEvent*>(e)->text();
            }
            return false;
        }
    } keys(&a.dialog.log);
    field->installEventFilter(&keys);
    tests::postKeysTogether(&a.combo, {{Qt::Key_Down, {}}, {Qt::Key_Down, {}}});
    EXPECT_TRUE(a.combo.isDelayedNoticePending()) << "keys on the list leave it settling";
    tests::postKeysTogether(field, tests::strokesOf(u"7"_qs));
    EXPECT_EQ(a.dialog.log, QStringList({kNow, kNow, kSettled, u"typed 7"_qs}));
    EXPECT_FALSE(a.combo.isDelayedNoticePending());
    EXPECT_EQ(field->text(), u"7"_qs);
}

TEST(CExComboBox, SelectionsInCodeAreNotTold) {
    AttachedCombo a;
    EXPECT_EQ(a.combo.GetCurSel(), -1) << "adding items selects none";
    a.combo.SetCurSel(1);
    a.combo.ResetContent();
    a.combo.AddItem(u"国語"_qs, 10);
    a.combo.SelectByData(10);
    // Gives a notice with no delay the chance to arrive; the pending check below covers one still
    // waiting.
    QCoreApplication::processEvents();
    EXPECT_TRUE(a.dialog.log.isEmpty());
    EXPECT_FALSE(a.combo.isDelayedNoticePending());
}

TEST(CExComboBox, ItemData) {
    CExComboBox combo;
    EXPECT_EQ(combo.GetCurSelData(), ComboDatum(0)) << "nothing selected gives the number 0";
    EXPECT_EQ(combo.AddItem(u"国語"_qs, 10), 0);
    EXPECT_EQ(combo.AddItem(u"算数"_qs, u"30"_qs), 1);
    EXPECT_EQ(combo.AddItem(u"理科"_qs, 40), 2);
    EXPECT_EQ(combo.AddItem(u"空"_qs), 3);

    const struct {
        const char* name;
        ComboDatum datum;
        int index;
    } cases[] = {
        {"number", 40, 2},
        {"text", u"30"_qs, 1},
        {"a number never matches a text", 30, -1},
        {"a text never matches a number", u"10"_qs, -1},
        {"nothing matches nothing", ComboDatum{}, -1},
    };
    // Each round starts from index 0, whose datum 10 no case finds, so a miss must leave 0
    // selected.
    for (const auto& c : cases) {
        combo.SetCurSel(0);
        EXPECT_EQ(combo.SelectByData(c.datum), c.index) << c.name;
        EXPECT_EQ(combo.GetCurSel(), c.index == -1 ? 0 : c.index) << c.name << ": a miss keeps the selection";
    }
    combo.SetCurSel(2);
    EXPECT_EQ(combo.GetCurSelData(), ComboDatum(40));
    combo.ResetContent();
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(combo.GetCurSelData(), ComboDatum(0));
}
