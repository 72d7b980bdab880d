/*
 * Drives the name list page through its controls as a teacher would, and holds three views of the
 * roster against one another: the grid's cells, the 名簿 rows in class.xml and the roster in the
 * class context. Tests start from an emptied class, from three pupils typed and saved, or from a
 * class prepared before the login. Questions are answered ahead: an answer is queued on m_prompts
 * before the action that raises its question, and the messages pile up over the test, so they are
 * read by their index. The rows are read from the file afresh at each call, which tells a saved
 * change from one that is only on the screen.
 */
#include "app/CMainView.h"
#include "platform/print/PdfPrinterSystem.h"
#include "platform/print/PrinterSystem.h"
#include "reports/engine/CPrintPreviewDlg.h"
#include "settings/NameListOutput.h"
#include "tests/app/menu/NameListFixture.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

using namespace settings::namelist;
using settings::CChgCfgNameList;

namespace tests {

namespace {

// The three rows get their numbers in different ways: row 0 takes 1 in an empty list, row 1 keeps
// a typed 5, and row 2 takes 5 + 1 = 6.
TEST_F(NameListTest, ATypedRosterIsSavedAndReadBackByTheClass) {
    CChgCfgNameList& screen = openScreen();
    EXPECT_EQ(screen.grid().GetRowCount(), kRows);
    EXPECT_FALSE(screen.isEdited());

    typeName(screen, 0, u"山田太郎"_qs, u"やまだたろう"_qs);
    EXPECT_EQ(screen.grid().GetCell(kNameColumn, 0)->reading, u"やまだたろう"_qs);
    EXPECT_EQ(text(screen, kReadingColumn, 0), u"やまだたろう"_qs) << "the reading comes from the input method";
    EXPECT_EQ(text(screen, kNumberColumn, 0), u"1"_qs) << "an empty number becomes one past the largest";
    // A named row that is not saved yet carries kNewPupil. The save replaces it with the pupil's
    // 児童管理番号, as the loop at the end of this test checks.
    EXPECT_EQ(screen.rowIds()[0], kNewPupil);
    // The number has to be typed before the name: a name entered beside an empty number would
    // bring one along, here 1 + 1 = 2, and the typed 5 would not be put to the test.
    typeInto(screen, kNumberColumn, 1, u"5"_qs);
    typeName(screen, 1, u"佐藤花子"_qs, u"さとうはなこ"_qs);
    EXPECT_EQ(text(screen, kNumberColumn, 1), u"5"_qs) << "a typed number stays";
    typeName(screen, 2, u"鈴木一郎"_qs, u"すずきいちろう"_qs);
    EXPECT_EQ(text(screen, kNumberColumn, 2), u"6"_qs);

    // Gender steps 男 → 女 → empty → 男 with each click or space.
    pressSpace(screen, kSexColumn, 0);
    // Each row starts empty, so one press gives 男, two give 女 and three come round to empty again.
    // The file holds these as the codes 1, 2 and 0.
    EXPECT_EQ(text(screen, kSexColumn, 0), u"男"_qs);
    for (int i = 0; i < 2; ++i) {
        pressSpace(screen, kSexColumn, 1);
    }
    EXPECT_EQ(text(screen, kSexColumn, 1), u"女"_qs);
    for (int i = 0; i < 3; ++i) {
        pressSpace(screen, kSexColumn, 2);
    }
    EXPECT_EQ(text(screen, kSexColumn, 2), QString());
    pressSpace(screen, kTransferredColumn, 2);
    // The cell's text and the file's flag differ in form: 11 in the grid is saved as 1.
    EXPECT_EQ(text(screen, kTransferredColumn, 2), u"11"_qs);
    EXPECT_TRUE(screen.isEdited());

    click(screen, settings::namelist::kSaveButton);
    EXPECT_FALSE(screen.isEdited());
    std::vector<RosterRow> rows = rosterRows();
    // The grid has kRows rows but only the named ones are written. The test must stop here on
    // another count, because the loop below indexes a table of three.
    ASSERT_EQ(rows.size(), 3u);
    // The order is the row's place in the list counted from 1, whatever the attendance number: the
    // numbers 1, 5 and 6 have the orders 1, 2 and 3.
    const struct {
        int number;
        QString order, name, reading;
        int sex;
        QString transferred;
    } expected[] = {{1, u"1"_qs, u"山田太郎"_qs, u"やまだたろう"_qs, 1, u"0"_qs},
                    {5, u"2"_qs, u"佐藤花子"_qs, u"さとうはなこ"_qs, 2, u"0"_qs},
                    {6, u"3"_qs, u"鈴木一郎"_qs, u"すずきいちろう"_qs, 0, u"1"_qs}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].number, expected[i].number);
        EXPECT_EQ(rows[i].order, expected[i].order);
        EXPECT_EQ(rows[i].name, expected[i].name);
        EXPECT_EQ(rows[i].reading, expected[i].reading);
        EXPECT_EQ(rows[i].sex, expected[i].sex);
        EXPECT_EQ(rows[i].transferred, expected[i].transferred);
        EXPECT_EQ(screen.rowIds()[i], rows[i].id) << "the rows now stand for the saved pupils";
    }
    EXPECT_EQ(context().roster().ActivePupils().size(), 2u) << "the transferred pupil is not active";
    EXPECT_EQ(context().pupilRange().from, 1);
    // The range still reaches to 6, the number of the transferred pupil, although the two active
    // pupils have 1 and 5.
    EXPECT_EQ(context().pupilRange().to, 6);

