// The class settings of the grade total as the teacher works them: through the screen's buttons, the file
// choosers and the questions, on the program's frame with the class open among the classes of its grade.

#include "app/CMainFrame.h"
#include "app/CommonDialogs.h"
#include "app/ScreenProtocol.h"
#include "classcontext/CClassContext.h"
#include "common/CConfig.h"
#include "controls/grid/CExGrid.h"
#include "platform/ui/Prompts.h"
#include "store/ArchiveBounds.h"
#include "store/StoreFaults.h"
#include "tests/support/CraftedZips.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestOutput.h"
#include "tests/totals/GradeClasses.h"
#include "totals/CDbGradeTotalSetting.h"
#include "totals/screens/CSclYearTTLSetClass.h"
#include "totals/screens/GradeTotalScreenIds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace totals {
namespace {

using namespace screens::classchoice;
using platform::ui::IDCANCEL;
using platform::ui::IDNO;
using platform::ui::IDYES;
using platform::ui::MessageButtons;

constexpr int kClassSettingsUsedColumn = 0;
constexpr int kClassSettingsNameColumn = 1;
// Red is the lowest byte: 7A is blue, A0 green, FF red.
constexpr controls::ColorRef kImportedRow = 0x7AA0FF;  // RGB(255,160,122)

// One set of classes shared by the tests, which is why TearDown restores it after each of them.
GradeClasses& classes() {
    return GradeClasses::get();
}

// Works the settings page through real clicks and button presses, while m_prompts plays the
// teacher's answers to file choosers and messages. A test calls open() first, as screen() and
// grid() reach through the page it stores. Answers are queued before the press that brings up the
// question, and are used in that order.
class ClassSettingsScreenTest : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here skips the test's body, but TearDown still runs.
        ASSERT_TRUE(classes().error().isEmpty()) << classes().error().toStdString();
        ASSERT_TRUE(m_outside.isValid());
    }
    void TearDown() override {
        // The frame is closed before the folder is emptied and the archives are put back, so that
        // the program no longer works on them.
        CloseGradeTotalFrame(m_opened);
        common::GetConfig().setAdminMode(false);
        common::GetConfig().ClearReadDataFolders();
        // Emptied and made again for the next test: a leftover import would change the names given
        // to new ones and the checks that nothing was copied.
        QDir(external()).removeRecursively();
        QDir().mkpath(external());
        classes().Restore();
        // An answer left over means that a question the test counted on was never asked.
        EXPECT_TRUE(m_prompts.allAnswersUsed());
    }

    // Given: class 2 is open and the teacher asks for the settings of the grade total.
    screens::CSclYearTTLSetClass& open() {
        m_opened = OpenGradeTotalPage(classes().archive(u"2"_qs));
        EXPECT_NE(m_opened.settings, nullptr);
        m_opened.settings->SetInUseWait(2, std::chrono::milliseconds(10));
        return *m_opened.settings;
    }
    screens::CSclYearTTLSetClass& screen() const { return *m_opened.settings; }
    controls::CExGrid& grid() const { return m_opened.settings->grid(); }
    QString external() const {
        return m_opened.frame ? m_opened.frame->ClassContext().screen().classSetting.externalClassFolder
                              : classes().folder().dataFolder() + u"Outside/"_qs;
    }

    // The rows as shown: the class, and "-" before it when its 使用 box is clear.
    QStringList shown() const {
        QStringList rows;
        for (int r = 0; r < grid().GetRowCount(); ++r) {
            // Any text other than 11 counts as clear, a missing cell too. Class 1 with its box
            // clear reads "-3年1組", and a row without a name cell ends in "?".
            const bool ticked = grid().GetCellTextAt(kClassSettingsUsedColumn, r).value_or(QString()) == u"11"_qs;
            rows << (ticked ? QString() : u"-"_qs) +
                        grid().GetCellTextAt(kClassSettingsNameColumn, r).value_or(u"?"_qs);
        }
        return rows;
    }
    // A click in the middle of a cell, as the user makes it.
    void click(int row, int column) const {
        // GetCell takes the column first, while click and EnsureCellVisible take the row first.
        controls::GridCell* cell = grid().GetCell(column, row);
        ASSERT_NE(cell, nullptr) << row;
        // Scrolled into view before the position is worked out, since the click goes to a point of
        // the widget and would miss a cell outside the visible part.
        grid().EnsureCellVisible(row, column, 0);
        const QRect area = grid().cellRect(cell);
        QTest::mouseClick(&grid(), Qt::LeftButton, Qt::NoModifier,
                          grid().GetCellOrigin(cell) + QPoint(area.width() / 2, area.height() / 2));
    }
    void press(int id) const {
        ASSERT_TRUE(tests::PressButton(screen(), id)) << id;
        tests::SettleEvents();
    }
    // The teacher picks the archive with 参照 and adds it.
    void importFile(const QString& path) {
        // Queued before the press, because the chooser asks while the button is being handled.
        m_prompts.answerFile(path);
        press(kBrowseButton);
        press(kImportButton);
    }
    // Needs at least one message; back() on an empty list is undefined, so the tests check the
    // count first where none may have come.
    const platform::ui::MessageBoxRequest& lastMessage() const { return m_prompts.messages().back(); }

    tests::ScriptedPrompter m_prompts;
    GradeTotalFrame m_opened;
    QTemporaryDir m_outside;
};

