/*
 * Tests the behaviour that entry screens share, through a small test screen that counts its saves
 * and reloads. Each test logs a class in, takes the screen the score page shows and talks to it by
 * screen messages, button clicks or direct calls. State outside the screen, such as the roster,
 * the external-work flag and the account modes, is changed through the class context and the
 * global configuration. Optional dialogs come from the screen registry, so what is registered
 * before a screen is made decides which buttons it offers.
 */
#include "app/CScoreEvalBase.h"
#include "app/CShellState.h"
#include "app/MainMenuIds.h"
#include "app/ScreenProtocol.h"
#include "app/ScreenRegistry.h"
#include "classcontext/CClassContext.h"
#include "common/CConfig.h"
#include "tests/app/menu/MenuFixture.h"

#include <QAbstractButton>
#include <QComboBox>

#include <gtest/gtest.h>

using namespace app;
using namespace classcontext;
using namespace common;
using platform::ui::IDCANCEL;
using platform::ui::IDNO;
using platform::ui::IDOK;
using platform::ui::IDYES;

namespace tests {

namespace {

// The score page's entry screen of a class made from the shipped archives.
class EntryScreenBaseTest : public MenuTest {
protected:
    // The registration precedes any login, because the login already brings up the entry screen
    // from the registry.
    void SetUp() override {
        MenuTest::SetUp();
        registerEntryScreens();
    }
    // The reference is good while the score page stays shown. A test that switches pages must
    // fetch the new screen again.
    TestEntryScreen& open() {
        login(makeClass());
        auto* screen = dynamic_cast<TestEntryScreen*>(shownScreen());
        EXPECT_NE(screen, nullptr);
        return *screen;
    }
    static bool checked(const platform::ui::Dialog& screen, int id) {
        const auto* button = screen.itemAs<QAbstractButton>(id);
        return button && button->isChecked();
    }
    static bool enabled(const platform::ui::Dialog& screen, int id) { return screen.item(id)->isEnabled(); }
    // isHidden tells whether the control itself was hidden, whatever the state of its parents,
    // whereas isVisible would also be false inside a window not on screen.
    static bool shown(const platform::ui::Dialog& screen, int id) { return !screen.item(id)->isHidden(); }
};

}  // namespace

TEST_F(EntryScreenBaseTest, LeavingAsksOnlyAfterChangesAndCancelKeepsThem) {
    TestEntryScreen& screen = open();
    EXPECT_EQ(screen.send(WM_SCREEN_MAYCLOSE), kScreenMayClose) << "nothing edited: no question";
    EXPECT_TRUE(m_prompts.messages().empty());

    struct Case {
        int answer;
        long result;
        int saves;
        int undoStepsAfter;
    };
    // Yes saves once and clears the edit, No clears it without saving, and both let the screen
    // close with 1. Cancel gives -1, saves nothing and leaves the one undo step in place, so the
    // user can go on where he was.
    for (const Case c : {Case{IDYES, 1, 1, 0}, Case{IDNO, 1, 0, 0}, Case{IDCANCEL, -1, 0, 1}}) {
        screen.saves = 0;
        // Drops whatever an earlier row left, so that the count after the answer speaks of this
        // row's single edit.
        screen.grid().ClearUndo(false);
        // The answer's number serves as the text, so each row enters something different from the
        // row before.
        screen.edit(QString::number(c.answer));
        m_prompts.answerMessage(c.answer);
        EXPECT_EQ(screen.send(WM_SCREEN_MAYCLOSE), c.result) << c.answer;
        EXPECT_EQ(screen.saves, c.saves) << c.answer;
        EXPECT_EQ(screen.grid().undoStepCount(), c.undoStepsAfter) << c.answer;
    }
    EXPECT_EQ(m_prompts.messages().back().caption, u"保存確認"_qs);
}

TEST_F(EntryScreenBaseTest, UndoAndRedoFollowTheGridAndTheKeyboard) {
    app::RegisterScreen(kScoreKeyboard, {[](platform::ui::Dialog&) {
                            return std::make_unique<platform::ui::Dialog>(kKeyboardTemplate,
                                                                          platform::ui::WindowKind::Panel);
                        }});
    registerPlainScreens({200});
    TestEntryScreen& screen = open();
    click(screen, kKeyboardButton);
    auto* page = dynamic_cast<CScore*>(menu().page(MainMenuPage::Score));
    ASSERT_NE(page->keyboard(), nullptr);
    EXPECT_TRUE(page->keyboard()->isVisible());
    const QRect board = page->keyboard()->geometry();
    // QRect::right() is left plus width minus one, so adding 1 gives the true edge. On a page 1000
    // wide the keyboard has to end at 845, and its bottom edge lies 18 below that of the page.
    EXPECT_EQ(board.right() + 1, page->width() - 155);
    EXPECT_EQ(board.bottom() + 1, page->height() + 18);

    screen.edit(u"80"_qs);
    EXPECT_TRUE(enabled(screen, kUndoButton));
    EXPECT_FALSE(enabled(screen, kRedoButton));
    // The keyboard has undo and redo buttons of its own, which must follow the grid together with
    // those of the screen.
    EXPECT_TRUE(page->keyboard()->item(kKeyboardUndo)->isEnabled());
    EXPECT_FALSE(page->keyboard()->item(kKeyboardRedo)->isEnabled());

    click(screen, kUndoButton);
    EXPECT_EQ(screen.grid().GetCellText(u"得点1"_qs, 0), QString());
    EXPECT_FALSE(enabled(screen, kUndoButton));
    EXPECT_TRUE(enabled(screen, kRedoButton));
    EXPECT_TRUE(page->keyboard()->item(kKeyboardRedo)->isEnabled());
    click(screen, kRedoButton);
    EXPECT_EQ(screen.grid().GetCellText(u"得点1"_qs, 0), u"80"_qs);

    click(screen, kKeyboardButton);
    EXPECT_FALSE(page->keyboard()->isVisible()) << "the button hides a shown keyboard";
    // The redo has left an edit in the grid, so leaving the page asks about saving. No lets it go
    // without a save.
    m_prompts.answerMessage(IDNO);
    click(menu(), kClassReportButton);
    EXPECT_EQ(page->keyboard(), nullptr) << "leaving the page closes its keyboard";
}

// Locked and not editable are separate states. A subject out on another computer is both and shows
// the label, while one not assigned to the class is just not editable.
TEST_F(EntryScreenBaseTest, OnlyAnAssignedSubjectNotOutOnAnotherComputerCanBeEdited) {
    TestEntryScreen& screen = open();
    struct Case {
        const char* name;
        int subject;
        bool externalWork;
        bool locked;
        bool editable;
    };
    // Subject 30 comes twice with the same class data. The external-work flag alone turns it from
    // locked to editable, as the copy that was taken out is the one to be worked on.
    for (const Case& c :
         {Case{"国語", 10, false, false, true}, Case{"算数 out on another computer", 30, false, true, false},
          Case{"算数 in its external-work copy", 30, true, false, true},
          Case{"英語 not assigned", 50, false, false, false}}) {
        context().SetExternalWork(c.externalWork);
        screen.SetSubjectCode(c.subject);
        // Works from the subject code and the flag set just above, so it has to come after both.
        screen.ApplyLockState();
        EXPECT_EQ(screen.isLocked(), c.locked) << c.name;
        EXPECT_EQ(shown(screen, kExternalWorkLabel), c.locked) << c.name;
        for (const int id : {kSaveButton, kCancelButton, kLockCheck}) {
            EXPECT_EQ(enabled(screen, id), c.editable) << c.name << " " << id;
        }
        // Undo and redo are hidden where the other controls are merely disabled, hence the
        // different check.
        EXPECT_EQ(shown(screen, kUndoButton), c.editable) << c.name;
        EXPECT_EQ(shown(screen, kRedoButton), c.editable) << c.name;
    }
}

TEST_F(EntryScreenBaseTest, AClassWithoutRosterIsWarnedOfUnlessAnotherAccountLooks) {
    TestEntryScreen& screen = open();
    context().roster().Clear();
    m_prompts.answerMessage();
    EXPECT_EQ(screen.send(WM_SCREEN_SHOWN), 1);
    ASSERT_EQ(m_prompts.messages().size(), 1u);
    EXPECT_EQ(m_prompts.messages()[0].text,
              u"児童名簿が作成されていません！\r\n[設定変更]→[名簿設定]から， 児童名簿を設定してください。"_qs);
    EXPECT_EQ(m_prompts.messages()[0].caption, u"児童名簿未設定"_qs);
    // The two modes are switched on one at a time, so each has to hold back the warning alone. No
    // answer is queued for these sends, and the count must stay at the one message from before.
    GetConfig().setAdminMode(true);
    screen.send(WM_SCREEN_SHOWN);
    GetConfig().setAdminMode(false);
    GetConfig().setSpecialTeacherMode(true);
    screen.send(WM_SCREEN_SHOWN);
    GetConfig().setSpecialTeacherMode(false);
    EXPECT_EQ(m_prompts.messages().size(), 1u);
}

TEST_F(EntryScreenBaseTest, TheLogoutLearnsTheCurrentCell) {
    TestEntryScreen& screen = open();
    // Filled with other values first, so that an empty column and row -1 prove the screen wrote
    // its answer even without a current cell.
    CellStateQuery query{u"前の値"_qs, 5};
    screen.send(WM_SCREEN_CELLSTATE, &query);
    EXPECT_EQ(query.column, QString());
    EXPECT_EQ(query.row, -1);
    screen.selectCell(2);
    screen.send(WM_SCREEN_CELLSTATE, &query);
    EXPECT_EQ(query.column, u"得点1"_qs);
    EXPECT_EQ(query.row, 2);
}

// Three of the selections are made in turn, and each must release the button pressed before it.
// Two of them share the downward direction, so the pressed button has to be checked as well as the
// direction.
TEST_F(EntryScreenBaseTest, ADirectionButtonIsPressedAloneInItsGroup) {
    TestEntryScreen& screen = open();
    screen.SelectMoveDownBySide();
    EXPECT_TRUE(checked(screen, kMoveDownBySide));
    EXPECT_FALSE(checked(screen, kMoveRightScore));
    EXPECT_EQ(screen.grid().enterDirection(), controls::kDirDown);
    screen.SelectMoveRightOfFour();
    EXPECT_TRUE(checked(screen, kMoveRightScore));
    EXPECT_FALSE(checked(screen, kMoveDownBySide));
    EXPECT_EQ(screen.grid().enterDirection(), controls::kDirRight);
    screen.SelectMoveDown();
    EXPECT_TRUE(checked(screen, kMoveDownScore));
    EXPECT_FALSE(checked(screen, kMoveRightScore));
    EXPECT_EQ(screen.grid().enterDirection(), controls::kDirDown);
}

TEST_F(EntryScreenBaseTest, UnitStepButtonsStopAtTheEndsOfTheUnitChoice) {
    TestEntryScreen& screen = open();
    auto* units = screen.itemAs<QComboBox>(kUnitChoice);
    ASSERT_NE(units, nullptr);
    units->addItems({u"単元1"_qs, u"単元2"_qs, u"単元3"_qs});
    // With three units, index 0 has no previous, index 1 has both neighbours and index 2 has no
    // next.
    for (const auto& [index, previous, next] : {std::tuple{0, false, true}, {1, true, true}, {2, true, false}}) {
        units->setCurrentIndex(index);
        screen.UpdatePupilStepButtons();
        EXPECT_EQ(enabled(screen, kPreviousUnitButton), previous) << index;
        EXPECT_EQ(enabled(screen, kNextUnitButton), next) << index;
    }
    // The unit choice still stands at index 2, where a step back was allowed a moment ago, so the
    // empty roster alone disables both buttons.
    context().roster().Clear();
    screen.UpdatePupilStepButtons();
    EXPECT_FALSE(enabled(screen, kPreviousUnitButton));
    EXPECT_FALSE(enabled(screen, kNextUnitButton));

    auto* pretest = screen.itemAs<QAbstractButton>(kPretestCheck);
    // Ticked first, so that the update has something to take back.
    pretest->setChecked(true);
    screen.UpdatePretestCheck(kPretestCheck);
    EXPECT_FALSE(pretest->isChecked()) << "no unit of the class has a sub-test";
    EXPECT_FALSE(pretest->isEnabled());
}

TEST_F(EntryScreenBaseTest, TheLockEditorAndTheCriteriaPopupWhenTheyAreBuilt) {
    registerPlainScreens({200});
    TestEntryScreen& screen = open();
    // Neither dialog is registered yet, so the screen has nothing to open behind these buttons.
    EXPECT_FALSE(enabled(screen, kLockSettingsButton));
    EXPECT_FALSE(enabled(screen, kCriteriaButton));

    QStringList dialogs;
    // The dialog's owner is the entry screen, from which the subject code is read. It goes into
    // the recorded name, so the list shows both that the editor opened and for which subject; an
    // owner of another kind would give 0.
    app::RegisterScreen(kLockEditorDialog, {[&dialogs](platform::ui::Dialog& owner) {
                            auto* entry = dynamic_cast<CScoreEvalSetBase*>(&owner);
                            return std::make_unique<ClosingDialog>(
                                dialogs, u"lock editor %1"_qs.arg(entry ? entry->subjectCode() : 0));
                        }});
    app::RegisterScreen(kCriteriaPopupDialog, {[](platform::ui::Dialog&) {
                            return std::make_unique<platform::ui::Dialog>(kModalTemplate,
                                                                          platform::ui::WindowKind::Dialog);
                        }});
    // The screens made after the registration offer both.
    click(menu(), kClassReportButton);
    // Leaving the score page and coming back makes a new screen. The first one was made without
    // the dialogs, so it isn't used from here on.
    click(menu(), kScoreButton);
    auto* again = dynamic_cast<TestEntryScreen*>(shownScreen());
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(enabled(*again, kLockSettingsButton));
    again->SetSubjectCode(10);

    // An unsaved edit makes the lock button ask first. After OK the order is save, editor, reload,
    // and the undo steps are gone, since they would refer to the contents before the reload.
    again->edit();
    m_prompts.answerMessage(IDOK);
    click(*again, kLockSettingsButton);
    EXPECT_EQ(m_prompts.messages().back().buttons, platform::ui::MessageButtons::OkCancel);
    EXPECT_EQ(again->saves, 1) << "OK saves first";
    EXPECT_EQ(dialogs, QStringList{u"lock editor 10"_qs});
    EXPECT_EQ(again->reloads, 1);
    EXPECT_EQ(again->grid().undoStepCount(), 0);

    again->itemAs<QComboBox>(kUnitChoice)->addItems({u"単元1"_qs, u"単元2"_qs});
    // The second unit is chosen so that the index handed to the popup can't be confused with a
    // default of 0.
    again->itemAs<QComboBox>(kUnitChoice)->setCurrentIndex(1);
    click(*again, kCriteriaButton);
    platform::ui::Dialog* popup = m_frame->criteriaPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(again->criteriaUnit, 1);
    // The same button hides the popup but doesn't destroy it, so the pointer may still be used
    // here.
    click(*again, kCriteriaButton);
    EXPECT_FALSE(popup->isVisible());
    // Nothing is unsaved after the reload, so no question comes and no answer is queued.
    click(menu(), kClassReportButton);
    EXPECT_EQ(m_frame->criteriaPopup(), nullptr) << "another page than the entry pages drops it";
}

}  // namespace tests
