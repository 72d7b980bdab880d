/*
 * Drives the mark keyboard of the evaluation page through the real menu, over a stub entry screen
 * that only records what it is sent. Each test starts with openKeyboard, which logs in a class of
 * three or five levels and returns the page's keyboard. Clicks on its keys reach the stub, which
 * writes to a list held by the fixture. Toggles and drags are checked both on the widget and in
 * the application state, where the keyboard's place outlives the keyboard itself.
 */
#include "app/CScoreEvalBase.h"
#include "app/MainMenuIds.h"
#include "app/ScreenRegistry.h"
#include "classcontext/CClassContext.h"
#include "scores/CEvaluationKeyBoardDlg.h"
#include "scores/KeyboardIds.h"
#include "scores/MarkKeyTarget.h"
#include "tests/scores/ScoreScreenFixture.h"

#include <gtest/gtest.h>

using namespace scores;

namespace tests {

namespace {

// An attitude screen as the keyboard sees it: the entry-screen base with the mark input.
class MarkScreen : public TestEntryScreen, public MarkKeyTarget {
public:
    explicit MarkScreen(QStringList& marks) : m_marks(marks) {}
    // Mark and clip number go into one string, such as "A 28", so a single list comparison checks
    // both and their order.
    void InputMark(const QString& mark, int voiceClip) override { m_marks << mark + u' ' + QString::number(voiceClip); }

private:
    QStringList& m_marks;
};

class EvaluationKeyboardTest : public ScoreScreenTest {
protected:
    // The stub is registered before the evaluation button is clicked, so that the page builds it
    // as its screen. The returned keyboard belongs to the page: the reference is good only until
    // the test leaves that page.
    CEvaluationKeyBoardDlg& openKeyboard(int levels) {
        app::ScreenEntry entry;
        entry.make = [this](platform::ui::Dialog&) { return std::make_unique<MarkScreen>(m_marks); };
        app::RegisterScreen(app::kEvaluationScreen, std::move(entry));
        ClassOptions options;
        options.levels = levels;
        options.fullApplicationState = true;
        options.className = QString::number(levels);
        login(makeClass(options));
        click(menu(), app::kEvaluationButton);
        settle();
        platform::ui::Dialog* screen = shownScreen();
        // EXPECT, not ASSERT: gtest's fatal assertions can only be used in functions returning
        // void.
        EXPECT_NE(dynamic_cast<MarkScreen*>(screen), nullptr);
        click(*screen, app::kKeyboardButton);
        auto* page = dynamic_cast<app::CScoreEvalBase*>(menu().page(classcontext::MainMenuPage::Evaluation));
        auto* board = dynamic_cast<CEvaluationKeyBoardDlg*>(page->keyboard());
        EXPECT_NE(board, nullptr);
        return *board;
    }
    // isHidden looks at the item's own flag, whereas isVisible would also be false whenever a
    // parent is not on screen.
    static bool shown(const platform::ui::Dialog& board, int id) { return !board.item(id)->isHidden(); }
    // The page's keyboard, shown by its screen's keyboard button when the screen did not bring it.
    template <class Page>
    platform::ui::Dialog& shownKeyboard(classcontext::MainMenuPage slot) {
        auto* page = dynamic_cast<app::CScoreEvalBase*>(menu().page(slot));
        EXPECT_NE(page, nullptr);
        if (!page->isKeyboardShown()) {
            click(*shownScreen(), app::kKeyboardButton);
            settle();
        }
        EXPECT_NE(dynamic_cast<Page*>(page->keyboard()), nullptr);
        return *page->keyboard();
    }

