/*
 * Drives the store's open-document life cycle through the MyXmlRWApp calls: loading, querying,
 * saving, reloading, renaming, retiring and releasing documents of password-protected class
 * archives. A typical test writes a real archive with the fixture, calls the store, then compares
 * three places: the table of open documents in storeState(), the folders under TempFolder(), and
 * the archive entry read back. That table is shared by successive calls, so an earlier load
 * decides whether a later one touches the archive at all. Tests that need a fresh start midway
 * call resetStoreState() before loading again.
 */
#include "common/CConfig.h"
#include "platform/archive/ArchiveCommands.h"
#include "store/DocumentChange.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreMessages.h"
#include "store/StorePaths.h"
#include "store/StoreState.h"
#include "store/TempFolders.h"
#include "tests/store/StoreFixture.h"
#include "tests/support/NoticeRecorder.h"
#include "tests/support/ZipTool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

using namespace store;

namespace {

// isOpen and folderOf look only in the table of open documents, while firstName goes through
// LoadXML and so opens class.xml when it is not open yet. Calling firstName therefore changes what
// the other two report afterwards.
class LoadReleaseTest : public tests::StoreTest {
protected:
    // The key is the pair of archive and document name. An entry counts as open here even when it
    // holds no document, as a retired one does.
    bool isOpen(const QString& archive, const QString& xml) {
        return storeState().table.find(archive, xml).has_value();
    }
    // Gives an empty string when the document is not open. A path built on that starts at the
    // root, so a check that a file is absent means something only after isOpen has held.
    QString folderOf(const QString& archive, const QString& xml) {
        const auto index = storeState().table.find(archive, xml);
        return index ? storeState().table.at(*index).extractFolder : QString();
    }
    // Sorting by name lets two listings be compared with ==, and makes last() the highest name.
    // The temporary folder has to exist first, because an empty TempFolder() would make QDir list
    // the working directory.
    QStringList tempFolders() const {
        return QDir(TempFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }
    QString firstName(const QString& archive) {
        Snapshot s;
        MyXmlRWApp::LoadXML(archive, u"class.xml"_qs, u"//クラス/T_名簿/R_名簿[@児童管理番号=\"1\"]"_qs, true, s);
        return MyXmlRWApp::GetData(s.values,
                                   u"/クラス/T_名簿/R_名簿[@児童管理番号=1][@得点入力順=1][@転出フラグ=0]/氏名"_qs)
            .value_or(u"<none>"_qs);
    }
};

TEST_F(LoadReleaseTest, AQueryLoadsTheDocumentAndTheExtractedFileGoesAgain) {
    const QString classArchive = writeClassArchive();
    EXPECT_EQ(firstName(classArchive), u"青木 一郎"_qs);
    EXPECT_TRUE(isOpen(classArchive, u"class.xml"_qs));
    // Decrypted documents do not stay in the temporary folder; the kept two are the exception.
    EXPECT_FALSE(QFileInfo::exists(folderOf(classArchive, u"class.xml"_qs) + u"/class.xml"_qs));
    // Nobody asked for mini_class.xml: loading class.xml opened it. Were it not open, folderOf
    // would be empty and this check would fail, so it covers the entry as well as the file.
    EXPECT_TRUE(QFileInfo::exists(folderOf(classArchive, u"mini_class.xml"_qs) + u"/mini_class.xml"_qs));

    // An open document is not read again: the archive may even be gone.
    QFile::remove(classArchive);
    // With the archive deleted, only the document held in memory can make this succeed.
    EXPECT_TRUE(MyXmlRWApp::LoadXML(classArchive, u"class.xml"_qs));
    EXPECT_EQ(firstName(classArchive), u"青木 一郎"_qs);
}

TEST_F(LoadReleaseTest, AMissingDocumentOrArchiveLoadsNothing) {
    const QString classArchive = writeClassArchive();
    bool found = true;
    // Making the temporary folder first leaves the missing document or archive as the reason for
    // the failures below.
    EXPECT_TRUE(EnsureTempFolder());
    EXPECT_FALSE(MyXmlRWApp::LoadXML(classArchive, u"absent.xml"_qs));
    EXPECT_FALSE(MyXmlRWApp::Exists(classArchive, u"absent.xml"_qs, u"//x"_qs, found));
    EXPECT_FALSE(MyXmlRWApp::Exists(archive(u"none.zip"_qs), u"class.xml"_qs, u"//x"_qs, found));
    EXPECT_FALSE(MyXmlRWApp::Exists({}, u"class.xml"_qs, u"//x"_qs, found));
    // A failed load must not leave an entry behind, since each entry uses up one of the table's
    // limited places.
    EXPECT_EQ(storeState().table.size(), 0);
}

// The data folder away for a moment (a network folder reconnecting) holds, with local copies off, the temporary
// folder too: no reading makes either again in its place, so that the real one can come back under its name.
TEST_F(LoadReleaseTest, AReadWhileTheDataFolderIsAwayMakesNothingInItsPlace) {
    const QString away = m_program.file(u"data_away"_qs);
    const QString kPupil = u"//R_名簿[@児童管理番号=\"1\"]"_qs;
    // Each case pairs a setup step with a read. The read returns the store's own success flag,
    // which has to be false while the folder is away.
    const struct {
        const char* name;
        std::function<void(const QString& classArchive)> before;  // with the data folder still there
        std::function<bool(const QString& classArchive)> read;    // with it away
    } cases[] = {
        {"the run's first read", [](const QString&) {},
         [](const QString& a) { return MyXmlRWApp::LoadXML(a, u"class.xml"_qs); }},
        {"a document not read yet", [](const QString& a) { ASSERT_TRUE(MyXmlRWApp::LoadXML(a, u"class.xml"_qs)); },
         [](const QString& a) { return MyXmlRWApp::LoadXML(a, u"CommonXML.xml"_qs); }},
        {"the screen's next query after an undo that could not read the class",
         [](const QString& a) { ASSERT_TRUE(MyXmlRWApp::LoadXML(a, u"class.xml"_qs)); },
         [&](const QString& a) {
             const tests::NoticeRecorder notices;
             {
                 // The inner block ends the scope before the notices are compared and the next
                 // query runs, so whatever the scope does on leaving after a failed save has
                 // already happened by then.
                 DocumentChange scope(a, u"class.xml"_qs);
                 EXPECT_FALSE(scope.Save(MyXmlRWApp::Update(false, a, u"class.xml"_qs, kPupil, u"氏名"_qs, u"x"_qs)));
             }
             // Comparing the whole list demands exactly one notice: a second message raised while
             // undoing would fail the test too.
             EXPECT_EQ(notices.texts(), QStringList{QString::fromUtf16(kSaveFailedMessage)});
             bool found = false;
             return MyXmlRWApp::Exists(a, u"class.xml"_qs, kPupil, found);
         }},
    };
    for (const bool localCopies : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (localCopies ? ", local copies" : ", the archive itself"));
            // Each case starts from an empty store, since a class left open by the case before
            // would be answered from memory and never reach the missing folder.
            resetStoreState();
            configure(localCopies);
            const QString classArchive = writeClassArchive();
            c.before(classArchive);
            ASSERT_TRUE(QDir().rename(dataFolder(), away));
            EXPECT_FALSE(c.read(classArchive));
            EXPECT_FALSE(QFileInfo::exists(dataFolder())) << "made again";
            // Matters only when the check above failed: it clears a folder made in the wrong
            // place, so that the real one can be renamed back and the remaining cases still run.
            QDir(dataFolder()).removeRecursively();
            ASSERT_TRUE(QDir().rename(away, dataFolder()));
            // The failed read must leave nothing behind that stops the same archive from loading
            // once the folder has returned.
            EXPECT_EQ(firstName(classArchive), u"青木 一郎"_qs);
            MyXmlRWApp::ExitXML();
            QFile::remove(classArchive);
        }
    }
}