// Every refused file must bring exactly one error message, leave the three rows and copy nothing
// into the external folder. The cases run on one screen, so each also shows that the refusal
// before it left the screen usable.
TEST_F(ClassSettingsScreenTest, RefusedImportsSayWhyAndLeaveTheListAsItWas) {
    open();
    ASSERT_EQ(shown(), QStringList({u"3年1組"_qs, u"3年2組"_qs, u"3年3組"_qs}));
    EXPECT_TRUE(QFileInfo(external()).isDir());

    // The own class written out with the screen's button, under the name it offers.
    const QString own = m_outside.filePath(u"学年集計用データ(3年2組).zip"_qs);
    // The first answer is the name in the save chooser, the second closes the notice of success.
    m_prompts.answerFile(own).answerMessage();
    press(kExportButton);
    ASSERT_EQ(m_prompts.fileQuestions().size(), 1u);
    const platform::ui::FileRequest& saveAs = m_prompts.fileQuestions().back();
    EXPECT_TRUE(saveAs.save);
    EXPECT_EQ(saveAs.title, u"名前を付けて保存"_qs);
    EXPECT_EQ(saveAs.fileName, u"学年集計用データ(3年2組).zip"_qs);
    EXPECT_EQ(lastMessage().text, u"ファイルを出力しました。"_qs);
    EXPECT_EQ(lastMessage().caption, u"成功"_qs);
    ASSERT_TRUE(QFileInfo::exists(own));

    const QString fourthGrade = m_outside.filePath(u"4/学年集計用データ(4年1組).zip"_qs);
    ASSERT_TRUE(ExportAsAnotherInstallation(classes().archive(u"1"_qs, kGrade + 1), u"1"_qs, fourthGrade));
    // The own export again, its class document inflating to a GB.
    const QString inflating = m_outside.filePath(u"学年集計用データ(3年9組).zip"_qs);
    {
        // The inner block closes the file, so that its content is written out before the import
        // reads it.
        QFile file(inflating);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 1024 * 1024 * 1024 is 1073741824, which still fits the 32 bits of an unsigned number.
        file.write(tests::craftedCopy(own, common::GetConfig().archivePassword(), u"class.xml"_qs,
                                      tests::inflatingEntry({}, 1024U * 1024 * 1024)));
    }
    const QString notExported =
        u"外部クラスデータの読み込みに失敗しました。\nここで読み込めるファイルは，「学年集計のためにクラスデータを出力"
        u"する」\nで出力されたファイルだけです。"_qs;
    const struct {
        const char* name;
        QString path;
        QString message;
    } cases[] = {
        {"the own export", own, u"3年2組はすでに読み込まれています"_qs},
        {"an archive past the bounds", inflating, store::ArchiveTooLargeMessage(inflating)},
        {"another grade", fourthGrade, u"3年のクラスデータではありません。"_qs},
        {"an ordinary class archive (DBコード 11)", classes().archive(u"1"_qs), notExported},
    };
    for (const auto& c : cases) {
        // Counted afresh for each case, as the messages of the earlier ones, the export's notice
        // included, stay in the list.
        const size_t told = m_prompts.messages().size();
        m_prompts.answerMessage();
        importFile(c.path);
        ASSERT_EQ(m_prompts.messages().size(), told + 1) << c.name;
        EXPECT_EQ(lastMessage().text, c.message) << c.name;
        EXPECT_EQ(lastMessage().caption, u"エラー"_qs) << c.name;
        EXPECT_EQ(shown().size(), 3) << c.name;
        EXPECT_TRUE(QDir(external()).isEmpty()) << c.name << ": nothing copied";
        EXPECT_TRUE(m_opened.frame->isEnabled()) << c.name << ": the main window is usable again";
    }
    // The last chooser opened for the fourth case, when the path still held the third case's
    // archive. Its folder is therefore the one holding fourthGrade; reordering the cases changes
    // this expectation.
    EXPECT_EQ(m_prompts.fileQuestions().back().title, u"ファイルを開く"_qs);
    EXPECT_EQ(QFileInfo(m_prompts.fileQuestions().back().initialFolder), QFileInfo(QFileInfo(fourthGrade).path()))
        << "the chooser starts where the archive in the path lies";
}

