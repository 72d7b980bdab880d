// Where the software keyboard first stands on 得点入力 (per test, and its two tallies) and 関意態入力, on classes of
// the program's own making of 5, 30 and 45 pupils: always on the screen, never over the grid's headings, its current
// cell or a control of the screen; clear of the rows in use (on the tallies, the pupils' numbers and names too) and
// the enlarged view where the screen has the room, else where it hides least of them: below the rows when they are
// few, at the bottom of the screen (the first rows in sight) when they fill the grid, and off the enlarged digits
// wherever rows can make room for them. A picture of each first place goes to the suite's output folder.

#include "app/CScoreEvalBase.h"
#include "app/CScoreEvalSetBase.h"
#include "app/MainMenuIds.h"
#include "controls/grid/CExGrid.h"
#include "scores/CScorePoint.h"
#include "scores/CScoreSubjectBase.h"
#include "scores/CScoreSubjectEnlargedDisp.h"
#include "scores/ScoreScreenIds.h"
#include "tests/screens/ProgramClass.h"
#include "tests/support/PaperTexts.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/TestOutput.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QTest>

#include <set>

namespace tests {
namespace {

enum class Expected {
    Clear,           // over neither the rows in use nor the enlarged view
    BelowTheRows,    // over no row in use; over the enlarged view only as far as the screen lacks room
    AtTheBottom,     // on the screen's bottom edge, so that as many rows as possible stay in sight
    AboveTheDigits,  // right above the enlarged view's digits, below the current cell: rows give way to the digits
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

// The digits the enlarged view shows, as they were drawn: the box around their ink, in the screen's coordinates.
QRect enlargedDigits(scores::CScoreSubjectEnlargedDisp& view, const QWidget& screen) {
    PaperTexts drawn;
    drawn.BeginScreen();
    view.grid().grab();
    drawn.EndScreen();
    QRectF digits;
    for (const platform::paint::DrawnText& t : drawn.screenDrawn()) {
        bool number = false;
        t.text.trimmed().toInt(&number);
        if (number) {
            digits |= t.ink;
        }
    }
    return digits.toAlignedRect().translated(view.grid().mapTo(&screen, QPoint()));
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

    // The screen shown after choosing the input mode's entry as the teacher does, with the keys.
    platform::ui::Dialog* chooseInputMode(platform::ui::Dialog& screen, int entry) {
        auto* modes = screen.itemAs<QComboBox>(scores::kInputModeChoice);
        if (!modes) {
            ADD_FAILURE() << "no input-mode choice";
            return nullptr;
        }
        QTest::keyClick(modes, Qt::Key_Home);
        for (int i = 0; i < entry; ++i) {
            QTest::keyClick(modes, Qt::Key_Down);
        }
        settle();
        return shownScreen();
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
        // On the tallies, the class's totals below the rows, their labels and the bar under them give way to rows.
        auto* tally = dynamic_cast<scores::CScorePoint*>(&screen);
        const std::set<int> mayCover =
            tally ? std::set<int>{scores::kClassTotalLabel, scores::kClassAverageLabel, scores::kHorizontalBar}
                  : std::set<int>{};
        for (const QWidget* control : screen.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (control->property("controlId").isValid() && control->isVisible() &&
                !dynamic_cast<const controls::CExGrid*>(control) &&
                !mayCover.contains(control->property("controlId").toInt())) {
                EXPECT_FALSE(board.intersects(control->geometry()))
                    << "over the control " << control->property("controlId").toInt() << " at "
                    << text(control->geometry());
            }
        }

        QRect rows = rowsInUse(grid, screen);
        if (tally) {
            // A pupil's number and name belong to the row: the keyboard hides them only with its scores.
            const QRect names = rowsInUse(tally->pupilGrid(), screen);
            ASSERT_FALSE(names.isEmpty());
            EXPECT_EQ(names.top(), rows.top());
            EXPECT_EQ(names.bottom(), rows.bottom());
            rows |= names;
        }
        const auto* scoreScreen = dynamic_cast<const scores::CScoreSubjectBase*>(&screen);
        scores::CScoreSubjectEnlargedDisp* enlarged = scoreScreen ? scoreScreen->enlargedView() : nullptr;
        const QRect view = enlarged ? inScreen(*enlarged, screen) : QRect();
        const QRect digits = enlarged ? enlargedDigits(*enlarged, screen) : QRect();
        if (enlarged) {
            ASSERT_FALSE(digits.isEmpty()) << "the view shows the current pupil's scores";
        }
        switch (expected) {
            case Expected::Clear:
                EXPECT_FALSE(board.intersects(rows)) << "over the rows " << text(rows) << ": " << text(board);
                EXPECT_FALSE(board.intersects(view)) << "over the enlarged view " << text(view);
                break;
            case Expected::BelowTheRows:
                EXPECT_FALSE(board.intersects(rows)) << "over the rows " << text(rows) << ": " << text(board);
                ASSERT_FALSE(view.isEmpty());
                EXPECT_EQ(board.top(), rows.bottom() + 1) << "right below the rows, over the view no more than it must";
                EXPECT_FALSE(board.intersects(digits)) << "over the digits " << text(digits) << ": " << text(board);
                break;
            case Expected::AtTheBottom:
                EXPECT_EQ(board.bottom(), screen.rect().bottom()) << text(board);
                EXPECT_GT(board.top(), currentCell(grid, screen).bottom());
                break;
            case Expected::AboveTheDigits:
                ASSERT_FALSE(digits.isEmpty());
                EXPECT_FALSE(board.intersects(digits)) << "over the digits " << text(digits) << ": " << text(board);
                EXPECT_GT(board.top(), currentCell(grid, screen).bottom());
                // Not a row more hidden than the digits need.
                EXPECT_LT(digits.top() - board.bottom(), grid.cellRect(grid.currentCell()).height())
                    << text(board) << " above the digits " << text(digits);
                break;
        }
    }
};

TEST_F(KeyboardFirstPlaceTest, TheKeyboardStandsWhereItHidesLeastOfTheCells) {
    const struct {
        int pupils;
        Expected withEnlargedView;
        Expected withoutEnlargedView;
        Expected tallies;
        Expected attitudes;
    } classes[] = {
        {5, Expected::BelowTheRows, Expected::Clear, Expected::Clear, Expected::Clear},
        {30, Expected::AboveTheDigits, Expected::AtTheBottom, Expected::AtTheBottom, Expected::AtTheBottom},
        {45, Expected::AboveTheDigits, Expected::AtTheBottom, Expected::AtTheBottom, Expected::AtTheBottom},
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

        // The two tallies, the keyboard following from the screen before, then shown anew on each.
        const struct {
            int entry;
            int dialog;
            const char* name;
        } tallies[] = {{1, scores::kScoreUnitDialog, "unit-tally"}, {2, scores::kScorePointDialog, "viewpoint-tally"}};
        for (const auto& t : tallies) {
            platform::ui::Dialog* tally = chooseInputMode(*shownScreen(), t.entry);
            ASSERT_NE(tally, nullptr);
            ASSERT_EQ(tally->templateId(), t.dialog);
            expectFirstPlace(*tally, c.tallies, u"first-place-%1-%2"_qs.arg(pupils).arg(QLatin1String(t.name)));
            ASSERT_TRUE(PressButton(*tally, app::kKeyboardButton));
            settle();
            ASSERT_TRUE(PressButton(*tally, app::kKeyboardButton));
            settle();
            expectFirstPlace(*tally, c.tallies, u"first-place-%1-%2-again"_qs.arg(pupils).arg(QLatin1String(t.name)));
        }

        platform::ui::Dialog* attitudes = openScreen(app::kEvaluationButton);
        ASSERT_NE(attitudes, nullptr);
        expectFirstPlace(*attitudes, c.attitudes, u"first-place-%1-attitudes"_qs.arg(pupils));

        closeClass();
    }
}

}  // namespace
}  // namespace tests
