/*
 * Checks how the in-place editor and the list end an entry: which key ends it, what the parent is
 * told and which text is left as committed. Editing puts a CExEdit into a recording dialog, and
 * the tests send keys, focus changes or input method events and then read the dialog's log or its
 * endings. The last test does the same for CExList, whose endings arrive in the same log.
 */
#include "controls/CExEdit.h"
#include "controls/CExList.h"
#include "platform/ui/VirtualKeys.h"
#include "tests/controls/ControlRecorder.h"
#include "tests/support/QtPrinters.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace controls;
using namespace platform::ui;

namespace {

// The editor as the grid uses it: a child of the window that hears its endings.
struct Editing {
    // The parent comes first because the editor is created as its child; it also deletes the
    // editor, so nothing here does.
    tests::ControlRecorder parent;
    CExEdit* edit = new CExEdit(&parent);

    // A negative caret means the end of the text: for "abc" that is position 3.
    explicit Editing(const QString& text, int caret = -1) {
        edit->setGeometry(10, 10, 120, 24);
        edit->SetCellContext(7);
        parent.show();
        // Keyboard focus belongs to the active window, so the parent is activated before the
        // editor asks for the focus.
        QApplication::setActiveWindow(&parent);
        edit->Reset();
        edit->setText(text);
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(caret < 0 ? static_cast<int>(text.size()) : caret);
        edit->setTextCursor(cursor);
        edit->show();
        edit->setFocus();
    }
};

}  // namespace

TEST(CExEdit, EndingKeys) {
    // The text is "abc" throughout, so caret 0 is the start, 1 the middle and 3 the end. Left and
    // Right end the edit only where the caret can go no further; multi-line mode keeps Enter and
    // Down for the text.
    const struct {
        const char* name;
        Qt::Key key;
        bool multiLine;
        int caret;
        int ended;  // the key reported, or 0 when the key stays in the editor
    } cases[] = {
        {"Left in the middle moves the caret", Qt::Key_Left, false, 1, 0},
        {"Left at the start ends", Qt::Key_Left, false, 0, VK_LEFT},
        {"Right in the middle moves the caret", Qt::Key_Right, false, 1, 0},
        {"Right at the end ends", Qt::Key_Right, false, 3, VK_RIGHT},
        {"Up ends", Qt::Key_Up, false, 1, VK_UP},
        {"Enter ends", Qt::Key_Return, false, 1, VK_RETURN},
        {"Tab ends", Qt::Key_Tab, false, 1, VK_TAB},
        {"Escape ends", Qt::Key_Escape, false, 1, VK_ESCAPE},
        {"multi-line: Enter stays", Qt::Key_Return, true, 1, 0},
        {"multi-line: Down stays", Qt::Key_Down, true, 1, 0},
        {"multi-line: Tab ends", Qt::Key_Tab, true, 1, VK_TAB},
        {"multi-line: Escape ends", Qt::Key_Escape, true, 1, VK_ESCAPE},
    };
    for (const auto& c : cases) {
        Editing e(u"abc"_qs, c.caret);
        e.edit->SetMultiLine(c.multiLine);
        QTest::keyClick(e.edit, c.key);
        if (c.ended == 0) {
            EXPECT_TRUE(e.parent.endings.empty()) << c.name;
            EXPECT_FALSE(e.edit->hasEnded()) << c.name;
            continue;
        }
        ASSERT_EQ(e.parent.endings.size(), 1u) << c.name;
        EXPECT_EQ(e.parent.endings[0].key, c.ended) << c.name;
        // The cell context comes back as it was set, an int holding 7; any_cast would throw for
        // another type.
        EXPECT_EQ(std::any_cast<int>(e.parent.endings[0].cell), 7) << c.name;
        EXPECT_TRUE(e.edit->isHidden()) << c.name;
        EXPECT_EQ(e.edit->committedText(), u"abc"_qs) << c.name;
    }
}

TEST(CExEdit, CommittedTextLosesItsTabs) {
    // One tab inside the text and one at its end: both go, and the letters close up.
    Editing e(u"a\tb\t"_qs);
    QTest::keyClick(e.edit, Qt::Key_Return);
    EXPECT_EQ(e.edit->committedText(), u"ab"_qs);
}

