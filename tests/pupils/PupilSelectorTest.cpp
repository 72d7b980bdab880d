/*
 * Checks how a dialog that edits one pupil at a time follows its selector, in which a name list, a
 * spin, a number edit and two buttons all choose the same current pupil. A small editor derived
 * from the dialog base logs the loads and saves requested of it. The fixtures open a class from
 * roster rows, and the tests then drive the controls with Qt events and compare the current pupil,
 * the number shown and the log. Spin steps and name choices settle later, so events are processed
 * or waited for before checking. Answers to questions are queued before the action that asks.
 */
#include "common/MessageCaptions.h"
#include "platform/ui/CharacterLimit.h"
#include "platform/ui/HeldInput.h"
#include "platform/ui/Notifications.h"
#include "pupils/CChildSelectBaseDlg.h"
#include "tests/classdata/FixtureClass.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TypeAhead.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace controls;
using namespace pupils;
using platform::ui::IDCANCEL;
using platform::ui::IDNO;
using platform::ui::IDYES;

namespace {

constexpr int kEditorDialog = 9911;
// StartSelector receives these ids, and the tests use the same ones to fetch the closing buttons
// through item().
const ChildSelectControlIds kIds = {{102, 101, 103, 105, 104}, 106, 107, 108};

// Attendance numbers 1, 2 and 5 among the active pupils, entered in another order; the pupil with 3 has
// transferred out.
QString roster() {
    // A row starts with the pupil id and the attendance number, and ends with the name and whether
    // the pupil has transferred out. By number the active ids run 11, 12, 10, which differs from
    // the entry order 10, 11, 12.
    return tests::PupilRow(10, 5, u"1"_qs, u"江口 五郎"_qs, false) +
           tests::PupilRow(11, 1, u"2"_qs, u"青木 一郎"_qs, false) +
           tests::PupilRow(12, 2, u"3"_qs, u"石田 二郎"_qs, false) +
           tests::PupilRow(13, 3, u"4"_qs, u"上野 三郎"_qs, true);
}

// A per-pupil editor that writes down what the base asks of it; its edits are "unsaved" while dirty.
class PupilEditor : public CChildSelectBaseDlg {
public:
    PupilEditor(int pupilId, classcontext::CClassContext* context)
        : CChildSelectBaseDlg(kEditorDialog, platform::ui::WindowKind::Dialog, nullptr, pupilId, context) {}

    // Entries are in call order, such as "load 12" or "save", so comparing the whole list also
    // shows that nothing was loaded or saved in excess.
    QStringList log;
    bool dirty = false;
    bool saveFails = false;

    NumberEdit& edit() { return selector().numberEdit(); }
    QString number() { return edit().text(); }

protected:
    // The selector is started only if the base set itself up. Opening the dialog then leads to the
    // first load entry in the log.
    bool onInitDialog() override { return CChildSelectBaseDlg::onInitDialog() && StartSelector(kIds); }
    // A newly loaded pupil has no edits, so loading clears dirty. Tests that want another question
    // must set it again.
    void LoadPupil() override {
        log << u"load "_qs + QString::number(currentPupilId());
        dirty = false;
    }
    // The attempt is logged before it can fail, so refused saves are counted too. On failure dirty
    // stays set and the edits still count as unsaved.
    bool Save() override {
        log << u"save"_qs;
        if (saveFails) {
            return false;
        }
        dirty = false;
        return true;
    }
    // The base goes by this answer when it decides whether to ask about saving, so setting dirty
    // is enough to stand for an edit.
    bool IsUnchanged() override { return !dirty; }
};

class PupilSelectorTest : public tests::OpenClassTest {
protected:
    void SetUp() override {
        OpenClassTest::SetUp();
        tests::FixtureClassOptions o;
        o.rosterRows = roster();
        openClass(o);
    }
    void TearDown() override {
        // The editor was given a raw pointer to the class context, so it is destroyed before the
        // base takes the class down.
        editor.reset();
        OpenClassTest::TearDown();
    }

