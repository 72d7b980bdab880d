// The take-out workflow without its screen: the steps it reports, and every write of a first take-out failing in
// turn, told and undone.

#include "accounts/AccountNames.h"
#include "accounts/CDbTakeOut.h"
#include "accounts/ClassSettingAccess.h"
#include "accounts/TakeOutWorkflow.h"
#include "classdata/DocumentAccess.h"
#include "classdata/SecretChecks.h"
#include "common/ConfigPaths.h"
#include "platform/fs/ProgramFiles.h"
#include "platform/ini/PrivateProfile.h"
#include "platform/xml/XPathText.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreMessages.h"
#include "tests/accounts/AccountsFixture.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/NoticeRecorder.h"
#include "tests/support/ProgramFolderFiles.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace tests {

namespace {

using accounts::TakeBackResult;
using accounts::TakeOutResult;
using platform::xml::attributeCondition;
using store::StoreWrite;
using namespace accounts::takeout;

// Both the class's archive and its copy hold an entry of this name, so the store calls and faults
// below tell the two apart by the archive path.
const QString kTakeOutWorkflowClassXml = u"class.xml"_qs;
const QString kMiniClassXml = u"mini_class.xml"_qs;
const QString kConfigXml = u"ConfigXML.xml"_qs;
// A subject code as it stands in 教科コード. One later test adds the subject coded 30 beside it.
constexpr int kJapanese = 10;

// Expected steps go through the recorder's own formatting, so they compare as plain strings with
// what it collected.
QString step(const ProgressStep& s) {
    return ProgressRecorder::describe(s);
}

// Gives a test one class with the Japanese subject at home, a program folder complete enough to
// copy, and a job ready for TakeOutFirst. Tests change a copy of the job, or the job itself, for
// later take-outs and for taking subjects back.
class TakeOutWorkflowTest : public AccountsTest {
protected:
    // The order matters: the class must exist before its setting is read, and the paths need both
    // the destination and the class archive. A failed read of the setting ends SetUp, and
    // googletest then skips the test body.
    void SetUp() override {
        AccountsTest::SetUp();
        // Without these files TakeOutFirst answers ProgramIncomplete before it reports a step.
        WriteMissingProgramFiles(m_program);
        m_class = makeClass();
        // The destination lies inside the test's program folder, so m_program can also read and
        // write files there by names that begin with "usb/".
        const QString destination = m_program.file(u"usb"_qs);
        QDir().mkpath(destination);
        classcontext::_stClassSetting setting;
        ASSERT_EQ(accounts::ReadClassSetting(m_class, setting), accounts::RowRead::Read);
        m_job.subjects = {kJapanese};
        // One entry gives the subject, whether it is out, its date and its destination. Taking it
        // back uses the same shape with false and the last two empty.
        m_job.states = {{kJapanese, true, u"2026/12/12"_qs, destination}};
        m_job.classArchive = m_class;
        m_job.configArchive = common::GetConfigArchivePath();
        m_job.programFolder = m_program.path();
        m_job.paths = accounts::MakeTakeOutPaths(destination, m_class);
        m_job.classId = setting.id;
    }

    // 外部作業状態 of the subject in the class's "class.xml": as the store holds it (what a later save would write)
    // or as the archive holds it.
    QString outside(const QString& archive, bool archived) {
        // Releasing drops the loaded document, so the open below has to read the archive again. An
        // unsaved change is lost by this, so a test that wants to see one must ask with false
        // first. The open also leaves the document loaded, which tests use to stand for a
        // logged-in class.
        if (archived) {
            store::MyXmlRWApp::ReleaseXML(archive, kTakeOutWorkflowClassXml);
        }
        store::XmlTableCursor cursor;
        if (!classdata::OpenDocument(cursor, archive, kTakeOutWorkflowClassXml) ||
            !cursor.Select(u"持出し状態"_qs, attributeCondition(u"教科コード"_qs, kJapanese)) || !cursor.HasRow()) {
            return u"<none>"_qs;
        }
        return cursor.GetString(u"外部作業状態"_qs);
    }
    // Reads a field from the first row of a table in the finished copy. It releases the entry
    // first, so the value comes from the archive and not from a document left loaded by the
    // take-out.
    QString copied(const QString& xml, const QString& table, const QString& field) {
        store::MyXmlRWApp::ReleaseXML(m_job.paths.classArchive, xml);
        store::XmlTableCursor cursor;
        if (!classdata::OpenDocument(cursor, m_job.paths.classArchive, xml) || !cursor.Select(table) ||
            !cursor.HasRow()) {
            return u"<none>"_qs;
        }
        return cursor.GetString(field);
    }

