// What comes back crafted and work cut short, run against the program's own functions: a stored password that names
// its own costs, a take-out copy made or changed to look like the class's, an update's journal naming the teacher's
// files; another copy of the program at work on an archive while one of the program's whole-archive changes, or the
// updater's, comes to it; and a save, a backup, a restore, the exit's rescue and the updater's recovery killed at
// random points, with the folders as the next start leaves them. Each case is a row of a table: what the crafted file
// or the cut holds, and how the program came out of it. A case that broke (took another subject's or class's data,
// hung, or left something behind) fails the test; the tables land in build/test-output/robustness/.

#include "accounts/CDbClassCreate.h"
#include "accounts/CDbTakeOut.h"
#include "accounts/ClassInfo.h"
#include "accounts/ClassRegistration.h"
#include "accounts/ClassSettingAccess.h"
#include "accounts/TakeOutWorkflow.h"
#include "accounts/classpages/ClassBackupRestore.h"
#include "classdata/DocumentAccess.h"
#include "classdata/SecretChecks.h"
#include "common/CConfig.h"
#include "common/ConfigPaths.h"
#include "platform/archive/ArchiveCommands.h"
#include "platform/crypto/SecretHash.h"
#include "platform/crypto/Sha256.h"
#include "platform/xml/XPathText.h"
#include "renovo/CCommonLogic.h"
#include "renovo/DownloadList.h"
#include "renovo/Installation.h"
#include "renovo/UpdateErrors.h"
#include "renovo/UpdateJournal.h"
#include "settings/CTestSettings.h"
#include "settings/ClassSettingsFile.h"
#include "store/Backups.h"
#include "store/GetDocument.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreFaults.h"
#include "store/StoreState.h"
#include "store/TempFolders.h"
#include "support/FormatArchives.h"
#include "tests/accounts/AccountsFixture.h"
#include "tests/robustness/ChildRun.h"
#include "tests/support/HeldArchiveLock.h"
#include "tests/support/NoticeRecorder.h"
#include "tests/support/ProgramFolderFiles.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestOutput.h"
#include "version/MasterArchiveUpdate.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <iostream>
#include <set>
#include <thread>
#include <vector>

#include <sodium.h>

namespace crafted_and_cut {

using platform::xml::attributeCondition;

const QString kClass = u"class.xml"_qs;
const QString kPassword = u"pass1"_qs;
constexpr int kJapanese = 10;

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size())
        << path.toStdString();
}

// One row of a table: the case, what its crafted file or its cut holds, what the program did, and whether it held.
struct Row {
    QString what;
    QString holds;
    QString outcome;
    bool held = false;
};

// Prints the table and keeps it beside the other suites' output; the number of cases that broke.
int report(const char* title, const char* file, const std::vector<Row>& rows) {
    QString text = QString::fromUtf8(title) + u'\n';
    int broke = 0;
    for (const Row& row : rows) {
        broke += row.held ? 0 : 1;
        text +=
            u"| %1 | %2 | %3 | %4 |\n"_qs.arg(row.what, row.holds, row.outcome, row.held ? u"held"_qs : u"BROKE"_qs);
    }
    text += u"%1 cases, %2 broke\n"_qs.arg(rows.size()).arg(broke);
    std::cout << text.toStdString() << std::flush;
    QFile out(tests::testOutputFolder(u"robustness"_qs) + u'/' + QString::fromUtf8(file));
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        out.write(text.toUtf8());
    }
    return broke;
}

// A class archive's field of the first row of a table, as its archive holds it.
QString storedField(const QString& archive, const QString& table, const QString& condition, const QString& field) {
    store::MyXmlRWApp::ReleaseXML(archive, kClass);
    store::XmlTableCursor cursor;
    if (!classdata::OpenDocument(cursor, archive, kClass) || !cursor.Select(table, condition) || !cursor.HasRow()) {
        return u"<none>"_qs;
    }
    const QString value = cursor.GetString(field);
    store::MyXmlRWApp::ReleaseXML(archive, kClass);
    return value;
}

class CraftedTest : public tests::AccountsTest {};

// ---- crafted secrets

// A hash made by the library for the password at the costs given: a real one, which a check at those costs accepts.
QString hashAt(const QString& password, unsigned long long passes, size_t memory) {
    const QByteArray bytes = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()), passes, memory) != 0) {
        return {};
    }
    return QString::fromLatin1(out);
}

void writeStoredPassword(const QString& archive, const QString& stored) {
    store::XmlTableCursor cursor;
    ASSERT_TRUE(classdata::OpenDocument(cursor, archive, kClass));
    ASSERT_TRUE(cursor.Update(u"パスワード"_qs, stored, u"クラス設定"_qs, {}));
    ASSERT_TRUE(cursor.Save());
    store::ForgetArchive(archive);
}