    // A second save after an edit updates the pupil instead of adding it again.
    typeName(screen, 0, u"山田次郎"_qs, u"やまだじろう"_qs);
    click(screen, settings::namelist::kSaveButton);
    rows = rosterRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, u"山田次郎"_qs);
    EXPECT_EQ(rows[0].reading, u"やまだじろう"_qs);
}

TEST_F(NameListTest, LimitsOfTheCells) {
    CChgCfgNameList& screen = openScreen();
    // The refusal comes up while typeInto presses Return, so its answer has to be waiting before
    // the typing starts.
    m_prompts.answerMessage(platform::ui::IDOK);
    typeInto(screen, kNumberColumn, 0, u"0"_qs);
    EXPECT_EQ(m_prompts.messageTexts().value(0), u"入力された値が不正です。"_qs);
    EXPECT_EQ(text(screen, kNumberColumn, 0), QString()) << "0 is no attendance number";

    // 25 full-width characters keep their first 20; a reading 45 characters long keeps its first 20.
    const QString longName = QString(25, u'名');
    const QString longReading = QString(45, u'あ');
    // The reading is not typed into its own cell: it arrives from the composition of the name, so
    // its limit is checked on that path.
    typeName(screen, 1, longName, longReading);
    EXPECT_EQ(text(screen, kNameColumn, 1), QString(20, u'名'));
    EXPECT_EQ(text(screen, kReadingColumn, 1), QString(20, u'あ'));
}

