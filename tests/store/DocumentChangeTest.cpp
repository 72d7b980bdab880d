// A change of a loaded document reaches the archive or is undone in memory.

#include "common/CConfig.h"
#include "store/DocumentChange.h"
#include "store/GetDocument.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreFaults.h"
#include "store/StoreMessages.h"
#include "store/StorePaths.h"
#include "store/StoreState.h"
#include "store/TempFolders.h"
#include "tests/store/StoreFixture.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/NoticeRecorder.h"
#include "tests/support/OtherProgramCopy.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <functional>

#include <stdexcept>

#include <sys/wait.h>
#include <unistd.h>

using namespace store;

namespace {

const QString kClass = u"class.xml"_qs;
const QString kPupil = u"//R_名簿[@児童管理番号=\"1\"]"_qs;
const QString kPupilTwo = u"//R_名簿[@児童管理番号=\"2\"]"_qs;
const QString kPupilThree = u"//R_名簿[@児童管理番号=\"3\"]"_qs;
const QString kMusicTest = u"//R_テスト設定[@テストコード=\"S1\"]"_qs;

class DocumentChangeTest : public tests::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        m_archive = writeClassArchive();
    }

    // A new run of the program on a fresh class archive.
    void startAfresh(bool localCopies) {
        resetStoreState();
        configure(localCopies);
        QFile::remove(m_archive);
        m_archive = writeClassArchive();
    }
    // The first pupil's name as the loaded document holds it.
    QString loadedName(const QString& row = kPupil) {
        Snapshot rows;
        if (!MyXmlRWApp::LoadXML(m_archive, kClass, row + u"/氏名"_qs, true, rows)) {
            return u"<unreadable>"_qs;
        }
        return rows.values.size() >= 2 ? rows.values.at(1) : u"<none>"_qs;
    }
    // A rename and a new pupil, saved when both writes landed.
    bool change(DocumentChange& scope) {
        const bool renamed = MyXmlRWApp::Update(false, m_archive, kClass, kPupil, u"氏名"_qs, u"変更後"_qs);
        const bool added = MyXmlRWApp::Insert(false, m_archive, kClass, u"/クラス/T_名簿"_qs, u"R_名簿"_qs,
                                              {{u"氏名"_qs, u"新入生"_qs}}, {{u"児童管理番号"_qs, u"9"_qs}});
        return scope.Save(renamed && added);
    }

    // A change of the screen: the first pupil's name, saved.
    bool screenSaves(const QString& name) {
        DocumentChange scope(m_archive, kClass);
        return scope.Save(MyXmlRWApp::Update(false, m_archive, kClass, kPupil, u"氏名"_qs, name));
    }
    // Another copy of the program changes the second pupil's name and saves the class.
    void otherCopySaves() {
        ASSERT_EQ(tests::inOtherProgramCopy([&] {
                      if (!MyXmlRWApp::Update(false, m_archive, kClass, kPupilTwo, u"氏名"_qs, u"他の先生"_qs)) {
                          return 3;
                      }
                      return -MyXmlRWApp::SaveXML(m_archive, kClass);
                  }),
                  0);
    }
    // The full marks of a test as the loaded class shows them.
    QString fullMarks(const QString& test = kMusicTest) {
        Snapshot rows;
        return MyXmlRWApp::LoadXML(m_archive, kClass, test + u"/満点"_qs, true, rows) && rows.values.size() >= 2
                   ? rows.values.at(1)
                   : u"<none>"_qs;
    }
    // A screen's change of a test's full marks, saved.
    bool screenSavesMarks(const QString& marks, const QString& test = kMusicTest) {
        DocumentChange scope(m_archive, kClass);
        return scope.Save(MyXmlRWApp::Update(false, m_archive, kClass, test, u"満点"_qs, marks));
    }
    // Another copy of the program changes a test's full marks and saves the class.
    void otherCopySavesMarks(const QString& marks, const QString& test = kMusicTest) {
        ASSERT_EQ(tests::inOtherProgramCopy([&] {
                      resetStoreState();
                      return MyXmlRWApp::Update(false, m_archive, kClass, test, u"満点"_qs, marks) &&
                                     MyXmlRWApp::SaveXML(m_archive, kClass) == 0
                                 ? 0
                                 : 1;
                  }),
                  0);
    }
    // What a login does with the class before it shows the menu; an empty name is the class teacher's login.
    void loginAs(const QString& specialSubjectTeacher) {
        common::GetConfig().setSpecialTeacherMode(!specialSubjectTeacher.isEmpty());
        common::GetConfig().SetSpecialTeacherName(specialSubjectTeacher);
        ReadAgainAtLogin();
        MyXmlRWApp::ReLoadXML(m_archive, kClass);
    }
    // Ends the run as the program's end does: the document of that name in each rescue copy of the day, which then go.
    QStringList exitAndRescued(const QString& xml) {
        const QString folder = QFileInfo(rescueCopy(TempFolder())).absolutePath();
        EXPECT_TRUE(MyXmlRWApp::ExitXML());
        QStringList rescued;
        for (const QString& copy : QDir(folder).entryList({u"*.zip"_qs}, QDir::Files)) {
            rescued << readEntry(folder + u'/' + copy, xml);
        }
        QDir(folder).removeRecursively();
        return rescued;
    }
    // The exit's rescue copy of the class beside the temporary folder.
    QString rescueCopy(const QString& temp) const {
        return TempParentFolder(temp) + u"/backup_"_qs + QDate::currentDate().toString(u"yyyy'Y'MM'M'dd'D'"_qs) +
               u"/class3_1.zip"_qs;
    }

    QString m_archive;
};

TEST_F(DocumentChangeTest, ASavedChangeStaysInTheArchiveAndTheDocument) {
    tests::NoticeRecorder notices;
    DocumentChange scope(m_archive, kClass);
    EXPECT_TRUE(change(scope));
    EXPECT_EQ(loadedName(), u"変更後"_qs);
    EXPECT_TRUE(readEntry(m_archive, kClass).contains(u"新入生"_qs));
    EXPECT_TRUE(notices.texts().isEmpty());
}

// Each way a change can fail: the document is back to the archive's, and the next save (another screen's, the
// logout's) writes none of it.
TEST_F(DocumentChangeTest, AFailedChangeIsUndoneSoThatNoLaterSaveWritesIt) {
    const struct {
        const char* name;
        StoreWrite failing;
    } cases[] = {{"insert refused", StoreWrite::Insert}, {"save failed", StoreWrite::Save}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store::resetStoreState();
        // Loaded first: the load's own merge writes are not the change's.
        ASSERT_EQ(loadedName(), u"青木 一郎"_qs);
        tests::NoticeRecorder notices;
        {
            const ScopedStoreFault fault(tests::Failing({c.failing, m_archive, kClass}));
            DocumentChange scope(m_archive, kClass);
            EXPECT_FALSE(change(scope));
        }
        EXPECT_EQ(notices.texts().size(), 1) << "the failure is told once";
        EXPECT_EQ(loadedName(), u"青木 一郎"_qs);

        ASSERT_TRUE(MyXmlRWApp::Update(false, m_archive, kClass, kPupilTwo, u"氏名"_qs, u"後の保存"_qs));
        ASSERT_EQ(MyXmlRWApp::SaveXML(m_archive, kClass), 0);
        const QString after = readEntry(m_archive, kClass);
        EXPECT_TRUE(after.contains(u"後の保存"_qs));
        EXPECT_FALSE(after.contains(u"変更後"_qs));
        EXPECT_FALSE(after.contains(u"新入生"_qs));
        EXPECT_TRUE(after.contains(u"青木 一郎"_qs));
    }
}