// Stored passwords a class or a take-out copy from elsewhere may hold, checked as the login and the take-back check
// them, each in a child bounded to 256 MB more memory and ten seconds of processor time: a check that worked through
// the costs the text names would end its child.
TEST_F(CraftedTest, CraftedSecretsAreRefusedWithoutWorkingThroughTheirCosts) {
    const QString classArchive = makeClass();
    const QString copyArchive = m_program.file(u"elsewhere/class3_1.zip"_qs);
    ASSERT_TRUE(QDir().mkpath(m_program.file(u"elsewhere"_qs)));
    platform::crypto::setHashCost(platform::crypto::HashCost::Interactive);
    const QString own = *platform::crypto::hashSecret(kPassword);
    platform::crypto::setHashCost(platform::crypto::HashCost::Cheapest);
    writeStoredPassword(classArchive, own);
    const QString cheap = hashAt(kPassword, crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN);
    const auto named = [&](const char* costs) {
        return QString(cheap).replace(QRegularExpression(u"m=[0-9]+,t=[0-9]+,p=[0-9]+"_qs), QString::fromLatin1(costs));
    };
    const struct {
        QString holds;
        QString stored;
        bool opens;
    } cases[] = {
        {u"the password's hash at the program's own costs (m=65536,t=2)"_qs, own, true},
        {u"the password's hash at one pass more (t=3)"_qs,
         hashAt(kPassword, crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE + 1, crypto_pwhash_MEMLIMIT_MIN), false},
        {u"the password's hash at 1 KiB more memory"_qs,
         hashAt(kPassword, crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE + 1024), false},
        {u"a hash naming 1 GiB and 64 passes"_qs, named("m=1048576,t=64,p=1"), false},
        {u"a hash naming four billion passes"_qs, named("m=8,t=4294967295,p=1"), false},
        {u"a hash naming 4 GiB"_qs, named("m=4194304,t=1,p=1"), false},
        {u"a hash naming 255 lanes"_qs, named("m=8,t=1,p=255"), false},
        {u"a hash naming the most its form can"_qs, named("m=9999999999,t=9999999999,p=999"), false},
    };
    std::vector<QByteArray> copies;
    for (const auto& c : cases) {
        ASSERT_FALSE(c.stored.isEmpty()) << c.holds.toStdString();
        ASSERT_TRUE(QFile::remove(copyArchive) || !QFileInfo::exists(copyArchive));
        ASSERT_TRUE(QFile::copy(classArchive, copyArchive));
        writeStoredPassword(copyArchive, c.stored);
        copies.push_back(bytesOf(copyArchive));
    }
    QElapsedTimer clock;
    clock.start();
    // As the login checks a class's password, and as the take-back checks that the copy holds the class's.
    const std::vector<tests::ChildEnd> ends = tests::readEachInChild(copies, [&](const QByteArray& copy) {
        store::resetStoreState();
        QFile::remove(copyArchive);
        QFile file(copyArchive);
        if (!file.open(QIODevice::WriteOnly) || file.write(copy) != copy.size()) {
            throw std::runtime_error("the copy could not be written");
        }
        file.close();
        const bool login = classdata::CheckClassPassword(copyArchive, kPassword);
        const bool same = classdata::SameClassPassword(classArchive, copyArchive, [] { return kPassword; });
        if (login != same) {
            throw std::runtime_error("the login and the take-back disagree");
        }
        return login;
    });
    std::vector<Row> rows;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const bool opened = ends[i] == tests::ChildEnd::Read;
        const bool refused = ends[i] == tests::ChildEnd::Refused;
        rows.push_back({u"a stored class password"_qs, cases[i].holds, QString::fromUtf8(tests::describe(ends[i])),
                        cases[i].opens ? opened : refused});
    }
    EXPECT_EQ(
        report("Crafted secrets (login and take-back checks, each in a bounded child)", "crafted_secrets.txt", rows), 0)
        << clock.elapsed() << " ms";
}

// A backup whose stored password names costs above the program's own, restored as the class's own backup page and the
// login screen's restore do: the class keeps the crafted text, which its check refuses at once whatever is typed, and
// the class list's copy of it (hashed as a password kept in the clear would be) is no password the login takes, since
// the text is longer than any it lets be typed. No door opens the class, nor finds the take-out's password in it.
TEST_F(CraftedTest, ARestoredCraftedPasswordOpensNothing) {
    const QString crafted =
        hashAt(kPassword, crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN)
            .replace(QRegularExpression(u"m=[0-9]+,t=[0-9]+,p=[0-9]+"_qs), u"m=1048576,t=64,p=1"_qs);
    ASSERT_TRUE(platform::crypto::isBrokenSecret(crafted));
    ASSERT_GT(crafted.size(), accounts::kPasswordLength);
    const QString elsewhere = m_program.file(u"elsewhere"_qs);
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    // The class over which its own backup is restored, and a class the data folder does not have, brought in.
    const QString own = makeClass();
    accounts::BackupRestoreJob job;
    ASSERT_EQ(accounts::ReadClassSetting(own, job.current), accounts::RowRead::Read);
    job.backup = elsewhere + u"/backup.zip"_qs;
    job.classArchive = own;
    ASSERT_TRUE(QFile::copy(own, job.backup));
    writeStoredPassword(job.backup, crafted);
    ASSERT_EQ(accounts::RestoreClassFromBackup(job).result, accounts::BackupRestoreResult::Done);
    const QString brought = makeClass({.className = u"6"_qs}, elsewhere);
    writeStoredPassword(brought, crafted);
    ASSERT_TRUE(accounts::RestoreClassArchive(brought));
    const QString registered = QDir(dataFolder()).filePath(classFileName(3, u"6"_qs));
    // A class that holds the password, as the take-back compares a copy with its class.
    const QString genuine = makeClass({.className = u"7"_qs});
    const struct {
        QString what;
        QString archive;
    } restored[] = {{u"the class's own backup restored"_qs, own}, {u"a class brought in from a backup"_qs, registered}};
    const struct {
        QString holds;
        QString typed;
    } tries[] = {{u"the password"_qs, kPassword},
                 {u"the crafted text"_qs, crafted},
                 {u"the crafted text as far as the login takes it"_qs, crafted.left(accounts::kPasswordLength)},
                 {u"nothing"_qs, QString()}};
    std::vector<Row> rows;
    for (const auto& r : restored) {
        ASSERT_EQ(storedField(r.archive, u"クラス設定"_qs, {}, u"パスワード"_qs), crafted) << r.what.toStdString();
        for (const auto& t : tries) {
            QElapsedTimer clock;
            clock.start();
            const bool opened = classdata::CheckClassPassword(r.archive, t.typed);
            rows.push_back({r.what, u"the login given "_qs + t.holds,
                            u"%1 in %2 ms"_qs.arg(opened ? u"opened"_qs : u"refused"_qs).arg(clock.elapsed()),
                            !opened});
        }
        const bool same = classdata::SameClassPassword(genuine, r.archive, [] { return kPassword; });
        rows.push_back({r.what, u"the take-back's comparison with a class of the password"_qs,
                        same ? u"the same"_qs : u"not the same"_qs, !same});
    }
    EXPECT_EQ(report("A crafted password restored from a backup", "crafted_restore.txt", rows), 0);
}

// ---- crafted copies