TEST_F(LoadReleaseTest, ArchivesOfTheCommandLineToolLoad) {
    ASSERT_FALSE(tests::zipToolPath().isEmpty());
    // The tool runs inside this folder, so the entry is stored under the bare name mini_class.xml,
    // the name the store asks for.
    m_program.write(u"tool/mini_class.xml"_qs, tests::utf16Document(tests::kMiniClassXml));
    const QString toolArchive = archive(u"tool.zip"_qs);
    ASSERT_EQ(
        tests::runZipTool({u"a"_qs, u"-tzip"_qs, u"-p"_qs + tests::kTestPassword, toolArchive, u"mini_class.xml"_qs},
                          m_program.file(u"tool"_qs))
            .exitCode,
        0);
    // The result is the ID of the teacher's row in the class list. The same number appears in the
    // name of that teacher's file, class_s_3.xml.
    EXPECT_EQ(MyXmlRWApp::getSpecialID(toolArchive, u"音楽 花子"_qs), 3);
}

TEST_F(LoadReleaseTest, ASecondDocumentOfAnArchiveLoadsIntoItsOwnFolder) {
    const QString classArchive = writeClassArchive();
    ASSERT_TRUE(EnsureTempFolder());
    ASSERT_TRUE(MyXmlRWApp::LoadXML(classArchive, u"mini_class.xml"_qs));
    ASSERT_TRUE(MyXmlRWApp::LoadXML(classArchive, u"CommonXML.xml"_qs));
    auto& table = storeState().table;
    // The folder is named after the archive without its extension, so class3_1.zip gives class3_1.
    // The second document finds that name held and gets class3_1_0 instead. Sharing one folder
    // would let releasing one document disturb the other's files.
    EXPECT_EQ(table.at(*table.find(classArchive, u"mini_class.xml"_qs)).extractFolder, TempFolder() + u"/class3_1"_qs);
    EXPECT_EQ(table.at(*table.find(classArchive, u"CommonXML.xml"_qs)).extractFolder, TempFolder() + u"/class3_1_0"_qs);
    // Releasing the common document takes its extracted file with it.
    EXPECT_TRUE(QFileInfo::exists(TempFolder() + u"/class3_1_0/CommonXML.xml"_qs));
    EXPECT_TRUE(MyXmlRWApp::ReleaseXML(classArchive, u"CommonXML.xml"_qs));
    EXPECT_FALSE(QFileInfo::exists(TempFolder() + u"/class3_1_0/CommonXML.xml"_qs));
    // The entry went with the first release, so a second one finds nothing and reports false.
    EXPECT_FALSE(MyXmlRWApp::ReleaseXML(classArchive, u"CommonXML.xml"_qs));
}

