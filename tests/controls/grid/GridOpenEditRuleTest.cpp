// The rule that ends a grid's open edit before a way out: a control that takes no focus, an open composition, a
// value the cell refuses, and the window closed.
#include "controls/CExEdit.h"
#include "platform/ui/OpenEdits.h"
#include "tests/controls/grid/GridTestSupport.h"
#include "tests/support/ScriptedPrompter.h"

#include <QCloseEvent>
#include <QInputMethodEvent>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace gridtests;

namespace {

// A grid with a digits column and a text column, kept open when the focus leaves (as the unit settings' grid is),
// beside an arrow that takes no focus and records what the grid holds when it is clicked.
struct GridWithArrow : GridInWindow {
    QToolButton* arrow;
    QStringList seen;

    GridWithArrow() : GridInWindow(kGridKeepEditOnFocusLoss), arrow(new QToolButton(&window)) {
        platform::ui::installOpenEditRule();
        addTextColumns({u"点"_qs}, 2, kCellSelectable | kCellDigits);
        addTextColumns({u"名"_qs}, 2, kCellSelectable | kCellImeOn);
        grid->setGeometry(0, 0, 300, 300);
        arrow->setGeometry(320, 10, 20, 20);
        arrow->setFocusPolicy(Qt::NoFocus);
        QObject::connect(arrow, &QToolButton::clicked, [this] { seen << cell(0, 0)->text + u'|' + cell(1, 0)->text; });
        showActive();
    }
    void openOn(int column, int row) {
        makeCurrent(column, row);
        grid->setFocus();
    }
};

}  // namespace

TEST(GridOpenEditRule, WhatIsTypedReachesItsCellBeforeAControlThatTakesNoFocusActs) {
    struct Case {
        const char* name;
        int column;
        bool composing;  // the text is still the input method's composition
        QString typed;
        QString expected;
    } cases[] = {
        {"digits", 0, false, u"12"_qs, u"12|名0"_qs},
        {"text", 1, false, u"山田"_qs, u"点0|山田"_qs},
        {"an open composition", 1, true, u"やまだ"_qs, u"点0|やまだ"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tests::ScriptedPrompter prompter;
        GridWithArrow g;
        g.openOn(c.column, 0);
        if (c.composing) {
            QInputMethodEvent compose(c.typed, {});
            QApplication::sendEvent(keyboardTarget(), &compose);
        } else {
            typeText(c.typed);
        }
        ASSERT_EQ(g.grid->editedCell(), g.cell(c.column, 0));
        QTest::mouseClick(g.arrow, Qt::LeftButton);
        EXPECT_EQ(g.seen, QStringList{c.expected});
        EXPECT_EQ(g.grid->editedCell(), nullptr);
        EXPECT_TRUE(prompter.messages().empty());
    }
}

TEST(GridOpenEditRule, ARefusedValueKeepsTheWayOutFromHappeningAndStaysInTheEditor) {
    tests::ScriptedPrompter prompter;
    GridWithArrow g;
    g.openOn(0, 0);
    typeText(u"1x"_qs);
    prompter.answerMessage();
    QTest::mouseClick(g.arrow, Qt::LeftButton);
    EXPECT_EQ(prompter.messages().size(), 1U) << "the cell's refusal";
    EXPECT_TRUE(g.seen.isEmpty()) << "the click never arrived";
    EXPECT_EQ(g.cell(0, 0)->text, u"点0"_qs);
    ASSERT_EQ(g.grid->editedCell(), g.cell(0, 0));
    EXPECT_EQ(g.grid->editor()->text(), u"1x"_qs);

    // Mended, the way out goes on.
    g.grid->editor()->setFocus();
    pressKey(Qt::Key_Backspace);
    QTest::mouseClick(g.arrow, Qt::LeftButton);
    EXPECT_EQ(g.seen, QStringList{u"1|名0"_qs});
}

TEST(GridOpenEditRule, AWindowClosedWithAnOpenEditStoresItOrStaysOpen) {
    tests::ScriptedPrompter prompter;
    GridWithArrow g;
    g.openOn(0, 0);
    typeText(u"7x"_qs);
    prompter.answerMessage();
    EXPECT_FALSE(g.window.close()) << "refused: the window stays";
    EXPECT_TRUE(g.window.isVisible());
    EXPECT_EQ(prompter.messages().size(), 1U);
    g.grid->editor()->setFocus();
    pressKey(Qt::Key_Backspace);
    EXPECT_TRUE(g.window.close());
    EXPECT_EQ(g.cell(0, 0)->text, u"7"_qs);
}

TEST(GridOpenEditRule, AnEditLeftAsItWasMarksNothingChanged) {
    tests::ScriptedPrompter prompter;
    GridWithArrow g;
    g.openOn(1, 1);
    pressKey(Qt::Key_F2);
    ASSERT_EQ(g.grid->editedCell(), g.cell(1, 1));
    g.grid->clearChangedCells();
    EXPECT_TRUE(g.grid->endOpenEdit());
    EXPECT_EQ(g.grid->editedCell(), nullptr);
    EXPECT_TRUE(g.grid->changedCells().empty());
    EXPECT_EQ(g.cell(1, 1)->text, u"名1"_qs);
}