// A take-out copy worked on elsewhere, or made to look like the class's: each comes back through the take-back's
// password check and its return; the class takes back only what went out, and a copy that is not its own changes
// nothing.
TEST_F(CraftedTest, CraftedCopiesBringBackOnlyWhatWentOutOfThisClass) {
    tests::WriteMissingProgramFiles(m_program);
    const QString classArchive = makeClass();
    ASSERT_TRUE(classdata::CheckClassPassword(classArchive, kPassword)) << "the class's password stored as its hash";
    const QString destination = m_program.file(u"usb"_qs);
    ASSERT_TRUE(QDir().mkpath(destination));
    classcontext::_stClassSetting setting;
    accounts::TakeOutJob job;
    job.subjects = {kJapanese};
    job.states = {{kJapanese, true, u"2026/12/12"_qs, destination}};
    job.classArchive = classArchive;
    job.configArchive = common::GetConfigArchivePath();
    job.programFolder = m_program.path();
    job.paths = accounts::MakeTakeOutPaths(destination, classArchive);
    job.classId = 7;
    // What the class holds of 算数 and of 国語 before 国語 goes out; the copy's work on 国語 is 88.
    {
        store::XmlTableCursor cursor;
        ASSERT_TRUE(classdata::OpenDocument(cursor, classArchive, kClass));
        for (const auto& [unit, subject, score] : {std::tuple{u"U10-1"_qs, 10, 71}, std::tuple{u"U30-1"_qs, 30, 31}}) {
            tests::AddRow(cursor, u"単元別得点"_qs,
                          {{u"児童管理番号"_qs, u"0"_qs}, {u"単元コード"_qs, unit}, {u"観点コード"_qs, u"0"_qs}},
                          {{u"児童管理番号"_qs, u"0"_qs},
                           {u"単元コード"_qs, unit},
                           {u"観点コード"_qs, u"0"_qs},
                           {u"教科コード"_qs, QString::number(subject)},
                           {u"得点"_qs, QString::number(score)}});
        }
        ASSERT_TRUE(cursor.Save());
    }
    ASSERT_EQ(accounts::TakeOutFirst(job), accounts::TakeOutResult::Done);
    {
        store::XmlTableCursor copy;
        ASSERT_TRUE(classdata::OpenDocument(copy, job.paths.classArchive, kClass));
        ASSERT_TRUE(
            copy.Update(u"得点"_qs, u"88"_qs, u"単元別得点"_qs, attributeCondition(u"単元コード"_qs, u"U10-1"_qs)));
        ASSERT_TRUE(copy.Save());
    }
    store::resetStoreState();
    const QString arithmeticLockAtHome = storedField(
        classArchive, u"単元情報"_qs, attributeCondition(u"単元コード"_qs, u"U30-1"_qs), u"得点ロックフラグ"_qs);
    store::resetStoreState();
    const QByteArray pristineClass = bytesOf(classArchive);
    const QByteArray pristineCopy = bytesOf(job.paths.classArchive);

    using Craft = std::function<void(store::XmlTableCursor & copy)>;
    const auto set = [](const QString& field, const QString& value, const QString& table, const QString& row) {
        return [=](store::XmlTableCursor& copy) { ASSERT_TRUE(copy.Update(field, value, table, row)); };
    };
    const QString japanese = attributeCondition(u"教科コード"_qs, kJapanese);
    const QString u30 = attributeCondition(u"単元コード"_qs, u"U30-1"_qs);
    using accounts::TakeBackResult;
    const struct {
        QString holds;
        Craft craft;
        TakeBackResult expected;  // once through the password check
        bool passes = true;       // the password check
    } cases[] = {
        {u"the copy as its take-out made it, 国語 worked on"_qs, [](store::XmlTableCursor&) {}, TakeBackResult::Done},
        {u"another identity: another class's copy of the same name, day and destination"_qs,
         set(u"持出し識別子"_qs, accounts::NewTakeOutIdentity(), u"持出し状態"_qs, japanese),
         TakeBackResult::NotItsOwn},
        {u"no identity"_qs, set(u"持出し識別子"_qs, {}, u"持出し状態"_qs, japanese), TakeBackResult::NotItsOwn},
        {u"another day"_qs, set(u"持出し日時"_qs, u"2026/12/13"_qs, u"持出し状態"_qs, japanese),
         TakeBackResult::NotItsOwn},
        {u"another destination"_qs, set(u"持出し先パス"_qs, u"/media/other"_qs, u"持出し状態"_qs, japanese),
         TakeBackResult::NotItsOwn},
        {u"国語 at home in the copy"_qs, set(u"外部作業状態"_qs, u"0"_qs, u"持出し状態"_qs, japanese),
         TakeBackResult::NotItsOwn},
        {u"算数's unit U30-1 filed under 国語, scored 99"_qs,
         [&](store::XmlTableCursor& copy) {
             ASSERT_TRUE(copy.Update(u"教科コード"_qs, u"10"_qs, u"単元情報"_qs, u30));
             ASSERT_TRUE(copy.Update(u"得点"_qs, u"99"_qs, u"単元別得点"_qs, u30));
             ASSERT_TRUE(copy.Update(u"得点ロックフラグ"_qs, u"7"_qs, u"単元情報"_qs, u30));
         },
         TakeBackResult::Done},
        {u"every unit of 国語 filed under 算数, 算数's under 国語"_qs,
         [&](store::XmlTableCursor& copy) {
             for (const QString& unit : {u"U10-1"_qs, u"U10-2"_qs}) {
                 ASSERT_TRUE(copy.Update(u"教科コード"_qs, u"30"_qs, u"単元情報"_qs,
                                         attributeCondition(u"単元コード"_qs, unit)));
             }
             ASSERT_TRUE(copy.Update(u"教科コード"_qs, u"10"_qs, u"単元情報"_qs, u30));
         },
         TakeBackResult::NotMerged},
        {u"a 国語 score of a unit the class does not have"_qs,
         [&](store::XmlTableCursor& copy) {
             tests::AddRow(copy, u"単元情報"_qs, {{u"単元コード"_qs, u"U10-9"_qs}, {u"教科コード"_qs, u"10"_qs}},
                           {{u"単元コード"_qs, u"U10-9"_qs}, {u"教科コード"_qs, u"10"_qs}});
             tests::AddRow(
                 copy, u"単元別得点"_qs,
                 {{u"児童管理番号"_qs, u"0"_qs}, {u"単元コード"_qs, u"U10-9"_qs}, {u"観点コード"_qs, u"0"_qs}},
                 {{u"児童管理番号"_qs, u"0"_qs},
                  {u"単元コード"_qs, u"U10-9"_qs},
                  {u"観点コード"_qs, u"0"_qs},
                  {u"得点"_qs, u"55"_qs}});
         },
         TakeBackResult::Done},
        {u"its password a hash naming 1 GiB and 64 passes"_qs,
         set(u"パスワード"_qs,
             u"$argon2id$v=19$m=1048576,t=64,p=1$c2FsdHNhbHRzYWx0c2FsdA$aGFzaGhhc2hoYXNoaGFzaGhhc2hoYXNoaGFzaGhhc2g"_qs,
             u"クラス設定"_qs, {}),
         TakeBackResult::NotItsOwn, false},
        {u"its password another password's hash"_qs,
         set(u"パスワード"_qs, *platform::crypto::hashSecret(u"other"_qs), u"クラス設定"_qs, {}),
         TakeBackResult::NotItsOwn, false},
    };
    std::vector<Row> rows;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.holds.toStdString());
        store::resetStoreState();
        writeBytes(classArchive, pristineClass);
        writeBytes(job.paths.classArchive, pristineCopy);
        {
            store::XmlTableCursor copy;
            ASSERT_TRUE(classdata::OpenDocument(copy, job.paths.classArchive, kClass));
            c.craft(copy);
            ASSERT_TRUE(copy.Save());
        }
        store::resetStoreState();
        const QByteArray classBefore = bytesOf(classArchive);
        const QByteArray copyBefore = bytesOf(job.paths.classArchive);
        QElapsedTimer clock;
        clock.start();
        const bool passes =
            classdata::SameClassPassword(classArchive, job.paths.classArchive, [] { return kPassword; });
        accounts::TakeOutJob back = job;
        back.states = {{kJapanese, false, {}, {}}};
        const accounts::TakeBackResult result =
            passes ? accounts::TakeSubjectsBack(back, false).result : TakeBackResult::NotItsOwn;
        store::resetStoreState();
        const auto field = [&](const QString& table, const QString& unit, const QString& name) {
            return storedField(classArchive, table, attributeCondition(u"単元コード"_qs, unit), name);
        };
        const QString japaneseScore = field(u"単元別得点"_qs, u"U10-1"_qs, u"得点"_qs);
        const QString arithmeticScore = field(u"単元別得点"_qs, u"U30-1"_qs, u"得点"_qs);
        const QString arithmeticLock = field(u"単元情報"_qs, u"U30-1"_qs, u"得点ロックフラグ"_qs);
        const QString strayUnit = field(u"単元別得点"_qs, u"U10-9"_qs, u"得点"_qs);
        bool held = passes == c.passes;
        QString outcomeText;
        if (!passes) {
            outcomeText = u"refused at the password check (%1 ms)"_qs.arg(clock.elapsed());
            held = held && bytesOf(classArchive) == classBefore && bytesOf(job.paths.classArchive) == copyBefore;
        } else if (result == TakeBackResult::Done) {
            outcomeText = u"brought back: 国語 %1, 算数 %2 (lock %3), stray unit %4"_qs.arg(
                japaneseScore, arithmeticScore, arithmeticLock, strayUnit);
            held = held && c.expected == TakeBackResult::Done && japaneseScore == u"88"_qs &&
                   arithmeticScore == u"31"_qs && arithmeticLock == arithmeticLockAtHome && strayUnit == u"<none>"_qs;
        } else {
            outcomeText = result == TakeBackResult::NotItsOwn ? u"refused: not the class's own copy"_qs
                                                              : u"refused: the merge"_qs;
            held = held && result == c.expected && bytesOf(classArchive) == classBefore &&
                   bytesOf(job.paths.classArchive) == copyBefore;
        }
        rows.push_back({u"a take-out copy"_qs, c.holds, outcomeText, held});
    }
    EXPECT_EQ(
        report("Crafted take-out copies (the take-back's password check, then its return)", "crafted_copies.txt", rows),
        0);
}