    // Replaces the dialog from the previous call, so a reference returned earlier must not be used
    // afterwards. Loops over cases rely on this for a fresh dialog every time.
    PupilEditor& open(int pupilId) {
        editor = std::make_unique<PupilEditor>(pupilId, context.get());
        EXPECT_TRUE(editor->create());
        editor->show();
        return *editor;
    }
    // The user types into the number edit and leaves it.
    void typeAndLeave(const QString& text) {
        editor->edit().setText(text);
        // The event is sent straight to the edit and handled before the call returns, so the
        // result does not depend on the window really having the focus.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(&editor->edit(), &out);
    }
    void typeAndEnter(const QString& text) {
        editor->edit().setText(text);
        QTest::keyClick(&editor->edit(), Qt::Key_Return);
    }
    // The user picks another name; the choice settles after the combo box's delay.
    void chooseName(int steps) {
        // Positive steps go down the list and negative ones up. The keys come faster than the
        // notice, so several steps settle as one choice, and the wait below gives that up to two
        // seconds.
        CExComboBox& combo = editor->selector().nameCombo();
        for (int i = 0; i < std::abs(steps); ++i) {
            QTest::keyClick(&combo, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !combo.isDelayedNoticePending(); }, 2000));
    }
    // Reads the choice from the class context rather than from the dialog, which is where other
    // screens would find it.
    int storedCurrentPupil() const { return context->screen().values.Number(classcontext::kRowCurrentPupil); }

    std::unique_ptr<PupilEditor> editor;
};

QStringList names(const CExComboBox& combo) {
    QStringList out;
    for (int i = 0; i < combo.count(); ++i) {
        out << combo.itemText(i);
    }
    return out;
}

}  // namespace

TEST_F(PupilSelectorTest, TheSelectorListsTheActivePupilsByNumberWithoutReorderingTheRoster) {
    PupilEditor& e = open(12);
    CChildGroupCtrl& s = e.selector();
    EXPECT_EQ(names(s.nameCombo()), (QStringList{u"青木 一郎"_qs, u"石田 二郎"_qs, u"江口 五郎"_qs}));
    // Pupil 12 has number 2, the second of 1, 2 and 5, hence index 1 in both the selector and the
    // list.
    EXPECT_EQ(s.currentIndex(), 1);
    EXPECT_EQ(s.nameCombo().GetCurSel(), 1);
    EXPECT_EQ(e.number(), u"2"_qs);
    // The spin's range spans the attendance numbers, 1 to 5, not the count of three pupils, so it
    // includes numbers no active pupil has.
    EXPECT_EQ(s.spin().lower(), 1);
    EXPECT_EQ(s.spin().upper(), 5);
    EXPECT_EQ(s.spin().accel(), (std::vector<platform::ui::SpinAccel>{{1, 1}})) << "every step one pupil";
    EXPECT_EQ(platform::ui::characterLimit(e.edit()), kPupilNumberLength);
    EXPECT_TRUE(s.prevButton().isEnabled() && s.nextButton().isEnabled());
    EXPECT_EQ(e.log, QStringList{u"load 12"_qs});
    EXPECT_TRUE(e.isLoaded());

    std::vector<int> rosterOrder;
    // The list sorted by number must be a separate one: the roster still gives 10 first, although
    // that pupil is last in the selector.
    for (const classcontext::_stPupilInfo* p : context->roster().ActivePupils()) {
        rosterOrder.push_back(p->pupilId);
    }
    EXPECT_EQ(rosterOrder, (std::vector<int>{10, 11, 12})) << "the shared list keeps its entry order";
}

TEST_F(PupilSelectorTest, APupilNotOnTheRosterGivesTheFirstByNumber) {
    // No pupil has id 99, so the dialog falls back to the lowest number, which is id 11, and not
    // to the pupil entered first, id 10.
    PupilEditor& e = open(99);
    EXPECT_EQ(e.currentPupilId(), 11);
    EXPECT_EQ(e.number(), u"1"_qs);
    EXPECT_FALSE(e.selector().prevButton().isEnabled());
    EXPECT_TRUE(e.selector().nextButton().isEnabled());
}