TEST_F(LoadReleaseTest, EachOpenDocumentKeepsAFolderOfItsOwnWhateverTheOthersDo) {
    const QString classArchive = writeClassArchive();
    bool found = false;
    // Queries and explicit loads, of documents of one archive.
    ASSERT_TRUE(MyXmlRWApp::Exists(classArchive, u"mini_class.xml"_qs, u"//T_クラス情報"_qs, found));
    ASSERT_TRUE(MyXmlRWApp::Exists(classArchive, u"CommonXML.xml"_qs, u"/共通"_qs, found));
    ASSERT_TRUE(MyXmlRWApp::LoadXML(classArchive, u"class.xml"_qs));
    QStringList folders;
    // Walks every entry, so documents that were opened along with class.xml are checked too. Each
    // folder is compared with those seen before it, which covers all pairs.
    for (const OpenDocumentEntry& entry : storeState().table.entries()) {
        EXPECT_FALSE(folders.contains(entry.extractFolder)) << entry.xmlName.toStdString();
        folders << entry.extractFolder;
    }
    // The documents released around it leave the class list's folder where its save writes.
    ASSERT_TRUE(MyXmlRWApp::ReleaseXML(classArchive, u"CommonXML.xml"_qs));
    ASSERT_TRUE(MyXmlRWApp::ReleaseXML(classArchive, u"class.xml"_qs));
    // With true as its first argument, Update also saves, so the new name can be read from the
    // archive straight away. With false the change stays in memory until SaveXML.
    ASSERT_TRUE(MyXmlRWApp::Update(true, classArchive, u"mini_class.xml"_qs,
                                   u"//クラス/T_クラス情報/R_クラス情報[@ID=\"3\"]"_qs, u"担任氏名"_qs,
                                   u"音楽 次郎"_qs));
    EXPECT_TRUE(readEntry(classArchive, u"mini_class.xml"_qs).contains(u"音楽 次郎"_qs));
}