TEST_F(DocumentChangeTest, AChangeLeftByAnExceptionOrUnsavedIsUndone) {
    try {
        DocumentChange scope(m_archive, kClass);
        ASSERT_TRUE(MyXmlRWApp::Update(false, m_archive, kClass, kPupil, u"氏名"_qs, u"途中"_qs));
        throw std::runtime_error("the service gave up");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(loadedName(), u"青木 一郎"_qs);

    {
        DocumentChange scope(m_archive, kClass);
        ASSERT_TRUE(MyXmlRWApp::Update(false, m_archive, kClass, kPupil, u"氏名"_qs, u"保存せず"_qs));
    }
    EXPECT_EQ(loadedName(), u"青木 一郎"_qs);

    // Kept on purpose, the change stays in memory.
    {
        DocumentChange scope(m_archive, kClass);
        ASSERT_TRUE(MyXmlRWApp::Update(false, m_archive, kClass, kPupil, u"氏名"_qs, u"残す"_qs));
        scope.Keep();
    }
    EXPECT_EQ(loadedName(), u"残す"_qs);
}

TEST_F(DocumentChangeTest, AnArchiveThatCannotBeReadDropsTheDocumentUntilItCanBeReadAgain) {
    tests::NoticeRecorder notices;
    ASSERT_EQ(loadedName(), u"青木 一郎"_qs);
    const QString moved = m_archive + u".away"_qs;
    {
        // The stick is pulled out while the save runs.
        const ScopedStoreFault fault([&](const StoreWriteCall& call) {
            return call.write == StoreWrite::Save && QFile::rename(m_archive, moved);
        });
        DocumentChange scope(m_archive, kClass);
        ASSERT_TRUE(MyXmlRWApp::Update(false, m_archive, kClass, kPupil, u"氏名"_qs, u"変更後"_qs));
        EXPECT_FALSE(scope.Save());
    }
    EXPECT_FALSE(storeState().table.find(m_archive, kClass)) << "nothing of the change is left to be saved";
    EXPECT_EQ(MyXmlRWApp::SaveXML(m_archive, kClass), -1);
    ASSERT_TRUE(QFile::rename(moved, m_archive));
    EXPECT_EQ(loadedName(), u"青木 一郎"_qs);
}

TEST_F(DocumentChangeTest, ASpecialSubjectTeachersFileIsUndoneWithTheClass) {
    common::GetConfig().setSpecialTeacherMode(true);
    common::GetConfig().SetSpecialTeacherName(u"音楽 花子"_qs);
    const QString special = u"class_s_3.xml"_qs;
    {
        // The save merges the change into the teacher's own file before it fails.
        const ScopedStoreFault fault(
            [&](const StoreWriteCall& call) { return call.write == StoreWrite::Save && call.xml == kClass; });
        tests::NoticeRecorder notices;
        DocumentChange scope(m_archive, kClass);
        ASSERT_TRUE(MyXmlRWApp::Update(false, m_archive, kClass, kMusicTest, u"満点"_qs, 30));
        QString own = kClass;
        ASSERT_TRUE(MyXmlRWApp::ConvertXMLFileName(m_archive, own));
        EXPECT_FALSE(scope.Save());
    }
    ASSERT_EQ(MyXmlRWApp::SaveXML(m_archive, kClass), 0);
    const QString saved = readEntry(m_archive, special);
    EXPECT_TRUE(saved.contains(u"<満点>20</満点>"_qs));
    EXPECT_FALSE(saved.contains(u"<満点>30</満点>"_qs));
}

// A screen's save that does not complete is not lost: the exit makes a rescue copy of what the teacher typed (local
// copies on), whatever happens after it: a second try with more typed, another screen's rows failing too, the
// logout's own save failing or completing. An add left unfinished or the data folder gone from the network puts the
// document back to its archive, so that no other save writes the change unasked. After another copy saved the class
// first, every save is refused so until the class is read again, and the document stays as the teacher made it.
TEST_F(DocumentChangeTest, EveryFailedSaveIsInARescueCopyAfterTheExit) {
    const QString away = m_program.file(u"data_away"_qs);
    const struct {
        const char* name;
        std::function<void()> fail;
        std::function<void()> restore;
        bool keptAsTyped;
        // With the data folder gone the class cannot be read again: the later writes are refused before they reach
        // a document, and stay with their screens.
        int rescuable;
    } cases[] = {
        {"another copy saved first", [&] { otherCopySaves(); }, [] {}, true, 3},
        {"an add left unfinished", [&] { QFile(RecoveryCopyPath(TempFolder(), m_archive)).open(QIODevice::WriteOnly); },
         [&] { QFile::remove(RecoveryCopyPath(TempFolder(), m_archive)); }, false, 3},
        {"the data folder gone", [&] { ASSERT_TRUE(QDir().rename(dataFolder(), away)); },
         [&] { ASSERT_TRUE(QDir().rename(away, dataFolder())); }, false, 1},
    };
    const QStringList typed = {u"<氏名>先生の入力</氏名>"_qs, u"<出席番号>41</出席番号>"_qs,
                               u"<氏名>別の画面</氏名>"_qs};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetStoreState();
        configure(true);
        m_archive = writeClassArchive();
        ASSERT_EQ(loadedName(), u"青木 一郎"_qs);
        c.fail();
        tests::NoticeRecorder notices;
        EXPECT_FALSE(screenSaves(u"先生の入力"_qs));
        EXPECT_EQ(loadedName() == u"先生の入力"_qs, c.keptAsTyped);
        {
            // The screen tries again with the name and what was typed since.
            DocumentChange again(m_archive, kClass);
            EXPECT_FALSE(
                again.Save(MyXmlRWApp::Update(false, m_archive, kClass, kPupil, u"氏名"_qs, u"先生の入力"_qs) &&
                           MyXmlRWApp::Update(false, m_archive, kClass, kPupil, u"出席番号"_qs, u"41"_qs)));
        }
        {
            DocumentChange other(m_archive, kClass);
            EXPECT_FALSE(
                other.Save(MyXmlRWApp::Update(false, m_archive, kClass, kPupilThree, u"氏名"_qs, u"別の画面"_qs)));
        }
        EXPECT_EQ(notices.texts().size(), 3);
        c.restore();
        {
            // The logout writes its state and saves: refused after another copy's save, done otherwise.
            DocumentChange logout(m_archive, kClass);
            EXPECT_EQ(logout.Save(MyXmlRWApp::Update(false, m_archive, kClass, kPupilTwo, u"ふりがな"_qs, u"x"_qs)),
                      !c.keptAsTyped);
        }
        const QString archived = readEntry(m_archive, kClass);
        for (const QString& entry : typed) {
            EXPECT_FALSE(archived.contains(entry)) << entry.toStdString();
        }
        EXPECT_EQ(archived.contains(u"他の先生"_qs), c.keptAsTyped);

        MyXmlRWApp::ReleaseArchive(m_archive);
        const QString folder = QFileInfo(rescueCopy(TempFolder())).absolutePath();
        EXPECT_TRUE(MyXmlRWApp::ExitXML());
        QStringList rescued;
        for (const QString& copy : QDir(folder).entryList({u"*.zip"_qs}, QDir::Files)) {
            rescued << readEntry(folder + u'/' + copy, kClass);
        }
        for (int i = 0; i < c.rescuable; ++i) {
            EXPECT_FALSE(rescued.filter(typed[i]).isEmpty()) << typed[i].toStdString() << " is in no rescue copy";
        }
        QDir(folder).removeRecursively();
        QFile::remove(m_archive);
    }
}