TEST_F(PupilSelectorTest, ATypedNumberChoosesItsPupilOrGivesWayToTheCurrentOne) {
    struct Case {
        const char* name;
        QString typed;
        bool enter;
        int pupil;
        QString shown;
    };
    // Every case starts at pupil 12. An expected pupil of 12 means the text is refused and the
    // edit returns to "2"; otherwise the number is shown in plain form, so "０１" becomes "1".
    const Case cases[] = {
        {"a number nobody has", u"3"_qs, false, 12, u"2"_qs},  // 3 belongs to a transferred pupil
        {"a number out of range", u"9"_qs, true, 12, u"2"_qs},
        {"not a number", u"x"_qs, false, 12, u"2"_qs},
        {"a pupil's number, leaving the edit", u"5"_qs, false, 10, u"5"_qs},
        {"a pupil's number and Enter", u"01"_qs, true, 11, u"1"_qs},
        // With the input method on.
        {"a full-width number, leaving the edit", u"５"_qs, false, 10, u"5"_qs},
        {"a full-width number and Enter", u"０１"_qs, true, 11, u"1"_qs},
        {"a full-width number nobody has", u"３"_qs, true, 12, u"2"_qs},
    };
    for (const Case& c : cases) {
        PupilEditor& e = open(12);
        // Drops the entry from opening the dialog, so the log shows just what the typed number
        // caused: one load, or nothing.
        e.log.clear();
        c.enter ? typeAndEnter(c.typed) : typeAndLeave(c.typed);
        EXPECT_EQ(e.currentPupilId(), c.pupil) << c.name;
        EXPECT_EQ(e.number(), c.shown) << c.name;
        EXPECT_EQ(e.log, c.pupil == 12 ? QStringList() : QStringList{u"load "_qs + QString::number(c.pupil)}) << c.name;
        EXPECT_TRUE(e.isVisible()) << c.name << ": Enter closes nothing";
        if (c.pupil != 12) {
            EXPECT_EQ(storedCurrentPupil(), c.pupil) << c.name << ": the other screens see the choice";
        }
    }
}

TEST_F(PupilSelectorTest, TheButtonsStopAtTheEndsAndHandTheFocusOver) {
    PupilEditor& e = open(12);
    CChildGroupCtrl& s = e.selector();
    // The button needs the focus first, because the test is about where it goes when the click
    // reaches the last pupil and disables the button.
    s.nextButton().setFocus();
    s.nextButton().Click();
    EXPECT_EQ(e.currentPupilId(), 10);
    EXPECT_EQ(e.number(), u"5"_qs);
    EXPECT_FALSE(s.nextButton().isEnabled());
    EXPECT_EQ(e.focusWidget(), &s.prevButton());

    // Two clicks go from number 5 over 2 to 1. The first button is then disabled in its turn and
    // the focus moves back to the next button.
    s.prevButton().Click();
    s.prevButton().Click();
    EXPECT_EQ(e.currentPupilId(), 11);
    EXPECT_FALSE(s.prevButton().isEnabled());
    EXPECT_EQ(e.focusWidget(), &s.nextButton());
    EXPECT_EQ(e.log, (QStringList{u"load 12"_qs, u"load 10"_qs, u"load 12"_qs, u"load 11"_qs}));
    EXPECT_EQ(s.nameCombo().GetCurSel(), 0);
    EXPECT_EQ(storedCurrentPupil(), 11);
}