    QString m_class;
    accounts::TakeOutJob m_job;
    NoticeRecorder m_notices;
    ProgressRecorder m_progress;
};

// The job has a password for the copy, so the password step belongs to the expected list, after
// the editing step. The list is compared whole: a missing, extra or swapped step fails the test.
TEST_F(TakeOutWorkflowTest, AFirstTakeOutReportsItsStepsAndRecordsTheTakeOutLast) {
    m_job.copyPassword = u"usb-key"_qs;
    ASSERT_EQ(outside(m_class, false), u"0"_qs);

    EXPECT_EQ(accounts::TakeOutFirst(m_job), TakeOutResult::Done);
    EXPECT_EQ(m_progress.steps(), (QStringList{step(kStepImages), step(kStepArchives), step(kStepProgram),
                                               step(kStepEditing), step(kStepPassword)}));
    EXPECT_TRUE(m_notices.texts().isEmpty());
    // Both archives are read afresh, so this shows that the state was saved on the two sides and
    // not merely set in memory.
    EXPECT_EQ(outside(m_class, true), u"1"_qs);
    EXPECT_EQ(outside(m_job.paths.classArchive, true), u"1"_qs);
    EXPECT_TRUE(QFileInfo(m_job.paths.folder + u"/TakeOut.ini"_qs).isFile());
    EXPECT_TRUE(QFileInfo(m_job.paths.folder + u"/config.ini"_qs).isFile());
    // The path is relative to the copy, so the copy finds its class wherever the stick is mounted.
    EXPECT_EQ(copied(kMiniClassXml, u"クラス情報"_qs, u"クラスDBパス"_qs), u".\\Data_Talliard2019\\class3_1.zip"_qs);
    EXPECT_TRUE(classdata::CheckClassPassword(m_job.paths.classArchive, u"usb-key"_qs));
}

TEST_F(TakeOutWorkflowTest, EveryFailedWriteOfAFirstTakeOutIsToldAndUndone) {
    // The copy is made beside the take-out folder and put in place only once whole.
    const accounts::TakeOutPaths staged = accounts::StagingPaths(m_job.paths);
    // During a first take-out the copy's writes go to the staging folder, so the faults must name
    // these paths. A fault on m_job.paths.classArchive would match none of the copy's writes
    // listed here.
    const QString copy = staged.classArchive;
    const QString copyConfig = staged.configArchive;
    const QString saveFailed = QString::fromUtf16(store::kSaveFailedMessage);
    // One row is one broken write. The rows with an Update expect no notice, while the rows with a
    // Save expect the save routine's own message.
    const struct {
        const char* name;
        // The archive and entry pick the write, an optional field narrows it, and a last number
        // picks which matching write fails. A 2 therefore lets the first save through and breaks
        // the second.
        WriteToFail write;
        // The same write can give different results depending on when it comes. The class's first
        // save failing is ClassNotSaved, its second StateNotSaved. The copy's first save of
        // "class.xml" is CopyNotMarked when it belongs to the password step, and CopyNotSaved
        // without a password.
        TakeOutResult result;
        QStringList notices;
        // Needed by the rows that break a password write: without a password for the copy those
        // writes don't take place as the row expects.
        bool ownPassword = false;
        // Makes the take-out save the copy's class document a second time, which the row with the
        // number 2 needs in order to fail.
        bool specialTeacher = false;
    } cases[] = {
        {"the class's open changes",
         {StoreWrite::Save, m_class, kTakeOutWorkflowClassXml},
         TakeOutResult::ClassNotSaved,
         {saveFailed}},
        {"the class's take-out state",
         {StoreWrite::Update, m_class, kTakeOutWorkflowClassXml, u"外部作業状態"_qs},
         TakeOutResult::CopyNotMarked,
         {}},
        {"the copy's external-work flag",
         {StoreWrite::Update, copyConfig, kConfigXml, u"外部作業フラグ"_qs},
         TakeOutResult::CopyNotMarked,
         {}},
        {"the copy's tests in use",
         {StoreWrite::Update, copy, kTakeOutWorkflowClassXml, u"使用フラグ"_qs},
         TakeOutResult::CopyNotMarked,
         {}},
        {"the copy's start screen",
         {StoreWrite::Update, copy, kTakeOutWorkflowClassXml, u"カレントダイアログ"_qs},
         TakeOutResult::CopyNotMarked,
         {}},
        {"the copy's archive in its class list",
         {StoreWrite::Update, copy, kMiniClassXml, u"クラスDBパス"_qs},
         TakeOutResult::CopyNotMarked,
         {}},
        {"the copy's own password in its class list",
         {StoreWrite::Update, copy, kMiniClassXml, u"パスワード"_qs},
         TakeOutResult::CopyNotMarked,
         {},
         true},
        {"the copy's own password in its settings",
         {StoreWrite::Update, copy, kTakeOutWorkflowClassXml, u"パスワード"_qs},
         TakeOutResult::CopyNotMarked,
         {},
         true},
        {"the copy's settings saved with its password",
         {StoreWrite::Save, copy, kTakeOutWorkflowClassXml},
         TakeOutResult::CopyNotMarked,
         {saveFailed},
         true},
        {"the copy's configuration",
         {StoreWrite::Save, copyConfig, kConfigXml},
         TakeOutResult::CopyNotSaved,
         {saveFailed}},
        {"the copy's class document",
         {StoreWrite::Save, copy, kTakeOutWorkflowClassXml},
         TakeOutResult::CopyNotSaved,
         {saveFailed}},
        {"the copy's whole class document",
         {StoreWrite::Save, copy, kTakeOutWorkflowClassXml, {}, 2},
         TakeOutResult::CopyNotSaved,
         {saveFailed},
         false,
         true},
        {"the class's take-out state saved",
         {StoreWrite::Save, m_class, kTakeOutWorkflowClassXml, {}, 2},
         TakeOutResult::StateNotSaved,
         {saveFailed}},
    };
    // The rows share one class and one destination, so a row also relies on the one before it
    // having been undone completely. The state check at the top stops the test if the class was
    // left marked as out.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The class as logged in: its document is loaded.
        ASSERT_EQ(outside(m_class, true), u"0"_qs);
        // A recorder for this row alone keeps one row's messages out of the next row's comparison.
        NoticeRecorder notices;
        accounts::TakeOutJob job = m_job;
        if (c.ownPassword) {
            job.copyPassword = u"usb-key"_qs;
        }
        job.specialTeacher = c.specialTeacher;
        {
            // The fault ends with this block, so the checks after it read the archives
            // undisturbed.
            const store::ScopedStoreFault fault(Failing(c.write));
            const accounts::TakeOutOutcome outcome = accounts::TakeOutFirst(job);
            EXPECT_EQ(outcome.result, c.result);
            // The screen tells the take-out's failure only when no save routine's message has told it.
            EXPECT_EQ(outcome.told, !c.notices.isEmpty());
        }
        EXPECT_EQ(notices.texts(), c.notices);
        // This must come before the check of the archive, which releases the document and would
        // hide a change still waiting in memory.
        EXPECT_EQ(outside(m_class, false), u"0"_qs) << "nothing of the take-out waits for a later save";
        EXPECT_EQ(outside(m_class, true), u"0"_qs);
        EXPECT_FALSE(QFileInfo::exists(job.paths.folder));
        // The launcher lies beside the take-out folder, not in it, so its removal needs a check of
        // its own.
        EXPECT_FALSE(QFileInfo::exists(job.paths.launcher));
        EXPECT_FALSE(QFileInfo::exists(staged.folder));
    }
}

