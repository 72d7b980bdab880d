/*
 * Exercises the checks that paths, file names and folders go through, the building of paths in the
 * program folder, and the choosers that ask for a file or folder. A ScriptedPrompter plays the
 * user: a test queues the answers, calls the function, then reads back the messages or questions
 * it recorded. Where the whole message list is compared, it also proves which refusals stay
 * silent. Tests that touch the disk do so inside a TempFolder.
 */
#include "app/CommonDialogs.h"
#include "app/PathChecks.h"
#include "app/ProgramPaths.h"
#include "common/PathNames.h"
#include "platform/fs/ProgramFolder.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace app;
using namespace common;
using platform::ui::IDCANCEL;
using platform::ui::IDNO;
using platform::ui::IDOK;
using platform::ui::IDYES;

// GetLastPathComponent keeps the separator in front of the name, so "/data/class3_1.zip" gives
// "/class3_1.zip"; without a separator it gives the bare name. The extension keeps its dot and its
// case, yet HasZipExtension takes ".zip" and ".ZIP" and refuses the mixed ".Zip".
TEST(PathChecks, NamesAndExtensions) {
    const struct {
        const char16_t* path;
        bool zip;
        // nullopt where the text from the last dot on is too long for an extension: "a.backup"
        // would give ".backup", and "/dir.v1/file" would give ".v1/file", whose dot belongs to the
        // folder.
        std::optional<QString> extension;
        std::optional<QString> lastComponent;
    } cases[] = {
        {u"/data/class3_1.zip", true, u".zip"_qs, u"/class3_1.zip"_qs},
        {u"/data/class3_1.ZIP", true, u".ZIP"_qs, u"/class3_1.ZIP"_qs},
        {u"/data/class3_1.Zip", false, u".Zip"_qs, u"/class3_1.Zip"_qs},
        {u"class3_1", false, std::nullopt, u"class3_1"_qs},  // no dot: the whole name, longer than five
        {u"a.zi", false, u".zi"_qs, u"a.zi"_qs},
        {u".zip", true, u".zip"_qs, u".zip"_qs},  // a dot only at the start: the whole name
        {u"/dir.v1/file", false, std::nullopt, u"/file"_qs},
        {u"a.backup", false, std::nullopt, u"a.backup"_qs},
    };
    for (const auto& c : cases) {
        const QString path = QString::fromUtf16(c.path);
        EXPECT_EQ(HasZipExtension(path), c.zip) << path.toStdString();
        EXPECT_EQ(GetExtensionText(path), c.extension) << path.toStdString();
        EXPECT_EQ(GetLastPathComponent(path), c.lastComponent) << path.toStdString();
    }
    // Both components come to 261 characters, the first counting its leading separator, and give
    // nullopt rather than a shortened name.
    EXPECT_EQ(GetLastPathComponent(u'/' + QString(260, u'x')), std::nullopt) << "261 characters";
    EXPECT_EQ(GetLastPathComponent(QString(259, u'x') + u".z"_qs), std::nullopt);
}

TEST(PathChecks, CharactersOfNamesAndPasswords) {
    const struct {
        const char16_t* text;
        bool validName;
        // Position, counted from 1, of the first character outside visible ASCII, or 0 when there
        // is none: "1組" gives 2. A space counts as non-graphic, so "a b" also gives 2 although it
        // is a valid file name.
        int firstNonGraphic;
    } cases[] = {
        {u"abc.txt", true, 0}, {u"a%b", false, 0},  {u"1組", true, 2},   {u"a b", true, 2},
        {u"a/b", false, 0},    {u"a\\b", false, 0}, {u"a:b", false, 0},  {u"a*b", false, 0},
        {u"a?b", false, 0},    {u"a\"b", false, 0}, {u"a<b>", false, 0}, {u"a|b", false, 0},
        {u"Pass~!", true, 0},  {u"\tx", true, 1},   {u"", true, 0},      {u"ｱ", true, 1},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(IsValidFileName(text), c.validName) << text.toStdString();
        EXPECT_EQ(FindNonGraphicAscii(text), c.firstNonGraphic) << text.toStdString();
    }
}