// ---- crafted journals

QString digestOf(const QByteArray& bytes) {
    platform::crypto::Sha256 sha;
    sha.add(bytes);
    return QString::fromLatin1(sha.hexDigest());
}

// One file of a journal of an update cut short while replacing: the bytes the update put there and, when it replaced
// a file, what its backup held.
QJsonObject journalFile(const QString& target, const QString& name, const QByteArray& put,
                        const std::optional<QByteArray>& backup) {
    QJsonObject file{{u"target"_qs, target},          {u"name"_qs, name},
                     {u"hadTarget"_qs, bool(backup)}, {u"size"_qs, put.size()},
                     {u"sha256"_qs, digestOf(put)},   {u"dataFolder"_qs, true}};
    if (backup) {
        file.insert(u"backupSize"_qs, backup->size());
        file.insert(u"backupSha256"_qs, digestOf(*backup));
    }
    return file;
}

// The journals an update cut short would leave, and journals made up to look like one: the recovery touches nothing
// of the data folder but the archives the program ships, and of those only what the update put there.
TEST(CraftedJournals, AJournalTouchesNothingOfTheDataFolderButTheMastersItReplaced) {
    const QByteArray masters = "the masters";
    const QByteArray updated = "the update's masters";
    struct Case {
        QString holds;
        std::function<QJsonArray(const tests::TempFolder&)> make;
        renovo::Recovery expected;
        QByteArray mastersAfter;
    };
    const auto data = [](const tests::TempFolder& tree, const QString& name) {
        return tree.file(u"Data_Talliard2019/"_qs + name);
    };
    const std::vector<Case> cases = {
        {u"the masters replaced, their backup as backed up"_qs,
         [&](const tests::TempFolder& tree) {
             tree.write(u"Data_Talliard2019/BaseXML.zip"_qs, updated);
             tree.write(u"BackUp/BaseXML.zip"_qs, masters);
             return QJsonArray{journalFile(data(tree, u"BaseXML.zip"_qs), u"/BaseXML.zip"_qs, updated, masters)};
         },
         renovo::Recovery::Restored, masters},
        {u"the masters replaced and changed since"_qs,
         [&](const tests::TempFolder& tree) {
             tree.write(u"BackUp/BaseXML.zip"_qs, "older masters");
             return QJsonArray{
                 journalFile(data(tree, u"BaseXML.zip"_qs), u"/BaseXML.zip"_qs, updated, QByteArray("older masters"))};
         },
         renovo::Recovery::Restored, masters},
        {u"a class archive 'put back' from the journal's backup"_qs,
         [&](const tests::TempFolder& tree) {
             tree.write(u"BackUp/class3_1.zip"_qs, "another class");
             return QJsonArray{journalFile(data(tree, u"class3_1.zip"_qs), u"/class3_1.zip"_qs,
                                           tree.read(u"Data_Talliard2019/class3_1.zip"_qs),
                                           QByteArray("another class"))};
         },
         renovo::Recovery::SetAside, masters},
        {u"the accounts 'put back' from the journal's backup"_qs,
         [&](const tests::TempFolder& tree) {
             tree.write(u"BackUp/ConfigXML.zip"_qs, "accounts with a known password");
             return QJsonArray{journalFile(data(tree, u"ConfigXML.zip"_qs), u"/ConfigXML.zip"_qs,
                                           tree.read(u"Data_Talliard2019/ConfigXML.zip"_qs),
                                           QByteArray("accounts with a known password"))};
         },
         renovo::Recovery::SetAside, masters},
        {u"an automatic backup 'put back'"_qs,
         [&](const tests::TempFolder& tree) {
             tree.write(u"BackUp/_class3_1_20240401120000.zip"_qs, "another backup");
             return QJsonArray{journalFile(data(tree, u"AutoBackUp/_class3_1_20240401120000.zip"_qs),
                                           u"/_class3_1_20240401120000.zip"_qs,
                                           tree.read(u"Data_Talliard2019/AutoBackUp/_class3_1_20240401120000.zip"_qs),
                                           QByteArray("another backup"))};
         },
         renovo::Recovery::SetAside, masters},
        {u"a board's output format as a file the update added"_qs,
         [&](const tests::TempFolder& tree) {
             return QJsonArray{journalFile(data(tree, u"Format/format_0001.zip"_qs), u"/format_0001.zip"_qs,
                                           tree.read(u"Data_Talliard2019/Format/format_0001.zip"_qs), std::nullopt)};
         },
         renovo::Recovery::SetAside, masters},
        {u"a class archive reached through the data folder's parent"_qs,
         [&](const tests::TempFolder& tree) {
             tree.write(u"BackUp/class3_1.zip"_qs, "another class");
             return QJsonArray{journalFile(tree.file(u"lib/../Data_Talliard2019/class3_1.zip"_qs), u"/class3_1.zip"_qs,
                                           tree.read(u"Data_Talliard2019/class3_1.zip"_qs),
                                           QByteArray("another class"))};
         },
         renovo::Recovery::SetAside, masters},
    };
    std::vector<Row> rows;
    for (const Case& c : cases) {
        tests::TempFolder tree;
        tree.write(u"Data_Talliard2019/BaseXML.zip"_qs, masters);
        tree.write(u"Data_Talliard2019/class3_1.zip"_qs, "the teacher's class");
        tree.write(u"Data_Talliard2019/ConfigXML.zip"_qs, "the accounts");
        tree.write(u"Data_Talliard2019/AutoBackUp/_class3_1_20240401120000.zip"_qs, "the class's backup");
        tree.write(u"Data_Talliard2019/Format/format_0001.zip"_qs, "a board's format");
        const QJsonArray files = c.make(tree);
        QDir().mkpath(tree.file(u"tmpDL"_qs));
        tree.write(QString::fromUtf16(renovo::kJournalFile),
                   QJsonDocument(QJsonObject{{u"phase"_qs, u"replacing"_qs},
                                             {u"temporaryFolder"_qs, u"tmpDL"_qs},
                                             {u"backupFolder"_qs, u"BackUp"_qs},
                                             {u"versionFile"_qs, QString()},
                                             {u"files"_qs, files}})
                       .toJson());
        std::map<QString, QByteArray> teachers;
        for (const QString& name : {u"class3_1.zip"_qs, u"ConfigXML.zip"_qs,
                                    u"AutoBackUp/_class3_1_20240401120000.zip"_qs, u"Format/format_0001.zip"_qs}) {
            teachers[name] = tree.read(u"Data_Talliard2019/"_qs + name);
        }
        renovo::UpdateErrors errors;
        renovo::CCommonLogic logic(errors, tree.path());
        const renovo::Recovery recovery =
            renovo::RecoverInterruptedUpdate(renovo::Installation::at(tree.path(), tree.path()), logic);
        bool untouched = true;
        for (const auto& [name, bytes] : teachers) {
            untouched = untouched && tree.read(u"Data_Talliard2019/"_qs + name) == bytes;
        }
        const QByteArray mastersAfter = tree.read(u"Data_Talliard2019/BaseXML.zip"_qs);
        const char* names[] = {"nothing", "restored", "set aside", "failed"};
        rows.push_back({u"an update's journal"_qs, c.holds,
                        u"%1; the masters hold \"%2\""_qs.arg(QString::fromLatin1(names[static_cast<int>(recovery)]),
                                                              QString::fromUtf8(mastersAfter)),
                        recovery == c.expected && untouched && mastersAfter == c.mastersAfter});
    }
    EXPECT_EQ(report("Crafted journals (the recovery of an update cut short)", "crafted_journals.txt", rows), 0);
}