// The cases share one screen and one class file. The case that saves has to come last, as every
// refused case expects the file to hold no pupil at all.
TEST_F(NameListTest, SavingIsRefusedUntilTheRowsAreSound) {
    CChgCfgNameList& screen = openScreen();
    const struct {
        const char* title;
        std::vector<std::pair<QString, QString>> rows;  // number, name; an empty name leaves the row empty
        QString message;                                // empty: saved
    } cases[] = {
        {"an empty row between pupils",
         {{u"1"_qs, u"青木"_qs}, {{}, {}}, {u"3"_qs, u"井上"_qs}},
         u"名前が入力されていない行があります。名前を入力するか，空行を削除してください。"_qs},
        {"a pupil without a number",
         {{u"1"_qs, u"青木"_qs}, {u"-"_qs, u"井上"_qs}},
         u"出席番号が入力されていない行があります。出席番号を入力してください。"_qs},
        {"two pupils numbered 7", {{u"7"_qs, u"青木"_qs}, {u"7"_qs, u"井上"_qs}}, u"出席番号[7]が重複しています。"_qs},
        {"empty rows after the last pupil", {{u"1"_qs, u"青木"_qs}, {u"2"_qs, u"井上"_qs}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // A refused case leaves its rows on the screen. They are cancelled here, with OK to the
        // question, so that they do not mix with the rows of the next case.
        if (screen.isEdited()) {
            m_prompts.answerMessage(platform::ui::IDOK);
            click(screen, settings::namelist::kCancelButton);
        }
        for (int row = 0; row < static_cast<int>(c.rows.size()); ++row) {
            // A pair without a name writes nothing, so the first case fills rows 0 and 2 and
            // leaves row 1 as the gap between them.
            const auto& [number, name] = c.rows[row];
            if (!name.isEmpty()) {
                // The name goes in before the number because it fills an empty number cell by
                // itself. In the second case 井上 gets 2, one past 青木's 1, and the next step empties
                // it again.
                put(screen, kNameColumn, row, name);
                // "-" empties the number the name brought.
                put(screen, kNumberColumn, row, number == u"-"_qs ? QString() : number);
            }
        }
        // Earlier cases and their cancel questions have already left messages, so the count before
        // the click is the index of the message this save raises.
        const std::size_t asked = m_prompts.messages().size();
        if (!c.message.isEmpty()) {
            m_prompts.answerMessage(platform::ui::IDOK);
        }
        click(screen, settings::namelist::kSaveButton);
        if (c.message.isEmpty()) {
            // Empty rows below the last pupil are no gap: the save goes through without a question
            // and writes just the two named rows.
            EXPECT_EQ(m_prompts.messages().size(), asked);
            EXPECT_EQ(rosterRows().size(), 2u);
        } else {
            EXPECT_EQ(m_prompts.messageTexts().value(static_cast<int>(asked)), c.message);
            EXPECT_TRUE(screen.isEdited()) << "the edits stay";
            EXPECT_TRUE(rosterRows().empty());
        }
    }
}

// A number 0 typed and left in its editor is refused when 保存 takes the focus, as at Enter, and the click that
// met the refusal does nothing: the roster is not saved with the number emptied, and the screen stays edited.
TEST_F(NameListTest, ANumberZeroLeftInItsEditorKeepsTheScreen) {
    CChgCfgNameList& screen = openScreen();
    put(screen, kNameColumn, 0, u"青木"_qs);
    select(screen, kNumberColumn, 0);
    gridtests::typeText(u"0"_qs);
    // Return is not pressed, so the 0 must still be in the open editor. Were it closed already,
    // moving the focus would have nothing left to refuse.
    ASSERT_NE(screen.grid().editedCell(), nullptr);
    const std::size_t asked = m_prompts.messages().size();
    m_prompts.answerMessage(platform::ui::IDOK);
    QWidget* save = screen.item(settings::namelist::kSaveButton);
    // The mouse event goes to the button's own widget, so the focus leaves the cell editor as it
    // does under a user's click.
    QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
    settle();
    EXPECT_EQ(m_prompts.messageTexts().value(static_cast<int>(asked)), u"入力された値が不正です。"_qs);
    // Had the save gone on with the number emptied, it would have raised a second message about
    // the missing 出席番号. One message shows that the click ended at the refusal.
    EXPECT_EQ(m_prompts.messages().size(), asked + 1);
    EXPECT_TRUE(rosterRows().empty()) << "nothing saved";
    EXPECT_TRUE(screen.isEdited());
    EXPECT_EQ(shownScreen(), &screen);
}

TEST_F(NameListTest, RowsPastedFromASpreadsheetBecomePupils) {
    CChgCfgNameList& screen = openScreen();
    // The paste starts at the selected cell. From the number column the four fields of each line
    // fall on number, name, reading and gender.
    select(screen, kNumberColumn, 0);
    ASSERT_TRUE(
        platform::clipboard::setText(u"4\t青木一郎\tあおきいちろう\t男\r\n9\t石田花子\tいしだはなこ\t女\r\n"_qs));
    click(screen, kPasteButton);
    EXPECT_EQ(text(screen, kSexColumn, 1), u"女"_qs);
    EXPECT_TRUE(screen.isEdited());
    click(screen, settings::namelist::kSaveButton);
    const std::vector<RosterRow> rows = rosterRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].number, 4);
    EXPECT_EQ(rows[0].reading, u"あおきいちろう"_qs);
    EXPECT_EQ(rows[0].sex, 1);
    // The pasted 9 holds. A number brought by the name would have been 5, one past the 4 above it.
    EXPECT_EQ(rows[1].number, 9);
    EXPECT_EQ(rows[1].name, u"石田花子"_qs);
    EXPECT_EQ(rows[1].sex, 2);
}

TEST_F(NameListTest, AFailedSaveKeepsTheEdits) {
    CChgCfgNameList& screen = openScreen();
    typeName(screen, 0, u"山田太郎"_qs, u"やまだたろう"_qs);
    // An unfinished earlier save of the archive stops the store from writing it.
    const QString recovery = store::RecoveryCopyPath(store::TempFolder(), m_archive);
    // Opening a QFile for writing creates the file but not the folders above it, so these have to
    // exist first.
    QDir().mkpath(QFileInfo(recovery).path());
    // An empty file is enough to stop the save: nothing is written into it before it is closed.
    QFile blocker(recovery);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    m_prompts.answerMessage(platform::ui::IDOK);
    click(screen, settings::namelist::kSaveButton);
    EXPECT_TRUE(m_prompts.messageTexts().value(0).startsWith(u"データの保存が、正常に完了できませんでした。"_qs));
    EXPECT_TRUE(screen.isEdited());
    EXPECT_EQ(text(screen, kNameColumn, 0), u"山田太郎"_qs);
    // The failed save leaves the roster in memory as it was too, so the class does not show a
    // pupil its file lacks.
    EXPECT_FALSE(context().roster().HasActivePupils());

    // With the recovery copy gone the same screen can save again. The row has to count as a new
    // pupil still, or the second save would find nothing to update.
    ASSERT_TRUE(QFile::remove(recovery));
    typeInto(screen, kNumberColumn, 0, u"4"_qs);
    click(screen, settings::namelist::kSaveButton);
    EXPECT_FALSE(screen.isEdited());
    EXPECT_EQ(rosterRows().size(), 1u) << "the pupil is written once";
    EXPECT_EQ(context().roster().ActivePupils().size(), 1u);
}