// After another copy saved the class, every save of this copy is refused with the conflict message, however
// often the screen tries, until the class is read again as the next login reads it; then the teacher's entry can be
// saved beside the other copy's. What the refused saves held is in a rescue copy after the exit (local copies on).
TEST_F(DocumentChangeTest, AfterAConflictSavesAreRefusedUntilTheClassIsReadAgain) {
    for (const bool localCopies : {false, true}) {
        SCOPED_TRACE(localCopies ? "local copies" : "the archive itself");
        resetStoreState();
        configure(localCopies);
        m_archive = writeClassArchive();
        ASSERT_EQ(loadedName(), u"青木 一郎"_qs);
        otherCopySaves();
        tests::NoticeRecorder notices;
        for (int attempt = 1; attempt <= 3; ++attempt) {
            EXPECT_FALSE(screenSaves(u"先生の入力"_qs)) << attempt;
        }
        EXPECT_EQ(notices.texts(), QStringList(3, QString::fromUtf16(kSaveConflictMessage)));
        EXPECT_TRUE(readEntry(m_archive, kClass).contains(u"<氏名>他の先生</氏名>"_qs));

        ASSERT_TRUE(MyXmlRWApp::ReLoadXML(m_archive, kClass));
        EXPECT_EQ(loadedName(), u"青木 一郎"_qs);
        EXPECT_EQ(loadedName(kPupilTwo), u"他の先生"_qs);
        EXPECT_TRUE(screenSaves(u"先生の二度目"_qs));
        const QString archived = readEntry(m_archive, kClass);
        EXPECT_TRUE(archived.contains(u"<氏名>先生の二度目</氏名>"_qs));
        EXPECT_TRUE(archived.contains(u"<氏名>他の先生</氏名>"_qs));

        const QStringList rescued = exitAndRescued(kClass);
        EXPECT_EQ(rescued.filter(u"<氏名>先生の入力</氏名>"_qs).size(), localCopies ? 1 : 0);
        QFile::remove(m_archive);
    }
}

// Another copy saves the class; this copy's save then fails for a reason that passes (a fault, or the data folder
// away for a moment, so that the class cannot even be read again). The screen still holds its rows as read before
// the other copy's save: once the cause is gone, its tries are refused as the other copy's save, not written over
// it, until the next login reads the class. The class list read again for the class's undo keeps comparing too.
TEST_F(DocumentChangeTest, AFailureThatPassesDoesNotHideAnotherCopysSave) {
    const QString away = m_program.file(u"data_away"_qs);
    const QString teacher = u"//R_クラス情報[@ID=\"0\"]"_qs;
    const struct {
        const char* name;
        std::function<void()> fail;
        std::function<void()> restore;
    } cases[] = {
        {"a write fault", [] {}, [] {}},
        {"the data folder away", [&] { ASSERT_TRUE(QDir().rename(dataFolder(), away)); },
         [&] {
             EXPECT_FALSE(QFileInfo::exists(dataFolder())) << "made again";
             ASSERT_TRUE(QDir().rename(away, dataFolder()));
         }},
    };
    for (const bool localCopies : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (localCopies ? ", local copies" : ", the archive itself"));
            resetStoreState();
            configure(localCopies);
            m_archive = writeClassArchive();
            ASSERT_EQ(loadedName(), u"青木 一郎"_qs);
            otherCopySaves();
            ASSERT_EQ(tests::inOtherProgramCopy([&] {
                          resetStoreState();
                          return MyXmlRWApp::Update(false, m_archive, u"mini_class.xml"_qs, teacher, u"担任氏名"_qs,
                                                    u"他の担任"_qs) &&
                                         MyXmlRWApp::SaveXML(m_archive, u"mini_class.xml"_qs) == 0
                                     ? 0
                                     : 1;
                      }),
                      0);
            tests::NoticeRecorder notices;
            {
                c.fail();
                const ScopedStoreFault fault([&](const StoreWriteCall& call) {
                    return std::string(c.name) == "a write fault" && call.write == StoreWrite::Save;
                });
                EXPECT_FALSE(screenSaves(u"先生の入力"_qs));
                c.restore();
            }
            EXPECT_FALSE(screenSaves(u"先生の入力"_qs));
            EXPECT_FALSE(screenSaves(u"先生の入力"_qs));
            EXPECT_EQ(notices.texts(),
                      (QStringList{QString::fromUtf16(kSaveFailedMessage), QString::fromUtf16(kSaveConflictMessage),
                                   QString::fromUtf16(kSaveConflictMessage)}));
            const QString archived = readEntry(m_archive, kClass);
            EXPECT_TRUE(archived.contains(u"<氏名>他の先生</氏名>"_qs));
            EXPECT_FALSE(archived.contains(u"<氏名>先生の入力</氏名>"_qs));
            if (storeState().table.find(m_archive, u"mini_class.xml"_qs)) {
                EXPECT_EQ(MyXmlRWApp::SaveXML(m_archive, u"mini_class.xml"_qs), -2);
            }
            EXPECT_TRUE(readEntry(m_archive, u"mini_class.xml"_qs).contains(u"他の担任"_qs));

            // The next login reads the class for what it holds: the teacher's entry goes in beside the other's.
            MyXmlRWApp::ReleaseArchive(m_archive);
            MyXmlRWApp::ReLoadXML(m_archive, u"mini_class.xml"_qs);
            MyXmlRWApp::ReLoadXML(m_archive, kClass);
            EXPECT_TRUE(screenSaves(u"先生の二度目"_qs));
            const QString saved = readEntry(m_archive, kClass);
            EXPECT_TRUE(saved.contains(u"<氏名>先生の二度目</氏名>"_qs));
            EXPECT_TRUE(saved.contains(u"<氏名>他の先生</氏名>"_qs));
            MyXmlRWApp::ExitXML();
            QFile::remove(m_archive);
        }
    }
}