// Leaving a class lets go of all of its documents and their folders, another archive's staying open; a document
// whose save did not complete stays for the exit's rescue copy.
TEST_F(LoadReleaseTest, ReleasingAnArchiveDropsItsDocumentsButOneWithAnUnfinishedSave) {
    const QString left = writeClassArchive();
    const QString other = writeClassArchive(u"class4_1.zip"_qs);
    const QStringList names = {u"class.xml"_qs, u"mini_class.xml"_qs, u"CommonXML.xml"_qs};
    for (const QString& xml : names) {
        ASSERT_TRUE(MyXmlRWApp::LoadXML(left, xml));
        // Loading the two archives in turn mixes their entries in the table, so the release has to
        // choose by archive name and not by position.
        ASSERT_TRUE(MyXmlRWApp::LoadXML(other, xml));
    }
    MyXmlRWApp::ReleaseArchive(left);
    for (const QString& xml : names) {
        EXPECT_FALSE(isOpen(left, xml)) << xml.toStdString();
        EXPECT_TRUE(isOpen(other, xml)) << xml.toStdString();
    }
    // The left archive's folders are free again: none is held for it.
    for (const auto& [folder, state] : storeState().extractFolders) {
        EXPECT_TRUE(!state.held || state.archive == other) << folder.toStdString();
    }

    // Sets by hand the state that a save leaves when it began and did not complete, the same -1
    // that a stopped SaveXML leaves, without having to make a save fail.
    storeState().table.at(*storeState().table.find(other, u"mini_class.xml"_qs)).saveState = -1;
    MyXmlRWApp::ReleaseArchive(other);
    EXPECT_FALSE(isOpen(other, u"class.xml"_qs));
    EXPECT_FALSE(isOpen(other, u"CommonXML.xml"_qs));
    EXPECT_TRUE(isOpen(other, u"mini_class.xml"_qs));
}