TEST(PathChecks, LengthsAndEntriesTellTheUser) {
    tests::ScriptedPrompter prompts;
    // The slash and 219 letters make 220 characters, which still pass; one more brings a message,
    // hence the answer queued before the second call.
    EXPECT_TRUE(CheckPathLength(u'/' + QString(219, u'a')));
    prompts.answerMessage();
    EXPECT_FALSE(CheckPathLength(u'/' + QString(220, u'a'))) << "221 characters";
    EXPECT_TRUE(CheckFileNameEntered(u"x"_qs, true));
    // With false as the second argument an empty name is refused without a message, so no answer
    // is queued for it. The comparison of the whole list below would fail if this call had
    // prompted.
    EXPECT_FALSE(CheckFileNameEntered({}, false));
    prompts.answerMessage();
    EXPECT_FALSE(CheckFileNameEntered({}, true));
    EXPECT_EQ(prompts.messageTexts(),
              (QStringList{QString::fromUtf16(kPathTooLongMessage), QString::fromUtf16(kEnterFileNameMessage)}));
    EXPECT_EQ(prompts.messages().back().caption, u"エラー"_qs);
}

TEST(PathChecks, FolderFormsRefuseAnythingButAbsolutePaths) {
    tests::ScriptedPrompter prompts;
    // Network paths count as absolute with either kind of slash. CheckFolderPathForm and
    // IsAbsoluteFolderPath have to agree on each path here and in the refused list.
    for (const char16_t* accepted : {u"/home/teacher/data", u"/", u"//server/share", u"\\\\server\\share"}) {
        EXPECT_TRUE(CheckFolderPathForm(QString::fromUtf16(accepted))) << QString::fromUtf16(accepted).toStdString();
        EXPECT_TRUE(common::IsAbsoluteFolderPath(QString::fromUtf16(accepted)));
    }
    EXPECT_TRUE(prompts.messages().empty());
    for (const char16_t* refused : {u"data", u"C:", u"./data", u"../data", u"~/data"}) {
        // The message offers only an OK button, and even a queued Yes must not turn the refusal
        // into an acceptance.
        prompts.answerMessage(IDYES);
        EXPECT_FALSE(CheckFolderPathForm(QString::fromUtf16(refused))) << QString::fromUtf16(refused).toStdString();
        EXPECT_FALSE(common::IsAbsoluteFolderPath(QString::fromUtf16(refused)));
        EXPECT_EQ(prompts.messageTexts().back(), QString::fromUtf16(kFolderFormMessage));
        EXPECT_EQ(prompts.messages().back().icon, platform::ui::MessageIcon::Stop);
        EXPECT_EQ(prompts.messages().back().buttons, platform::ui::MessageButtons::Ok);
    }
}

TEST(PathChecks, OutputFolders) {
    tests::TempFolder dir;
    tests::ScriptedPrompter prompts;
    // nullopt, which BrowseForFolder returns when no folder is chosen, is refused silently; the
    // empty QString below is refused with kEnterFolderMessage.
    EXPECT_FALSE(CheckOutputFolder(std::nullopt));
    EXPECT_TRUE(CheckOutputFolder(dir.path()));
    EXPECT_TRUE(CheckOutputFolder(dir.path() + u"/"_qs)) << "a trailing separator";

    prompts.answerMessage();
    EXPECT_FALSE(CheckOutputFolder(QString()));
    prompts.answerMessage();
    EXPECT_FALSE(CheckOutputFolder(u"/"_qs)) << "a file-system root";

    // Two levels are missing, so OK has to make "new" as well as "deeper". The same path is tried
    // twice because Cancel must first leave the disk as it was.
    const QString missing = dir.file(u"new/deeper"_qs);
    prompts.answerMessage(IDCANCEL);
    EXPECT_FALSE(CheckOutputFolder(missing));
    EXPECT_FALSE(QFileInfo::exists(missing));
    prompts.answerMessage(IDOK);
    EXPECT_TRUE(CheckOutputFolder(missing));
    EXPECT_TRUE(QFileInfo(missing).isDir()) << "made with its missing parents";

    dir.write("file", "x");
    // Two answers are needed: OK to the question about making the folder, then one for the message
    // that it failed, since "file" is a regular file.
    prompts.answerMessage(IDOK).answerMessage();
    EXPECT_FALSE(CheckOutputFolder(dir.file(u"file/sub"_qs))) << "cannot be made below a file";

    const QStringList expected = {QString::fromUtf16(kEnterFolderMessage),
                                  QString::fromUtf16(kRootFolderMessage),
                                  missing + u'\n' + QString::fromUtf16(kCreateFolderQuestion),
                                  missing + u'\n' + QString::fromUtf16(kCreateFolderQuestion),
                                  dir.file(u"file/sub"_qs) + u'\n' + QString::fromUtf16(kCreateFolderQuestion),
                                  QString::fromUtf16(kCreateFolderFailedMessage)};
    EXPECT_EQ(prompts.messageTexts(), expected);
    EXPECT_EQ(prompts.messages()[2].caption, u"フォルダ作成確認"_qs);
    EXPECT_EQ(prompts.messages()[2].buttons, platform::ui::MessageButtons::OkCancel);
}