// A special-subject teacher's save of the class goes into the teacher's own file. Refused after another copy saved
// it, the refusal ends at the next login as the message says, whoever logs in next on this computer: the class reads
// the other copy's entry, not the refused one, and the next save goes in beside it. The refused entry is rescued.
TEST_F(DocumentChangeTest, ASpecialSubjectTeachersRefusalEndsAtTheNextLogin) {
    const QString music = u"音楽 花子"_qs;
    for (const bool localCopies : {false, true}) {
        for (const QString& next : {music, QString()}) {
            SCOPED_TRACE(std::string(localCopies ? "local copies, " : "the archive itself, ") +
                         (next.isEmpty() ? "the class teacher next" : "the same teacher next"));
            startAfresh(localCopies);
            loginAs(music);
            ASSERT_EQ(fullMarks(), u"20"_qs);
            otherCopySavesMarks(u"30"_qs);
            tests::NoticeRecorder notices;
            EXPECT_FALSE(screenSavesMarks(u"40"_qs));
            EXPECT_EQ(notices.texts(), QStringList{QString::fromUtf16(kSaveConflictMessage)});
            MyXmlRWApp::ReleaseArchive(m_archive);

            loginAs(next);
            EXPECT_EQ(fullMarks(), u"30"_qs);
            if (next.isEmpty()) {
                DocumentChange scope(m_archive, kClass);
                EXPECT_TRUE(
                    scope.Save(MyXmlRWApp::Update(false, m_archive, kClass, kPupil, u"氏名"_qs, u"担任の入力"_qs)));
                EXPECT_FALSE(readEntry(m_archive, kClass).contains(u"<満点>40</満点>"_qs));
            } else {
                EXPECT_TRUE(screenSavesMarks(u"50"_qs));
                EXPECT_TRUE(readEntry(m_archive, u"class_s_3.xml"_qs).contains(u"<満点>50</満点>"_qs));
            }
            EXPECT_EQ(notices.texts().size(), 1);

            const QStringList rescued = exitAndRescued(u"class_s_3.xml"_qs);
            EXPECT_EQ(rescued.filter(u"<満点>40</満点>"_qs).size(), localCopies ? 1 : 0);
        }
    }
}

