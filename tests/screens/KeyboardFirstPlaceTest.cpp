// Where the software keyboard first stands on 得点入力 and 関意態入力, on classes of the program's own making of 5, 30
// and 45 pupils: always on the screen, never over the grid's headings, its current cell or a control of the screen;
// clear of the rows in use and the enlarged view where the screen has the room, else where it hides least of them:
// below the rows when they are few, at the bottom of the screen (the first rows in sight) when they fill the grid.
// A picture of each first place goes to the suite's output folder.

#include "app/CScoreEvalBase.h"
#include "app/CScoreEvalSetBase.h"
#include "app/MainMenuIds.h"
#include "controls/grid/CExGrid.h"
#include "scores/CScoreSubjectBase.h"
#include "scores/CScoreSubjectEnlargedDisp.h"
#include "scores/ScoreScreenIds.h"
#include "tests/screens/ProgramClass.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/TestOutput.h"

#include <QAbstractButton>

namespace tests {
namespace {

enum class Expected {
    Clear,         // over neither the rows in use nor the enlarged view
    BelowTheRows,  // over no row in use; over the enlarged view only as far as the screen lacks room
    AtTheBottom,   // on the screen's bottom edge, so that as many rows as possible stay in sight
};

// The places, in the screen's coordinates.
QRect inScreen(const QWidget& widget, const QWidget& screen) {
    return QRect(screen.mapFromGlobal(widget.mapToGlobal(QPoint())), widget.size());
}

QRect rowsInUse(const controls::CExGrid& grid, const QWidget& screen) {
    const controls::GridCell* first = grid.GetCell(0, 0);
    const controls::GridCell* last = grid.GetCell(0, grid.GetRowCount() - 1);
    if (!first || !last) {
        return {};
    }
    const QRect client = grid.clientRect();
    const QRect rows(QPoint(client.left(), grid.GetCellOrigin(first).y()),
                     QPoint(client.right(), grid.GetCellOrigin(last).y() + grid.cellRect(last).height() - 1));
    return (rows & client).translated(grid.mapTo(&screen, QPoint()));
}

QRect currentCell(const controls::CExGrid& grid, const QWidget& screen) {
    const controls::GridCell* cell = grid.currentCell();
    if (!cell) {
        return {};
    }
    return (QRect(grid.GetCellOrigin(cell), grid.cellRect(cell).size()) & grid.clientRect())
        .translated(grid.mapTo(&screen, QPoint()));
}

std::string text(const QRect& r) {
    return u"%1,%2 %3x%4"_qs.arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

class KeyboardFirstPlaceTest : public ProgramClassTest {
protected:
    // The page's keyboard, shown.
    QWidget* shownKeyboard(platform::ui::Dialog& screen) {
        auto* page = dynamic_cast<app::CScoreEvalBase*>(screen.parentWidget());
        if (!page) {
            return nullptr;
        }
        if (!page->isKeyboardShown()) {
            EXPECT_TRUE(PressButton(screen, app::kKeyboardButton));
            settle();
        }
        return page->keyboard();
    }

    void expectFirstPlace(platform::ui::Dialog& screen, Expected expected, const QString& name) {
        SCOPED_TRACE(name.toStdString());
        const QWidget* keyboard = shownKeyboard(screen);
        ASSERT_NE(keyboard, nullptr);
        ASSERT_TRUE(keyboard->isVisible());
        EXPECT_FALSE(saveTestPicture(m_frame->grab().toImage(), u"keyboard"_qs, name).isEmpty());
        const QRect board = inScreen(*keyboard, screen);
        const auto* entry = dynamic_cast<app::CScoreEvalSetBase*>(&screen);
        ASSERT_NE(entry, nullptr);
        const controls::CExGrid& grid = entry->grid();
        const QRect gridPlace = inScreen(grid, screen);

        EXPECT_TRUE(screen.rect().contains(board)) << "on the screen: " << text(board);
        // The headings: whatever stands above the grid over its columns.
        if (board.left() <= gridPlace.right() && board.right() >= gridPlace.left()) {
            EXPECT_GE(board.top(), gridPlace.top()) << "over the headings: " << text(board);
        }
        EXPECT_FALSE(board.intersects(currentCell(grid, screen))) << "over the current cell: " << text(board);
        for (const QWidget* control : screen.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (control->property("controlId").isValid() && control->isVisible() &&
                !dynamic_cast<const controls::CExGrid*>(control)) {
                EXPECT_FALSE(board.intersects(control->geometry()))
                    << "over the control " << control->property("controlId").toInt() << " at "
                    << text(control->geometry());
            }
        }

        const QRect rows = rowsInUse(grid, screen);
        const auto* scoreScreen = dynamic_cast<const scores::CScoreSubjectBase*>(&screen);
        const QWidget* enlarged = scoreScreen ? scoreScreen->enlargedView() : nullptr;
        const QRect view = enlarged ? inScreen(*enlarged, screen) : QRect();
        switch (expected) {
            case Expected::Clear:
                EXPECT_FALSE(board.intersects(rows)) << "over the rows " << text(rows) << ": " << text(board);
                EXPECT_FALSE(board.intersects(view)) << "over the enlarged view " << text(view);
                break;
            case Expected::BelowTheRows:
                EXPECT_FALSE(board.intersects(rows)) << "over the rows " << text(rows) << ": " << text(board);
                ASSERT_FALSE(view.isEmpty());
                EXPECT_EQ(board.top(), rows.bottom() + 1) << "right below the rows, over the view no more than it must";
                break;
            case Expected::AtTheBottom:
                EXPECT_EQ(board.bottom(), screen.rect().bottom()) << text(board);
                EXPECT_GT(board.top(), currentCell(grid, screen).bottom());
                break;
        }
    }
};

TEST_F(KeyboardFirstPlaceTest, TheKeyboardStandsWhereItHidesLeastOfTheCells) {
    const struct {
        int pupils;
        Expected withEnlargedView;
        Expected withoutEnlargedView;
        Expected attitudes;
    } classes[] = {
        {5, Expected::BelowTheRows, Expected::Clear, Expected::Clear},
        {30, Expected::AtTheBottom, Expected::AtTheBottom, Expected::AtTheBottom},
        {45, Expected::AtTheBottom, Expected::AtTheBottom, Expected::AtTheBottom},
    };
    for (const auto& c : classes) {
        SCOPED_TRACE(c.pupils);
        FullClassOptions options;
        options.pupils = c.pupils;
        login(options);
        const QString pupils = QString::number(c.pupils);

        // A new class shows the enlarged view.
        platform::ui::Dialog* scores = openScreen(app::kScoreButton);
        ASSERT_NE(scores, nullptr);
        ASSERT_EQ(scores->templateId(), scores::kScoreSubjectDialog);
        ASSERT_NE(dynamic_cast<scores::CScoreSubjectBase*>(scores)->enlargedView(), nullptr);
        expectFirstPlace(*scores, c.withEnlargedView, u"first-place-%1-scores-enlarged"_qs.arg(pupils));
        // The view switched off: the keyboard still at its first place takes it anew.
        ASSERT_TRUE(PressButton(*scores, scores::kEnlargeCheck));
        settle();
        ASSERT_EQ(dynamic_cast<scores::CScoreSubjectBase*>(scores)->enlargedView(), nullptr);
        expectFirstPlace(*scores, c.withoutEnlargedView, u"first-place-%1-scores"_qs.arg(pupils));

        platform::ui::Dialog* attitudes = openScreen(app::kEvaluationButton);
        ASSERT_NE(attitudes, nullptr);
        expectFirstPlace(*attitudes, c.attitudes, u"first-place-%1-attitudes"_qs.arg(pupils));

        closeClass();
    }
}

}  // namespace
}  // namespace tests