TEST_F(NameListTest, LeavingWithUnsavedEditsAsks) {
    CChgCfgNameList& screen = openScreen();
    typeName(screen, 0, u"山田太郎"_qs, u"やまだたろう"_qs);
    platform::ui::Dialog& page = *menu().page(classcontext::MainMenuPage::Setting);

    m_prompts.answerMessage(platform::ui::IDCANCEL);
    click(page, app::kClassSettings);
    EXPECT_EQ(shownScreen(), &screen) << "cancel stays";
    EXPECT_EQ(m_prompts.messageTexts().value(0), u"データが編集されています。保存しますか？"_qs);
    EXPECT_EQ(m_prompts.messages()[0].caption, u"保存確認"_qs);

    // Yes with rows that do not pass stays as well.
    put(screen, kNameColumn, 2, u"井上"_qs);
    // One click asks twice: Yes to the save question, then OK to the message about the gap, since
    // rows 0 and 2 are named and row 1 is not.
    m_prompts.answerMessage(platform::ui::IDYES).answerMessage(platform::ui::IDOK);
    click(page, app::kClassSettings);
    EXPECT_EQ(shownScreen(), &screen);
    EXPECT_TRUE(rosterRows().empty());

    m_prompts.answerMessage(platform::ui::IDNO);
    click(page, app::kClassSettings);
    // Both checks are needed: the cast below would also give null if no page were shown at all.
    EXPECT_NE(shownScreen(), static_cast<platform::ui::Dialog*>(nullptr));
    EXPECT_EQ(dynamic_cast<CChgCfgNameList*>(shownScreen()), nullptr) << "no leaves without saving";
    EXPECT_TRUE(rosterRows().empty());
    // An answer left in the queue would mean that one of the expected questions was never asked.
    EXPECT_TRUE(m_prompts.allAnswersUsed());
}

TEST_F(NameListTest, OutputsShowOnlyASavedRoster) {
    CChgCfgNameList& screen = openScreen();
    EXPECT_TRUE(screen.ConfirmSavedBeforeOutput()) << "nothing to ask";
    typeName(screen, 0, u"山田太郎"_qs, u"やまだたろう"_qs);
    m_prompts.answerMessage(platform::ui::IDCANCEL);
    EXPECT_FALSE(screen.ConfirmSavedBeforeOutput());
    // The choice is to save or to give up the output. There is no third button for going on with
    // unsaved edits, whereas the question at leaving also takes No.
    EXPECT_EQ(m_prompts.messages().back().buttons, platform::ui::MessageButtons::OkCancel);
    EXPECT_TRUE(rosterRows().empty());
    m_prompts.answerMessage(platform::ui::IDOK);
    EXPECT_TRUE(screen.ConfirmSavedBeforeOutput());
    EXPECT_EQ(rosterRows().size(), 1u);
    EXPECT_FALSE(screen.isEdited());
}

TEST_F(NameListTest, DeletingAPupilKeepsItsDataOutOfTheRoster) {
    CChgCfgNameList& screen = savedThree();
    const std::vector<RosterRow> before = rosterRows();

    // A row without a name goes without a question.
    select(screen, kNameColumn, 10);
    click(screen, kDeleteButton);
    EXPECT_TRUE(m_prompts.messages().empty());
    // The list keeps its length: for the row taken out, an empty one comes in at the end.
    EXPECT_EQ(screen.grid().GetRowCount(), kRows);

    select(screen, kNameColumn, 1);
    m_prompts.answerMessage(platform::ui::IDCANCEL);
    click(screen, kDeleteButton);
    EXPECT_EQ(text(screen, kNameColumn, 1), u"佐藤花子"_qs);
    EXPECT_EQ(
        m_prompts.messageTexts().value(0),
        u"佐藤花子を削除します。\r\n削除すると，入力したデータも消えます。\r\n一度削除した児童は復活させることができません。\r\n\r\n削除しますか？"_qs);
    EXPECT_EQ(m_prompts.messages()[0].caption, u"削除確認"_qs);

    select(screen, kNameColumn, 1);
    m_prompts.answerMessage(platform::ui::IDOK);
    click(screen, kDeleteButton);
    EXPECT_EQ(text(screen, kNameColumn, 1), u"鈴木一郎"_qs);
    EXPECT_EQ(screen.grid().GetRowCount(), kRows);
    // The row that fills up the list at the end stands for no pupil, so its id is kNoPupil and not
    // the id of a row that moved up.
    EXPECT_EQ(screen.rowIds().back(), kNoPupil);
    click(screen, settings::namelist::kSaveButton);

    const std::vector<RosterRow> after = rosterRows();
    ASSERT_EQ(after.size(), 3u) << "the deleted pupil's row stays in the file";
    EXPECT_EQ(after[1].id, before[1].id);
    EXPECT_EQ(after[1].order, QString()) << "but out of the roster";
    // The orders close up over the deleted pupil, so 鈴木 goes from 3 to 2, while the rows keep
    // their sequence in the file.
    EXPECT_EQ(after[2].order, u"2"_qs);
    EXPECT_EQ(context().roster().ActivePupils().size(), 2u);
}