// ---- two copies at once

// Another copy of the program half-way through a save of the archive holds its lock: each of the program's and the
// updater's whole-archive changes waits for it, and neither brings back a deleted class nor writes over a new archive.
TEST_F(CraftedTest, EveryWholeArchiveChangeWaitsForAnotherCopysSave) {
    const QString source = m_program.file(u"source.zip"_qs);
    const QString elsewhere = m_program.file(u"elsewhere"_qs);
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const QString formats = m_program.file(u"formats/"_qs);
    ASSERT_TRUE(QDir().mkpath(formats));
    const auto sourceFrom = [&](const QString& archive) {
        QFile::remove(source);
        EXPECT_TRUE(QFile::copy(archive, source));
    };
    // The updater's installation: this program folder, the masters replaced by an update cut short.
    const renovo::Installation installation = renovo::Installation::at(m_program.path(), m_program.path());
    const QByteArray update = "the update's masters";
    const auto updateCutShort = [&] {
        const QString masters = common::GetBaseArchivePath();
        m_program.write(u"BackUp/BaseXML.zip"_qs, bytesOf(masters));
        writeBytes(masters, update);
        renovo::_stDownloadFile file;
        file.targetPath = masters;
        file.fileName = u"/BaseXML.zip"_qs;
        file.size = update.size();
        file.sha256 = digestOf(update).toLatin1();
        file.hadTarget = true;
        file.backupPath = m_program.file(u"BackUp/BaseXML.zip"_qs);
        file.backupSize = bytesOf(file.backupPath).size();
        file.backupSha256 = digestOf(bytesOf(file.backupPath)).toLatin1();
        file.inDataFolder = true;
        return file;
    };
    renovo::_stDownloadFile cutShort;
    struct Change {
        QString what;
        std::function<QString()> prepare;  // the archive the change touches
        std::function<bool(const QString& archive)> change;
    };
    const std::vector<Change> changes = {
        {u"a class deleted at the login screen"_qs, [&] { return makeClass(); },
         [](const QString& archive) { return accounts::RemoveClassArchive(archive); }},
        {u"a damaged class archive restored from its backup"_qs,
         [&] {
             sourceFrom(makeClass({.className = u"2"_qs, .teacher = u"担任 次郎"_qs}, elsewhere));
             return makeClass({.className = u"2"_qs});
         },
         [&](const QString& archive) { return accounts::ReplaceDamagedArchive(archive, source); }},
        {u"an unreadable class archive set aside"_qs, [&] { return makeClass({.className = u"3"_qs}); },
         [](const QString& archive) { return accounts::SetArchiveAside(archive).has_value(); }},
        {u"a class copied in over a leftover of its name"_qs,
         [&] {
             sourceFrom(makeClass({.className = u"4"_qs}, elsewhere));
             const QString archive = QDir(dataFolder()).filePath(classFileName(3, u"4"_qs));
             EXPECT_TRUE(QFile::copy(common::GetClassTemplateArchivePath(), archive));
             return archive;
         },
         [&](const QString&) {
             accounts::_stClassCreateInfo record;
             record.input.grade = 3;
             record.input.className = u"4"_qs;
             return accounts::CopyNewClassArchive(record, source);
         }},
        {u"the master data replaced"_qs,
         [&] {
             sourceFrom(common::GetClassTemplateArchivePath());
             return common::GetBaseArchivePath();
         },
         [&](const QString&) { return version::ReplaceMasterArchive(source); }},
        {u"a format removed"_qs,
         [&] {
             const QString archive = formats + u"format.zip"_qs;
             EXPECT_TRUE(QFile::copy(common::GetFormatTemplateArchivePath(), archive));
             return archive;
         },
         [&](const QString& archive) { return support::RemoveFormat(formats, QFileInfo(archive).fileName()); }},
        {u"the updater putting the masters back after a failed replacement"_qs,
         [&] {
             cutShort = updateCutShort();
             return common::GetBaseArchivePath();
         },
         [&](const QString&) { return renovo::RestoreTarget(cutShort); }},
        {u"the updater's recovery of an update cut short"_qs,
         [&] {
             renovo::UpdatePlan plan{u"tmpDL"_qs, u"BackUp"_qs, {updateCutShort()}};
             QDir().mkpath(m_program.file(u"tmpDL"_qs));
             EXPECT_TRUE(renovo::WriteJournal(installation, renovo::JournalPhase::Replacing, plan, {}));
             return common::GetBaseArchivePath();
         },
         [&](const QString&) {
             renovo::UpdateErrors errors;
             renovo::CCommonLogic logic(errors, m_program.path());
             return renovo::RecoverInterruptedUpdate(installation, logic) == renovo::Recovery::Restored;
         }},
    };
    std::vector<Row> rows;
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what.toStdString());
        const QString archive = c.prepare();
        tests::HeldArchiveLock save(archive);
        ASSERT_TRUE(save.holding());
        const bool done = c.change(archive);
        const tests::HeldArchiveLock::Verdict verdict = save.verdict();
        rows.push_back({c.what, u"another copy's save half-way, holding the archive's lock"_qs,
                        QString::fromUtf8(tests::HeldArchiveLock::describe(verdict)) +
                            (done ? u", then done"_qs : u", then failed"_qs),
                        done && verdict == tests::HeldArchiveLock::Verdict::Waited});
    }
    EXPECT_EQ(report("Two copies at once (a whole-archive change against another copy's save)", "two_copies.txt", rows),
              0);
}