// A program folder without a file the copy needs to start: no take-out begins, first or later.
TEST_F(TakeOutWorkflowTest, AProgramFolderLackingAFileOfTheCopyBeginsNothing) {
    // The launcher is not in the list of program files, yet a copy can't do without it, so it is
    // added here.
    const QStringList needed = platform::fs::programFiles() << platform::fs::takeOutLauncherFileName();
    for (const QString& name : needed) {
        SCOPED_TRACE(name.toStdString());
        const QString file = m_program.file(name);
        // The file is moved aside and put back at the end of the round. Were it left missing, the
        // next round would find two names where it expects exactly one.
        ASSERT_TRUE(QFile::rename(file, file + u".aside"_qs));
        EXPECT_EQ(accounts::MissingProgramFiles(m_program.path()), QStringList{name});
        EXPECT_EQ(accounts::TakeOutFirst(m_job), TakeOutResult::ProgramIncomplete);
        EXPECT_FALSE(QFileInfo::exists(m_job.paths.folder));
        EXPECT_FALSE(QFileInfo::exists(accounts::StagingPaths(m_job.paths).folder));
        EXPECT_FALSE(QFileInfo::exists(m_job.paths.launcher));
        EXPECT_EQ(outside(m_class, true), u"0"_qs);
        ASSERT_TRUE(QFile::rename(file + u".aside"_qs, file));
    }
    // This covers all the rounds together: the program folder is checked before the first step is
    // reported.
    EXPECT_TRUE(m_progress.steps().isEmpty());
}