// The take-out copy of a class has the class archive's file name in another folder. Read after a refused save of the
// class, or cut short (its working copy deleted), it leaves the class's rescue as the class's own: the refused entry
// in the class's documents, its class list not the copy's (local copies on).
TEST_F(DocumentChangeTest, ATakeOutCopyOfTheSameNameLeavesTheClasssRescueAlone) {
    const QString copyFolder = m_program.file(u"stick/_Talliard2019_持出し/Data_Talliard2019"_qs);
    const QString copy = copyFolder + u"/class3_1.zip"_qs;
    const struct {
        const char* name;
        std::function<void()> withTheCopy;
    } cases[] = {
        {"the copy read", [] {}},
        {"the take-out cut short", [&] { EXPECT_TRUE(MyXmlRWApp::DeleteTempZip(copy)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startAfresh(true);
        ASSERT_TRUE(QDir().mkpath(copyFolder));
        QFile::remove(copy);
        QString copysList = tests::kMiniClassXml;
        copysList.replace(u"担任 太郎"_qs, u"持出し先"_qs);
        writeArchive(copy, {{kClass, tests::kClassXml},
                            {u"mini_class.xml"_qs, copysList},
                            {u"class_s_3.xml"_qs, tests::kSpecialClassXml}});
        ASSERT_EQ(loadedName(), u"青木 一郎"_qs);
        otherCopySaves();
        tests::NoticeRecorder notices;
        EXPECT_FALSE(screenSaves(u"先生の入力"_qs));
        Snapshot rows;
        ASSERT_TRUE(MyXmlRWApp::LoadXML(copy, kClass, kPupil, true, rows));
        c.withTheCopy();

        const QString folder = QFileInfo(rescueCopy(TempFolder())).absolutePath();
        EXPECT_TRUE(MyXmlRWApp::ExitXML());
        const QStringList copies = QDir(folder).entryList({u"*.zip"_qs}, QDir::Files);
        ASSERT_FALSE(copies.isEmpty());
        int withTheEntry = 0;
        for (const QString& rescue : copies) {
            withTheEntry += readEntry(folder + u'/' + rescue, kClass).contains(u"<氏名>先生の入力</氏名>"_qs);
            const QString list = readEntry(folder + u'/' + rescue, u"mini_class.xml"_qs);
            EXPECT_TRUE(list.contains(u"担任 太郎"_qs));
            EXPECT_FALSE(list.contains(u"持出し先"_qs));
        }
        EXPECT_EQ(withTheEntry, 1);
        QDir(folder).removeRecursively();
    }
}

// A special-subject teacher's save fails with the archive or the data folder away, so that the undo cannot read the
// class again either. Nothing of the change comes back when they return: the next save (another row's) writes none
// of it, the view holds the archive's figure, and the change is in the exit's rescue (local copies on). Another copy's
// save of the teacher's file before the failure is refused over until the next login; one after it is no reason to
// refuse once this computer's login has been.
TEST_F(DocumentChangeTest, ASpecialSubjectTeachersUndoneChangeNeverComesBack) {
    const QString away = m_program.file(u"away"_qs);
    const QString otherTest = u"//R_テスト設定[@テストコード=\"S2\"]"_qs;
    enum class Other { None, Before, After };
    for (const bool localCopies : {false, true}) {
        for (const bool folderAway : {false, true}) {
            for (const Other other : {Other::None, Other::Before, Other::After}) {
                SCOPED_TRACE(std::string(localCopies ? "local copies, " : "the archive itself, ") +
                             (folderAway ? "the data folder away, " : "the archive away, ") +
                             std::to_string(static_cast<int>(other)));
                const QString moved = folderAway ? dataFolder() : m_archive;
                resetStoreState();
                configure(localCopies);
                common::GetConfig().setSpecialTeacherMode(true);
                common::GetConfig().SetSpecialTeacherName(u"音楽 花子"_qs);
                QFile::remove(m_archive);
                m_archive = writeClassArchive();
                loginAs(u"音楽 花子"_qs);
                ASSERT_EQ(fullMarks(), u"20"_qs);
                if (other == Other::Before) {
                    otherCopySavesMarks(u"7"_qs);
                }
                tests::NoticeRecorder notices;
                ASSERT_TRUE(QFile::rename(moved, away));
                EXPECT_FALSE(screenSavesMarks(u"33"_qs));
                ASSERT_TRUE(QFile::rename(away, moved));
                EXPECT_EQ(notices.texts(), QStringList{QString::fromUtf16(kSaveFailedMessage)});
                switch (other) {
                    case Other::None:
                        EXPECT_TRUE(screenSavesMarks(u"6"_qs, otherTest));
                        EXPECT_EQ(fullMarks(), u"20"_qs);
                        break;
                    case Other::Before:
                        EXPECT_FALSE(screenSavesMarks(u"6"_qs, otherTest));
                        EXPECT_EQ(notices.texts().size(), 2);
                        MyXmlRWApp::ReleaseArchive(m_archive);
                        loginAs(u"音楽 花子"_qs);
                        EXPECT_EQ(fullMarks(), u"7"_qs);
                        EXPECT_TRUE(screenSavesMarks(u"6"_qs, otherTest));
                        break;
                    case Other::After:
                        otherCopySavesMarks(u"7"_qs);
                        loginAs(u"音楽 花子"_qs);
                        EXPECT_EQ(fullMarks(), u"7"_qs);
                        EXPECT_TRUE(screenSavesMarks(u"6"_qs, otherTest));
                        break;
                }
                const QString archived = readEntry(m_archive, u"class_s_3.xml"_qs);
                EXPECT_TRUE(archived.contains(u"<満点>6</満点>"_qs));
                EXPECT_FALSE(archived.contains(u"<満点>33</満点>"_qs));
                EXPECT_EQ(archived.contains(u"<満点>7</満点>"_qs), other != Other::None);

                const QStringList rescued = exitAndRescued(u"class_s_3.xml"_qs);
                EXPECT_EQ(rescued.filter(u"<満点>33</満点>"_qs).size(), localCopies ? 1 : 0);
            }
        }
    }
}

// A save that failed and was not undone (no change scope) leaves the class kept over the logout for the exit's
// rescue. The next login shows the class as merged for whoever logs in, not for the teacher before: the music
// teacher's view, and file, never take the class teacher's 国語 test. A music teacher's file kept so gives way at
// the next login to what another copy saved since, and the first save after it lands.
TEST_F(DocumentChangeTest, AClassKeptOverTheLogoutIsMergedForWhoeverLogsInNext) {
    const QString music = u"音楽 花子"_qs;
    const QString japaneseTest = u"//R_テスト設定[@テストコード=\"A1\"]"_qs;
    const auto failedSave = [&](const QString& row, const QString& marks) {
        ASSERT_TRUE(MyXmlRWApp::Update(false, m_archive, kClass, row, u"満点"_qs, marks));
        const ScopedStoreFault fault([](const StoreWriteCall& call) { return call.write == StoreWrite::Save; });
        ASSERT_EQ(MyXmlRWApp::SaveXML(m_archive, kClass), -1);
    };
    for (const bool localCopies : {false, true}) {
        SCOPED_TRACE(localCopies ? "local copies" : "the archive itself");
        startAfresh(localCopies);

        loginAs({});
        failedSave(japaneseTest, u"90"_qs);
        MyXmlRWApp::ReleaseArchive(m_archive);
        loginAs(music);
        EXPECT_EQ(fullMarks(japaneseTest), u"<none>"_qs);
        ASSERT_EQ(fullMarks(), u"20"_qs);
        EXPECT_TRUE(screenSavesMarks(u"25"_qs));
        const QString file = readEntry(m_archive, u"class_s_3.xml"_qs);
        EXPECT_TRUE(file.contains(u"<満点>25</満点>"_qs));
        EXPECT_FALSE(file.contains(u"A1"_qs));

        failedSave(kMusicTest, u"11"_qs);
        MyXmlRWApp::ReleaseArchive(m_archive);
        otherCopySavesMarks(u"77"_qs);
        tests::NoticeRecorder notices;
        loginAs(music);
        EXPECT_EQ(fullMarks(), u"77"_qs);
        EXPECT_TRUE(screenSavesMarks(u"78"_qs));
        EXPECT_TRUE(notices.texts().isEmpty());

        loginAs({});
        EXPECT_EQ(fullMarks(japaneseTest), u"100"_qs);
        EXPECT_EQ(readEntry(m_archive, kClass).count(u"テストコード=\"A1\""_qs), 1);
        const QStringList rescued = exitAndRescued(kClass);
        if (localCopies) {
            EXPECT_EQ(rescued.filter(u"<満点>90</満点>"_qs).size(), 1);
        }
    }
}

// A class deleted while the store holds a special-subject teacher's file whose save did not complete, then made anew
// under its name: the new class reads none of the old class's file, which stays for the exit's rescue.
TEST_F(DocumentChangeTest, AClassMadeAnewUnderADeletedOnesNameTakesNothingOfIt) {
    configure(true);
    resetStoreState();
    common::GetConfig().setSpecialTeacherMode(true);
    common::GetConfig().SetSpecialTeacherName(u"音楽 花子"_qs);
    ASSERT_TRUE(MyXmlRWApp::Update(false, m_archive, kClass, kMusicTest, u"満点"_qs, u"40"_qs));
    {
        const ScopedStoreFault fault([](const StoreWriteCall& call) { return call.write == StoreWrite::Save; });
        EXPECT_EQ(MyXmlRWApp::SaveXML(m_archive, kClass), -1);
    }
    MyXmlRWApp::ReleaseArchive(m_archive);
    common::GetConfig().setSpecialTeacherMode(false);
    common::GetConfig().SetSpecialTeacherName({});

    ForgetArchive(m_archive);
    ASSERT_TRUE(QFile::remove(m_archive));
    m_archive = writeClassArchive();
    Snapshot rows;
    ASSERT_TRUE(MyXmlRWApp::LoadXML(m_archive, kClass, kMusicTest + u"/満点"_qs, true, rows));
    ASSERT_GE(rows.values.size(), 2);
    EXPECT_EQ(rows.values.at(1), u"20"_qs);

    const QStringList rescued = exitAndRescued(u"class_s_3.xml"_qs);
    EXPECT_EQ(rescued.filter(u"<満点>40</満点>"_qs).size(), 1);
}

// Handing a subject to a special-subject teacher or back saves the class list (and the teacher's file), not always the
// class: the class teacher's save of the class as merged before is refused as another copy's, whose copy it
// is the class's next merge takes; a change of the list that hands nothing on, or this copy's own hand-back, refuses
// nothing.
TEST_F(DocumentChangeTest, AClassMergedBeforeAnotherCopyHandedOnASubjectIsNotSaved) {
    const QString japaneseTest = u"//R_テスト設定[@テストコード=\"A1\"]"_qs;
    const QString classList = u"mini_class.xml"_qs;
    const QString musicFile = u"class_s_3.xml"_qs;
    const QString classTeacher = u"//R_クラス情報[@ID=\"0\"]"_qs;
    const QString musicTeacher = u"//R_クラス情報[@ID=\"3\"]"_qs;
    const auto otherCopy = [&](const std::function<bool()>& steps) {
        ASSERT_EQ(tests::inOtherProgramCopy([&] {
                      resetStoreState();
                      return steps() ? 0 : 1;
                  }),
                  0);
    };
    const auto moveSubject = [&](const QString& from, const QString& to, const QString& code) {
        const QString field = u"担当教科コード"_qs;
        return MyXmlRWApp::Delete(false, m_archive, classList, from + u"/担当教科コード[.=\""_qs + code + u"\"]"_qs) &&
               MyXmlRWApp::Insert(false, m_archive, classList, to, field, {}, {}) &&
               MyXmlRWApp::Update(false, m_archive, classList, to + u"/担当教科コード[last()]"_qs, field, code);
    };
    // 国語 (10) to the music teacher, as the administrator's assignment saves it.
    const auto handOverJapanese = [&] {
        return MyXmlRWApp::LoadXML(m_archive, kClass) && moveSubject(classTeacher, musicTeacher, u"10"_qs) &&
               MyXmlRWApp::SetSpecialSubjectXml(m_archive, musicFile, u"[@教科コード=\"10\"]"_qs) &&
               MyXmlRWApp::SaveXMLAll(m_archive, {musicFile, classList});
    };
    // 音楽 (60) back to the class teacher, the class taking in the teacher's rows.
    const auto handBackMusic = [&] {
        return MyXmlRWApp::LoadXML(m_archive, kClass) && moveSubject(musicTeacher, classTeacher, u"60"_qs) &&
               MyXmlRWApp::AdoptSpecialSubjectRows(m_archive, 3) &&
               MyXmlRWApp::DeleteSpecialSubjectXml(m_archive, musicFile, u"[@教科コード=\"60\"]"_qs) &&
               MyXmlRWApp::SaveXMLAll(m_archive, {musicFile, kClass, classList});
    };
    const struct {
        const char* name;
        std::function<void()> meanwhile;
        bool refused;
        QString marksAfterLogin;
    } cases[] = {
        {"another copy hands 国語 to the music teacher", [&] { otherCopy(handOverJapanese); }, true, u"100"_qs},
        {"another copy hands 音楽 back", [&] { otherCopy(handBackMusic); }, true, u"100"_qs},
        {"another copy renames the class teacher",
         [&] {
             otherCopy([&] {
                 return MyXmlRWApp::Update(false, m_archive, classList, classTeacher, u"担任氏名"_qs, u"他の担任"_qs) &&
                        MyXmlRWApp::SaveXML(m_archive, classList) == 0;
             });
         },
         false, u"77"_qs},
        {"this copy hands 音楽 back", [&] { ASSERT_TRUE(handBackMusic()); }, false, u"77"_qs},
    };
    for (const bool localCopies : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (localCopies ? ", local copies" : ", the archive itself"));
            startAfresh(localCopies);
            loginAs({});
            ASSERT_EQ(fullMarks(japaneseTest), u"100"_qs);
            c.meanwhile();

            tests::NoticeRecorder notices;
            EXPECT_EQ(screenSavesMarks(u"77"_qs, japaneseTest), !c.refused);
            EXPECT_EQ(notices.texts(),
                      c.refused ? QStringList{QString::fromUtf16(kSaveConflictMessage)} : QStringList{});
            EXPECT_EQ(readEntry(m_archive, kClass).contains(u"<満点>77</満点>"_qs), !c.refused);

            MyXmlRWApp::ReleaseArchive(m_archive);
            loginAs({});
            EXPECT_EQ(fullMarks(japaneseTest), c.marksAfterLogin);
            EXPECT_TRUE(screenSaves(u"次の入力"_qs));
            const QString saved = readEntry(m_archive, kClass);
            EXPECT_TRUE(saved.contains(u"<氏名>次の入力</氏名>"_qs));
            EXPECT_EQ(saved.contains(u"<満点>77</満点>"_qs), !c.refused);
            EXPECT_EQ(notices.texts().size(), c.refused ? 1 : 0);
            const QStringList rescued = exitAndRescued(kClass);
            if (c.refused && localCopies) {
                EXPECT_EQ(rescued.filter(u"<満点>77</満点>"_qs).size(), 1);
            }
        }
    }
}

// A save failed with the archive away, and its undo could not read the class either. The teacher then restores a
// backup of the class or of their own file, which this program writes into the archive: the next save is the
// teacher's, not refused as another copy's.
TEST_F(DocumentChangeTest, ARestoreAfterAnUndoThatCouldNotReadTheClassRefusesNothing) {
    const QString music = u"音楽 花子"_qs;
    const QString backup = m_program.file(u"backups/_class3_1_20261217090000.zip"_qs);
    const struct {
        const char* name;
        QString teacher;
        QString restored;  // empty: nothing restored
    } cases[] = {
        {"the class teacher restores the class", {}, kClass},
        {"the music teacher restores their file", music, u"class_s_3.xml"_qs},
        {"nothing restored", {}, {}},
    };
    for (const bool localCopies : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (localCopies ? ", local copies" : ", the archive itself"));
            startAfresh(localCopies);
            QFile::remove(backup);
            ASSERT_TRUE(QDir().mkpath(QFileInfo(backup).absolutePath()));
            ASSERT_TRUE(QFile::copy(m_archive, backup));
            loginAs(c.teacher);
            ASSERT_EQ(fullMarks(), u"20"_qs);
            tests::NoticeRecorder notices;
            {
                DocumentChange scope(m_archive, kClass);
                ASSERT_TRUE(MyXmlRWApp::Update(false, m_archive, kClass, kMusicTest, u"満点"_qs, u"33"_qs));
                ASSERT_TRUE(QFile::rename(m_archive, m_archive + u".away"_qs));
                EXPECT_FALSE(scope.Save());
            }
            ASSERT_TRUE(QFile::rename(m_archive + u".away"_qs, m_archive));
            if (!c.restored.isEmpty()) {
                // As the restore does it: the backup's document copied in, the class let go and read again.
                ASSERT_TRUE(MyXmlRWApp::LoadXML(backup, kClass));
                ASSERT_TRUE(MyXmlRWApp::CopyFileZipToZip(backup, c.restored, m_archive, c.restored));
                MyXmlRWApp::ReleaseArchive(backup);
                MyXmlRWApp::ReleaseXML(m_archive, kClass);
                MyXmlRWApp::ReleaseXML(m_archive, c.restored);
            }
            EXPECT_EQ(fullMarks(), u"20"_qs);
            EXPECT_TRUE(screenSavesMarks(u"44"_qs));
            EXPECT_TRUE(readEntry(m_archive, c.teacher.isEmpty() ? kClass : u"class_s_3.xml"_qs)
                            .contains(u"<満点>44</満点>"_qs));
            EXPECT_EQ(notices.texts(), QStringList{QString::fromUtf16(kSaveFailedMessage)});
            MyXmlRWApp::ExitXML();
        }
    }
    loginAs({});
}