    // Kept here rather than in the screen, so the marks can be read whichever screen instance
    // received them.
    QStringList m_marks;
};

}  // namespace

TEST_F(EvaluationKeyboardTest, AThreeLevelClassHasTheTallKeysAToC) {
    CEvaluationKeyBoardDlg& board = openKeyboard(3);
    EXPECT_EQ(board.levels(), 3);
    for (const int id : kThreeLevelMarkKeys) {
        EXPECT_TRUE(shown(board, id)) << id;
    }
    for (const int id : kFiveLevelMarkKeys) {
        EXPECT_FALSE(shown(board, id)) << id;
    }
    // Qt keeps a widget's geometry while it is hidden, so the heights compare whether or not both
    // keys are shown.
    EXPECT_GT(board.item(6050)->height(), board.item(6047)->height());
    EXPECT_EQ(board.width(), 2 * kKeyboardFrame + kFullWidth + 55);
    savePicture(board, u"evaluation-keyboard-3"_qs);
    for (const int id : kThreeLevelMarkKeys) {
        click(board, id);
    }
    // The clicks follow the order of kThreeLevelMarkKeys, so this also fixes that array's order as
    // A, B, C.
    EXPECT_EQ(m_marks, (QStringList{u"A 28"_qs, u"B 29"_qs, u"C 30"_qs}));
    EXPECT_TRUE(m_played.isEmpty()) << "the screen plays the mark's clip itself";
}

TEST_F(EvaluationKeyboardTest, AFiveLevelClassHasTheKeysAToEThatMoveWithTheAreas) {
    CEvaluationKeyBoardDlg& board = openKeyboard(5);
    for (const int id : kFiveLevelMarkKeys) {
        EXPECT_TRUE(shown(board, id)) << id;
    }
    EXPECT_FALSE(shown(board, 6050));
    savePicture(board, u"evaluation-keyboard-5"_qs);
    click(board, 6046);
    EXPECT_EQ(m_marks, QStringList{u"E 32"_qs});
    EXPECT_EQ(board.itemAs<controls::CExButton>(6047)->textColor(), 0x0000FFu);

    // Taken before any toggle; both shifts below are measured from this place.
    const int markX = board.item(6047)->x();
    click(board, kQuickToggleKey);
    EXPECT_EQ(board.width(), 2 * kKeyboardFrame + 269);
    EXPECT_EQ(board.item(6047)->x(), markX - 321);
    // Brings the quick area back, so the pad toggle is measured alone. Width and shift need
    // separate checks: 269 + 321 is 590 but 380 + 214 is 594, so neither follows from the other.
    click(board, kQuickToggleKey);
    click(board, kPadToggleKey);
    EXPECT_EQ(board.width(), 2 * kKeyboardFrame + 380);
    EXPECT_EQ(board.item(6047)->x(), markX - 214);
    const classcontext::_stApplicationState& state = context().applicationState();
    EXPECT_EQ(state.evaluationKeyboardState, kNumberPadHidden);
    EXPECT_EQ(state.softKeyboard, 2) << "the number keyboard's state is its own (as the class stored it)";
}

TEST_F(EvaluationKeyboardTest, EachKeyboardIsDraggedByItsTitleAndComesBackToItsOwnPlace) {
    CEvaluationKeyBoardDlg& marks = openKeyboard(3);
    const QPoint marksFirst = marks.pos();
    dragTitle(marks, QPoint(-150, -200));
    const QPoint marksPlace = marksFirst + QPoint(-150, -200);
    EXPECT_EQ(marks.pos(), marksPlace);
    dragKey(marks, kFirstDigitKey, QPoint(50, 50));
    EXPECT_EQ(marks.pos(), marksPlace) << "only the title strip takes the keyboard along";

    // Leaving the page deletes its keyboard; the number keyboard starts at its own first place.
    click(menu(), app::kScoreButton);
    settle();
    // From here on marks refers to a deleted keyboard; only the copied marksPlace may be used.
    EXPECT_EQ(menu().page(classcontext::MainMenuPage::Evaluation)->findChild<CEvaluationKeyBoardDlg*>(), nullptr);
    const classcontext::_stApplicationState& state = context().applicationState();
    EXPECT_EQ(QPoint(state.evaluationKeyboardX, state.evaluationKeyboardY), marksPlace);
    platform::ui::Dialog& numbers = shownKeyboard<CScoreSubjectKeyBoardDlg>(classcontext::MainMenuPage::Score);
    EXPECT_NE(numbers.pos(), marksPlace);
    dragTitle(numbers, QPoint(-100, -350));
    // Read back instead of computed, so the later comparison holds even if the page edge cut the
    // drag short.
    const QPoint numbersPlace = numbers.pos();

    click(menu(), app::kEvaluationButton);
    settle();
    // The number keyboard's place is in the state once its page is left, through the same state
    // reference as above.
    EXPECT_EQ(QPoint(state.scoreKeyboardX, state.scoreKeyboardY), numbersPlace);
    EXPECT_EQ(shownKeyboard<CEvaluationKeyBoardDlg>(classcontext::MainMenuPage::Evaluation).pos(), marksPlace);
    click(menu(), app::kScoreButton);
    settle();
    EXPECT_EQ(shownKeyboard<CScoreSubjectKeyBoardDlg>(classcontext::MainMenuPage::Score).pos(), numbersPlace);
}

TEST_F(EvaluationKeyboardTest, ADraggedKeyboardKeepsItsTitleOnThePage) {
    CEvaluationKeyBoardDlg& board = openKeyboard(5);
    const QWidget& page = *board.parentWidget();
    // Far more than the page allows, so both axes stop at their limits: the left edge at 0, and
    // the top just high enough to leave the frame and title above the page's bottom while the keys
    // hang below it.
    dragTitle(board, QPoint(-2000, 2000));
    EXPECT_EQ(board.x(), 0);
    EXPECT_EQ(board.y(), page.height() - kKeyboardFrame - kTitleHeight);
    dragTitle(board, QPoint(2000, -2000));
    // QRect::right() is left + width - 1, so a keyboard flush with the page's right edge gives the
    // page width less 1.
    EXPECT_EQ(board.geometry().right(), page.width() - 1);
    EXPECT_EQ(board.y(), 0);
}

}  // namespace tests