// A copy a take-out of an earlier version left half-made (its program, settings and launcher missing) gets what it
// lacks before more subjects join it: the stick holds a copy that starts.
TEST_F(TakeOutWorkflowTest, ALaterTakeOutPutsInWhatAHalfMadeCopyLacks) {
    ASSERT_EQ(accounts::TakeOutFirst(m_job), TakeOutResult::Done);
    // These are removed from inside the take-out folder. The launcher is removed separately below
    // because it lies outside.
    QStringList removed = platform::fs::programFiles() << u"TakeOut.ini"_qs;
    for (const QString& name : removed) {
        ASSERT_TRUE(QFile::remove(m_job.paths.folder + u'/' + name)) << name.toStdString();
    }
    ASSERT_TRUE(QFile::remove(m_job.paths.launcher));
    accounts::TakeOutJob more = m_job;
    // Only the new subject is to be taken out, but the states name both, the one already out as
    // well as the one joining it.
    more.subjects = {30};
    more.states = {{kJapanese, true, u"2026/12/12"_qs, m_job.paths.destination},
                   {30, true, u"2026/12/13"_qs, m_job.paths.destination}};
    EXPECT_EQ(accounts::TakeOutMore(more), TakeOutResult::Done);
    for (const QString& name : removed) {
        EXPECT_TRUE(QFileInfo(m_job.paths.folder + u'/' + name).isFile()) << name.toStdString();
    }
    // The launcher has another name on the stick than in the program folder, so the two are
    // compared by content.
    EXPECT_EQ(m_program.read(u"usb/Talliard2019_外部実行"_qs), m_program.read(platform::fs::takeOutLauncherFileName()));
    EXPECT_TRUE(
        platform::ini::readProfileString(m_job.paths.folder + u"/config.ini"_qs, u"FILE_PATH"_qs, u"DATA_FILE_PATH"_qs)
            .isEmpty());
}

TEST_F(TakeOutWorkflowTest, AFolderThatCannotBeMadeTouchesNothing) {
    // A plain file under the folder's own name keeps the folder from being made. Its content is
    // read back below to show that the failed take-out did not clear away something it had not
    // made.
    m_program.write(u"usb/_Talliard2019_持出し"_qs, "in the way");
    EXPECT_EQ(accounts::TakeOutFirst(m_job), TakeOutResult::FolderNotWritable);
    EXPECT_TRUE(m_progress.steps().isEmpty());
    EXPECT_EQ(m_program.read(u"usb/_Talliard2019_持出し"_qs), "in the way");
    EXPECT_EQ(outside(m_class, true), u"0"_qs);
}