// Two exports with the same file name from different folders must end as two files and two rows.
// Deletion is then tried on class 4 three times: declined, agreed to while another holds the file,
// and agreed to once it is free.
TEST_F(ClassSettingsScreenTest, TwoImportsOfOneFileNameAreBothKeptAndAHeldFileIsNotDeleted) {
    open();
    const QString work = m_outside.filePath(u"work.zip"_qs);
    // Both exports are made from this copy, so the archives that the open screen lists are not
    // touched.
    ASSERT_TRUE(QFile::copy(classes().pristine(u"1"_qs), work));
    const QString four = m_outside.filePath(u"a/学年集計用データ.zip"_qs);
    const QString five = m_outside.filePath(u"b/学年集計用データ.zip"_qs);
    ASSERT_TRUE(ExportAsAnotherInstallation(work, u"4"_qs, four));
    ASSERT_TRUE(ExportAsAnotherInstallation(work, u"5"_qs, five));
    importFile(four);
    importFile(five);
    // A successful import brings no message.
    EXPECT_TRUE(m_prompts.messages().empty()) << m_prompts.messageTexts().join(u'|').toStdString();
    ASSERT_EQ(shown(), QStringList({u"3年1組"_qs, u"3年2組"_qs, u"3年3組"_qs, u"3年4組"_qs, u"3年5組"_qs}));
    // The three classes of the data folder fill rows 0 to 2, so the imports are rows 3 and 4.
    for (const int row : {3, 4}) {
        EXPECT_EQ(grid().GetCell(kClassSettingsNameColumn, row)->backColor, kImportedRow) << row;
    }
    const QDir folder(external());
    QStringList files = folder.entryList(QDir::Files);
    // Sorted to be independent of the folder's order. The "(" of "(2)" comes before the "." of
    // ".zip", so the second import stands first.
    files.sort();
    ASSERT_EQ(files, QStringList({u"学年集計用データ(2).zip"_qs, u"学年集計用データ.zip"_qs}));
    // The digests show which file got which name: the first import keeps its own, and the second
    // gets "(2)" instead of replacing it.
    EXPECT_EQ(FileDigest(folder.filePath(u"学年集計用データ.zip"_qs)), FileDigest(four));
    EXPECT_EQ(FileDigest(folder.filePath(u"学年集計用データ(2).zip"_qs)), FileDigest(five));
    tests::saveTestPicture(m_opened.frame->grab().toImage(), u"totals"_qs, u"class_settings_imported"_qs);

    // The classes of the data folder, the own one among them, are never deleted here: no question is asked.
    for (const int row : {0, 1}) {
        click(row, kClassSettingsNameColumn);
        press(kDeleteButton);
    }
    EXPECT_TRUE(m_prompts.messages().empty());

    const QString held = folder.filePath(u"学年集計用データ.zip"_qs);
    // This selection serves all three deletions below, since the declined and the failed one leave
    // the row in place.
    click(3, kClassSettingsNameColumn);
    m_prompts.answerMessage(IDNO);
    press(kDeleteButton);
    ASSERT_EQ(m_prompts.messages().size(), 1u);
    EXPECT_EQ(lastMessage().text, u"3年4組の学年集計用データをディスクから削除します。"_qs);
    EXPECT_EQ(lastMessage().caption, u"学年集計用外部クラスデータ削除"_qs);
    EXPECT_EQ(lastMessage().buttons, MessageButtons::YesNo);
    EXPECT_TRUE(QFileInfo::exists(held));
    {
        OtherHolder holder(held);
        ASSERT_TRUE(holder.held());
        // Yes to the question, then the closing of the message that the file is in use: with the
        // declined question before, three messages in all.
        m_prompts.answerMessage(IDYES).answerMessage();
        press(kDeleteButton);
        ASSERT_EQ(m_prompts.messages().size(), 3u);
        EXPECT_TRUE(lastMessage().text.startsWith(u"3年4組の学年集計用データは使用中のため削除できませんでした。"_qs))
            << lastMessage().text.toStdString();
        EXPECT_TRUE(QFileInfo::exists(held));
        EXPECT_EQ(shown().size(), 5) << "the row stays with its file";
    }
    // The holder went out of scope with the block above, so the same file can now be deleted.
    m_prompts.answerMessage(IDYES);
    press(kDeleteButton);
    EXPECT_FALSE(QFileInfo::exists(held));
    EXPECT_EQ(shown(), QStringList({u"3年1組"_qs, u"3年2組"_qs, u"3年3組"_qs, u"3年5組"_qs}));
}

