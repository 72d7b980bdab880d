// Enter and Esc pressed on a grid that lies in a window built from a template: the grid keeps Enter (it moves on)
// and the Esc that ends a cell's edit; with no cell being edited, Esc is the window's, which answers it by its kind
// (a dialog's キャンセル, nothing on a screen, handed on by a panel).

#include "tests/controls/grid/GridTestSupport.h"

#include "controls/CExEdit.h"
#include "controls/CExList.h"
#include "platform/ui/Dialog.h"
#include "tests/support/KeyLog.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace gridtests;
using platform::ui::Dialog;
using platform::ui::WindowKind;
using tests::kDefaultButton;
using tests::kDefaultTemplate;
using tests::KeyLog;
using tests::kNoDefaultTemplate;
using tests::kPanelTemplate;

namespace {

// A grid of a text column and a list column, three rows, laid into a window; the window of that window (the one the
// teacher sees) shown and active, the grid's first cell current and selected, the grid in focus.
struct GridIn {
    CExGrid* grid;

    explicit GridIn(QWidget& host) : grid(new CExGrid(&host)) {
        grid->setGeometry(0, 0, 3 * kColumnWidth, 4 * kRowHeight);
        grid->Setup(kRowHeight, 0);
        grid->DefineColumn(u"名"_qs, 0, kColumnWidth, GridCellType::Text, kCellSelectable);
        grid->DefineColumn(u"評"_qs, 1, kColumnWidth, GridCellType::List, kCellSelectable);
        for (int row = 0; row < 3; ++row) {
            grid->AddCell(u"名"_qs, kAppendPosition, kRowHeight, u"名%1"_qs.arg(row));
            grid->AddCell(u"評"_qs, kAppendPosition, kRowHeight, u"○"_qs, u"◎;○;△"_qs);
        }
        grid->Refresh(1);
        QWidget* window = host.window();
        window->show();
        QApplication::setActiveWindow(window);
        grid->show();
        grid->setFocus();
        select(0, 0);
    }
    void select(int column, int row) const {
        GridCell* cell = grid->GetCell(column, row);
        grid->SetCurrentCell(cell, false);
        grid->ClearSelection();
        grid->SelectCell(cell);
    }
    QString text(int column, int row) const { return grid->GetCell(column, row)->text; }
};

TEST(GridWindowKeys, EscWithNoCellBeingEditedIsTheWindowsAndInAnEditOnlyEndsIt) {
    // In a dialog: Esc in the text editor or the list leaves that edit, and only then is the dialog's キャンセル.
    {
        KeyLog dialog(kNoDefaultTemplate, WindowKind::Dialog);
        ASSERT_TRUE(dialog.create());
        GridIn g(dialog);
        pressKey(Qt::Key_F2);
        ASSERT_TRUE(g.grid->editor()->isVisible());
        typeText(u"x"_qs);
        pressKey(Qt::Key_Escape);
        EXPECT_FALSE(g.grid->editor()->isVisible());
        EXPECT_EQ(g.text(0, 0), u"名0"_qs) << "Esc gives up what was typed in the cell";
        EXPECT_EQ(dialog.cancels, 0) << "Esc in a cell's edit leaves that edit only";
        EXPECT_TRUE(dialog.isVisible());

        g.select(1, 1);
        pressKey(Qt::Key_Space);
        ASSERT_TRUE(g.grid->list()->isVisible());
        pressKey(Qt::Key_Escape);
        EXPECT_FALSE(g.grid->list()->isVisible());
        EXPECT_EQ(dialog.cancels, 0) << "Esc in the list closes the list only";
        EXPECT_TRUE(dialog.isVisible());

        ASSERT_EQ(keyboardTarget(), g.grid);
        QTest::keyClick(g.grid, Qt::Key_Escape);
        EXPECT_EQ(dialog.cancels, 1) << "with no edit open, Esc on the grid is the dialog's キャンセル";
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_TRUE(g.grid->selection().empty());
    }
    // On a screen Esc clears the grid's selection and hides nothing; a panel hands it to the dialog it lies in.
    {
        KeyLog screen(kNoDefaultTemplate, WindowKind::Screen);
        ASSERT_TRUE(screen.create());
        GridIn g(screen);
        pressKey(Qt::Key_Escape);
        EXPECT_TRUE(g.grid->selection().empty());
        EXPECT_EQ(screen.cancels + screen.oks, 0);
        EXPECT_TRUE(screen.isVisible());
        EXPECT_EQ(keyboardTarget(), g.grid);
    }
    {
        KeyLog dialog(kNoDefaultTemplate, WindowKind::Dialog);
        ASSERT_TRUE(dialog.create());
        KeyLog panel(kPanelTemplate, WindowKind::Panel, &dialog);
        ASSERT_TRUE(panel.create());
        panel.show();
        GridIn g(panel);
        ASSERT_EQ(keyboardTarget(), g.grid);
        QTest::keyClick(g.grid, Qt::Key_Escape);
        EXPECT_EQ(panel.cancels, 0);
        EXPECT_EQ(dialog.cancels, 1);
        EXPECT_FALSE(dialog.isVisible());
    }
}

// Enter on a grid moves to the next cell, in a dialog with a default button too: the button is not pressed, nothing
// ends; Enter ending a cell's edit stores the cell and moves on.
TEST(GridWindowKeys, EnterOnAGridMovesOnAndNeverPressesTheDialogsDefaultButton) {
    KeyLog dialog(kDefaultTemplate, WindowKind::Dialog);
    ASSERT_TRUE(dialog.create());
    ASSERT_EQ(dialog.defaultButtonId(), kDefaultButton);
    GridIn g(dialog);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(g.grid->GetCurrentCell().row, 1);
    pressKey(Qt::Key_F2);
    typeText(u"y"_qs);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(g.text(0, 1), u"名1y"_qs);
    EXPECT_EQ(g.grid->GetCurrentCell().row, 2);
    EXPECT_TRUE(dialog.clicked.empty()) << "the default button is not pressed";
    EXPECT_EQ(dialog.oks + dialog.cancels, 0);
    EXPECT_TRUE(dialog.isVisible());
}

}  // namespace