// The deletion question for a saved pupil, as the page asks it.
QString deletionQuestion(const QString& name) {
    return name +
           u"を削除します。\r\n削除すると，入力したデータも消えます。\r\n一度削除した児童は復活させることができません。"
           u"\r\n\r\n削除しますか？"_qs;
}

// Delete on a saved pupil's name, then 保存: he does not leave the roster without the deletion question naming him.
// Cancel saves nothing; his name typed again keeps him, his 児童管理番号 and with it what he has; OK lets him go.
TEST_F(NameListTest, AnEmptiedNameOfASavedPupilIsAskedAboutAtTheSave) {
    CChgCfgNameList& screen = savedThree();
    // These rows give the ids to compare later, and the stored files below show whether the
    // cancelled save wrote anything.
    const std::vector<RosterRow> saved = rosterRows();
    const StoredFiles before = storedFiles(m_archive);

    // The last pupil is used on purpose. An emptied name with another pupil below it would be
    // refused as a gap, before any deletion question.
    select(screen, kNameColumn, 2);
    gridtests::pressKey(Qt::Key_Delete);
    ASSERT_EQ(text(screen, kNameColumn, 2), QString());
    m_prompts.answerMessage(platform::ui::IDCANCEL);
    click(screen, settings::namelist::kSaveButton);
    ASSERT_EQ(m_prompts.messageTexts(), QStringList{deletionQuestion(u"鈴木一郎"_qs)});
    EXPECT_EQ(m_prompts.messages()[0].caption, u"削除確認"_qs);
    EXPECT_EQ(storedFiles(m_archive), before) << "nothing saved";
    EXPECT_TRUE(screen.isEdited()) << "the edit stays";
    EXPECT_EQ(context().roster().ActivePupils().size(), 3u);

    // The row still stands for the saved pupil while its name is empty, so a name typed into it
    // belongs to the same 児童管理番号.
    typeName(screen, 2, u"鈴木一郎"_qs, u"すずきいちろう"_qs);
    click(screen, settings::namelist::kSaveButton);
    EXPECT_EQ(m_prompts.messages().size(), 1u) << "nothing more asked";
    std::vector<RosterRow> rows = rosterRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].id, saved[2].id) << "the same pupil, not a new one";
    EXPECT_EQ(rows[2].order, u"3"_qs);

    select(screen, kNameColumn, 2);
    gridtests::pressKey(Qt::Key_Delete);
    m_prompts.answerMessage(platform::ui::IDOK);
    click(screen, settings::namelist::kSaveButton);
    EXPECT_EQ(m_prompts.messageTexts().value(1), deletionQuestion(u"鈴木一郎"_qs));
    rows = rosterRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].id, saved[2].id);
    EXPECT_EQ(rows[2].order, QString()) << "out of the roster once the teacher said so";
    EXPECT_EQ(context().roster().ActivePupils().size(), 2u);
    EXPECT_TRUE(m_prompts.allAnswersUsed());
}

// The page's message for an empty name between pupils leads to 行削除: on the row of a saved pupil whose name was
// emptied it asks the deletion question with his name as saved, and the save then asks no more.
TEST_F(NameListTest, DeletingTheRowOfAnEmptiedNameAsksByTheSavedName) {
    CChgCfgNameList& screen = savedThree();
    const std::vector<RosterRow> saved = rosterRows();
    // The middle pupil leaves 鈴木 below the emptied name, so the save meets the gap message and not
    // the deletion question.
    select(screen, kNameColumn, 1);
    gridtests::pressKey(Qt::Key_Delete);
    m_prompts.answerMessage(platform::ui::IDOK);
    click(screen, settings::namelist::kSaveButton);
    EXPECT_EQ(m_prompts.messageTexts().value(0), QString::fromUtf16(kGapMessage));

    select(screen, kNameColumn, 1);
    m_prompts.answerMessage(platform::ui::IDCANCEL);
    click(screen, kDeleteButton);
    // The name cell is empty by now, so the name in the question can only come from the saved
    // pupil behind the row.
    EXPECT_EQ(m_prompts.messageTexts().value(1), deletionQuestion(u"佐藤花子"_qs));
    EXPECT_EQ(screen.rowIds()[1], saved[1].id) << "cancelled: the row stays";

    select(screen, kNameColumn, 1);
    m_prompts.answerMessage(platform::ui::IDOK);
    click(screen, kDeleteButton);
    EXPECT_EQ(m_prompts.messageTexts().value(2), deletionQuestion(u"佐藤花子"_qs));
    EXPECT_EQ(text(screen, kNameColumn, 1), u"鈴木一郎"_qs);
    click(screen, settings::namelist::kSaveButton);
    // The three messages are the gap, the cancelled deletion and the confirmed one. The last save
    // adds none, because the pupil was already confirmed at 行削除.
    EXPECT_EQ(m_prompts.messages().size(), 3u) << "asked once";
    const std::vector<RosterRow> rows = rosterRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].order, QString());
    EXPECT_EQ(rows[2].order, u"2"_qs);
    EXPECT_TRUE(m_prompts.allAnswersUsed());
}