// An import is stored at once, while boxes wait for the save button. A save that fails must
// therefore lose neither the imported row nor the edit on screen.
TEST_F(ClassSettingsScreenTest, AFailedSaveKeepsTheEarlierImportsListed) {
    open();
    const QString archive = classes().archive(u"2"_qs);
    const QString work = m_outside.filePath(u"work.zip"_qs);
    ASSERT_TRUE(QFile::copy(classes().pristine(u"1"_qs), work));
    const QString four = m_outside.filePath(u"a/学年集計用データ.zip"_qs);
    ASSERT_TRUE(ExportAsAnotherInstallation(work, u"4"_qs, four));
    importFile(four);
    const QStringList imported = {u"3年1組"_qs, u"3年2組"_qs, u"3年3組"_qs, u"3年4組"_qs};
    ASSERT_EQ(shown(), imported);

    click(0, kClassSettingsUsedColumn);
    {
        // The fault covers only the save of this archive's class.xml and ends with the block, so
        // the cancel below runs without it.
        store::ScopedStoreFault fault(tests::Failing({store::StoreWrite::Save, archive, u"class.xml"_qs}));
        // Two messages come up during the failed save, as TearDown wants both answers used; only
        // the text of the last is compared.
        m_prompts.answerMessage().answerMessage();
        press(kSaveButton);
    }
    ASSERT_FALSE(m_prompts.messages().empty());
    EXPECT_EQ(lastMessage().text, u"学年集計の設定を保存できませんでした。"_qs);
    EXPECT_EQ(shown(), QStringList({u"-3年1組"_qs, u"3年2組"_qs, u"3年3組"_qs, u"3年4組"_qs}))
        << "the edit stays on screen to be saved again";
    // Cancel goes back to what was last stored: the box of class 1 is ticked again and class 4 is
    // still there.
    press(kCancelButton);
    EXPECT_EQ(shown(), imported) << "the import outlives the failed save";
    // Read from the archive itself, so the row is not merely held in the loaded document.
    ASSERT_NE(FindRow(RowsOnDisk(archive), u"4"_qs, false), nullptr);
    EXPECT_EQ(QDir(external()).entryList(QDir::Files), QStringList({u"学年集計用データ.zip"_qs}));
}