TEST_F(TakeOutWorkflowTest, ALaterTakeOutSavesTheWholeCopyOfASpecialSubjectTeacher) {
    ASSERT_EQ(outside(m_class, true), u"0"_qs);
    ASSERT_EQ(accounts::TakeOutFirst(m_job), TakeOutResult::Done);
    accounts::TakeOutJob more = m_job;
    // The first take-out ran without this, so the copy exists already. The later one works on the
    // finished copy, which is why the fault below names its final path and not the staging one.
    more.specialTeacher = true;
    {
        // The merge saves the copy first; the whole document follows.
        const store::ScopedStoreFault fault(
            Failing({StoreWrite::Save, m_job.paths.classArchive, kTakeOutWorkflowClassXml, {}, 2}));
        EXPECT_EQ(accounts::TakeOutMore(more), TakeOutResult::CopyNotSaved);
    }
    // The same job succeeds once the fault is gone, so a failed save leaves the class and the copy
    // in a state from which the user can simply try again.
    EXPECT_EQ(accounts::TakeOutMore(more), TakeOutResult::Done);
}

TEST_F(TakeOutWorkflowTest, TheLastSubjectsBackTakeTheFolderWithThem) {
    ASSERT_EQ(outside(m_class, true), u"0"_qs);
    ASSERT_EQ(accounts::TakeOutFirst(m_job), TakeOutResult::Done);
    accounts::TakeOutJob back = m_job;
    back.states = {{kJapanese, false, {}, {}}};
    {
        // Breaks the first save of the class, the one that would bring the subject's work home.
        const store::ScopedStoreFault fault(Failing({StoreWrite::Save, m_class, kTakeOutWorkflowClassXml}));
        EXPECT_EQ(accounts::TakeSubjectsBack(back, true), TakeBackResult::NotMerged);
    }
    // As long as the class has not been saved, the copy may hold the only version of the work, so
    // its folder must stay.
    EXPECT_TRUE(QFileInfo(m_job.paths.folder).isDir());

    // The recorder goes on collecting through the whole test. Counting here lets the comparison
    // below skip the steps of the take-out and of the failed attempt.
    const qsizetype before = m_progress.steps().size();
    EXPECT_EQ(accounts::TakeSubjectsBack(back, true), TakeBackResult::Done);
    EXPECT_EQ(m_progress.steps().mid(before), (QStringList{step(kStepCheckingDatabase), step(kStepRemoving)}));
    EXPECT_EQ(outside(m_class, true), u"0"_qs);
    EXPECT_FALSE(QFileInfo::exists(m_job.paths.folder));
}

// The archive cannot be read for a moment just after each save's add (a server folder dropping): the saves reached
// it, so the subject goes out and comes back, the class and the copy agree on where it is, and the class saves on.
TEST_F(TakeOutWorkflowTest, SavesWhoseTimesCouldNotBeReadBackTakeTheSubjectOutAndBack) {
    ASSERT_EQ(outside(m_class, true), u"0"_qs);
    // The condition looks at the kind of write alone, so reading back fails for the class and the
    // copy alike, however many saves there are.
    const auto readBackFails = [](const store::StoreWriteCall& call) { return call.write == StoreWrite::ReadBack; };
    {
        const store::ScopedStoreFault fault(readBackFails);
        EXPECT_EQ(accounts::TakeOutFirst(m_job), TakeOutResult::Done);
    }
    // Saves the document as the take-out left it in memory, with 0 meaning success. It has to come
    // before the next check, which releases that document and would put a freshly read one in its
    // place.
    EXPECT_EQ(store::MyXmlRWApp::SaveXML(m_class, kTakeOutWorkflowClassXml), 0);
    EXPECT_EQ(outside(m_class, true), u"1"_qs);

    accounts::TakeOutJob back = m_job;
    back.states = {{kJapanese, false, {}, {}}};
    {
        const store::ScopedStoreFault fault(readBackFails);
        EXPECT_EQ(accounts::TakeSubjectsBack(back, true), TakeBackResult::Done);
    }
    EXPECT_EQ(store::MyXmlRWApp::SaveXML(m_class, kTakeOutWorkflowClassXml), 0);
    EXPECT_EQ(outside(m_class, true), u"0"_qs);
    EXPECT_FALSE(QFileInfo::exists(m_job.paths.folder));
    EXPECT_EQ(m_notices.texts(), QStringList{});
}