TEST_F(PupilSelectorTest, TheSpinStepsFromPupilToPupilOverGapsInTheNumbers) {
    PupilEditor& e = open(12);
    platform::ui::SpinButton& spin = e.selector().spin();
    // The spin itself goes from 2 to 3, which belongs to a transferred pupil. Once events have
    // run, the selector has moved on to the next active number, 5.
    spin.Step(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(e.currentPupilId(), 10);
    EXPECT_EQ(e.number(), u"5"_qs) << "not the 3 the spin stepped to";

    // At the upper end nothing changes, and the log compared below has no second load of pupil 10.
    spin.Step(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(e.currentPupilId(), 10) << "the end of the list";
    EXPECT_EQ(e.number(), u"5"_qs);

    // Downwards the gap is crossed the same way: 5 steps to 4, which nobody has, and ends at 2.
    spin.Step(-1);
    QCoreApplication::processEvents();
    EXPECT_EQ(e.currentPupilId(), 12);
    EXPECT_EQ(e.number(), u"2"_qs);
    EXPECT_EQ(e.log, (QStringList{u"load 12"_qs, u"load 10"_qs, u"load 12"_qs}));
}

// A class file giving 石田 and 木村 one number: the spin steps through every pupil in the list's order, each once,
// up and down, and stops at the ends.
class SharedNumberSelectorTest : public PupilSelectorTest {
protected:
    void SetUp() override {
        // Calls the class fixture directly and passes over PupilSelectorTest::SetUp, which would
        // open the class with the roster that lacks the fifth pupil.
        tests::OpenClassTest::SetUp();
        tests::FixtureClassOptions o;
        o.rosterRows = roster() + tests::PupilRow(14, 2, u"5"_qs, u"木村 六郎"_qs, false);
        openClass(o);
    }
};

TEST_F(SharedNumberSelectorTest, TheSpinStepsThroughEachPupilOfTheNumber) {
    PupilEditor& e = open(11);
    CChildGroupCtrl& s = e.selector();
    const QStringList listed = names(s.nameCombo());
    ASSERT_EQ(listed.size(), 4);
    // Pupils are told apart by name here, because two of them show the same number.
    const auto shown = [&] { return s.nameCombo().itemText(s.nameCombo().GetCurSel()); };
    QStringList up = {shown()};
    // Four pupils allow three moves, so the fourth step pushes against the end and the last name
    // is expected twice.
    for (int i = 0; i < 4; ++i) {
        s.spin().Step(1);
        QCoreApplication::processEvents();
        up << shown();
    }
    QStringList expectedUp = listed;
    expectedUp << listed.back();  // the end of the list
    EXPECT_EQ(up, expectedUp);
    QStringList down = {shown()};
    for (int i = 0; i < 4; ++i) {
        s.spin().Step(-1);
        QCoreApplication::processEvents();
        down << shown();
    }
    // The way down starts at the last pupil, so the expected names are the list reversed, with the
    // first name repeated for the step past the start.
    QStringList expectedDown(listed.rbegin(), listed.rend());
    expectedDown << listed.front();
    EXPECT_EQ(down, expectedDown);
}

// Clicks on the spin's arrows and keys into the number, struck faster than the dialog answers (all queued before the
// first is delivered): each lands as it would had the dialog answered each in turn, the number the spin stepped to
// over a gap corrected before the next click or key.
TEST_F(PupilSelectorTest, ClicksAndKeysAheadOfASpinStepLandInTurn) {
    enum class Strike { Up, Down, Backspace, One, Enter };
    struct Case {
        const char* name;
        // This is a pupil id, not an attendance number: 10 starts at number 5, 12 at 2 and 11 at
        // 1.
        int from;
        std::vector<Strike> strikes;
        int pupil;
        QString shown;
        QStringList loads;
    };
    // In the second case the step from 2 lands on 3 and is corrected to 5, so the digit makes
    // "51". A key handled before the correction would have followed the 3. Without Enter the typed
    // text stays unapplied, so the pupil is still 10.
    const Case cases[] = {
        {"two steps down over the gap", 10, {Strike::Down, Strike::Down}, 11, u"1"_qs, {u"load 12"_qs, u"load 11"_qs}},
        {"a digit after a step over the gap", 12, {Strike::Up, Strike::One}, 10, u"51"_qs, {u"load 10"_qs}},
        {"a number typed over the step's, not yet applied",
         12,
         {Strike::Up, Strike::Backspace, Strike::One},
         10,
         u"1"_qs,
         {u"load 10"_qs}},
        {"a number typed over the step's and Enter",
         12,
         {Strike::Up, Strike::Backspace, Strike::One, Strike::Enter},
         11,
         u"1"_qs,
         {u"load 10"_qs, u"load 11"_qs}},
        {"a step without a gap, then a digit", 11, {Strike::Up, Strike::One}, 12, u"21"_qs, {u"load 12"_qs}},
    };
    for (const Case& c : cases) {
        PupilEditor& e = open(c.from);
        e.log.clear();
        NumberEdit& edit = e.edit();
        edit.setFocus();
        QToolButton* up = nullptr;
        QToolButton* down = nullptr;
        // The arrows are found as child buttons and told apart by arrow type, so the clicks take
        // the same way as a user's.
        for (QToolButton* arrow : e.selector().spin().findChildren<QToolButton*>()) {
            (arrow->arrowType() == Qt::UpArrow ? up : down) = arrow;
        }
        ASSERT_TRUE(up && down);
        std::vector<tests::Stroke> keys;
        const auto postKeys = [&] {
            tests::postKeysTogether(&edit, keys);
            keys.clear();
        };
        // Clicks are posted as the loop meets them, keys together after it. A case must therefore
        // list its clicks before its keys, or they would not be struck in the order written.
        for (const Strike strike : c.strikes) {
            if (strike == Strike::Up || strike == Strike::Down) {
                QToolButton* arrow = strike == Strike::Up ? up : down;
                const QPointF at = QRectF(arrow->rect()).center();
                for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                    // Qt takes ownership of a posted event, so it is allocated with new and not
                    // deleted here. The button state holds the left button for the press and
                    // nothing for the release, as for a real click.
                    QCoreApplication::postEvent(
                        arrow, new QMouseEvent(type, at, arrow->mapToGlobal(at), Qt::LeftButton,
                                               type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                               Qt::NoModifier));
                }
                continue;
            }
            keys.push_back(strike == Strike::Backspace ? tests::Stroke{Qt::Key_Backspace, {}}
                           : strike == Strike::Enter   ? tests::Stroke{Qt::Key_Return, {}}
                                                       : tests::strokesOf(u"1"_qs).front());
        }
        // Everything is queued before the first is delivered.
        postKeys();
        // Input struck ahead is held back until the step has settled, so the checks wait until
        // nothing is held for the edit any more.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !platform::ui::isInputHeld(&edit); }, 2000)) << c.name;
        QCoreApplication::processEvents();
        EXPECT_EQ(e.currentPupilId(), c.pupil) << c.name;
        EXPECT_EQ(e.number(), c.shown) << c.name;
        EXPECT_EQ(e.log, c.loads) << c.name;
    }
}

TEST_F(PupilSelectorTest, UnsavedEditsAreAskedAboutBeforeAnotherPupil) {
    PupilEditor& e = open(12);
    tests::ScriptedPrompter prompter;

    // Cancel: the name, the spin and the typed number all go back; nothing loads.
    prompter.answerMessage(IDCANCEL).answerMessage(IDCANCEL).answerMessage(IDCANCEL);
    // Set once for all three cancelled attempts: nothing loads, so the flag is not cleared between
    // them.
    e.dirty = true;
    chooseName(1);
    EXPECT_EQ(e.selector().nameCombo().GetCurSel(), 1);
    e.selector().spin().Step(-1);
    QCoreApplication::processEvents();
    EXPECT_EQ(e.number(), u"2"_qs);
    typeAndLeave(u"5"_qs);
    EXPECT_EQ(e.number(), u"2"_qs);
    EXPECT_EQ(e.currentPupilId(), 12);
    EXPECT_EQ(e.log, QStringList{u"load 12"_qs});

    // No: the other pupil loads without a save.
    prompter.answerMessage(IDNO);
    // The edits left over from the cancelled attempts still count as unsaved, so this choice asks
    // again. Loading pupil 10 then clears the flag, which is why it is set anew for the last part.
    chooseName(1);
    EXPECT_EQ(e.currentPupilId(), 10);
    EXPECT_EQ(e.log, (QStringList{u"load 12"_qs, u"load 10"_qs}));

    // Yes: saved, then the other pupil.
    prompter.answerMessage(IDYES);
    e.dirty = true;
    e.selector().prevButton().Click();
    EXPECT_EQ(e.log, (QStringList{u"load 12"_qs, u"load 10"_qs, u"save"_qs, u"load 12"_qs}));

    // Three cancels, one no and one yes. The first question is examined for its text, caption and
    // buttons.
    ASSERT_EQ(prompter.messages().size(), 5u);
    const platform::ui::MessageBoxRequest& question = prompter.messages().front();
    EXPECT_EQ(question.text, QString::fromUtf16(kSaveQuestion));
    EXPECT_EQ(question.caption, QString::fromUtf16(common::kSaveCaption));
    EXPECT_EQ(question.buttons, platform::ui::MessageButtons::YesNoCancel);
    EXPECT_TRUE(prompter.allAnswersUsed());
}

TEST_F(PupilSelectorTest, EditsThatCannotBeSavedKeepTheirPupil) {
    PupilEditor& e = open(12);
    tests::ScriptedPrompter prompter;
    // One answer is for the next button and one for closing. Both lead to a save that fails, so
    // neither the pupil nor the dialog may change.
    prompter.answerMessage(IDYES).answerMessage(IDYES);
    e.dirty = true;
    e.saveFails = true;
    e.selector().nextButton().Click();
    EXPECT_EQ(e.currentPupilId(), 12);
    static_cast<CExButton*>(e.item(kIds.closeButton))->Click();
    EXPECT_TRUE(e.isVisible()) << "closing asks, and the failed save keeps the dialog";
    EXPECT_EQ(e.log, (QStringList{u"load 12"_qs, u"save"_qs, u"save"_qs}));
}

TEST_F(PupilSelectorTest, ClosingAsksUnlessASaveWasAskedFor) {
    struct Case {
        const char* name;
        int button;
        // Without a value no question is expected, and the message count below is then 0.
        std::optional<int> answer;
        QStringList log;
        bool closed;
    };
    const Case cases[] = {
        {"save and close", kIds.saveAndCloseButton, std::nullopt, {u"load 12"_qs, u"save"_qs}, true},
        {"close, saving", kIds.closeButton, IDYES, {u"load 12"_qs, u"save"_qs}, true},
        {"close, not saving", kIds.closeButton, IDNO, {u"load 12"_qs}, true},
        {"close, cancelled", kIds.closeButton, IDCANCEL, {u"load 12"_qs}, false},
    };
    for (const Case& c : cases) {
        PupilEditor& e = open(12);
        tests::ScriptedPrompter prompter;
        if (c.answer) {
            prompter.answerMessage(*c.answer);
        }
        e.dirty = true;
        static_cast<CExButton*>(e.item(c.button))->Click();
        EXPECT_EQ(e.log, c.log) << c.name;
        EXPECT_EQ(!e.isVisible(), c.closed) << c.name;
        if (c.closed) {
            // The result is 1 whether the edits were saved or dropped, so it tells that the dialog
            // closed and not that anything was stored.
            EXPECT_EQ(e.result(), 1) << c.name;
        }
        EXPECT_EQ(prompter.messages().size(), c.answer ? 1u : 0u) << c.name;
    }
}

TEST_F(PupilSelectorTest, EscapeAsksAsTheCloseButtonDoes) {
    PupilEditor& e = open(12);
    tests::ScriptedPrompter prompter;
    // Cancel is the answer that shows the question was heeded: the dialog stays open although
    // Escape was pressed.
    prompter.answerMessage(IDCANCEL);
    e.dirty = true;
    QTest::keyClick(&e, Qt::Key_Escape);
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(prompter.messages().size(), 1u);
}

// A class whose pupils have all transferred out: the selector lists nobody, and nothing the teacher does with the
// spin's arrows or the number shows a number, since no pupil has one.
class EmptyPupilSelectorTest : public tests::OpenClassTest {
protected:
    void SetUp() override {
        OpenClassTest::SetUp();
        tests::FixtureClassOptions o;
        o.rosterRows = tests::PupilRow(13, 3, u"1"_qs, u"上野 三郎"_qs, true) +
                       tests::PupilRow(14, 4, u"2"_qs, u"岡田 四郎"_qs, true);
        openClass(o);
    }
    void TearDown() override {
        editor.reset();
        OpenClassTest::TearDown();
    }
    std::unique_ptr<PupilEditor> editor;
};

TEST_F(EmptyPupilSelectorTest, NoArrowOrTypedNumberShowsANumberNoPupilHas) {
    // With nobody to fall back on, the id -1 stays current, unlike the unknown id 99 in a class
    // that has active pupils.
    editor = std::make_unique<PupilEditor>(-1, context.get());
    ASSERT_TRUE(editor->create());
    editor->show();
    PupilEditor& e = *editor;
    ASSERT_EQ(e.selector().nameCombo().count(), 0);
    EXPECT_EQ(e.number(), QString());
    // Both arrows are clicked as a user would, and the number is read after events have run, so a
    // value set late would be caught too.
    for (QToolButton* arrow : e.selector().spin().findChildren<QToolButton*>()) {
        QTest::mouseClick(arrow, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_EQ(e.number(), QString()) << "after an arrow";
    }
    e.edit().setText(u"1"_qs);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&e.edit(), &out);
    QCoreApplication::processEvents();
    EXPECT_EQ(e.number(), QString()) << "after a number typed";
    EXPECT_EQ(e.currentPupilId(), -1);
    // Opening still asks for one load, with id -1, so an editor's LoadPupil has to cope with there
    // being no pupil.
    EXPECT_EQ(e.log, QStringList{u"load -1"_qs});
}

// The range follows the numbers it is given each time: a spin left without pupils takes the next list's whole.
TEST(PupilNumberRange, SpansTheNumbersGivenAndStopsWithoutAny) {
    // One spin serves all the cases in turn, so each starts from the range the one before it left.
    platform::ui::SpinButton spin;
    struct Case {
        std::vector<int> numbers;
        bool enabled;
        int lower;
        int upper;
    };
    // The numbers need not be sorted: 5, 1, 3 give 1 to 5. The empty list after them must bring
    // the range back to 0, and 7 alone must give 7 to 7 with nothing left of the earlier range.
    const Case cases[] = {{{}, false, 0, 0}, {{5, 1, 3}, true, 1, 5}, {{}, false, 0, 0}, {{7}, true, 7, 7}};
    for (const Case& c : cases) {
        SetNumberRange(spin, c.numbers);
        EXPECT_EQ(spin.isEnabled(), c.enabled) << c.numbers.size() << " numbers";
        EXPECT_EQ(spin.lower(), c.lower);
        EXPECT_EQ(spin.upper(), c.upper);
    }
}