TEST(CExEdit, LosingTheFocusEndsTwiceUnlessAKeyEndedItFirst) {
    {
        Editing e(u"abc"_qs);
        QTest::keyClick(e.edit, Qt::Key_Return);
        // Enter has already hidden the editor and sent its ending, so moving the focus must add no
        // line to the log.
        e.parent.setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(e.parent.log, QStringList({u"ended 13"_qs})) << "nothing more after Enter";
    }
    {
        Editing e(u"abc"_qs);
        // Another field in the same window takes the focus, so the editor loses it without the
        // window being deactivated.
        auto* other = new QLineEdit(&e.parent);
        other->show();
        other->setFocus();
        QCoreApplication::processEvents();
        // A single loss of focus is reported twice with the same key; a parent has to cope with
        // the repeat.
        EXPECT_EQ(e.parent.log, QStringList({u"ended 35"_qs, u"ended 35"_qs}));
        EXPECT_TRUE(e.edit->isHidden());
        EXPECT_EQ(e.edit->committedText(), u"abc"_qs);
    }
    {
        Editing e(u"abc"_qs);
        // With the notice off, the same move of the focus sends the parent nothing.
        e.edit->SetFocusNoticeOff(true);
        auto* other = new QLineEdit(&e.parent);
        other->show();
        other->setFocus();
        QCoreApplication::processEvents();
        EXPECT_TRUE(e.parent.log.isEmpty());
    }
}

TEST(CExEdit, ReadOnlyNavigationLetsOnlyTabAndArrowsThrough) {
    Editing e(u"abc"_qs, 1);
    e.edit->SetReadOnlyNavigation(true);
    // Neither a letter nor Enter gets through: the text stays and no ending is sent. Right then
    // moves the caret from 1 to 2.
    QTest::keyClick(e.edit, Qt::Key_X);
    QTest::keyClick(e.edit, Qt::Key_Return);
    EXPECT_EQ(e.edit->text(), u"abc"_qs);
    EXPECT_TRUE(e.parent.endings.empty());
    QTest::keyClick(e.edit, Qt::Key_Right);
    EXPECT_EQ(e.edit->textCursor().position(), 2);
}

TEST(CExEdit, LiveTextOnEveryKeyRelease) {
    Editing e{QString()};
    e.edit->SetLiveText(true);
    // A click is a press and a release, and gives one message carrying the whole text so far, not
    // just the new letter.
    QTest::keyClick(e.edit, Qt::Key_A);
    QTest::keyClick(e.edit, Qt::Key_B);
    EXPECT_EQ(e.parent.log, QStringList({u"text a"_qs, u"text ab"_qs}));
}

TEST(CExEdit, ReadingOfComposedText) {
    Editing e{QString()};
    // Plays one input method step: the preedit is the text still being composed, the commit the
    // text that goes into the field.
    const auto compose = [&](const QString& preedit, const QString& commit) {
        QInputMethodEvent event(preedit, {});
        if (!commit.isEmpty()) {
            event.setCommitString(commit);
        }
        QCoreApplication::sendEvent(e.edit, &event);
    };
    // The reading keeps the kana typed before conversion: やまだ is turned into 山田 and committed, yet
    // やまだ is what counts. はなこ is committed unconverted and is added after it, giving やまだはなこ.
    compose(u"やまだ"_qs, {});
    compose(u"山田"_qs, {});
    compose({}, u"山田"_qs);
    compose(u"はなこ"_qs, {});
    compose({}, u"はなこ"_qs);
    EXPECT_TRUE(e.edit->isInputMethodOpen());
    EXPECT_EQ(e.edit->text(), u"山田はなこ"_qs);
    EXPECT_EQ(e.edit->readingText(), u"やまだはなこ"_qs);
    e.edit->Reset();
    EXPECT_TRUE(e.edit->readingText().isEmpty());
    e.edit->SetInputMethodOpen(false);
    EXPECT_FALSE(e.edit->isInputMethodOpen());
    // Qt asks a widget through this query whether it accepts input method events, so closing has
    // to show here as well as in the flag.
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(e.edit, &query);
    EXPECT_FALSE(query.value(Qt::ImEnabled).toBool()) << "a closed field takes no composition";
}

TEST(CExList, EnterCommitsEscapeCancels) {
    const struct {
        const char* name;
        Qt::Key key;
        bool select;
        QStringList log;
    } cases[] = {
        {"Enter commits the item", Qt::Key_Return, true, {u"ended 13"_qs}},
        {"Escape cancels", Qt::Key_Escape, true, {u"ended 27"_qs}},
        {"Enter without an item only hides", Qt::Key_Return, false, {}},
    };
    for (const auto& c : cases) {
        tests::ControlRecorder parent;
        auto* list = new CExList(&parent);
        list->addItems({u"○"_qs, u"△"_qs});
        parent.show();
        list->show();
        // Row 1 is "△"; without this step the list has no item to commit.
        if (c.select) {
            list->setCurrentRow(1);
        }
        QTest::keyClick(list, c.key);
        EXPECT_EQ(parent.log, c.log) << c.name;
        EXPECT_TRUE(list->isHidden()) << c.name;
        // Escape leaves the chosen item's text readable just as Enter does, so a parent must tell
        // them apart by the reported key, 13 or 27.
        EXPECT_EQ(list->committedText(), c.select ? u"△"_qs : QString()) << c.name;
    }
}