// The class knows the copy it took a subject out to by the identity it gave both. A copy of another class of the same
// name, day and destination, or one crafted after the class's, brings nothing back whatever else it holds, and neither
// archive changes. A take-out made before identities were given comes back from a copy that still holds the class's
// own salted password hash, and from no other.
TEST_F(TakeOutWorkflowTest, ACopyIsKnownByTheIdentityTheClassGaveItNotByItsDayAndDestination) {
    const QString destination = m_program.file(u"usb"_qs);
    // Reads from the archive, not from memory. It uses EXPECT because googletest's ASSERT macros
    // return without a value and so can't stand in a lambda that returns one.
    const auto identity = [&](const QString& archive) {
        store::MyXmlRWApp::ReleaseXML(archive, kTakeOutWorkflowClassXml);
        store::XmlTableCursor cursor;
        EXPECT_TRUE(classdata::OpenDocument(cursor, archive, kTakeOutWorkflowClassXml));
        return accounts::ReadTakeOutIdentity(cursor, kJapanese);
    };
    // Writes an identity straight into an archive, then releases the entry so that the take-back
    // reads the changed value. An empty value stands for no identity. A failed ASSERT leaves this
    // lambda only, not the test.
    const auto setIdentity = [&](const QString& archive, const QString& value) {
        store::XmlTableCursor cursor;
        ASSERT_TRUE(classdata::OpenDocument(cursor, archive, kTakeOutWorkflowClassXml));
        ASSERT_TRUE(cursor.Update(u"持出し識別子"_qs, value, u"持出し状態"_qs,
                                  attributeCondition(u"教科コード"_qs, kJapanese)));
        ASSERT_TRUE(cursor.Save());
        store::MyXmlRWApp::ReleaseXML(archive, kTakeOutWorkflowClassXml);
    };
    const auto bytes = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // What is done to the archives after a normal take-out. AnotherIdentity and NoIdentity change
    // the copy alone, so the class still has the identity it gave. MadeBeforeIdentities clears
    // both sides.
    enum class Copy { AsMade, AnotherIdentity, NoIdentity, MadeBeforeIdentities };
    const struct {
        const char* name;
        Copy copy;
        bool passwordHashed;       // the class's password stored as its salted hash before the take-out
        bool ownPassword = false;  // the copy took a password of its own
        // Refusal is the default, so a row has to say Done to expect the subject back. Two do: the
        // untouched copy, and the one without identities that holds the class's salted hash.
        TakeBackResult result = TakeBackResult::NotItsOwn;
    } cases[] = {
        {"the copy as the take-out made it", Copy::AsMade, false, false, TakeBackResult::Done},
        {"another class's copy of the same name, day and destination", Copy::AnotherIdentity, true},
        {"a copy whose identity was taken away", Copy::NoIdentity, true},
        {"made before identities, holding the class's salted hash", Copy::MadeBeforeIdentities, true, false,
         TakeBackResult::Done},
        {"made before identities, the class's password in the clear", Copy::MadeBeforeIdentities, false},
        {"made before identities, with a password of its own", Copy::MadeBeforeIdentities, true, true},
    };
    int made = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        accounts::TakeOutJob job = m_job;
        // Gives each row a class of its own, named "2" in the first row and "7" in the sixth, so
        // nothing done to one class reaches the next.
        job.classArchive = makeClass({.className = QString::number(++made + 1)});
        // The paths depend on the class archive, so those of the fixture's class can't be kept.
        job.paths = accounts::MakeTakeOutPaths(destination, job.classArchive);
        if (c.ownPassword) {
            job.copyPassword = u"usb-key"_qs;
        }
        if (c.passwordHashed) {
            // The call is made for its effect: a successful check stores the clear password as its
            // salted hash. It must come before the take-out so that the copy carries the same
            // hash. Rows that skip it keep the password in the clear.
            ASSERT_TRUE(classdata::CheckClassPassword(job.classArchive, u"pass1"_qs));
        }
        // The class as logged in: its document is loaded.
        ASSERT_EQ(outside(job.classArchive, true), u"0"_qs);
        ASSERT_EQ(accounts::TakeOutFirst(job), TakeOutResult::Done);
        const QString given = identity(job.classArchive);
        // One hex digit holds 4 bits, so 128 bits make 32 digits.
        EXPECT_EQ(given.size(), 32) << "128 bits in hex: " << given.toStdString();
        EXPECT_EQ(identity(job.paths.classArchive), given);
        switch (c.copy) {
            case Copy::AsMade:
                break;
            case Copy::AnotherIdentity:
                setIdentity(job.paths.classArchive, accounts::NewTakeOutIdentity());
                break;
            case Copy::NoIdentity:
                setIdentity(job.paths.classArchive, {});
                break;
            case Copy::MadeBeforeIdentities:
                setIdentity(job.classArchive, {});
                setIdentity(job.paths.classArchive, {});
                break;
        }
        // Taken after the identities were changed, so a difference later can come only from the
        // take-back.
        const QByteArray classBefore = bytes(job.classArchive);
        const QByteArray copyBefore = bytes(job.paths.classArchive);
        accounts::TakeOutJob back = job;
        back.states = {{kJapanese, false, {}, {}}};

        const accounts::TakeBackOutcome outcome = accounts::TakeSubjectsBack(back, true);
        EXPECT_EQ(outcome.result, c.result);
        // The workflow shows no message of its own for a copy it refuses, so telling the user is
        // left to the caller.
        EXPECT_FALSE(outcome.told);
        if (c.result == TakeBackResult::Done) {
            EXPECT_EQ(outside(job.classArchive, true), u"0"_qs);
            // The identity is cleared on return, so the copy just brought home can't be matched to
            // the class again.
            EXPECT_EQ(identity(job.classArchive), QString()) << "a subject at home belongs to no copy";
            EXPECT_FALSE(QFileInfo::exists(job.paths.folder));
        } else {
            EXPECT_EQ(bytes(job.classArchive), classBefore) << "the class is as it was";
            EXPECT_EQ(bytes(job.paths.classArchive), copyBefore) << "and so is the copy";
            EXPECT_EQ(outside(job.classArchive, false), u"1"_qs);
            // Given up, the take-out leaves the copy where it is for the teacher to look at.
            ASSERT_TRUE(QDir(job.paths.folder).removeRecursively());
            QFile::remove(job.paths.launcher);
        }
    }
    EXPECT_TRUE(m_notices.texts().isEmpty());
}