TEST_F(ClassSettingsScreenTest, AClassWhoseDocumentNamesAFileElsewhereLeavesThatFile) {
    open();
    // An imported row whose path, as a class document may hold it, leads out of the external folder.
    const QString elsewhere = m_outside.filePath(u"先生の大事なファイル.zip"_qs);
    ASSERT_TRUE(QFile::copy(classes().pristine(u"1"_qs), elsewhere));
    GradeTotalClassRow row;
    row.className = u"4"_qs;
    row.samePc = false;
    // The path begins with the external folder and climbs out of it through "..", so comparing
    // only its beginning would take it for a file inside.
    row.archivePath = external() + u'/' + QDir(external()).relativeFilePath(elsewhere);
    ASSERT_TRUE(row.archivePath.contains(u"/../"_qs));
    // Put straight into the setting, past the import button, which would have copied the file into
    // the external folder. The cancel after it makes the screen show the new row.
    ASSERT_TRUE(m_opened.frame->GradeTotalSetting().InsertClassRows({row}));
    press(kCancelButton);
    ASSERT_EQ(shown().size(), 4);

    click(3, kClassSettingsNameColumn);
    // Yes to the deletion, then the message that only the row was removed.
    m_prompts.answerMessage(IDYES).answerMessage();
    press(kDeleteButton);
    ASSERT_EQ(m_prompts.messages().size(), 2u);
    EXPECT_TRUE(lastMessage().text.startsWith(u"3年4組を学年集計の設定から削除しました。"_qs))
        << lastMessage().text.toStdString();
    EXPECT_TRUE(QFileInfo::exists(elsewhere)) << "a file outside the external folder is never deleted";
    EXPECT_EQ(shown(), QStringList({u"3年1組"_qs, u"3年2組"_qs, u"3年3組"_qs}));
}

TEST_F(ClassSettingsScreenTest, MovesAndBoxesWaitForSaveAndCancelDropsThem) {
    open();
    const QString archive = classes().archive(u"2"_qs);
    // Compared after the cancel, to show that moves and boxes alone write nothing to the archive.
    const QByteArray before = FileDigest(archive);
    const QStringList start = {u"3年1組"_qs, u"3年2組"_qs, u"3年3組"_qs};

    click(0, kClassSettingsNameColumn);
    press(kUpButton);
    EXPECT_EQ(shown(), start) << "the first row goes no higher";
    // The selection moves with its row, so two presses take class 1 from row 0 to row 2 without
    // another click.
    press(kDownButton);
    press(kDownButton);
    EXPECT_EQ(shown(), QStringList({u"3年2組"_qs, u"3年3組"_qs, u"3年1組"_qs}));
    press(kDownButton);
    EXPECT_EQ(shown().last(), u"3年1組"_qs) << "the last row goes no lower";
    // Moved rows are edits too: leaving asks before they are lost.
    m_prompts.answerMessage(IDCANCEL);
    // Cancelling the question keeps the screen open, which it answers with -1. The edits stay, and
    // the steps below go on from them.
    EXPECT_EQ(screen().send(app::WM_SCREEN_MAYCLOSE), -1);
    EXPECT_EQ(lastMessage().text, u"データが編集されています。保存しますか？"_qs);
    EXPECT_EQ(lastMessage().caption, u"保存確認"_qs);

    click(0, kClassSettingsUsedColumn);
    EXPECT_EQ(shown().first(), u"-3年2組"_qs);
    press(kCancelButton);
    EXPECT_EQ(shown(), start);
    EXPECT_EQ(FileDigest(archive), before);
    // No answer is queued for this one: with the edits dropped, the screen must close without
    // asking.
    EXPECT_EQ(screen().send(app::WM_SCREEN_MAYCLOSE), app::kScreenMayClose) << "nothing edited any more";

    // From 1, 2, 3 the move gives 2, 1, 3. The click on row 2 then clears the box of class 3,
    // which has not moved.
    click(0, kClassSettingsNameColumn);
    press(kDownButton);
    click(2, kClassSettingsUsedColumn);
    press(kSaveButton);
    const QStringList saved = {u"3年2組"_qs, u"3年1組"_qs, u"-3年3組"_qs};
    EXPECT_EQ(shown(), saved);
    const std::vector<GradeTotalClassRow> onDisk = RowsOnDisk(archive);
    ASSERT_EQ(onDisk.size(), 3u);
    EXPECT_EQ(onDisk[0].className, u"2"_qs);
    EXPECT_EQ(onDisk[1].className, u"1"_qs);
    EXPECT_EQ(onDisk[2].className, u"3"_qs);
    EXPECT_FALSE(onDisk[2].used);
    // Before the save, cancel led back to the starting order; now it must lead to the saved one.
    press(kCancelButton);
    EXPECT_EQ(shown(), saved) << "取消 shows what was saved";
}

