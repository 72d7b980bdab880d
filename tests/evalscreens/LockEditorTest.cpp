/*
 * Drives the dialog that locks and unlocks units by real clicks and keys, then compares three
 * things: the text in its grid, the unit rows stored in the archive, and the units of the loaded
 * class. A test opens the unit screen first, because the editor is built on the screen that is
 * shown. Edits stay in the grid until a save writes them, so many checks take the stored row
 * before the edit and again after it. Answers to message boxes are queued before the action that
 * asks, and a modal run of the dialog is replaced by a function set beforehand.
 */
#include "app/CMainFrame.h"
#include "app/CScoreEvalSetBase.h"
#include "classcontext/CClassContext.h"
#include "evalscreens/CEvLockEdit.h"
#include "evalscreens/LockEditIds.h"
#include "platform/ui/Dialog.h"
#include "scores/ScoreScreenIds.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreFaults.h"
#include "tests/evalscreens/EntryDialogFixture.h"
#include "tests/support/FailingWrites.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace evalscreens::lockedit;
using evalscreens::CEvLockEdit;
using platform::ui::IDCANCEL;
using platform::ui::IDNO;
using platform::ui::IDYES;

namespace tests {

namespace {

// Each text holds a whole element with both its tags, so a search in a unit's stored row cannot
// confuse the two flags. Swapping the open text for the locked one in a row taken earlier gives
// the exact row expected after a save.
const QString kScoreLocked = u"<得点ロックフラグ>1</得点ロックフラグ>"_qs;
const QString kScoreOpen = u"<得点ロックフラグ>0</得点ロックフラグ>"_qs;
const QString kAttitudeLocked = u"<関意態ロックフラグ>1</関意態ロックフラグ>"_qs;
const QString kAttitudeOpen = u"<関意態ロックフラグ>0</関意態ロックフラグ>"_qs;

// Works on the units K1 to K3 of subject 10, of which K2 starts with its score locked, and on S1
// of subject 30, which is out on another computer.
class LockEditorTest : public EntryDialogTest {
protected:
    // The lock editor of the shown screen for the subject, made as a modeless window so that the test can look at
    // it while it is open.
    std::unique_ptr<CEvLockEdit> openEditor(int subject = 10) {
        auto editor = std::make_unique<CEvLockEdit>(shownScreen());
        // The subject is set before create() in each test that builds the editor itself or through
        // this helper.
        editor->SetSubject(subject);
        // An EXPECT, because gtest's ASSERT macros return without a value and cannot stand in a
        // function that returns one.
        EXPECT_TRUE(editor->create());
        editor->show();
        return editor;
    }
    static void press(CEvLockEdit& editor, int buttonId) {
        auto* button = editor.itemAs<QAbstractButton>(buttonId);
        // A failed ASSERT leaves only this helper; the calling test goes on with the failure
        // recorded.
        ASSERT_NE(button, nullptr) << buttonId;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Joins name, score box and attitude box. The first digit of a box is its tick: K2, stored
    // with score 1 and attitude 0, reads 単元K2|11|01, while the boxes of a subject that is taken
    // out read 00.
    static QString row(CEvLockEdit& editor, int r) {
        return cellAt(editor.grid(), kNameColumn, r) + u'|' + cellAt(editor.grid(), kScoreColumn, r) + u'|' +
               cellAt(editor.grid(), kAttitudeColumn, r);
    }
    // Takes the grid from top to bottom, so one comparison checks the number of units and their
    // order as well as their boxes.
    static QStringList rows(CEvLockEdit& editor) {
        QStringList all;
        for (int r = 0; r < editor.grid().GetRowCount(); ++r) {
            all << row(editor, r);
        }
        return all;
    }
    static void choose(CEvLockEdit& editor, const QString& subjectName) {
        auto* choice = editor.itemAs<QComboBox>(kSubjectChoice);
        const int index = choice->findText(subjectName);
        ASSERT_GE(index, 0) << subjectName.toStdString();
        choice->setCurrentIndex(index);
        // Qt emits activated only when a user picks an entry, not on setCurrentIndex, so the
        // signal is sent by hand.
        emit choice->activated(index);
    }
    // Looks the unit up at each call, so a check after a save sees the units as read again and not
    // through a pointer taken earlier. The result can be null.
    const classcontext::_stClassUnit* unit(const QString& code) { return context().units().FindUnit(code); }
};

}  // namespace

TEST_F(LockEditorTest, ShowsTheSubjectsUsedUnitsInOrderWithTheirTwoLocks) {
    openUnitScreen();
    // Done before the editor opens, so K3 has a different attitude box from K1 and a mix-up of the
    // two columns or of the rows would show.
    setAttitudeLock(u"K3"_qs, true);
    auto editor = openEditor();

    EXPECT_EQ(editor->windowTitle(), u"単元ごとのロックの編集"_qs);
    EXPECT_EQ(rows(*editor), (QStringList{u"単元K1|01|01"_qs, u"単元K2|11|01"_qs, u"単元K3|01|11"_qs}))
        << "the unused unit and the other subject's unit are not listed";
    EXPECT_EQ(editor->grid().column(kAttitudeColumn)->name, u"関意態"_qs);
    auto* choice = editor->itemAs<QComboBox>(kSubjectChoice);
    EXPECT_EQ(choice->currentText(), u"国語"_qs);
    EXPECT_EQ(choice->count(), static_cast<int>(context().subjectButtons().size()));
    EXPECT_TRUE(editor->item(kExternalWorkLabel)->isHidden());
    EXPECT_TRUE(editor->item(kSaveAndCloseButton)->isHidden());
    for (const int id : {kScoreLockAll, kScoreUnlockAll, kAttitudeLockAll, kAttitudeUnlockAll, kApplyButton}) {
        EXPECT_TRUE(editor->item(id)->isEnabled()) << id;
    }
    savePicture(*editor, u"lock_editor"_qs);

    CEvLockEdit english(shownScreen());
    english.SetSubject(50);
    ASSERT_TRUE(english.create());
    // The name of the grid's column depends on the subject, 態度 here and 関意態 for subject 10, while
    // the heading checked below keeps 関意態 for both.
    EXPECT_EQ(english.grid().column(kAttitudeColumn)->name, u"態度"_qs);
    EXPECT_EQ(english.grid().GetRowCount(), 0) << "a subject without used units shows an empty grid";
    EXPECT_EQ(english.itemText(kAttitudeHeader), u"関意態"_qs);
}

TEST_F(LockEditorTest, OneUnitsAttitudeBoxChangesOnlyThatUnitsRowInTheFile) {
    openUnitScreen();
    const QString k1 = storedUnitRow(u"K1"_qs);
    const QString k2 = storedUnitRow(u"K2"_qs);
    const QString k3 = storedUnitRow(u"K3"_qs);
    // Without both flags at 0 the replacement below would change nothing, and a save that wrote
    // nothing would pass.
    ASSERT_TRUE(k1.contains(kAttitudeOpen) && k1.contains(kScoreOpen)) << k1.toStdString();
    auto editor = openEditor();

    clickCellAt(editor->grid(), kAttitudeColumn, 0);
    EXPECT_EQ(row(*editor, 0), u"単元K1|01|11"_qs);
    press(*editor, kApplyButton);

    // QString::replace works in place, hence the copy of k1. Comparing the whole row also shows
    // that the score flag and all other fields were left alone.
    EXPECT_EQ(storedUnitRow(u"K1"_qs), QString(k1).replace(kAttitudeOpen, kAttitudeLocked));
    EXPECT_EQ(storedUnitRow(u"K2"_qs), k2);
    EXPECT_EQ(storedUnitRow(u"K3"_qs), k3);
    EXPECT_FALSE(editor->hasChanges());
    EXPECT_TRUE(editor->isVisible()) << "適用 stays";
    // Stops the test here if the unit is gone, since the next lines dereference the pointer.
    ASSERT_NE(unit(u"K1"_qs), nullptr);
    EXPECT_TRUE(unit(u"K1"_qs)->attitudeLocked) << "the class's units are read again";
    EXPECT_FALSE(unit(u"K1"_qs)->scoreLocked);
    EXPECT_TRUE(m_prompts.messages().empty());
}

TEST_F(LockEditorTest, TheBulkButtonsAndTheWaysOfClosing) {
    // One bulk button, one way of closing and one answer for each case.
    struct Case {
        const char* name;
        int bulk;
        std::function<void(CEvLockEdit&)> close;
        int answer;
        bool closed;
        QStringList stored;  // the stored score and attitude flags of K1 to K3 afterwards
    };
    const auto closeButton = [](CEvLockEdit& e) { press(e, evalscreens::lockedit::kCloseButton); };
    const auto closeBox = [](CEvLockEdit& e) { e.close(); };
    const auto escape = [](CEvLockEdit& e) { QTest::keyClick(&e, Qt::Key_Escape); };
    // Score digit first, then attitude: K2 alone starts with a locked score. That is why unlocking
    // all scores still counts as a change in the third case.
    const QStringList unchanged = {u"00"_qs, u"10"_qs, u"00"_qs};
    // Yes stores the bulk change and leaves the other flag as it was: locking all attitudes turns
    // 00, 10, 00 into 01, 11, 01. No closes without storing, and Cancel keeps the editor open with
    // its changes.
    const Case cases[] = {
        {"全ロック, 閉じる, Yes", kScoreLockAll, closeButton, IDYES, true, {u"10"_qs, u"10"_qs, u"10"_qs}},
        {"関意態 全ロック, 閉じる, No", kAttitudeLockAll, closeButton, IDNO, true, unchanged},
        {"全ロック解除, 閉じる, Cancel", kScoreUnlockAll, closeButton, IDCANCEL, false, unchanged},
        {"関意態 全ロック, close box, Yes", kAttitudeLockAll, closeBox, IDYES, true, {u"01"_qs, u"11"_qs, u"01"_qs}},
        {"全ロック, Esc, Cancel", kScoreLockAll, escape, IDCANCEL, false, unchanged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the initial class again; the second one expects K1 at 00 although
        // the first stored 10.
        openUnitScreen();
        auto editor = openEditor();
        press(*editor, c.bulk);
        EXPECT_TRUE(editor->hasChanges());
        // The messages add up over the cases, so the check is for one more than before.
        const size_t asked = m_prompts.messages().size();
        // Queued first, because the question is asked and answered while the close call below is
        // still running.
        m_prompts.answerMessage(c.answer);
        c.close(*editor);

        // An ASSERT, since the lines after it read the last message and would otherwise look at
        // one from an earlier case.
        ASSERT_EQ(m_prompts.messages().size(), asked + 1);
        EXPECT_EQ(m_prompts.messages().back().text, u"データが編集されています。保存しますか？"_qs);
        EXPECT_EQ(m_prompts.messages().back().caption, u"保存確認"_qs);
        EXPECT_EQ(m_prompts.messages().back().buttons, platform::ui::MessageButtons::YesNoCancel);
        EXPECT_EQ(editor->isVisible(), !c.closed);
        EXPECT_EQ(editor->hasChanges(), !c.closed);
        QStringList stored;
        for (const QString& code : {u"K1"_qs, u"K2"_qs, u"K3"_qs}) {
            const QString text = storedUnitRow(code);
            stored << QString(text.contains(kScoreLocked) ? u'1' : u'0') +
                          (text.contains(kAttitudeLocked) ? u'1' : u'0');
        }
        EXPECT_EQ(stored, c.stored) << stored.join(u',').toStdString();
        if (c.closed) {
            // The result is 1 after Yes and after No alike, so it tells that the editor was
            // closed, not that something was saved.
            EXPECT_EQ(editor->result(), 1);
        }
    }
    EXPECT_TRUE(m_prompts.allAnswersUsed());
}

TEST_F(LockEditorTest, ASubjectOutOnAnotherComputerShowsEveryBoxFixedAndOffersNoSaving) {
    openUnitScreen();
    context().SelectSubject(30);
    auto editor = openEditor(30);
    EXPECT_TRUE(editor->isTakenOut());
    EXPECT_EQ(rows(*editor), QStringList{u"単元S1|00|00"_qs});
    EXPECT_FALSE(editor->item(kExternalWorkLabel)->isHidden());
    for (const int id :
         {kScoreLockAll, kScoreUnlockAll, kAttitudeLockAll, kAttitudeUnlockAll, kApplyButton, kSaveAndCloseButton}) {
        EXPECT_FALSE(editor->item(id)->isEnabled()) << id;
    }
    // Clicks the box itself, because disabled buttons alone would not prove that the grid refuses
    // the change.
    clickCellAt(editor->grid(), kScoreColumn, 0);
    EXPECT_EQ(row(*editor, 0), u"単元S1|00|00"_qs) << "the box cannot be changed";
    EXPECT_FALSE(editor->hasChanges());
    savePicture(*editor, u"lock_editor_taken_out"_qs);

    // No answer is queued: with nothing changed, closing has nothing to ask.
    press(*editor, evalscreens::lockedit::kCloseButton);
    EXPECT_FALSE(editor->isVisible()) << "閉じる still closes";
    EXPECT_TRUE(m_prompts.messages().empty());
}

TEST_F(LockEditorTest, ASubjectWithoutTestsHasNoAttitudeLockToSet) {
    struct Case {
        const char* name;
        int kind;
        bool attitudeOffered;
    };
    for (const Case c : {Case{"test kind 99", 99, false}, Case{"a test of kind 1", 1, true}}) {
        SCOPED_TRACE(c.name);
        openUnitScreen();
        classcontext::ClassTestList& tests = context().tests();
        // Empties the list so that the test added below is the subject's only one and its kind
        // alone decides the outcome.
        tests.Clear();
        classcontext::_stClassTestInfo test;
        test.testCode = u"T10"_qs;
        test.subjectCode = 10;
        test.termCode = 0;
        test.testKind = c.kind;
        tests.AddTest(test);
        auto editor = openEditor();

        for (const int id : {kAttitudeLockGroup, kAttitudeLockAll, kAttitudeUnlockAll}) {
            EXPECT_EQ(editor->item(id)->isHidden(), !c.attitudeOffered) << id;
        }
        EXPECT_FALSE(editor->item(kScoreLockGroup)->isHidden());
        EXPECT_EQ(editor->grid().GetCell(kAttitudeColumn, 0)->hasFlag(controls::kCellDisabled), !c.attitudeOffered);
        // Both boxes of K1 are clicked in both cases. With kind 99 only the score changes, 01|01
        // to 11|01; with kind 1 both do, giving 11|11.
        clickCellAt(editor->grid(), kAttitudeColumn, 0);
        clickCellAt(editor->grid(), kScoreColumn, 0);
        EXPECT_EQ(row(*editor, 0), c.attitudeOffered ? u"単元K1|11|11"_qs : u"単元K1|11|01"_qs);
        if (!c.attitudeOffered) {
            savePicture(*editor, u"lock_editor_without_tests"_qs);
        }
        // The score was changed in either case, so closing asks; No drops the change.
        m_prompts.answerMessage(IDNO);
        press(*editor, evalscreens::lockedit::kCloseButton);
    }
}

TEST_F(LockEditorTest, AnotherSubjectAsksAboutTheChangesAndCancelKeepsThem) {
    openUnitScreen();
    auto editor = openEditor();
    clickCellAt(editor->grid(), kScoreColumn, 0);

    m_prompts.answerMessage(IDCANCEL);
    // The helper has already moved the combo box to 算数 when the question comes, so finding 国語 in
    // it afterwards shows that the editor put the old choice back.
    choose(*editor, u"算数"_qs);
    EXPECT_EQ(editor->itemAs<QComboBox>(kSubjectChoice)->currentText(), u"国語"_qs);
    EXPECT_EQ(editor->subjectCode(), 10);
    EXPECT_EQ(row(*editor, 0), u"単元K1|11|01"_qs);
    EXPECT_TRUE(editor->hasChanges());
    EXPECT_EQ(context().screen().currentSubjectCode, 10);

    m_prompts.answerMessage(IDNO);
    choose(*editor, u"算数"_qs);
    EXPECT_EQ(editor->subjectCode(), 30);
    EXPECT_EQ(rows(*editor), QStringList{u"単元S1|00|00"_qs});
    EXPECT_EQ(context().screen().currentSubjectCode, 30) << "the chosen subject becomes the current one";
    EXPECT_TRUE(storedUnitRow(u"K1"_qs).contains(kScoreOpen)) << "No drops the change";
    EXPECT_TRUE(m_prompts.allAnswersUsed());
}

TEST_F(LockEditorTest, AFailedSaveKeepsTheChangesAndTheFileAsItWas) {
    openUnitScreen();
    const QString k1 = storedUnitRow(u"K1"_qs);
    auto editor = openEditor();
    clickCellAt(editor->grid(), kScoreColumn, 0);
    {
        // The fault lasts only to the end of this block. The save by 適用 fails, while the two saves
        // further down go through.
        const store::ScopedStoreFault fault(Failing({store::StoreWrite::Update, m_archive, u"class.xml"_qs, {}, 2}));
        m_prompts.answerMessage();
        press(*editor, kApplyButton);
    }
    EXPECT_EQ(m_prompts.messages().size(), 1u) << "the failed save is told";
    EXPECT_TRUE(editor->hasChanges());
    EXPECT_TRUE(editor->isEnabled());
    EXPECT_EQ(row(*editor, 0), u"単元K1|11|01"_qs);
    EXPECT_FALSE(unit(u"K1"_qs)->scoreLocked) << "the class's units are not read again";
    // Another screen's save (or the logout's) writes nothing of it.
    ASSERT_EQ(store::MyXmlRWApp::SaveXML(m_archive, u"class.xml"_qs), 0);
    // Had the failed save left its change in the loaded document, the save just made would have
    // carried it into the file.
    EXPECT_EQ(storedUnitRow(u"K1"_qs), k1);

    // The changes are still there to be saved on closing.
    m_prompts.answerMessage(IDYES);
    press(*editor, evalscreens::lockedit::kCloseButton);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(storedUnitRow(u"K1"_qs), QString(k1).replace(kScoreOpen, kScoreLocked));
}

TEST_F(LockEditorTest, TheEntryScreensOfferItAndShowTheUnitLockedAfterwards) {
    scores::CScoreSubject& screen = openUnitScreen();
    ASSERT_TRUE(screen.item(app::kLockSettingsButton)->isEnabled());
    EXPECT_TRUE(screen.item(app::kCriteriaButton)->isEnabled());
    EXPECT_FALSE(screen.itemAs<QAbstractButton>(app::kLockCheck)->isChecked());

    QStringList seen;
    // Stands in for the modal loop: it gets the dialog, works it to its end and returns the result
    // the caller of the dialog receives.
    platform::ui::Dialog::setModalRunner([&seen](platform::ui::Dialog& dialog) {
        auto* editor = dynamic_cast<CEvLockEdit*>(&dialog);
        if (!editor) {
            // The function must return a value, so it records the failure and cancels the dialog
            // instead of using an ASSERT.
            ADD_FAILURE() << "another modal dialog: " << dialog.templateId();
            return IDCANCEL;
        }
        seen << QString::number(editor->subjectCode()) << rows(*editor);
        clickCellAt(editor->grid(), kScoreColumn, 0);
        press(*editor, kApplyButton);
        press(*editor, evalscreens::lockedit::kCloseButton);
        return editor->result();
    });
    QTest::mouseClick(screen.itemAs<QAbstractButton>(app::kLockSettingsButton), Qt::LeftButton);
    // The function refers to a local variable of this test, so it is taken away as soon as the
    // click has returned.
    platform::ui::Dialog::setModalRunner({});
    settle();

    EXPECT_EQ(seen, (QStringList{u"10"_qs, u"単元K1|01|01"_qs, u"単元K2|11|01"_qs, u"単元K3|01|01"_qs}));
    // Fetches the shown screen anew rather than relying on the reference taken before the edit.
    auto* shown = dynamic_cast<scores::CScoreSubject*>(shownScreen());
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->itemAs<QAbstractButton>(app::kLockCheck)->isChecked()) << "K1 is shown locked";
    EXPECT_TRUE(shown->grid().GetCell(u"観点1"_qs, 0)->hasFlag(controls::kCellLocked));

    // The tally screens offer the lock editor too.
    for (const int key : {Qt::Key_Down, Qt::Key_End}) {
        // Looked up in each round, because changing the mode may put another screen in place.
        auto* modes = dynamic_cast<platform::ui::Dialog*>(shownScreen())->itemAs<QComboBox>(scores::kInputModeChoice);
        ASSERT_NE(modes, nullptr);
        QTest::keyClick(modes, static_cast<Qt::Key>(key));
        settle();
        EXPECT_TRUE(shownScreen()->item(app::kLockSettingsButton)->isEnabled()) << key;
    }
}

TEST_F(LockEditorTest, AClassThatCannotBeReadLogsOutAndTheScreenGoesNoFurther) {
    scores::CScoreSubject& screen = openUnitScreen();
    // Points the open class at a path with no file, so the failure comes when the button is
    // pressed and not when the class is opened.
    context().SetArchivePath(m_archive + u".gone"_qs);
    bool ran = false;
    platform::ui::Dialog::setModalRunner([&ran](platform::ui::Dialog&) {
        ran = true;
        return IDCANCEL;
    });
    // One message for one event: the logout that follows does not tell again that it could not save the class.
    m_prompts.answerMessage();
    QTest::mouseClick(screen.itemAs<QAbstractButton>(app::kLockSettingsButton), Qt::LeftButton);
    platform::ui::Dialog::setModalRunner({});
    settle();

    // The flag proves that no modal dialog was started at all, which the message count alone would
    // not tell.
    EXPECT_FALSE(ran) << "the editor is not shown";
    ASSERT_EQ(m_prompts.messages().size(), 1u);
    EXPECT_EQ(m_prompts.messages().front().text, u"XMLが存在しなかったためログアウトします。"_qs);
    EXPECT_FALSE(m_frame->IsClassOpen());
    EXPECT_EQ(shownScreen(), nullptr) << "no entry screen is opened again for the closed class";
}

}  // namespace tests
