// Enter and Esc as the dialog base decides them, for each kind of window a template can make: the key pressed on the
// control in focus, the window's answer seen in what it ran and whether it is still shown. And the place a dialog's
// keyboard starts: its template's first control that Tab reaches, a control that took over another's place included.

#include "platform/ui/ControlClasses.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Notifications.h"
#include "tests/support/KeyLog.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace platform::ui;
using tests::kDefaultButton;
using tests::kDefaultTemplate;
using tests::KeyLog;
using tests::kNoDefaultTemplate;
using tests::kPanelTemplate;

namespace {

// Template 387 has a number field, an up-down and three buttons; template 139 a list and a field beside its default
// button; panel 125 (a wizard's page) fields. Template 235 is a panel (the guidance record's minimums) with the
// default button 7000.
constexpr int kNoDefaultField = 10876;
constexpr int kDefaultField = 3050;
constexpr int kPanelField = 3002;
constexpr int kDefaultPanelTemplate = 235;
constexpr int kDefaultPanelField = 7001;
constexpr int kDefaultPanelButton = 7000;

void press(QWidget& window, int fieldId, Qt::Key key) {
    auto* dialog = dynamic_cast<Dialog*>(&window);
    QWidget* field = dialog ? dialog->item(fieldId) : nullptr;
    ASSERT_NE(field, nullptr);
    QApplication::setActiveWindow(window.window());
    field->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), field);
    QTest::keyClicks(field, u"12"_qs);
    QTest::keyClick(field, key);
    QCoreApplication::processEvents();
}

struct KindCase {
    const char* name;
    WindowKind kind;
    int templateId;
    int field;
    Qt::Key key;
    // What the window did: the button pressed (0: none), onOK and onCancel run, and whether it still shows.
    int pressed;
    int oks;
    int cancels;
    bool shown;
};

TEST(DialogKeys, EachKindOfWindowAnswersEnterAndEscItsOwnWay) {
    const KindCase cases[] = {
        {"a dialog's Enter presses its default button", WindowKind::Dialog, kDefaultTemplate, kDefaultField,
         Qt::Key_Return, kDefaultButton, 0, 0, true},
        {"a dialog without one runs its OK", WindowKind::Dialog, kNoDefaultTemplate, kNoDefaultField, Qt::Key_Return, 0,
         1, 0, true},
        {"a dialog's Esc is its cancel", WindowKind::Dialog, kNoDefaultTemplate, kNoDefaultField, Qt::Key_Escape, 0, 0,
         1, false},
        {"a screen's Enter presses its default button too", WindowKind::Screen, kDefaultTemplate, kDefaultField,
         Qt::Key_Return, kDefaultButton, 0, 0, true},
        {"a screen without one does nothing more", WindowKind::Screen, kNoDefaultTemplate, kNoDefaultField,
         Qt::Key_Return, 0, 0, 0, true},
        {"a screen's Esc does nothing", WindowKind::Screen, kNoDefaultTemplate, kNoDefaultField, Qt::Key_Escape, 0, 0,
         0, true},
        {"the preview's Enter does nothing", WindowKind::Preview, kNoDefaultTemplate, kNoDefaultField, Qt::Key_Return,
         0, 0, 0, true},
        {"the preview's Esc does nothing", WindowKind::Preview, kNoDefaultTemplate, kNoDefaultField, Qt::Key_Escape, 0,
         0, 0, true},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        KeyLog window(c.templateId, c.kind);
        ASSERT_TRUE(window.create());
        window.show();
        press(window, c.field, c.key);
        EXPECT_EQ(window.clicked, c.pressed ? std::vector<int>{c.pressed} : std::vector<int>{});
        EXPECT_EQ(window.oks, c.oks);
        EXPECT_EQ(window.cancels, c.cancels);
        EXPECT_EQ(window.isVisible(), c.shown);
        EXPECT_EQ(window.itemText(c.field), u"12"_qs) << "what was typed stays";
    }
}