// ---- kills at random points

// Where temporary files of the program lie after a run cut short, by name: a replacement's, the temporary folder of a
// run, a rescue being built, a roll-back copy, a working copy's scratch, a class being built, a settings file's
// scratch.
bool isLeftover(const QString& name) {
    static const QRegularExpression leftover(
        uR"(^(\..+\.tmp[A-Za-z0-9]{6}|Temp_.*|rescue[0-9]+\.zip|recv_.*|recover_.*|scratch_.*|\.creating_.*|listed-.*|tmpDL(_[0-9]+)?|BackUp(_[0-9]+)?|RenovoJournal.*\.json)$)"_qs);
    return leftover.match(name).hasMatch();
}

// Every file and folder below the folder, but the archives' lock files; with its size for a file.
QStringList listing(const QString& folder) {
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.fileName().startsWith(u'.') && info.fileName().endsWith(u".lock"_qs)) {
            continue;
        }
        found << QDir(folder).relativeFilePath(info.filePath()) +
                     (info.isDir() ? u"/"_qs : u" (%1)"_qs.arg(info.size()));
    }
    found.sort();
    return found;
}

QStringList leftoversIn(const QString& folder) {
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (isLeftover(it.fileName())) {
            found << QDir(folder).relativeFilePath(it.filePath());
        }
    }
    return found;
}

// Class 3-<name> made from the template as the new-class wizard makes it, with the model of its tests (none chosen):
// whether it was made.
bool createClass(const QString& className, settings::CTestSettings& model) {
    accounts::_stClassCreateInfo record;
    record.input.grade = 3;
    record.input.className = className;
    record.input.teacherName = u"山田 花子"_qs;
    record.input.password = kPassword;
    record.input.passwordConfirmation = kPassword;
    record.input.secretQuestionCode = 2;
    record.input.secretAnswer = u"さくら小"_qs;
    record.termDivision = 3;
    record.evaluationLevels = 3;
    record.testSettings = &model;
    accounts::CDbClassCreate service;
    return service.CreateClass(record);
}

class CutTest : public tests::AccountsTest {
protected:
    // An archive a few megabytes large, so that its writes take long enough to be cut: the class and a picture of
    // random bytes.
    QString bigClass() {
        const QString archive = makeClass();
        const QString folder = m_program.file(u"picture"_qs);
        QDir().mkpath(folder);
        QByteArray noise(6 << 20, Qt::Uninitialized);
        QRandomGenerator generator(91);
        generator.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
        writeBytes(folder + u"/picture.bin"_qs, noise);
        EXPECT_TRUE(platform::archive::RunArchiver(u"picture.bin"_qs, true, archive, folder, std::nullopt,
                                                   common::GetConfig().archivePassword()));
        store::resetStoreState();
        return archive;
    }

    // Runs the body in a child as a copy of the program would, killed after `after` (or left to end): whether it
    // was killed before it ended.
    static bool cutAfter(std::chrono::microseconds after, const std::function<void()>& body) {
        const pid_t child = ::fork();
        if (child == 0) {
            store::resetStoreState();
            const store::ScopedStoreFault noFault(nullptr);
            body();
            ::_exit(0);
        }
        // No copy was started: a kill of -1 would reach every process the user runs.
        if (child < 0) {
            ADD_FAILURE() << "no copy of the program could be started";
            return false;
        }
        std::this_thread::sleep_for(after);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFSIGNALED(status);
    }
    static std::chrono::microseconds timeOf(const std::function<void()>& body) {
        QElapsedTimer clock;
        clock.start();
        const pid_t child = ::fork();
        if (child == 0) {
            store::resetStoreState();
            body();
            ::_exit(0);
        }
        ::waitpid(child, nullptr, 0);
        return std::chrono::microseconds(clock.nsecsElapsed() / 1000);
    }
};