TEST_F(NameListTest, MovingAndInsertingRows) {
    CChgCfgNameList& screen = savedThree();
    const std::vector<RosterRow> before = rosterRows();

    select(screen, kNameColumn, 2);
    // The whole row changes places with the one above it, reading included, and not just the
    // selected cell.
    click(screen, kUpButton);
    EXPECT_EQ(text(screen, kNameColumn, 1), u"鈴木一郎"_qs);
    EXPECT_EQ(text(screen, kReadingColumn, 1), u"すずきいちろう"_qs);
    EXPECT_EQ(text(screen, kNameColumn, 2), u"佐藤花子"_qs);
    EXPECT_EQ(screen.grid().GetCurrentCell().row, 1) << "the moved row stays current";
    select(screen, kNameColumn, 0);
    click(screen, kUpButton);
    EXPECT_EQ(text(screen, kNameColumn, 0), u"山田太郎"_qs) << "the first row goes no higher";

    select(screen, kNameColumn, 0);
    // The new row goes in at the selected row and pushes the others down. The list keeps kRows
    // rows, so an empty one drops off the end.
    click(screen, kInsertButton);
    EXPECT_EQ(text(screen, kNameColumn, 0), QString());
    EXPECT_EQ(text(screen, kNameColumn, 1), u"山田太郎"_qs);
    EXPECT_EQ(screen.grid().GetRowCount(), kRows);
    select(screen, kNameColumn, 0);
    // The row just inserted has no name, so it goes without a question and the pupils move back up
    // before the save.
    click(screen, kDeleteButton);
    click(screen, settings::namelist::kSaveButton);

    const std::vector<RosterRow> after = rosterRows();
    ASSERT_EQ(after.size(), 3u);
    // Moving rows changes the order and not the sequence in the file: 鈴木 is still the third row
    // here, with order 2 in place of 3.
    EXPECT_EQ(after[2].id, before[2].id);
    EXPECT_EQ(after[2].order, u"2"_qs) << "鈴木 is second now";
    EXPECT_EQ(after[1].order, u"3"_qs);

    // A full list refuses insertion.
    put(screen, kNameColumn, kRows - 1, u"最後"_qs);
    select(screen, kNameColumn, 0);
    m_prompts.answerMessage(platform::ui::IDOK);
    click(screen, kInsertButton);
    EXPECT_EQ(m_prompts.messageTexts().value(0), u"これ以上は挿入できません。"_qs);
    EXPECT_EQ(text(screen, kNameColumn, 0), u"山田太郎"_qs);
}

TEST_F(NameListTest, TheIdModeShowsThePupilCodesWithoutEditingAnything) {
    CChgCfgNameList& screen = savedThree();
    click(screen, kModeButton);
    // The reading column serves both modes: it shows the pupil codes now and the readings again
    // after the next click on the mode button.
    EXPECT_TRUE(screen.idMode());
    EXPECT_EQ(screen.itemText(kModeButton), u"かな"_qs);
    EXPECT_EQ(text(screen, kReadingColumn, 0), QString()) << "no pupil has a code yet";
    EXPECT_FALSE(screen.isEdited());
    // The codes start locked; the lock is kept with the class.
    EXPECT_TRUE(screen.grid().GetCell(kReadingColumn, 0)->hasFlag(controls::kCellLocked));
    click(screen, kIdLockCheck);
    EXPECT_FALSE(screen.grid().GetCell(kReadingColumn, 0)->hasFlag(controls::kCellLocked));
    // The changed lock is in the class's screen values at once, without a save of the list.
    EXPECT_FALSE(context().screen().values.Flag(kRowIdLock));
    typeInto(screen, kReadingColumn, 0, u"A-001"_qs);
    EXPECT_EQ(text(screen, kReadingColumn, 0), u"A-001"_qs);
    EXPECT_TRUE(screen.isEdited());
    click(screen, kModeButton);
    EXPECT_EQ(text(screen, kReadingColumn, 0), u"やまだたろう"_qs);
    // The save is made with the readings on show and still writes the code typed in the other
    // mode. Neither may overwrite the other.
    click(screen, settings::namelist::kSaveButton);
    EXPECT_EQ(context().roster().ActivePupils().front()->schoolPupilNo, u"A-001"_qs);
    EXPECT_EQ(context().roster().ActivePupils().front()->reading, u"やまだたろう"_qs);
}