TEST_F(LoadReleaseTest, LoadingAndReleasingAgainAndAgainLeavesNoFolderBehind) {
    // The same document is opened by a query in one case and by an explicit load in another,
    // because both ways must leave the same folders behind.
    struct Case {
        const char* name;
        QString xml;
        bool byQuery;
        // A released class list leaves its extracted file, and so its folder, in place.
        bool leavesAFolder;
    };
    const Case cases[] = {
        {"the common document by a query", u"CommonXML.xml"_qs, true, false},
        {"the common document loaded", u"CommonXML.xml"_qs, false, false},
        {"the class list by a query", u"mini_class.xml"_qs, true, true},
        {"the class list loaded", u"mini_class.xml"_qs, false, true},
        {"the class with its teachers' files", u"class.xml"_qs, false, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets an archive of its own, class4_1.zip to class4_5.zip, so a folder left by
        // one case cannot take the name the next one needs.
        const QString classArchive = writeClassArchive(u"class4_%1.zip"_qs.arg(++n));
        ASSERT_TRUE(EnsureTempFolder());
        const QStringList before = tempFolders();
        QStringList afterFirst;
        // The first round sets the expected listing and the other three must reproduce it. A
        // folder leaked per round would show up as an additional name in the second.
        for (int round = 0; round < 4; ++round) {
            bool found = false;
            ASSERT_TRUE(c.byQuery ? MyXmlRWApp::Exists(classArchive, c.xml, u"/*"_qs, found)
                                  : MyXmlRWApp::LoadXML(classArchive, c.xml));
            ASSERT_TRUE(MyXmlRWApp::ReleaseXML(classArchive, c.xml));
            // The class keeps its list open; that one's folder was made in the first round.
            if (round == 0) {
                afterFirst = tempFolders();
            }
            EXPECT_EQ(tempFolders(), afterFirst) << round;
        }
        // The condition groups as (leavesAFolder or class.xml) ? 1 : 0. The common document adds
        // no folder, the class list leaves its own, and class.xml leaves one because the class
        // list it opened stays open.
        EXPECT_EQ(afterFirst.size() - before.size(), c.leavesAFolder || c.xml == u"class.xml"_qs ? 1 : 0);
        if (c.leavesAFolder) {
            // last() is this case's folder, because the archive numbers rise from case to case and
            // the listing is sorted: class4_4 comes after the class4_3 left before it.
            const QString left = TempFolder() + u'/' + afterFirst.last();
            EXPECT_EQ(QDir(left).entryList(QDir::Files), QStringList{c.xml});
        }
        // The result is ignored on purpose: only the class.xml case still has the list open here,
        // and in the others there is nothing to release.
        MyXmlRWApp::ReleaseXML(classArchive, u"mini_class.xml"_qs);
    }
}

TEST_F(LoadReleaseTest, ReleasingTheClassTakesItsSpecialFilesButNotAnotherClasss) {
    const QString a = writeClassArchive(u"class3_1.zip"_qs);
    const QString b = writeClassArchive(u"class3_2.zip"_qs);
    ASSERT_TRUE(EnsureTempFolder());
    // Both archives hold documents of the same names, so only the archive half of the key keeps
    // one class's special file apart from the other's.
    for (const QString& archive : {a, b}) {
        ASSERT_TRUE(MyXmlRWApp::LoadXML(archive, u"class.xml"_qs));  // merges class_s_3.xml in
        ASSERT_TRUE(isOpen(archive, u"class_s_3.xml"_qs));
    }
    ASSERT_TRUE(MyXmlRWApp::ReleaseXML(a, u"class.xml"_qs));
    EXPECT_FALSE(isOpen(a, u"class.xml"_qs));
    EXPECT_FALSE(isOpen(a, u"class_s_3.xml"_qs));
    // Releasing class.xml takes the merged special file along but keeps the class list, whereas
    // ReleaseArchive lets go of the list as well.
    EXPECT_TRUE(isOpen(a, u"mini_class.xml"_qs));
    EXPECT_TRUE(isOpen(b, u"class.xml"_qs));
    EXPECT_TRUE(isOpen(b, u"class_s_3.xml"_qs));
}

TEST_F(LoadReleaseTest, ReloadReadsWhatAnotherWriterPutInTheArchive) {
    const QString classArchive = writeClassArchive();
    EXPECT_EQ(firstName(classArchive), u"青木 一郎"_qs);
    QString changed = tests::kClassXml;
    changed.replace(u"青木 一郎"_qs, u"青木 次郎"_qs);
    writeArchive(classArchive, {{u"class.xml"_qs, changed}});
    // The open document still answers with the old name: a change in the archive is not noticed by
    // a plain query, only by the reload below.
    EXPECT_EQ(firstName(classArchive), u"青木 一郎"_qs);
    ASSERT_TRUE(MyXmlRWApp::ReLoadXML(classArchive, u"class.xml"_qs));
    EXPECT_EQ(firstName(classArchive), u"青木 次郎"_qs);
    EXPECT_FALSE(MyXmlRWApp::ReLoadXML(classArchive, u"absent.xml"_qs));
}

// A document whose save did not complete holds an edit its archive lacks (and the exit makes its rescue copy of it):
// reading the class again, as every login attempt does, keeps it while the archive holds what it was read from or
// cannot be read, and gives way to a newer entry another copy saved, which the conflict message sends the teacher
// to log in again for. An undo still goes back to the archive.
TEST_F(LoadReleaseTest, AReloadKeepsAnEditWhoseSaveDidNotCompleteUntilTheArchiveHasANewerOne) {
    const QString classArchive = writeClassArchive();
    const QString xml = u"class.xml"_qs;
    // Dereferences the look-up without a check, so the document has to be open whenever this is
    // called.
    const auto saveState = [&] { return storeState().table.at(*storeState().table.find(classArchive, xml)).saveState; };
    // Expects the document to be open or loadable with the original name in it, changes the name
    // in memory only, and ends with the edit unsaved and saveState at -1. The archive keeps its
    // old entry.
    const auto unfinishedEdit = [&](const QString& name) {
        ASSERT_EQ(firstName(classArchive), u"青木 一郎"_qs);
        ASSERT_TRUE(
            MyXmlRWApp::Update(false, classArchive, xml, u"//R_名簿[@児童管理番号=\"1\"]"_qs, u"氏名"_qs, name));
        // An add that did not finish before leaves its recovery copy: the save stops there, after it began.
        const QString recovery = RecoveryCopyPath(TempFolder(), classArchive);
        QFile(recovery).open(QIODevice::WriteOnly);
        ASSERT_EQ(MyXmlRWApp::SaveXML(classArchive, xml), -1);
        // The recovery copy has done its work once the save has stopped. Left in place, it would
        // stop later saves of this archive as well.
        ASSERT_TRUE(QFile::remove(recovery));
        ASSERT_EQ(saveState(), -1);
    };

    unfinishedEdit(u"青木 三郎"_qs);
    // Runs twice because a reload that kept the edit but reset saveState would pass the name check
    // once and then drop the edit on the next attempt.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        // Reports success although the archive's text was not taken over: the document is usable,
        // and its entry in the archive has not changed since it was read.
        EXPECT_TRUE(MyXmlRWApp::ReLoadXML(classArchive, xml)) << attempt;
        EXPECT_EQ(firstName(classArchive), u"青木 三郎"_qs) << attempt;
        EXPECT_EQ(saveState(), -1) << "the exit still rescues it";
    }
    // The edit lives only in memory at this point, which is why dropping it in a reload would lose
    // it for good.
    EXPECT_TRUE(readEntry(classArchive, xml).contains(u"青木 一郎"_qs));

    const QString moved = classArchive + u".away"_qs;
    ASSERT_TRUE(QFile::rename(classArchive, moved));
    // Here the reload reports failure, yet the open document and its edit stay as they were.
    EXPECT_FALSE(MyXmlRWApp::ReLoadXML(classArchive, xml));
    EXPECT_EQ(firstName(classArchive), u"青木 三郎"_qs) << "an archive that cannot be read takes nothing away";
    ASSERT_TRUE(QFile::rename(moved, classArchive));

    QString theirs = tests::kClassXml;
    theirs.replace(u"青木 一郎"_qs, u"青木 次郎"_qs);
    // Now the entry differs from the one the document was read from, so the reload takes the other
    // writer's name, gives up the edit and sets saveState back to 0.
    writeArchive(classArchive, {{xml, theirs}});
    ASSERT_TRUE(MyXmlRWApp::ReLoadXML(classArchive, xml));
    EXPECT_EQ(firstName(classArchive), u"青木 次郎"_qs);
    EXPECT_EQ(saveState(), 0);

    // Puts the original text back and reads it in, because unfinishedEdit insists on starting from
    // the original name.
    writeArchive(classArchive, {{xml, tests::kClassXml}});
    ASSERT_TRUE(MyXmlRWApp::ReLoadXML(classArchive, xml));
    unfinishedEdit(u"青木 四郎"_qs);
    // The archive entry is the one the document was read from, the case in which a reload keeps
    // the edit. The undo discards it all the same and clears the unfinished state.
    UndoDocumentChanges(classArchive, xml);
    EXPECT_EQ(firstName(classArchive), u"青木 一郎"_qs);
    EXPECT_EQ(saveState(), 0);
}