// A panel without a default button of its own hands Enter and Esc to the window it lies in: a dialog answers them, a
// screen does nothing. A panel's own default button takes Enter first.
TEST(DialogKeys, APanelHandsTheKeysToTheWindowItLiesIn) {
    for (const WindowKind around : {WindowKind::Dialog, WindowKind::Screen}) {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
            SCOPED_TRACE(testing::Message() << (around == WindowKind::Dialog ? "dialog" : "screen") << " key " << key);
            KeyLog outer(kNoDefaultTemplate, around);
            ASSERT_TRUE(outer.create());
            KeyLog panel(kPanelTemplate, WindowKind::Panel, &outer);
            ASSERT_TRUE(panel.create());
            outer.show();
            panel.show();
            press(panel, kPanelField, key);
            EXPECT_EQ(panel.oks + panel.cancels, 0) << "the panel itself answers neither";
            const bool dialog = around == WindowKind::Dialog;
            EXPECT_EQ(outer.oks, dialog && key == Qt::Key_Return ? 1 : 0);
            EXPECT_EQ(outer.cancels, dialog && key == Qt::Key_Escape ? 1 : 0);
            EXPECT_FALSE(panel.isHidden()) << "the panel itself is never hidden by the key";
        }
    }
    KeyLog outer(kNoDefaultTemplate, WindowKind::Screen);
    ASSERT_TRUE(outer.create());
    KeyLog panel(kDefaultPanelTemplate, WindowKind::Panel, &outer);
    ASSERT_TRUE(panel.create());
    outer.show();
    press(panel, kDefaultPanelField, Qt::Key_Return);
    EXPECT_EQ(panel.clicked, std::vector<int>{kDefaultPanelButton});
    EXPECT_EQ(outer.oks, 0);
}

// Enter presses the push button in focus in every window, the default button of a dialog included; a default button
// that is disabled is not pressed, and nothing else runs in its place.
TEST(DialogKeys, EnterPressesTheButtonInFocusAndNeverADisabledDefault) {
    KeyLog dialog(kDefaultTemplate, WindowKind::Dialog);
    ASSERT_TRUE(dialog.create());
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    auto* other = dialog.itemAs<QPushButton>(7092);
    ASSERT_NE(other, nullptr);
    other->setFocus();
    QTest::keyClick(other, Qt::Key_Return);
    EXPECT_EQ(dialog.clicked, std::vector<int>{7092});

    dialog.clicked.clear();
    dialog.enableItem(kDefaultButton, false);
    press(dialog, kDefaultField, Qt::Key_Return);
    EXPECT_TRUE(dialog.clicked.empty());
    EXPECT_EQ(dialog.oks, 0);
    EXPECT_TRUE(dialog.isVisible());
}

// The version dialog of the login screen (8080) has OK as its default button and first in its tab order; every
// button of it is taken over by a control made in code, the first one too, and each keeps its place.
TEST(DialogKeys, ADialogOpensOnItsFirstTabStopWhateverTookItsControlsOver) {
    constexpr int kOk = 10103;
    constexpr int kUpdateData = 10104;
    constexpr int kUpdater = 5560;
    KeyLog dialog(8080, WindowKind::Dialog);
    ASSERT_TRUE(dialog.create());
    std::map<int, QPushButton*> made;
    for (const int id : {kOk, kUpdateData, kUpdater}) {
        made[id] = new QPushButton(dialog.itemText(id));
        ASSERT_TRUE(dialog.replaceItem(id, made[id]));
    }
    EXPECT_EQ(dialog.defaultButtonId(), kOk);
    std::vector<QWidget*> chain;
    for (QWidget* w = dialog.nextInFocusChain(); w != &dialog; w = w->nextInFocusChain()) {
        if (w->focusPolicy() & Qt::TabFocus) {
            chain.push_back(w);
        }
    }
    EXPECT_EQ(chain, (std::vector<QWidget*>{made[kOk], made[kUpdateData], made[kUpdater]}));

    // Made again from its template, the dialog starts on OK.
    KeyLog again(8080, WindowKind::Dialog);
    ASSERT_TRUE(again.create());
    again.show();
    QApplication::setActiveWindow(&again);
    EXPECT_EQ(QApplication::focusWidget(), again.item(kOk));
}

}  // namespace