TEST(ProgramPaths, FolderAndNames) {
    tests::TempFolder dir;
    // The override is not tied to an object of this test, so the last line replaces it with an
    // empty value; otherwise later tests in the same process would still get this temporary
    // folder.
    platform::fs::overrideProgramFolder(dir.path());
    const QString folder = dir.path() + u'/';
    EXPECT_EQ(GetModuleFolder(), folder);
    EXPECT_EQ(GetExePath(), folder);
    EXPECT_EQ(GetExePath(u"/config.ini"_qs), folder + u"config.ini"_qs) << "no doubled separator";
    EXPECT_EQ(GetExePath(u"config.ini"_qs), folder + u"config.ini"_qs);
    // The result keeps its trailing separator, so a file name can be appended directly; a bare
    // name gives an empty text.
    EXPECT_EQ(CutToFolder(u"/a/b/report.xls"_qs), u"/a/b/"_qs);
    EXPECT_EQ(CutToFolder(u"report.xls"_qs), QString());
    platform::fs::overrideProgramFolder({});
}

TEST(CommonDialogs, ChoosersStartInTheDocumentsFolderOrWhereTheCurrentFileLies) {
    tests::TempFolder dir;
    tests::ScriptedPrompter prompts;
    prompts.answerFolder(u"/chosen"_qs).answerFolder(std::nullopt);
    EXPECT_EQ(BrowseForFolder(nullptr, {}, u"フォルダの選択"_qs), u"/chosen"_qs);
    EXPECT_EQ(BrowseForFolder(nullptr, u"/start"_qs, u"フォルダの選択"_qs), std::nullopt);
    EXPECT_EQ(prompts.folderQuestions()[0].initialFolder, DocumentsFolder());
    EXPECT_EQ(prompts.folderQuestions()[1].initialFolder, u"/start"_qs);

    const QString current = dir.write("backup/class1_1.zip", "zip");
    prompts.answerFile(u"/x/BaseXML.zip"_qs).answerFile(std::nullopt);
    // The current path counts only when it names an existing file: the first call starts in
    // "backup" with "class1_1.zip", while the second, whose "gone.zip" does not exist, starts with
    // the default name "BaseXML.zip".
    EXPECT_EQ(ShowZipFileDialog(nullptr, u"開く"_qs, true, current, {}, u"BaseXML.zip"_qs), u"/x/BaseXML.zip"_qs);
    EXPECT_EQ(ShowZipFileDialog(nullptr, u"開く"_qs, true, dir.file("gone.zip"), {}, u"BaseXML.zip"_qs), std::nullopt);
    const auto& asked = prompts.fileQuestions();
    EXPECT_EQ(asked[0].initialFolder, QFileInfo(current).absolutePath());
    EXPECT_EQ(asked[0].fileName, u"class1_1.zip"_qs);
    EXPECT_EQ(asked[0].filter, u"ZIP圧縮書庫(*.zip)"_qs);
    EXPECT_FALSE(asked[0].save);
    EXPECT_EQ(asked[1].initialFolder, DocumentsFolder()) << "a current path that is no file changes nothing";
    EXPECT_EQ(asked[1].fileName, u"BaseXML.zip"_qs);
}