// A refused entry kept over the logout for the exit's rescue (local copies on) is rescued whatever happens at the
// login screen before the program ends: the data folder changed, or local copies switched off (the program then
// ends).
TEST_F(DocumentChangeTest, ARefusedEntryKeptOverTheLogoutIsRescuedWhateverTheLoginScreenChanges) {
    const struct {
        const char* name;
        std::function<void()> atTheLoginScreen;
    } cases[] = {
        {"nothing", [] {}},
        {"the data folder changed", [] { EXPECT_TRUE(MyXmlRWApp::ChangeTempPath()); }},
        {"local copies switched off", [&] { configure(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startAfresh(true);
        loginAs({});
        ASSERT_EQ(fullMarks(), u"20"_qs);
        otherCopySavesMarks(u"30"_qs);
        tests::NoticeRecorder notices;
        EXPECT_FALSE(screenSavesMarks(u"40"_qs));
        MyXmlRWApp::ReleaseArchive(m_archive);
        c.atTheLoginScreen();
        EXPECT_EQ(exitAndRescued(kClass).filter(u"<満点>40</満点>"_qs).size(), 1);
    }
}

// What the teacher typed and could not save is kept for the exit's rescue (local copies on), also when the class is
// then deleted at the login screen, or made anew under its name: its working copy goes with it, and the rescue copy
// holds the typed document alone.
TEST_F(DocumentChangeTest, AnEditKeptForTheRescueOutlivesItsClassBeingDeletedOrMadeAnew) {
    const auto deleteClass = [&] {
        ForgetArchive(m_archive);
        ASSERT_TRUE(QFile::remove(m_archive));
        MyXmlRWApp::DeleteTempZip(m_archive);
    };
    const struct {
        const char* name;
        std::function<void()> atTheLoginScreen;
    } cases[] = {
        {"let go", [&] { ForgetArchive(m_archive); }},
        {"deleted", deleteClass},
        {"made anew",
         [&] {
             deleteClass();
             m_archive = writeClassArchive();
         }},
    };
    for (const bool refused : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (refused ? ", refused after another copy's save" : ", a write fault"));
            startAfresh(true);
            loginAs({});
            ASSERT_EQ(fullMarks(), u"20"_qs);
            if (refused) {
                otherCopySavesMarks(u"30"_qs);
            }
            tests::NoticeRecorder notices;
            {
                const ScopedStoreFault fault(
                    [&](const StoreWriteCall& call) { return !refused && call.write == StoreWrite::Save; });
                EXPECT_FALSE(screenSavesMarks(u"40"_qs));
            }
            MyXmlRWApp::ReleaseArchive(m_archive);
            c.atTheLoginScreen();
            EXPECT_EQ(exitAndRescued(kClass).filter(u"<満点>40</満点>"_qs).size(), 1);
        }
    }
}

// The rescue of what the teacher typed is built on the class as this copy read it (local copies on). Another copy
// deleted the class and made it anew under its name, or a tool put another class's archive at its path: this copy's
// save is refused, and the exit's rescue holds the typed edit with the class's own class list, never the one now at the
// path, also after the next login read the class there.
TEST_F(DocumentChangeTest, ARescueHoldsTheClassAsReadNeverWhatWasPutAtItsPathSince) {
    const auto anotherClassAt = [&](const QString& path) {
        QString list = tests::kMiniClassXml;
        QString document = tests::kClassXml;
        writeArchive(path, {{kClass, document.replace(u"担任 太郎"_qs, u"別の 先生"_qs)},
                            {u"mini_class.xml"_qs, list.replace(u"担任 太郎"_qs, u"別の 先生"_qs)}});
    };
    const struct {
        const char* name;
        std::function<void()> putAtThePath;
    } cases[] = {
        {"the class made anew by another copy",
         [&] {
             ASSERT_TRUE(QFile::remove(m_archive));
             anotherClassAt(m_archive);
         }},
        {"another class's archive put in its place",
         [&] {
             const QString elsewhere = m_program.file(u"class3_9.zip"_qs);
             anotherClassAt(elsewhere);
             ASSERT_TRUE(::rename(QFile::encodeName(elsewhere).constData(), QFile::encodeName(m_archive).constData()) ==
                         0);
         }},
    };
    for (const bool loginAgain : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (loginAgain ? ", then a login" : ""));
            startAfresh(true);
            loginAs({});
            ASSERT_EQ(fullMarks(), u"20"_qs);
            c.putAtThePath();
            {
                tests::NoticeRecorder notices;
                EXPECT_FALSE(screenSavesMarks(u"40"_qs));
            }
            if (loginAgain) {
                loginAs({});
            }
            const QString folder = QFileInfo(rescueCopy(TempFolder())).absolutePath();
            EXPECT_TRUE(MyXmlRWApp::ExitXML());
            int withTheEdit = 0;
            for (const QString& copy : QDir(folder).entryList({u"*.zip"_qs}, QDir::Files)) {
                if (!readEntry(folder + u'/' + copy, kClass).contains(u"<満点>40</満点>"_qs)) {
                    continue;
                }
                ++withTheEdit;
                const QString list = readEntry(folder + u'/' + copy, u"mini_class.xml"_qs);
                EXPECT_TRUE(list.contains(u"担任 太郎"_qs)) << copy.toStdString();
                EXPECT_FALSE(list.contains(u"別の 先生"_qs)) << copy.toStdString();
            }
            EXPECT_EQ(withTheEdit, 1);
            QDir(folder).removeRecursively();
        }
    }
}