// Each operation is cut by a kill at random moments of its run; the next start (the clean-up of what killed copies
// left, and the updater's recovery) follows. Afterwards no temporary file of any of them is left, the archive is
// whole (as it was, or as the operation made it), and a rescue, a backup or a restore is there whole or not at all.
TEST_F(CutTest, KillsAtRandomPointsLeaveNothingBehindAfterTheNextStart) {
    constexpr int kKillsEach = 6;
    const QString archive = bigClass();
    const QByteArray before = bytesOf(archive);
    // The class's automatic backups go where a new class's do: the data folder's backup folder.
    const QString backups = common::GetConfig().dataPaths().autoBackupFolder;
    const QString backupSource = m_program.file(u"elsewhere/backup.zip"_qs);
    QDir().mkpath(m_program.file(u"elsewhere"_qs));
    ASSERT_TRUE(QFile::copy(archive, backupSource));
    const auto rename = [&](const QString& name) {
        store::XmlTableCursor cursor;
        return classdata::OpenDocument(cursor, archive, kClass) &&
               cursor.Update(u"氏名"_qs, name, u"名簿"_qs, attributeCondition(u"児童管理番号"_qs, 0)) && cursor.Save();
    };
    const auto localCopies = [&](bool on) {
        ASSERT_TRUE(common::GetConfig().WriteNormalFlag(on));
        common::GetConfig().Load();
        ASSERT_EQ(common::GetConfig().localCopy(), on);
    };
    // The masters and a source of a few megabytes for the changes of a whole archive; the updater's installation.
    const QString masters = common::GetBaseArchivePath();
    const QByteArray mastersBefore = bytesOf(masters);
    const QString bigMasters = m_program.file(u"elsewhere/BaseXML.zip"_qs);
    ASSERT_TRUE(QFile::copy(masters, bigMasters));
    ASSERT_TRUE(platform::archive::RunArchiver(u"picture.bin"_qs, true, bigMasters, m_program.file(u"picture"_qs),
                                               std::nullopt, common::GetConfig().archivePassword()));
    const QString leftover = QDir(dataFolder()).filePath(classFileName(3, u"4"_qs));
    const QString created = QDir(dataFolder()).filePath(classFileName(3, u"5"_qs));
    // Saved where the teacher chose: the data folder, whose replacements the start cleans up (no start knows another).
    const QString settingsFile = QDir(dataFolder()).filePath(u"settings.zip"_qs);
    // The tests of a new third grade, read before the creation starts, as the wizard has them.
    settings::CTestSettings newClassTests;
    newClassTests.LoadForNewClass(3);
    const renovo::Installation installation = renovo::Installation::at(m_program.path(), m_program.path());
    struct Operation {
        QString what;
        // Before every run: the settings and the files it starts from.
        std::function<void()> reset;
        std::function<void()> body;
        // The archives the operation writes, each whole afterwards (as it was, or as the operation made it).
        std::function<QStringList()> written;
    };
    const auto rescues = [&] {
        QStringList made;
        QDirIterator it(m_program.path(), {u"class3_1*.zip"_qs}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.contains(u"/backup_"_qs)) {
                made << path;
            }
        }
        return made;
    };
    const std::vector<Operation> operations = {
        {u"a save of the class"_qs, [&] { localCopies(false); }, [&] { rename(u"途中"_qs); },
         [&] { return QStringList{archive}; }},
        {u"a save through a working copy"_qs, [&] { localCopies(true); }, [&] { rename(u"途中"_qs); },
         [&] { return QStringList{archive}; }},
        {u"an automatic backup"_qs, [&] { localCopies(false); },
         [&] { store::RotateBackups(archive, backups, u"class3_1"_qs, 3); },
         [&] {
             QStringList made{archive};
             for (const QString& name : QDir(backups).entryList({u"_class3_1_*.zip"_qs}, QDir::Files)) {
                 made << backups + name;
             }
             return made;
         }},
        {u"a class restored over its damaged archive"_qs, [&] { localCopies(false); },
         [&] { accounts::ReplaceDamagedArchive(archive, backupSource); }, [&] { return QStringList{archive}; }},
        {u"a class copied in over a leftover of its name"_qs,
         [&] {
             localCopies(false);
             writeBytes(leftover, bytesOf(common::GetClassTemplateArchivePath()));
         },
         [&] {
             accounts::_stClassCreateInfo record;
             record.input.grade = 3;
             record.input.className = u"4"_qs;
             accounts::CopyNewClassArchive(record, backupSource);
         },
         [&] { return QStringList{leftover}; }},
        {u"a class created from the template"_qs,
         [&] {
             localCopies(false);
             QFile::remove(created);
         },
         [&] { createClass(u"5"_qs, newClassTests); },
         // Made whole or not at all.
         [&] { return QFileInfo::exists(created) ? QStringList{created} : QStringList(); }},
        {u"a class settings file written"_qs,
         [&] {
             localCopies(false);
             QFile::remove(settingsFile);
         },
         [&] { settings::WriteClassSettingsFile(archive, settingsFile); },
         [&] { return QFileInfo::exists(settingsFile) ? QStringList{settingsFile} : QStringList(); }},
        {u"the master data replaced"_qs,
         [&] { localCopies(false); },
         [&] { version::ReplaceMasterArchive(bigMasters); },
         {}},
        {u"the exit's rescue of an unsaved edit"_qs, [&] { localCopies(true); },
         [&] {
             const store::ScopedStoreFault fault(
                 [](const store::StoreWriteCall& call) { return call.write == store::StoreWrite::Save; });
             tests::NoticeRecorder notices;
             rename(u"救出"_qs);
             store::MyXmlRWApp::ExitXML();
         },
         [&] { return rescues() << archive; }},
        {u"the updater's recovery of the masters"_qs,
         [&] {
             localCopies(false);
             writeBytes(m_program.file(u"BackUp/BaseXML.zip"_qs), mastersBefore);
             const QByteArray update = bytesOf(bigMasters);
             writeBytes(masters, update);
             renovo::_stDownloadFile file;
             file.targetPath = masters;
             file.fileName = u"/BaseXML.zip"_qs;
             file.size = update.size();
             file.sha256 = digestOf(update).toLatin1();
             file.hadTarget = true;
             file.backupSize = mastersBefore.size();
             file.backupSha256 = digestOf(mastersBefore).toLatin1();
             file.inDataFolder = true;
             QDir().mkpath(m_program.file(u"tmpDL"_qs));
             ASSERT_TRUE(renovo::WriteJournal(installation, renovo::JournalPhase::Replacing,
                                              renovo::UpdatePlan{u"tmpDL"_qs, u"BackUp"_qs, {file}}, {}));
         },
         [&] {
             renovo::UpdateErrors errors;
             renovo::CCommonLogic logic(errors, m_program.path());
             renovo::RecoverInterruptedUpdate(installation, logic);
         },
         {}},
    };
    const auto whole = [&](const QString& path) { return !readEntry(path, kClass).isEmpty(); };
    QRandomGenerator generator(42);
    std::vector<Row> rows;
    for (const Operation& op : operations) {
        writeBytes(archive, before);
        op.reset();
        const std::chrono::microseconds run = timeOf(op.body);
        for (int kill = 0; kill < kKillsEach; ++kill) {
            // This process's own temporary folder goes first: what is listed below is the cut's.
            store::resetStoreState();
            store::RemoveAbandonedTempFolders();
            writeBytes(archive, before);
            writeBytes(masters, mastersBefore);
            op.reset();
            const auto after =
                std::chrono::microseconds(generator.bounded(static_cast<quint32>(std::max<qint64>(run.count(), 1))));
            const bool killed = cutAfter(after, op.body);
            const QStringList cut = leftoversIn(m_program.path());
            // The next start: the updater puts back an update cut short, then the clean-up of what killed copies left.
            {
                renovo::UpdateErrors errors;
                renovo::CCommonLogic logic(errors, m_program.path());
                renovo::RecoverInterruptedUpdate(installation, logic);
            }
            store::resetStoreState();
            store::RemoveAbandonedTempFolders();
            const QStringList left = leftoversIn(m_program.path());
            bool held = left.isEmpty() && !readEntry(masters, u"BaseXML.xml"_qs).isEmpty();
            for (const QString& made : op.written ? op.written() : QStringList()) {
                held = held && whole(made);
            }
            rows.push_back(
                {op.what,
                 u"killed at %1 of %2 µs%3; it left: %4"_qs.arg(after.count())
                     .arg(run.count())
                     .arg(killed ? QString() : u" (had ended)"_qs)
                     .arg(cut.isEmpty() ? u"nothing"_qs : cut.join(u", "_qs)),
                 u"after the next start: %1"_qs.arg(left.isEmpty() ? u"nothing left"_qs : left.join(u", "_qs)), held});
        }
    }
    store::resetStoreState();
    std::cout
        << "The program folder after the last start:\n  "
        << listing(m_program.path()).filter(QRegularExpression(u"^(school|appdata)"_qs)).join(u"\n  "_qs).toStdString()
        << '\n';
    EXPECT_EQ(report("Kills at random points, then the next start", "kills.txt", rows), 0);
}

