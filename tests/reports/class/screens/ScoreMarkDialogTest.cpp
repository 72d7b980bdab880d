// The dialog in which the class chooses the marks of the levels A, B and C.

#include "evaluation/CGuideRepEvaluationMgr.h"
#include "evaluation/EvaluationDisplayMarks.h"
#include "reports/class/screens/CRepScoreDspChg.h"
#include "reports/class/screens/ScoreMarkDialogIds.h"
#include "store/ClassXml.h"
#include "store/MyXmlRWApp.h"
#include "tests/classdata/FixtureClass.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestOutput.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace reports::classscreens;
using namespace reports::classscreens::marks;
using evaluation::DisplayMarks;

const QString kTable = u"学級集計得点表示"_qs;
// Two rows, the second also carrying the marks as attributes.
const QString kRows =
    u"<R_学級集計得点表示><A>◎</A><B>○</B><C>△</C><D>▲</D><E>×</E></R_学級集計得点表示>\n"
    u"<R_学級集計得点表示 A=\"◎\" B=\"○\"><A>◎</A><B>○</B><C>△</C><D>▲</D><E>×</E></R_学級集計得点表示>\n"_qs;

// Opens a class whose mark table holds the two rows above and shows the dialog on it, without
// running it modally, so each test can type, press and look at it in turn.
class ScoreMarkDialogTest : public tests::OpenClassTest {
protected:
    void SetUp() override {
        OpenClassTest::SetUp();
        tests::FixtureClassOptions o;
        // The table must be among the options before the class is opened, since the manager and
        // the dialog are built on the opened class.
        o.extraTables = tests::FixtureTable(kTable, kRows);
        openClass(o);
        mgr = std::make_unique<evaluation::CGuideRepEvaluationMgr>(context.get());
        dialog = std::make_unique<CRepScoreDspChg>(*mgr);
        ASSERT_TRUE(dialog->create());
        dialog->show();
    }
    // Taken down in the reverse order of building: the dialog refers to the manager, and the
    // manager to the context.
    void TearDown() override {
        dialog.reset();
        mgr.reset();
        OpenClassTest::TearDown();
    }
    QLineEdit* edit(int id) const { return dialog->itemAs<QLineEdit>(id); }
    // Replaces the text by single key events, so the edit's limit applies to each character: "AB"
    // leaves "A".
    void type(int id, const QString& text) const {
        edit(id)->clear();
        // Key by key, as typed or committed by the input method (the characters need not be on a key).
        for (const QChar c : text) {
            QTest::sendKeyEvent(QTest::Press, edit(id), Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    void press(int id) const { QTest::mouseClick(dialog->itemAs<QAbstractButton>(id), Qt::LeftButton); }

    tests::ScriptedPrompter prompts;
    std::unique_ptr<evaluation::CGuideRepEvaluationMgr> mgr;
    std::unique_ptr<CRepScoreDspChg> dialog;
};

TEST_F(ScoreMarkDialogTest, ShowsTheStoredMarksAndTakesOneCharacterEach) {
    EXPECT_EQ(dialog->windowTitle(), u"評価記号の変更"_qs);
    EXPECT_EQ(edit(kMarkAEdit)->text(), u"◎"_qs);
    EXPECT_EQ(edit(kMarkBEdit)->text(), u"○"_qs);
    EXPECT_EQ(edit(kMarkCEdit)->text(), u"△"_qs);
    tests::saveTestPicture(dialog->grab().toImage(), u"class_reports"_qs, u"evaluation_marks"_qs);

    type(kMarkAEdit, u"AB"_qs);
    EXPECT_EQ(edit(kMarkAEdit)->text(), u"A"_qs) << "the second character is refused";
    type(kMarkCEdit, u"☆★"_qs);
    EXPECT_EQ(edit(kMarkCEdit)->text(), u"☆"_qs);
}

TEST_F(ScoreMarkDialogTest, SavingWritesEveryRowAndKeepsTheHeldDAndE) {
    type(kMarkAEdit, u"優"_qs);
    // An emptied mark is a valid choice and is saved as an empty text.
    edit(kMarkBEdit)->clear();
    press(kSaveAndCloseButton);

    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), 1);
    // Each string lists the elements A to E, then after the bar the attributes A and B. The first
    // row has no attributes and gains none; in the second, A becomes 優 and B empty in both places.
    EXPECT_EQ(savedRows(kTable), (QStringList{u"優,,△,▲,×|"_qs, u"優,,△,▲,×|優,"_qs}))
        << "A, B and C of every row, elements and the attributes a row has; D and E stay";
    // The manager's held marks change together with the file, so no reopening is needed.
    EXPECT_EQ(mgr->markTexts(), (DisplayMarks{u"優"_qs, {}, u"△"_qs, u"▲"_qs, u"×"_qs}));
    EXPECT_TRUE(prompts.messages().empty());
}

TEST_F(ScoreMarkDialogTest, AFailedSaveKeepsTheHeldMarksAndTheDialogOpen) {
    const DisplayMarks before = mgr->markTexts();
    type(kMarkAEdit, u"優"_qs);
    {
        // The fault lasts only to the end of this block, so the later save can succeed.
        store::ScopedStoreFault fault(
            tests::Failing({store::StoreWrite::Save, context->archivePath(), store::classxml::kDocument}));
        // The answer is queued first, because the message comes up during the press.
        prompts.answerMessage();
        press(kSaveAndCloseButton);
    }
    EXPECT_EQ(prompts.messages().size(), 1U) << "the save tells its failure";
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(edit(kMarkAEdit)->text(), u"優"_qs) << "the edits stay";
    EXPECT_EQ(mgr->markTexts(), before);
    EXPECT_EQ(savedRows(kTable).first(), u"◎,○,△,▲,×|"_qs);
    // Another screen's save (or the logout's) writes nothing of it.
    ASSERT_EQ(store::MyXmlRWApp::SaveXML(context->archivePath(), store::classxml::kDocument), 0);
    // A successful save afterwards would reveal edits left behind in the loaded document; the old
    // marks show there are none.
    EXPECT_EQ(savedRows(kTable).first(), u"◎,○,△,▲,×|"_qs);
}

TEST_F(ScoreMarkDialogTest, CancelEndsUnchangedAndEnterOrEscapeDoNotClose) {
    type(kMarkAEdit, u"優"_qs);
    // Both keys go to the edit with a changed mark in it, where closing would lose or save the
    // change.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        QTest::keyClick(edit(kMarkAEdit), key);
        EXPECT_TRUE(dialog->isVisible()) << key;
    }
    press(kCancelButton);
    EXPECT_FALSE(dialog->isVisible());
    // Cancelling gives the same result as saving, so only the stored rows and the held marks tell
    // the two apart.
    EXPECT_EQ(dialog->result(), 1);
    EXPECT_EQ(savedRows(kTable).first(), u"◎,○,△,▲,×|"_qs);
    EXPECT_EQ(mgr->markTexts(), (DisplayMarks{u"◎"_qs, u"○"_qs, u"△"_qs, u"▲"_qs, u"×"_qs}));
}

TEST_F(ScoreMarkDialogTest, AClassThatCannotBeReadLogsOutAndChangesNothing) {
    const DisplayMarks before = mgr->markTexts();
    const QString archive = context->archivePath();
    // Points the context at a file that does not exist, so the save fails on reading the class and
    // not on writing it.
    context->SetArchivePath(archive + u".gone"_qs);
    type(kMarkAEdit, u"優"_qs);
    prompts.answerMessage();
    press(kSaveAndCloseButton);
    // The real path is put back before the stored rows are checked.
    context->SetArchivePath(archive);

    // The whole list is compared, so a second message would fail the test too.
    EXPECT_EQ(prompts.messageTexts(), QStringList{u"データベースファイルが開けないためログアウトします。"_qs});
    // Unlike after a failed write, the dialog closes here, because the class is logged out.
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(mgr->markTexts(), before);
    EXPECT_EQ(savedRows(kTable).first(), u"◎,○,△,▲,×|"_qs);
}

}  // namespace