TEST_F(ClassSettingsScreenTest, TheExportIsNeverWrittenOverAnArchiveOfTheDataFolder) {
    open();
    const QString exported = QDir(m_outside.path()).filePath(u"学年集計用データ.zip"_qs);
    // The open class's archive, then another class's: each refused with the message and the name asked again.
    for (const QString& taken : {classes().archive(u"2"_qs), classes().archive(u"1"_qs)}) {
        SCOPED_TRACE(taken.toStdString());
        QFile file(taken);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        // Closed before the export, so that the test's own handle does not stand in the way of the
        // program.
        file.close();
        const qsizetype told = m_prompts.messageTexts().size();
        // In the order they are asked: the taken name, the refusal, a free name, the notice of
        // success.
        m_prompts.answerFile(taken).answerMessage().answerFile(exported).answerMessage();
        press(kExportButton);
        // Only the messages from told onwards belong to this round; the second round would
        // otherwise see those of the first.
        EXPECT_EQ(m_prompts.messageTexts().mid(told), (QStringList{QString::fromUtf16(app::kDataFolderArchiveMessage),
                                                                   QString::fromUtf16(kExportedMessage)}));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before);
        EXPECT_TRUE(QFile::exists(exported));
        // Removed so that the next round's check finds only a file which that round wrote.
        QFile::remove(exported);
    }
}

TEST_F(ClassSettingsScreenTest, TheAdministratorsSaveLeavesTheArchiveAsItWas) {
    // The mode and the read folder are set before the page is opened, as the buttons' state is
    // checked on the page that opens. TearDown takes both back.
    common::GetConfig().setAdminMode(true);
    common::GetConfig().AddReadDataFolder(classes().folder().dataFolder());
    const QString archive = classes().archive(u"2"_qs);
    const QByteArray before = FileDigest(archive);
    open();
    for (const int id : {kImportButton, kBrowseButton, kDeleteButton}) {
        EXPECT_FALSE(screen().item(id)->isEnabled()) << id;
    }
    ASSERT_EQ(shown(), QStringList({u"3年1組"_qs, u"3年2組"_qs, u"3年3組"_qs}));

    // Class 3 moves from row 2 to row 1, giving 1, 3, 2, and the click on row 0 then clears the
    // box of class 1.
    click(2, kClassSettingsNameColumn);
    press(kUpButton);
    click(0, kClassSettingsUsedColumn);
    press(kSaveButton);
    EXPECT_EQ(shown(), QStringList({u"-3年1組"_qs, u"3年3組"_qs, u"3年2組"_qs})) << "the loaded document took it";
    // The screen shows the saved order although not a byte of the archive has changed, and no
    // message tells of it.
    EXPECT_EQ(FileDigest(archive), before);
    EXPECT_TRUE(m_prompts.messages().empty()) << m_prompts.messageTexts().join(u'|').toStdString();
}

}  // namespace
}  // namespace totals
