// The questionnaire as the teacher works it on the program's frame: the input buttons and how they move on, the
// boxes, the lock, the first choice of a publisher and a change of it, the saved rows, and a save that fails.

#include "app/CMainFrame.h"
#include "app/OtherMenuPages.h"
#include "app/ScreenProtocol.h"
#include "classcontext/CClassContext.h"
#include "moral/HeartCheckAnswers.h"
#include "moral/MoralEvaluations.h"
#include "moral/MoralSentenceRule.h"
#include "moral/MoralSharedState.h"
#include "moral/screens/CMoralHeartCheck.h"
#include "moral/screens/MoralScreenIds.h"
#include "moral/screens/MoralScreenTexts.h"
#include "platform/ui/Prompts.h"
#include "platform/xml/Dom.h"
#include "store/ClassXml.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreFaults.h"
#include "tests/moral/screens/MoralScreenFrame.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedPrompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <map>

#include <gtest/gtest.h>

namespace moral::screens {
namespace {

using namespace heartcheck;

// Each test opens the screen itself, because grade and publisher decide which controls it may use.
// Answers to message boxes are queued in m_prompts before the action that raises them.
class HeartCheckScreen : public testing::Test {
protected:
    // Publisher 0 is the first one in the list; -1 opens a class that has not chosen any yet.
    void open(int grade = 4, int publisher = 0) {
        m_class = std::make_unique<tests::MoralScreenFrame>(grade, publisher);
        ASSERT_TRUE(m_class->error().isEmpty()) << m_class->error().toStdString();
        m_screen = dynamic_cast<CMoralHeartCheck*>(m_class->open(app::kMoralHeartCheck));
        ASSERT_NE(m_screen, nullptr);
    }
    // The plain pointer is dropped before the frame it was obtained from goes. An answer still
    // queued at the end means that a box the test counted on never appeared, and that fails the
    // test.
    void TearDown() override {
        m_screen = nullptr;
        m_class.reset();
        EXPECT_TRUE(m_prompts.allAnswersUsed());
    }
    // For buttons that must be enabled: a refused press is a failure here. A test that expects a
    // refusal calls tests::PressButton itself. Pending events are worked off first, so the caller
    // sees the finished state.
    void press(int id) const {
        ASSERT_TRUE(tests::PressButton(*m_screen, id)) << id;
        tests::SettleEvents();
    }
    // Control numbers run through the boxes three to a slot, with slot counted from 0 and k, the
    // answer, from 1. Slot 4, answer 2 is kFirstBox + 12 + 1.
    QAbstractButton* box(int slot, int k) const {
        return m_screen->itemAs<QAbstractButton>(kFirstBox + 3 * slot + k - 1);
    }
    // Clicks 4 pixels from the left edge at half height, on the tick mark's side, instead of the
    // centre that QTest takes by default.
    void clickBox(int slot, int k) const {
        QAbstractButton* b = box(slot, k);
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(4, b->height() / 2));
        tests::SettleEvents();
    }
    void clickLabel(int slot) const {
        QTest::mouseClick(m_screen->item(kFirstLabel + slot), Qt::LeftButton);
        tests::SettleEvents();
    }
    // Follows the selector: after a move to another pupil the same call gives that pupil's record,
    // so a test that needs the earlier one must remember the id.
    const HeartCheckRecord& shownRecord() const {
        return m_screen->answers().at(m_screen->selector().currentPupilId());
    }