TEST_F(NameListTest, AdministratorsOnlyLook) {
    m_archive = makeClass();
    // The mode is set before the login, and the class keeps its shipped pupils: openScreen would
    // empty the list and leave no row to look at.
    common::GetConfig().setAdminMode(true);
    login(m_archive);
    CChgCfgNameList& screen = showScreen();
    for (const int id : {kInsertButton, kDeleteButton, kUpButton, kDownButton, settings::namelist::kSaveButton,
                         settings::namelist::kCancelButton}) {
        EXPECT_FALSE(screen.item(id)->isEnabled()) << id;
    }
    EXPECT_TRUE(screen.item(kModeButton)->isEnabled());
    EXPECT_TRUE(screen.grid().GetCell(kNameColumn, 0)->hasFlag(controls::kCellLocked));
    EXPECT_EQ(text(screen, kTransferredColumn, 0), u"00"_qs);
    pressSpace(screen, kSexColumn, 0);
    // The cell held 男 from the start, so a press that worked would have turned it to 女.
    EXPECT_EQ(text(screen, kSexColumn, 0), u"男"_qs) << "gender clicks do nothing";
}

// The list's print and workbook show the roster as saved: the page saves a changed roster before either.
TEST_F(NameListTest, PrintAndWorkbookOutputTheSavedRoster) {
    // The preview prints on a printer of the test's own, whatever printers the machine has.
    QTemporaryDir jobs;
    platform::print::PdfPrinterSystem printer(jobs.path());
    platform::print::installPrinterSystem(&printer);
    // A guard that deletes nothing: its deleter only takes the printer out of use, also when an
    // ASSERT leaves the test early. Declared after the printer, it runs before the printer is
    // destroyed.
    const std::unique_ptr<void, void (*)(void*)> uninstall(
        &printer, [](void*) { platform::print::installPrinterSystem(nullptr); });
    CChgCfgNameList& screen = savedThree();
    ASSERT_NE(screen.report(), nullptr);
    // The names are read from the report at each call, so the same function gives three pupils
    // after the print and four after the workbook.
    const auto listed = [&] {
        QStringList names;
        for (const classcontext::_stPupilInfo* pupil : screen.report()->definition().pupils()) {
            names << pupil->name;
        }
        return names;
    };
    EXPECT_TRUE(screen.item(kPrintButton)->isEnabled());
    click(screen, kPrintButton);
    EXPECT_EQ(listed(), (QStringList{u"山田太郎"_qs, u"佐藤花子"_qs, u"鈴木一郎"_qs}));
    auto* preview = dynamic_cast<reports::CPrintPreviewDlg*>(m_frame->mainView()->previewPanel());
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible()) << "the list is previewed";
    preview->OnClose();
    settle();

    typeName(screen, 3, u"田中次郎"_qs, u"たなかじろう"_qs);
    // The workbook click asks for two things in turn: whether to save the changed roster, answered
    // with OK, and where to put the file, answered with a path below.
    m_prompts.answerMessage(platform::ui::IDOK);
    QTemporaryDir out;
    const QString workbook = out.filePath(u"names.xls"_qs);
    m_prompts.answerFile(workbook);
    click(screen, kWorkbookButton);
    EXPECT_EQ(listed().size(), 4) << "saved before the output";
    // The name offered is built from the grade and class of the header. The workbook itself goes
    // to the path that was answered, so the two are checked separately.
    EXPECT_EQ(m_prompts.fileQuestions().back().fileName,
              QStringLiteral("児童名簿(%1年%2組).xls")
                  .arg(context().screen().header.gradeText, context().screen().header.className));
    EXPECT_TRUE(QFileInfo::exists(workbook));
}

// A class file written elsewhere giving 2番 to a second pupil, transferred out or in the class too, listed before
// or after the other: the list printed holds every pupil in the class, each once in number order, and nothing of
// one transferred out.
struct SharedNumberCase {
    // The label becomes the end of the test's name, so it has to be unique and made of letters,
    // digits or underscores.
    const char* label;
    bool otherTransferred;
    bool otherFirst;
};

class SharedNumberNameList : public NameListTest, public testing::WithParamInterface<SharedNumberCase> {};