// A launcher that cannot be removed is named to the user; the subjects are back all the same.
TEST_F(TakeOutWorkflowTest, ALauncherLeftBehindIsTold) {
    ASSERT_EQ(accounts::TakeOutFirst(m_job), TakeOutResult::Done);
    QFile::remove(m_job.paths.launcher);
    // A directory with something in it at the launcher's path can be removed neither as a file nor
    // as an empty directory.
    ASSERT_TRUE(QDir().mkpath(m_job.paths.launcher + u"/in the way"_qs));
    accounts::TakeOutJob back = m_job;
    back.states = {{kJapanese, false, {}, {}}};

    // FolderKept also covers a launcher that stayed: the take-out folder itself is gone, as
    // checked below.
    EXPECT_EQ(accounts::TakeSubjectsBack(back, true), TakeBackResult::FolderKept);
    EXPECT_EQ(outside(m_class, true), u"0"_qs);
    EXPECT_FALSE(QFileInfo::exists(m_job.paths.folder));
    // Stops here unless there is exactly one notice, since the checks below read the first one.
    ASSERT_EQ(m_notices.notices().size(), 1u);
    // The message has a "%s" where the path belongs, so the user is told which file to remove.
    EXPECT_EQ(m_notices.texts()[0],
              QString::fromUtf16(accounts::kNotRemovedMessage).replace(u"%s"_qs, m_job.paths.launcher));
    EXPECT_EQ(m_notices.notices()[0].caption, QString::fromUtf16(accounts::kFileBusyCaption));
}

}  // namespace

}  // namespace tests