TEST_F(LoadReleaseTest, RenameFollowsTheArchivesNewName) {
    const QString classArchive = writeClassArchive();
    bool found = false;
    ASSERT_TRUE(MyXmlRWApp::Exists(classArchive, u"mini_class.xml"_qs, u"//T_クラス情報"_qs, found));
    // The name is chosen to show how the folder name is derived: from class3_zip.zip the trailing
    // characters p, i, z and the dot are taken off as long as they match, which also eats the
    // "zip" before the dot and stops at the underscore, leaving class3_.
    const QString renamed = archive(u"class3_zip.zip"_qs);
    ASSERT_TRUE(MyXmlRWApp::RenameXML(classArchive, u"mini_class.xml"_qs, renamed, u"mini_class.xml"_qs));
    const auto index = storeState().table.find(renamed, u"mini_class.xml"_qs);
    ASSERT_TRUE(index);
    // The characters of ".zip" are stripped from the end one by one.
    EXPECT_EQ(storeState().table.at(*index).extractFolder, TempFolder() + u"/class3_"_qs);
    EXPECT_TRUE(QFileInfo::exists(TempFolder() + u"/class3_/mini_class.xml"_qs));
    // The entry is now filed under the new archive name, so a rename that starts from the old one
    // finds nothing.
    EXPECT_FALSE(MyXmlRWApp::RenameXML(classArchive, u"mini_class.xml"_qs, renamed, u"x.xml"_qs));
}