TEST_P(SharedNumberNameList, TheListPrintsEveryPupilInTheClassOnce) {
    struct Row {
        int id;
        int number;
        QString name;
        bool transferred;
    };
    const SharedNumberCase& shape = GetParam();
    const Row first{0, 1, u"青木一郎"_qs, false};
    const Row other{1, 2, u"江藤四郎"_qs, shape.otherTransferred};
    const Row active{2, 2, u"木村五郎"_qs, false};
    const Row last{3, 3, u"上田三郎"_qs, false};
    // The rows have to be in the file before the login reads the class, so openScreen, which logs
    // in with an empty list, does not fit here.
    m_archive = makeClass();
    {
        store::XmlTableCursor c;
        ASSERT_TRUE(classdata::OpenDocument(c, m_archive, u"class.xml"_qs));
        ASSERT_TRUE(store::DeleteAllRowsOfTables({u"名簿"_qs}, c));
        // The order follows the sequence of writing, 1 to 4, and the transferred pupil takes one
        // too. Which of the two pupils numbered 2 comes first is thus set by the case.
        int order = 0;
        for (const Row& row :
             shape.otherFirst ? std::vector{first, other, active, last} : std::vector{first, active, other, last}) {
            const QString id = QString::number(row.id);
            const QString entry = QString::number(++order);
            const QString flag = row.transferred ? u"1"_qs : u"0"_qs;
            AddRow(c, u"名簿"_qs, {{u"児童管理番号"_qs, id}, {u"得点入力順"_qs, entry}, {u"転出フラグ"_qs, flag}},
                   {{u"児童管理番号"_qs, id},
                    {u"出席番号"_qs, QString::number(row.number)},
                    {u"得点入力順"_qs, entry},
                    {u"氏名"_qs, row.name},
                    {u"ふりがな"_qs, QString()},
                    {u"性別コード"_qs, u"1"_qs},
                    {u"転出フラグ"_qs, flag},
                    {u"生徒管理番号"_qs, QString()}});
        }
        ASSERT_TRUE(c.Save());
    }
    login(m_archive);
    CChgCfgNameList& screen = showScreen();
    ASSERT_NE(screen.report(), nullptr);
    click(screen, kPrintButton);
    auto* preview = dynamic_cast<reports::CPrintPreviewDlg*>(m_frame->mainView()->previewPanel());
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible()) << "the list is previewed";
    // The names as the page prints them, row by row.
    QStringList printed;
    // Only cells holding one of the four names are collected, so headings and numbers stay out. A
    // pupil printed twice would appear twice and fail the comparison.
    for (const auto& row : screen.report()->definition().book()->pageAt(0)->rows) {
        for (const auto& cell : row) {
            if (cell && cell->used && !cell->text.isEmpty() &&
                (cell->text == first.name || cell->text == other.name || cell->text == active.name ||
                 cell->text == last.name)) {
                printed << cell->text;
            }
        }
    }
    QStringList expected = {first.name};
    // Pupils with the same number keep their sequence in the file. With 江藤四郎 in the class and
    // first, four names are expected, his before 木村五郎; with him transferred, three are.
    for (const Row& row : shape.otherFirst ? std::vector{other, active} : std::vector{active, other}) {
        if (!row.transferred) {
            expected << row.name;
        }
    }
    expected << last.name;
    EXPECT_EQ(printed, expected);
    preview->OnClose();
    settle();
}

// Two choices with two values each make four cases: transferred or not, and listed before or after
// the other pupil.
INSTANTIATE_TEST_SUITE_P(FileOrders, SharedNumberNameList,
                         testing::Values(SharedNumberCase{"TransferredFirst", true, true},
                                         SharedNumberCase{"TransferredAfter", true, false},
                                         SharedNumberCase{"InTheClassFirst", false, true},
                                         SharedNumberCase{"InTheClassAfter", false, false}),
                         [](const testing::TestParamInfo<SharedNumberCase>& info) {
                             return std::string(info.param.label);
                         });

}  // namespace

}  // namespace tests

namespace tests {

// What the teacher chose not to save stays out of the class when the logout saves it: a refused save and then
// "No" to the save question, at the logout.
TEST_F(NameListTest, LoggingOutWithoutSavingKeepsTheEditsOutOfTheClass) {
    CChgCfgNameList& screen = openScreen();
    typeName(screen, 0, u"山田太郎"_qs, u"やまだたろう"_qs);
    // Row 1 stays empty between two named rows, so the Yes below leads to a refused save, which
    // must leave nothing behind in the class.
    put(screen, kNameColumn, 2, u"井上"_qs);
    m_prompts.answerMessage(platform::ui::IDYES).answerMessage(platform::ui::IDOK);
    click(*menu().page(classcontext::MainMenuPage::Setting), app::kClassSettings);
    ASSERT_EQ(shownScreen(), &screen) << "the rows do not pass";
    // The refused save left the screen edited, so the logout asks the save question once more.
    m_prompts.answerMessage(platform::ui::IDNO);
    click(menu(), app::kLogoutButton);
    settle();
    EXPECT_FALSE(m_frame->IsInClass());
    // The file is read after the logout has saved the class, so an edit taken into the class
    // earlier would appear here.
    EXPECT_TRUE(rosterRows().empty());
    EXPECT_TRUE(m_prompts.allAnswersUsed());
}

}  // namespace tests