    // Declared before the frame, so the prompter exists before any screen can ask something.
    tests::ScriptedPrompter m_prompts;
    std::unique_ptr<tests::MoralScreenFrame> m_class;
    CMoralHeartCheck* m_screen = nullptr;
};

// Walks the three ways the cursor goes after an answer: to the next slot, over slots that are not
// asked, and nowhere at the end.
TEST_F(HeartCheckScreen, InputButtonsAnswerAndMoveOn) {
    open();
    tests::keepPicture(*m_screen, u"questionnaire"_qs);
    EXPECT_EQ(m_screen->currentSlot(), 0);
    press(kAnswer3);
    EXPECT_EQ(shownRecord().answers[0], 3);
    EXPECT_TRUE(box(0, 3)->isChecked());
    EXPECT_EQ(m_screen->currentSlot(), 1);

    // With three slots to a question, question 19 begins at 3 * 18 = 54. Slots 55 and 56 are not
    // asked, so the answer leads to 57, the first slot of question 20.
    m_screen->SelectSlot(HeartCheckSlot(19, 1));
    press(kAnswer2);
    EXPECT_EQ(shownRecord().answers[HeartCheckSlot(19, 1)], 2);
    EXPECT_EQ(m_screen->currentSlot(), 57) << "question 19 has one sub-question";
    m_screen->SelectSlot(59);
    press(kAnswer1);
    EXPECT_EQ(m_screen->currentSlot(), 59) << "the last slot stays";
    // The clear button acts on the current slot, which is still 59 because the answer before it
    // had nowhere to move on to.
    press(kClear);
    EXPECT_EQ(shownRecord().answers[59], kNoAnswer);
    EXPECT_FALSE(box(55, 1)->isVisible());
    EXPECT_TRUE(m_screen->edited());
}

TEST_F(HeartCheckScreen, ATickedBoxClickedAgainClearsTheAnswer) {
    open();
    clickBox(4, 2);
    EXPECT_EQ(shownRecord().answers[4], 2);
    EXPECT_EQ(m_screen->currentSlot(), 4);
    // The second click goes to another box of the same slot: the answer is replaced and the former
    // tick goes, since a slot holds one answer at most.
    clickBox(4, 3);
    EXPECT_EQ(shownRecord().answers[4], 3);
    EXPECT_FALSE(box(4, 2)->isChecked());
    clickBox(4, 3);
    EXPECT_EQ(shownRecord().answers[4], kNoAnswer);
    // No answer is a state of its own, so after the clearing click none of the three boxes may be
    // left ticked.
    for (int k = 1; k <= 3; ++k) {
        EXPECT_FALSE(box(4, k)->isChecked()) << k;
    }
}

// In this grade the first slot of question 19 is the last one asked, so the cursor stays there as
// it does on slot 59 in grade 4.
TEST_F(HeartCheckScreen, InGrade2Question19KeepsTheCursorAndQuestion20IsNotAsked) {
    open(2);
    m_screen->SelectSlot(HeartCheckSlot(19, 1));
    press(kAnswer2);
    EXPECT_EQ(m_screen->currentSlot(), HeartCheckSlot(19, 1));
    EXPECT_FALSE(box(57, 1)->isVisible());
    // A label of question 18 takes the click; those of question 20 do not.
    clickLabel(HeartCheckSlot(18, 2));
    // This must hold before the loop: only from a known slot outside question 20 does an unchanged
    // cursor show that the clicks were ignored.
    ASSERT_EQ(m_screen->currentSlot(), HeartCheckSlot(18, 2)) << "question 18's label moves the highlight";
    for (int sub = 1; sub <= kHeartCheckSubQuestions; ++sub) {
        clickLabel(HeartCheckSlot(20, sub));
        EXPECT_EQ(m_screen->currentSlot(), HeartCheckSlot(18, 2)) << "question 20's labels take no click";
    }
}

TEST_F(HeartCheckScreen, EveryQuestionLabelMovesTheHighlightToItsSubQuestion) {
    open();
    // From the last slot back to the first, so that every click moves the highlight.
    for (int slot = kHeartCheckSlots - 1; slot >= 0; --slot) {
        if (slot == kQuestion19SecondSlot || slot == kQuestion19ThirdSlot) {
            continue;  // 問19_2 and 問19_3 are not asked
        }
        SCOPED_TRACE(slot);
        // Taken before the click, so that the drawn highlight is checked as well as the slot
        // number. The screen opens on slot 0, so even the first click, on slot 59, has to move it.
        const QRect before = m_screen->highlight();
        clickLabel(slot);
        EXPECT_EQ(m_screen->currentSlot(), slot);
        EXPECT_NE(m_screen->highlight(), before) << "the page shows the highlight moved";
        EXPECT_EQ(QApplication::focusWidget(), box(slot, 1)) << "the first box takes the focus";
    }
}

// Covers the lock from the controls to the archive: what it disables, that saving still works
// under it, and that flag and answers come back from the file.
TEST_F(HeartCheckScreen, ALockedPupilIsSavedLockedInRowsOf64Children) {
    open();
    press(kAnswer1);
    QTest::mouseClick(m_screen->item(kLock), Qt::LeftButton, Qt::NoModifier, QPoint(4, 6));
    tests::SettleEvents();
    // The answer moved the cursor on to slot 1, so this is the box that would take the next answer
    // if the lock did not hold.
    EXPECT_FALSE(box(1, 1)->isEnabled());
    EXPECT_FALSE(m_screen->item(kAnswer2)->isEnabled());
    EXPECT_FALSE(tests::PressButton(*m_screen, kAnswer2)) << "disabled while locked";
    const int locked = m_screen->selector().currentPupilId();
    press(kSaveButton);
    EXPECT_FALSE(m_screen->edited());

    platform::xml::NodeList rows;
    ASSERT_TRUE(store::MyXmlRWApp::LoadXML(m_class->archive(), store::classxml::kDocument,
                                           u"/クラス/T_ポートフォリオ所見/R_ポートフォリオ所見"_qs, true, rows));
    // One row for each pupil of the class, although only one of them was given an answer.
    ASSERT_EQ(rows.length(), 11);
    for (const platform::xml::Node& row : rows) {
        int children = 0;
        for (const platform::xml::Node& child : row.children()) {
            // Only elements count, because a node's children may also be text such as the white
            // space between tags.
            children += child.isElement() ? 1 : 0;
        }
        EXPECT_EQ(children, 64);
    }
    // The map must first be made from the roster, which gives each pupil a record; LoadAnswers
    // then fills these from the archive.
    HeartCheckAnswerMap stored = MakeHeartCheckAnswerMap({m_class->frame().ClassContext().roster().AllPupils().begin(),
                                                          m_class->frame().ClassContext().roster().AllPupils().end()});
    LoadAnswers(m_class->archive(),
                {m_class->frame().ClassContext().roster().AllPupils().begin(),
                 m_class->frame().ClassContext().roster().AllPupils().end()},
                stored);
    EXPECT_TRUE(stored.at(locked).locked);
    EXPECT_EQ(stored.at(locked).answers[0], 1);
    // Slot 1 is where the refused press would have landed, so its empty value shows that nothing
    // got past the lock.
    EXPECT_EQ(stored.at(locked).answers[1], kNoAnswer);
}

// Without a publisher neither answering nor saving is possible. The first choice opens the screen
// and goes straight to the archive, as there is nothing yet that a question would have to protect.
TEST_F(HeartCheckScreen, TheFirstPublisherIsSavedAtOnceWithoutAQuestion) {
    open(4, -1);
    EXPECT_FALSE(m_screen->item(kAnswer1)->isEnabled());
    EXPECT_FALSE(m_screen->item(kSaveButton)->isEnabled());
    auto* combo = m_screen->itemAs<QComboBox>(kPublisherCombo);
    ASSERT_TRUE(combo->isEnabled());
    EXPECT_EQ(combo->itemText(0), u"--選択--"_qs);
    // One step down from --選択-- reaches the first publisher. Publishers count from 0, hence the 0
    // expected in the archive below.
    QTest::keyClick(combo, Qt::Key_Down);
    tests::SettleEvents();
    EXPECT_TRUE(m_prompts.messages().empty());
    EXPECT_EQ(combo->count(), 4);
    EXPECT_TRUE(m_screen->item(kAnswer1)->isEnabled());
    // Choosing a publisher enables the answer buttons, but slot 55 belongs to the part of question
    // 19 that is not asked and must stay disabled.
    EXPECT_FALSE(box(55, 1)->isEnabled());
    EXPECT_TRUE(m_class->frame().MoralState().lessonRecheckFlags().IsSet(1));
    // What the class chose is in the archive, read afresh.
    platform::xml::NodeList rows;
    ASSERT_TRUE(store::MyXmlRWApp::LoadXML(m_class->archive(), store::classxml::kDocument,
                                           u"/クラス/T_道徳教科書選択設定値/R_道徳教科書選択設定値"_qs, true, rows));
    ASSERT_EQ(rows.length(), 1);
    EXPECT_EQ(rows.item(0).children().front().text(), u"0"_qs);
}

// The portfolio's sentences of every term as the rule of the publisher makes them from each record.
MoralEvaluationSet regeneratedBy(const classcontext::CClassContext& context, MoralEvaluationSet set, int publisher) {
    // The set comes in by value, so the caller keeps its own sentences to compare with. Grade and
    // material name setting are read from the class, because the expected text has to be built
    // under the same settings as the screen's.
    MoralSentenceRule rule;
    rule.LoadSentenceMasters(context.screen().header.grade, publisher);
    rule.SetMaterialNames(ReadMoralClassOptions(context).materialNames);
    for (MoralTermRecords& term : set.terms) {
        for (MoralEvaluationRecord& r : term) {
            // Materials are numbered from 1 within a publisher, so a number above this publisher's
            // count names nothing and becomes 0. This must come before the sentences are made, as
            // they depend on the material.
            if (r.material > rule.materialCount()) {
                r.material = 0;
            }
            rule.RegenerateRecord(r);
        }
    }
    return set;
}

// One line per record, term after term, so index 1 is the second pupil of the first term. The
// material is part of the line, so a material that was not reset shows up as a difference too.
QStringList sentencesOf(const MoralEvaluationSet& set) {
    QStringList out;
    for (const MoralTermRecords& term : set.terms) {
        for (const MoralEvaluationRecord& r : term) {
            out << u"%1|%2|%3"_qs.arg(r.material).arg(r.sentence1, r.sentence2);
        }
    }
    return out;
}

TEST_F(HeartCheckScreen, APublisherChangeRewritesTheSentencesOfEveryTermOrNothing) {
    open();
    classcontext::CClassContext& context = m_class->frame().ClassContext();
    // Every term's portfolio filled with the first publisher's sentences; pupil 2's short one the teacher's own and
    // locked, pupil 3's material one no publisher has.
    MoralEvaluationSet given;
    LoadMoralEvaluations(context, given);
    for (MoralTermRecords& term : given.terms) {
        for (MoralEvaluationRecord& r : term) {
            // The rows differ only in whose they are: marks and material are the same, the
            // sentences empty and unlocked. Whatever text they hold afterwards comes from the rule
            // or from the two exceptions below.
            r = {r.sequence, r.pupilId, r.attendanceNo, r.name, 4, 3, 2, 3, 4, {}, {}, false, false};
        }
        term[1].sentence1 = u"先生の文"_qs;
        term[1].lock1 = true;
        term[2].material = 99;
    }
    given = regeneratedBy(context, given, 0);
    for (size_t t = 0; t < given.terms.size(); ++t) {
        // The last argument is true only for the final term, when the other terms have already
        // been handed over.
        ASSERT_TRUE(SaveMoralEvaluations(context, given.terms[t], given.termCodes[t], t + 1 == given.terms.size()));
    }
    // Loads the evaluations anew at each call, so the same check serves after the failed change
    // and after the successful one.
    const auto stored = [&] {
        MoralEvaluationSet set;
        LoadMoralEvaluations(context, set);
        return sentencesOf(set);
    };
    auto* combo = m_screen->itemAs<QComboBox>(kPublisherCombo);

    {
        // Saving the class document fails only until this block ends; the same key press further
        // down then goes through.
        const store::ScopedStoreFault fault(
            tests::Failing({store::StoreWrite::Save, m_class->archive(), store::classxml::kDocument}));
        // Both answers have to be queued before the key press, since the boxes come up while it is
        // handled: OK to the change, then the notice that saving failed.
        m_prompts.answerMessage(platform::ui::IDOK).answerMessage();
        QTest::keyClick(combo, Qt::Key_Down);
        tests::SettleEvents();
    }
    EXPECT_EQ(m_prompts.messages().size(), 2u) << "the question and the failed save";
    // The list, the class's setting and the stored sentences must go back together. If one of them
    // kept the new publisher, the sentences would no longer fit the publisher shown.
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(context.screen().values.Number(classcontext::kRowMoralTextbook), 0);
    EXPECT_EQ(stored(), sentencesOf(given)) << "nothing of the change stays";

    m_prompts.answerMessage(platform::ui::IDOK);
    QTest::keyClick(combo, Qt::Key_Down);
    tests::SettleEvents();
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(context.screen().values.Number(classcontext::kRowMoralTextbook), 1);
    // Computed from the first publisher's set, with its locks: the locked short sentence is
    // carried over and the rest is made from the second publisher's lessons.
    const QStringList expected = sentencesOf(regeneratedBy(context, given, 1));
    // If both publishers gave the same text, the comparison after this one would pass even with
    // nothing rewritten.
    ASSERT_NE(expected, sentencesOf(given)) << "the two publishers' lessons differ";
    EXPECT_EQ(stored(), expected) << "no term keeps the first publisher's lesson sentences";
    EXPECT_TRUE(stored().at(1).contains(u"先生の文"_qs));
}

TEST_F(HeartCheckScreen, AFailedSaveKeepsTheAnswersAndLeavingStillAsks) {
    open();
    press(kAnswer2);
    {
        const store::ScopedStoreFault fault(
            tests::Failing({store::StoreWrite::Save, m_class->archive(), store::classxml::kDocument}));
        // Only the failure notice needs an answer; saving itself asks nothing.
        m_prompts.answerMessage();
        press(kSaveButton);
    }
    // The edited mark may go only after a successful save. Leaving relies on it to decide whether
    // to ask, so losing it here would drop the answer silently.
    EXPECT_TRUE(m_screen->edited());
    EXPECT_EQ(shownRecord().answers[0], 2);
    // Cancel keeps the teacher on the screen: the request to close is answered with -1 and the
    // answer is still there for the second save.
    m_prompts.answerMessage(platform::ui::IDCANCEL);
    EXPECT_EQ(m_screen->send(app::WM_SCREEN_MAYCLOSE), -1);
    EXPECT_EQ(m_prompts.messages().back().text, u"データが編集されています。保存しますか？"_qs);
    // Saved again, the screen may be left.
    press(kSaveButton);
    EXPECT_FALSE(m_screen->edited());
    EXPECT_EQ(m_screen->send(app::WM_SCREEN_MAYCLOSE), app::kScreenMayClose);
}

// Answers of two pupils, a 取消 cancelled and one confirmed, then leaving with "No": the archive holds no answer the
// teacher did not save.
TEST_F(HeartCheckScreen, DiscardedAnswersOfEveryPupilStayOutOfTheArchive) {
    open();
    // Counts the answers in the archive over all pupils and slots, so one answer of a pupil who is
    // not showing would already make it more than 0.
    const auto storedRows = [&] {
        std::vector<classcontext::_stPupilInfo> roster(m_class->frame().ClassContext().roster().AllPupils().begin(),
                                                       m_class->frame().ClassContext().roster().AllPupils().end());
        HeartCheckAnswerMap stored = MakeHeartCheckAnswerMap(roster);
        LoadAnswers(m_class->archive(), roster, stored);
        int answered = 0;
        for (const auto& [id, record] : stored) {
            answered += static_cast<int>(std::count_if(record.answers.begin(), record.answers.end(), IsAnswer));
        }
        return answered;
    };
    ASSERT_EQ(storedRows(), 0);
    const int first = m_screen->selector().currentPupilId();
    press(kAnswer2);
    press(kMoralPupilSelector.nextButton);
    const int second = m_screen->selector().currentPupilId();
    ASSERT_NE(second, first);
    press(kAnswer3);
    EXPECT_EQ(m_screen->answers().at(first).answers[0], 2) << "the first pupil's answer is kept while another shows";

    // Cancelling the question must leave both pupils' answers, the one on screen and the one left
    // behind by the selector.
    m_prompts.answerMessage(platform::ui::IDCANCEL);
    press(kCancelButton);
    EXPECT_EQ(m_prompts.messages().back().caption, u"取消確認"_qs);
    EXPECT_EQ(m_screen->answers().at(first).answers[0], 2);
    EXPECT_EQ(shownRecord().answers[0], 3);

    // Confirming takes back the answers of the first pupil too, not just those on the screen, and
    // clears the edited mark.
    m_prompts.answerMessage(platform::ui::IDOK);
    press(kCancelButton);
    EXPECT_FALSE(m_screen->edited());
    EXPECT_EQ(m_screen->answers().at(first).answers[0], kNoAnswer);
    EXPECT_EQ(shownRecord().answers[0], kNoAnswer);
    EXPECT_FALSE(box(0, 3)->isChecked());
    EXPECT_EQ(m_screen->send(app::WM_SCREEN_MAYCLOSE), app::kScreenMayClose) << "nothing left to ask about";
    EXPECT_EQ(storedRows(), 0);

    // A new answer is needed to make the screen ask again. With No it may close, and the archive
    // stays as it was.
    press(kAnswer1);
    m_prompts.answerMessage(platform::ui::IDNO);
    EXPECT_EQ(m_screen->send(app::WM_SCREEN_MAYCLOSE), app::kScreenMayClose);
    EXPECT_EQ(storedRows(), 0);
}

// A file of another grade's 5,000 lines and of 30 numbers the class does not have: each list is told in one box that
// names its first twenty numbers and how many more there are, and the box fits the screen.
TEST_F(HeartCheckScreen, TheRejectedLinesOfALongFileAreToldInBoxesThatFitTheScreen) {
    open();
    const QString className = m_class->frame().ClassContext().screen().header.className;
    QString csv = u"学年,組,番号,氏名\r\n"_qs;
    // The class is grade 4, so all of these lines are refused for their grade. Twenty numbers are
    // named and 5,000 - 20 = 4,980 are counted.
    for (int n = 1; n <= 5000; ++n) {
        csv += u"3,%1,%2,なまえ,1,1,1\r\n"_qs.arg(className).arg(n);
    }
    // The right grade and class, but numbers 61 to 90, which no pupil has: 30 lines, of which 20
    // are named and 10 counted.
    for (int n = 61; n <= 90; ++n) {
        csv += u"4,%1,%2,なまえ,1,1,1\r\n"_qs.arg(className).arg(n);
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(u"answers.csv"_qs);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(csv.toUtf8());
    file.close();
    // In the order they are used: the question before the import, the file, then one notice for
    // each of the two lists.
    m_prompts.answerMessage(platform::ui::IDOK).answerFile(path).answerMessage().answerMessage();
    press(kImport);

    // The numbers break after the tenth, which keeps the box narrow; the count of the rest follows
    // on a line of its own.
    const QString firstTwenty = u"1, 2, 3, 4, 5, 6, 7, 8, 9, 10,\r\n11, 12, 13, 14, 15, 16, 17, 18, 19, 20"_qs;
    const QString notFound = u"61, 62, 63, 64, 65, 66, 67, 68, 69, 70,\r\n71, 72, 73, 74, 75, 76, 77, 78, 79, 80"_qs;
    ASSERT_EQ(m_prompts.messages().size(), 3u);
    EXPECT_EQ(m_prompts.messages()[1].text,
              QString::fromUtf16(kWrongGradeMessage).arg(firstTwenty + u"\r\nほか4,980件"_qs));
    EXPECT_EQ(m_prompts.messages()[2].text, QString::fromUtf16(kNotFoundMessage).arg(notFound + u"\r\nほか10件"_qs));
    // The box the teacher would see, laid out as it is shown: within the program's 950 by 685 pixels.
    for (size_t m = 1; m < m_prompts.messages().size(); ++m) {
        const std::unique_ptr<QMessageBox> box = platform::ui::makeMessageBox(m_prompts.messages()[m]);
        const QSize size = box->sizeHint();
        EXPECT_LE(size.height(), 685) << m;
        EXPECT_LE(size.width(), 950) << m;
    }
}

// Two imports over answers the class holds: the first gives pupils 1 and 2 an answer to every question and is saved.
// The second was typed with the input method on (full-width digits), has a line with an answer that is none of 1, 2
// and 3, and a line whose number cannot be read. The full-width lines are taken as the digits they show; the others
// are refused, each by its line and why, and pupil 2 keeps his 60 saved answers. The archive read back holds that.
TEST_F(HeartCheckScreen, AnswersInFullWidthDigitsAreTakenAndAnUnreadableLineKeepsWhatThePupilHas) {
    open();
    const QString className = m_class->frame().ClassContext().screen().header.className;
    // Fields 5 to 62 are 58 answers: the 60 slots without the two of question 19 that are not
    // asked. A given first replaces field 5 alone, the answer to question 1-1.
    const auto lineOf = [&](const QString& number, const QString& answer, const QString& first = {}) {
        QStringList fields{u"4"_qs, className, number, u"なまえ"_qs};
        for (int f = 5; f <= 62; ++f) {
            fields << (f == 5 && !first.isEmpty() ? first : answer);
        }
        return fields.join(u',') + u"\r\n"_qs;
    };
    QTemporaryDir folder;
    // Writes the lines under a header and imports them. messagesAfter is the number of notices
    // expected after the question; one too many stays queued and fails the test at its end.
    // Truncating matters because both imports use the same file name.
    const auto import = [&](const QString& lines, int messagesAfter) {
        const QString path = folder.filePath(u"answers.csv"_qs);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write((u"学年,組,番号,氏名\r\n"_qs + lines).toUtf8());
        file.close();
        m_prompts.answerMessage(platform::ui::IDOK).answerFile(path);
        for (int i = 0; i < messagesAfter; ++i) {
            m_prompts.answerMessage();
        }
        press(kImport);
    };
    // Keyed by attendance number, as the lines of the file are, so the checks need no pupil ids.
    const auto storedAnswers = [&] {
        const auto& all = m_class->frame().ClassContext().roster().AllPupils();
        const std::vector<classcontext::_stPupilInfo> roster(all.begin(), all.end());
        HeartCheckAnswerMap stored = MakeHeartCheckAnswerMap(roster);
        LoadAnswers(m_class->archive(), roster, stored);
        std::map<int, std::array<int, kHeartCheckSlots>> byNumber;
        for (const auto& [id, record] : stored) {
            byNumber[record.attendanceNo] = record.answers;
        }
        return byNumber;
    };
    // The answers a full line leaves behind: the same value in each slot except the two that are
    // not asked and that no field of the file fills.
    const auto every = [](int answer) {
        std::array<int, kHeartCheckSlots> answers;
        answers.fill(answer);
        answers[kQuestion19SecondSlot] = kNoAnswer;
        answers[kQuestion19ThirdSlot] = kNoAnswer;
        return answers;
    };

    import(lineOf(u"1"_qs, u"2"_qs) + lineOf(u"2"_qs, u"3"_qs), 0);
    press(kSaveButton);
    ASSERT_EQ(storedAnswers()[1], every(2));
    ASSERT_EQ(storedAnswers()[2], every(3));
    // Messages pile up over the whole test, so the second import is measured from this count.
    const std::size_t asked = m_prompts.messages().size();

    import(lineOf(u"１"_qs, u"１"_qs) + lineOf(u"2"_qs, u"1"_qs, u"5"_qs) + lineOf(u"二"_qs, u"1"_qs) +
               lineOf(u"３"_qs, u"３"_qs),
           1);
    ASSERT_EQ(m_prompts.messages().size(), asked + 2) << "the question and the refused lines";
    EXPECT_EQ(m_prompts.messages().back().text,
              u"次の行は読み込めませんでした。\r\n"
              u"3行目：問1-1の回答「5」が1，2，3ではありません。\r\n"
              u"4行目：出席番号が読めません。\r\n"
              u"これらの行の児童の回答は変更していません。"_qs);
    EXPECT_EQ(m_prompts.messages().back().caption, u"エラー"_qs);
    const std::unique_ptr<QMessageBox> box = platform::ui::makeMessageBox(m_prompts.messages().back());
    box->adjustSize();
    tests::keepPicture(*box, u"heart-check-refused-lines"_qs);
    EXPECT_LE(box->sizeHint().height(), 685);
    EXPECT_LE(box->sizeHint().width(), 950);
    // One bad answer refuses the whole line: its other 57 answers are a valid 1, yet none of them
    // replaces the 3s from the first import.
    EXPECT_EQ(m_screen->answers().at(m_class->frame().ClassContext().roster().FindByAttendanceNo(2).pupilId).answers,
              every(3))
        << "the refused line keeps what pupil 2 has";

    press(kSaveButton);
    const auto stored = storedAnswers();
    EXPECT_EQ(stored.at(1), every(1)) << "full-width answers are the answers they show";
    EXPECT_EQ(stored.at(2), every(3));
    EXPECT_EQ(stored.at(3), every(3)) << "a full-width number names its pupil";
    // Pupil 4 is in no line, so he must stay without answers; the line with the unreadable number
    // went to nobody.
    EXPECT_EQ(stored.at(4), every(kNoAnswer));
}

}  // namespace
}  // namespace moral::screens