TEST_F(LoadReleaseTest, DataUpdatePointsAnEntryElsewhereOrRetiresIt) {
    const QString a = writeClassArchive(u"class3_1.zip"_qs);
    writeArchive(archive(u"other.zip"_qs), {{u"DELETE"_qs, u"<クラス><T_x/></クラス>"_qs}});
    bool found = false;
    // Opening the class list first gives the table an entry to redirect, since the call works on
    // an entry that already exists.
    ASSERT_TRUE(MyXmlRWApp::Exists(a, u"mini_class.xml"_qs, u"//T_クラス情報"_qs, found));
    // Only one of the two names "DELETE" loads a document of that name.
    ASSERT_TRUE(MyXmlRWApp::XmlLoadDataUpdate(a, u"mini_class.xml"_qs, archive(u"other.zip"_qs), u"DELETE"_qs));
    // The redirected entry is looked up under its new pair of names, and the query gets the
    // content of other.zip. The old pair no longer finds anything.
    ASSERT_TRUE(MyXmlRWApp::Exists(archive(u"other.zip"_qs), u"DELETE"_qs, u"//T_x"_qs, found));
    EXPECT_TRUE(found);
    EXPECT_FALSE(storeState().table.find(a, u"mini_class.xml"_qs));

    // With DELETE as both archive and document name, the entry is retired: it stays in the table
    // under that pair without a document until it is released.
    ASSERT_TRUE(MyXmlRWApp::XmlLoadDataUpdate(archive(u"other.zip"_qs), u"DELETE"_qs, u"DELETE"_qs, u"DELETE"_qs));
    const auto retired = storeState().table.find(u"DELETE"_qs, u"DELETE"_qs);
    ASSERT_TRUE(retired);
    EXPECT_FALSE(storeState().table.at(*retired).document);
    EXPECT_TRUE(MyXmlRWApp::ReleaseXML(u"DELETE"_qs, u"DELETE"_qs));
    // The entry for this archive's class list was redirected above, so there is none left to point
    // elsewhere.
    EXPECT_FALSE(MyXmlRWApp::XmlLoadDataUpdate(a, u"mini_class.xml"_qs, a, u"class.xml"_qs));
}

TEST_F(LoadReleaseTest, AtMostOneHundredFiftyDocumentsAreOpen) {
    std::map<QString, QString> documents;
    // The bound is inclusive, which makes one document more than the table holds: with a capacity
    // of 150, Common0.xml to Common150.xml, the last being the one that must be refused.
    for (int i = 0; i <= OpenDocumentTable::kCapacity; ++i) {
        documents[QStringLiteral("Common%1.xml").arg(i)] = u"<共通/>"_qs;
    }
    ASSERT_FALSE(tests::zipToolPath().isEmpty());
    QStringList arguments{u"a"_qs, u"-tzip"_qs, u"-p"_qs + tests::kTestPassword, archive(u"many.zip"_qs)};
    for (const auto& [name, text] : documents) {
        m_program.write(u"many/"_qs + name, tests::utf16Document(text));
        arguments << name;
    }
    ASSERT_EQ(tests::runZipTool(arguments, m_program.file(u"many"_qs)).exitCode, 0);
    bool found = false;
    for (int i = 0; i < OpenDocumentTable::kCapacity; ++i) {
        ASSERT_TRUE(
            MyXmlRWApp::Exists(archive(u"many.zip"_qs), QStringLiteral("Common%1.xml").arg(i), u"/共通"_qs, found))
            << i;
    }
    const QString last = QStringLiteral("Common%1.xml").arg(OpenDocumentTable::kCapacity);
    // The query and the explicit load are both tried, since each of them can add an entry and both
    // have to respect the limit.
    EXPECT_FALSE(MyXmlRWApp::Exists(archive(u"many.zip"_qs), last, u"/共通"_qs, found));
    EXPECT_FALSE(MyXmlRWApp::LoadXML(archive(u"many.zip"_qs), last));
    // Releasing one makes room again.
    ASSERT_TRUE(MyXmlRWApp::ReleaseXML(archive(u"many.zip"_qs), u"Common7.xml"_qs));
    EXPECT_TRUE(MyXmlRWApp::Exists(archive(u"many.zip"_qs), last, u"/共通"_qs, found));
    // The newcomer sits at the highest index, not in the place Common7.xml had: the entries after
    // a released one move up, so an index kept across a release may point to another document.
    EXPECT_EQ(storeState().table.at(OpenDocumentTable::kCapacity - 1).xmlName, last);
}