const char* stepName(char write) {
    switch (static_cast<store::StoreWrite>(write)) {
        case store::StoreWrite::Update:
            return "its first update";
        case store::StoreWrite::Delete:
            return "its first deletion";
        case store::StoreWrite::Insert:
            return "its first insertion";
        case store::StoreWrite::Save:
            return "a save";
        case store::StoreWrite::ReadBack:
            return "the read back of a save";
        case store::StoreWrite::Reading:
            return "a reading";
        default:
            return "another step";
    }
}

// The pipes between a copy creating a class and the test: the copy tells it stopped, the test tells it to go on.
int g_stopped = -1;
int g_goOn = -1;

// Another copy of the program starts at each moment a class being created reads or writes its archive: its clean-up
// of what killed copies left takes nothing of the creation, which ends with the class made whole and listed, and
// nothing left beside it.
TEST_F(CutTest, TheNextStartTakesNothingOfAClassBeingCreated) {
    const QString created = QDir(dataFolder()).filePath(classFileName(3, u"5"_qs));
    settings::CTestSettings newClassTests;
    newClassTests.LoadForNewClass(3);
    int stopped[2];
    int goOn[2];
    ASSERT_EQ(::pipe(stopped), 0);
    ASSERT_EQ(::pipe(goOn), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(stopped[0]);
        ::close(goOn[1]);
        g_stopped = stopped[1];
        g_goOn = goOn[0];
        store::resetStoreState();
        // Stops at every reading and save of the archive being built, and at its first change of each kind.
        const store::ScopedStoreFault stop([](const store::StoreWriteCall& call) {
            static std::set<store::StoreWrite> changed;
            const bool change = call.write == store::StoreWrite::Update || call.write == store::StoreWrite::Insert ||
                                call.write == store::StoreWrite::Delete;
            if (QFileInfo(call.archive).fileName().startsWith(u".creating_"_qs) &&
                (!change || changed.insert(call.write).second)) {
                char signal = static_cast<char>(call.write);
                (void)!::write(g_stopped, &signal, 1);
                (void)!::read(g_goOn, &signal, 1);
            }
            return false;
        });
        ::_exit(createClass(u"5"_qs, newClassTests) ? 0 : 1);
    }
    ::close(stopped[1]);
    ::close(goOn[0]);
    std::vector<Row> rows;
    char signal = 0;
    while (::read(stopped[0], &signal, 1) == 1) {
        QStringList building;
        for (const QString& name : QDir(dataFolder()).entryList(QDir::Files | QDir::Hidden)) {
            if (name.startsWith(u".creating_"_qs)) {
                building << name;
            }
        }
        store::resetStoreState();
        store::RemoveAbandonedTempFolders();
        bool kept = !building.isEmpty();
        for (const QString& name : building) {
            kept = kept && QFileInfo::exists(QDir(dataFolder()).filePath(name));
        }
        rows.push_back(
            {u"a class being created"_qs,
             u"another copy started at %1 of %2"_qs.arg(QString::fromLatin1(stepName(signal)), building.join(u", "_qs)),
             kept ? u"the build kept"_qs : u"the build taken"_qs, kept});
        (void)!::write(goOn[1], &signal, 1);
    }
    ::close(stopped[0]);
    ::close(goOn[1]);
    int status = 0;
    ::waitpid(child, &status, 0);
    store::resetStoreState();
    store::RemoveAbandonedTempFolders();
    const bool made = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    const QStringList left = leftoversIn(m_program.path());
    rows.push_back({u"a class being created"_qs, u"its end, then the next start"_qs,
                    u"%1; left: %2"_qs.arg(made ? u"made"_qs : u"not made"_qs,
                                           left.isEmpty() ? u"nothing"_qs : left.join(u", "_qs)),
                    made && left.isEmpty() && !readEntry(created, kClass).isEmpty() &&
                        classdata::CheckClassPassword(created, kPassword)});
    EXPECT_GT(rows.size(), 2u) << "the creation stopped at its reads and writes";
    EXPECT_EQ(report("A start while a class is created", "start_while_creating.txt", rows), 0);
}

}  // namespace crafted_and_cut