// The archive cannot be read for a moment just after a completed add (a server folder dropping): the save reached it
// and says so. The entry it wrote is this program's own to save over, also after an undo; another copy's save after it
// is not.
TEST_F(DocumentChangeTest, ASaveWhoseEntryCouldNotBeReadBackIsDoneAndRefusesOnlyAnotherCopysSave) {
    enum class After { Nothing, AFailedSave, AnotherCopysSave, AnotherCopysSaveWhileAFailureIsTold, ALogin };
    const char* const kAfter[] = {"", ", then a failed save", ", then another copy's save",
                                  ", then another copy's save while a failed save is told",
                                  ", then a failed save kept over a login"};
    for (const bool all : {false, true}) {
        for (const bool localCopies : {false, true}) {
            for (const After after : {After::Nothing, After::AFailedSave, After::AnotherCopysSave,
                                      After::AnotherCopysSaveWhileAFailureIsTold, After::ALogin}) {
                SCOPED_TRACE(std::string(all ? "SaveXMLAll" : "SaveXML") +
                             (localCopies ? ", local copies" : ", the archive itself") +
                             kAfter[static_cast<int>(after)]);
                startAfresh(localCopies);
                loginAs({});
                ASSERT_EQ(fullMarks(), u"20"_qs);
                tests::NoticeRecorder notices;
                {
                    const ScopedStoreFault fault(
                        [](const StoreWriteCall& call) { return call.write == StoreWrite::ReadBack; });
                    if (all) {
                        ASSERT_TRUE(MyXmlRWApp::Update(false, m_archive, kClass, kMusicTest, u"満点"_qs, u"40"_qs));
                        EXPECT_TRUE(MyXmlRWApp::SaveXMLAll(m_archive, {kClass}));
                    } else {
                        EXPECT_TRUE(screenSavesMarks(u"40"_qs));
                    }
                    EXPECT_TRUE(screenSavesMarks(u"45"_qs));
                }
                EXPECT_TRUE(readEntry(m_archive, kClass).contains(u"<満点>45</満点>"_qs));
                switch (after) {
                    case After::Nothing:
                        break;
                    case After::AFailedSave: {
                        const ScopedStoreFault fault(tests::Failing({StoreWrite::Save, m_archive, kClass}));
                        EXPECT_FALSE(screenSavesMarks(u"47"_qs));
                        break;
                    }
                    case After::ALogin: {
                        // Not undone: what the teacher typed stays over the login, the entry being this program's.
                        {
                            const ScopedStoreFault fault(tests::Failing({StoreWrite::Save, m_archive, kClass}));
                            ASSERT_TRUE(MyXmlRWApp::Update(false, m_archive, kClass, kMusicTest, u"満点"_qs, u"47"_qs));
                            EXPECT_EQ(MyXmlRWApp::SaveXML(m_archive, kClass), -1);
                        }
                        loginAs({});
                        EXPECT_EQ(fullMarks(), u"47"_qs);
                        break;
                    }
                    case After::AnotherCopysSaveWhileAFailureIsTold: {
                        notices.whileNextShown([&] { otherCopySaves(); });
                        const ScopedStoreFault fault(tests::Failing({StoreWrite::Save, m_archive, kClass}));
                        EXPECT_FALSE(screenSavesMarks(u"47"_qs));
                    }
                        [[fallthrough]];
                    case After::AnotherCopysSave:
                        if (after == After::AnotherCopysSave) {
                            otherCopySaves();
                        }
                        // The screens hold the second pupil as they read it: refused until the next login.
                        EXPECT_FALSE(screenSavesMarks(u"50"_qs));
                        EXPECT_TRUE(readEntry(m_archive, kClass).contains(u"<氏名>他の先生</氏名>"_qs));
                        loginAs({});
                        EXPECT_EQ(loadedName(kPupilTwo), u"他の先生"_qs);
                        break;
                }
                EXPECT_TRUE(screenSavesMarks(u"50"_qs));
                EXPECT_TRUE(screenSavesMarks(u"60"_qs));
                EXPECT_TRUE(readEntry(m_archive, kClass).contains(u"<満点>60</満点>"_qs));
                QStringList told;
                if (after == After::AFailedSave || after == After::AnotherCopysSaveWhileAFailureIsTold) {
                    told << QString::fromUtf16(kSaveFailedMessage);
                }
                if (after == After::AnotherCopysSave || after == After::AnotherCopysSaveWhileAFailureIsTold) {
                    told << QString::fromUtf16(kSaveConflictMessage);
                }
                EXPECT_EQ(notices.texts(), told);
                MyXmlRWApp::ExitXML();
            }
        }
    }
}