// A class opened into the table's last free place finds no room for its class list: it is not merged as a class
// without special-subject teachers (the music teacher's rows gone, the class teacher's shown to the music teacher)
// but not opened, until room is made.
TEST_F(LoadReleaseTest, AClassWhoseClassListFindsNoRoomIsNotOpened) {
    const QString classArchive = writeClassArchive();
    const QString music = u"//R_テスト設定[@テストコード=\"S1\"]"_qs;
    const QString japanese = u"//R_テスト設定[@テストコード=\"A1\"]"_qs;
    std::map<QString, QString> documents;
    // Fills all places but one, 149 of 150. class.xml could take the last, leaving none for the
    // class list it needs.
    for (int i = 0; i < OpenDocumentTable::kCapacity - 1; ++i) {
        documents[QStringLiteral("Common%1.xml").arg(i)] = u"<共通/>"_qs;
    }
    writeArchive(archive(u"many.zip"_qs), documents);
    for (const QString& teacher : {QString(), u"音楽 花子"_qs}) {
        SCOPED_TRACE(teacher.isEmpty() ? "the class teacher" : "the music teacher");
        // What a class looks like after merging depends on the teacher, so the store is emptied
        // before the teacher changes. Otherwise the second pass would be answered from the first
        // one's document.
        resetStoreState();
        common::GetConfig().setSpecialTeacherMode(!teacher.isEmpty());
        common::GetConfig().SetSpecialTeacherName(teacher);
        bool found = false;
        for (int i = 0; i < OpenDocumentTable::kCapacity - 1; ++i) {
            ASSERT_TRUE(
                MyXmlRWApp::Exists(archive(u"many.zip"_qs), QStringLiteral("Common%1.xml").arg(i), u"/共通"_qs, found));
        }
        EXPECT_FALSE(MyXmlRWApp::Exists(classArchive, u"class.xml"_qs, music, found));
        // The refused class must not stay in the table either, or later queries would be answered
        // from a document that was never merged.
        EXPECT_FALSE(isOpen(classArchive, u"class.xml"_qs));
        // Two releases bring the table to 147 entries, which leaves exactly the three places that
        // class.xml, mini_class.xml and class_s_3.xml take.
        ASSERT_TRUE(MyXmlRWApp::ReleaseXML(archive(u"many.zip"_qs), u"Common0.xml"_qs));
        ASSERT_TRUE(MyXmlRWApp::ReleaseXML(archive(u"many.zip"_qs), u"Common1.xml"_qs));
        ASSERT_TRUE(MyXmlRWApp::Exists(classArchive, u"class.xml"_qs, music, found));
        EXPECT_TRUE(found);
        // S1 comes from the music teacher's file and is seen by both teachers. A1 is a row of the
        // class itself, so only the class teacher may find it.
        ASSERT_TRUE(MyXmlRWApp::Exists(classArchive, u"class.xml"_qs, japanese, found));
        EXPECT_EQ(found, teacher.isEmpty());
    }
    // Puts the shared configuration back, so that what runs next does not do so as the music
    // teacher.
    common::GetConfig().setSpecialTeacherMode(false);
    common::GetConfig().SetSpecialTeacherName({});
}

TEST_F(LoadReleaseTest, DeleteTempZipRemovesTheLocalCopy) {
    // Turns local copies on, so that opening a document leaves a copy of the archive in the
    // temporary folder for the call below to delete.
    configure(true);
    const QString classArchive = writeClassArchive();
    bool found = false;
    ASSERT_TRUE(MyXmlRWApp::Exists(classArchive, u"mini_class.xml"_qs, u"//T_クラス情報"_qs, found));
    const QString copy = LocalCopyPath(TempFolder(), classArchive);
    ASSERT_TRUE(QFileInfo::exists(copy));
    EXPECT_TRUE(MyXmlRWApp::DeleteTempZip(classArchive));
    EXPECT_FALSE(QFileInfo::exists(copy));
    // The folder of the extracted class list goes together with the archive's copy, even though
    // the document was open.
    EXPECT_FALSE(QFileInfo::exists(TempFolder() + u"/class3_1"_qs));
    EXPECT_TRUE(MyXmlRWApp::DeleteTempZip(classArchive));  // nothing left to delete
}

}  // namespace