// Another copy saves the class while this one reads it (between the entry's text and its time): the reading is one
// reading all the same, and the next save of this copy either lands with the other copy's change in it or is refused.
TEST_F(DocumentChangeTest, AReadingDuringAnotherCopysSaveLetsNoSaveWriteOverIt) {
    for (const bool atLogin : {false, true}) {
        for (const bool localCopies : {false, true}) {
            SCOPED_TRACE(std::string(atLogin ? "the login's reading" : "a first load") +
                         (localCopies ? ", local copies" : ", the archive itself"));
            startAfresh(localCopies);
            if (atLogin) {
                ASSERT_EQ(loadedName(), u"青木 一郎"_qs);
            }
            bool saved = false;
            {
                const ScopedStoreFault fault([&](const StoreWriteCall& call) {
                    if (call.write == StoreWrite::Reading && call.xml == kClass && !saved) {
                        saved = true;
                        otherCopySaves();
                    }
                    return false;
                });
                if (atLogin) {
                    loginAs({});
                } else {
                    ASSERT_TRUE(MyXmlRWApp::LoadXML(m_archive, kClass));
                }
            }
            ASSERT_TRUE(saved);
            tests::NoticeRecorder notices;
            const bool landed = screenSaves(u"先生の入力"_qs);
            const QString entry = readEntry(m_archive, kClass);
            EXPECT_TRUE(entry.contains(u"<氏名>他の先生</氏名>"_qs));
            EXPECT_EQ(entry.contains(u"<氏名>先生の入力</氏名>"_qs), landed);
            EXPECT_EQ(notices.texts(), landed ? QStringList{} : QStringList{QString::fromUtf16(kSaveConflictMessage)});
            // Read through a copy of the archive taken before the other save, the class is refused; read from the
            // archive itself, it is read again as it is now.
            EXPECT_EQ(landed, !localCopies);
            MyXmlRWApp::ExitXML();
        }
    }
}

// A screen that saves its same edits again and again while saves fail leaves one rescue copy of them, not one a try.
TEST_F(DocumentChangeTest, TriesOfTheSameEditsAreRescuedOnce) {
    configure(true);
    resetStoreState();
    m_archive = writeClassArchive();
    ASSERT_EQ(loadedName(), u"青木 一郎"_qs);
    QFile(RecoveryCopyPath(TempFolder(), m_archive)).open(QIODevice::WriteOnly);
    tests::NoticeRecorder notices;
    for (int attempt = 1; attempt <= 4; ++attempt) {
        EXPECT_FALSE(screenSaves(u"先生の入力"_qs)) << attempt;
    }
    EXPECT_FALSE(screenSaves(u"先生の入力の直し"_qs));
    QFile::remove(RecoveryCopyPath(TempFolder(), m_archive));
    const QString folder = QFileInfo(rescueCopy(TempFolder())).absolutePath();
    EXPECT_TRUE(MyXmlRWApp::ExitXML());
    const QStringList copies = QDir(folder).entryList({u"*.zip"_qs}, QDir::Files, QDir::Name);
    ASSERT_EQ(copies, (QStringList{u"class3_1_1.zip"_qs, u"class3_1_2.zip"_qs}));
    EXPECT_TRUE(readEntry(folder + u"/class3_1_1.zip"_qs, kClass).contains(u"<氏名>先生の入力</氏名>"_qs));
    EXPECT_TRUE(readEntry(folder + u"/class3_1_2.zip"_qs, kClass).contains(u"<氏名>先生の入力の直し</氏名>"_qs));
    QDir(folder).removeRecursively();
}

// Two runs of one day, each refused a save because another copy saved the class first, each left by the logout: in
// the first a login-screen job (the year comparison reading every class) reads the class and lets it go before the
// program ends. Both entries are in rescue copies of the day: neither the job nor the second exit takes the first.
TEST_F(DocumentChangeTest, RescuesOutliveALoginScreenJobAndASecondExitOfTheDay) {
    QString folder;
    for (const QString& typed : {u"朝の入力"_qs, u"午後の入力"_qs}) {
        SCOPED_TRACE(typed.toStdString());
        resetStoreState();
        configure(true);
        if (!QFileInfo::exists(m_archive)) {
            m_archive = writeClassArchive();
        }
        ASSERT_TRUE(MyXmlRWApp::LoadXML(m_archive, kClass));
        otherCopySaves();
        tests::NoticeRecorder notices;
        EXPECT_FALSE(screenSaves(typed));
        MyXmlRWApp::ReleaseArchive(m_archive);
        if (typed == u"朝の入力"_qs) {
            ASSERT_TRUE(MyXmlRWApp::LoadXML(m_archive, kClass));
            ASSERT_TRUE(MyXmlRWApp::ReleaseXML(m_archive, kClass));
        }
        folder = QFileInfo(rescueCopy(TempFolder())).absolutePath();
        EXPECT_TRUE(MyXmlRWApp::ExitXML());
    }
    QStringList rescued;
    for (const QString& copy : QDir(folder).entryList({u"*.zip"_qs}, QDir::Files)) {
        rescued << readEntry(folder + u'/' + copy, kClass);
    }
    EXPECT_EQ(rescued.filter(u"<氏名>朝の入力</氏名>"_qs).size(), 1);
    EXPECT_EQ(rescued.filter(u"<氏名>午後の入力</氏名>"_qs).size(), 1);
    QDir(folder).removeRecursively();
}

}  // namespace
