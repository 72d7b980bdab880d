// What the updater takes from the journal an update left behind: only a plain file of a journal's size, and only
// the folders and targets the update itself could touch. Anything else is a damaged journal: it goes aside, is told
// once, and the program starts on the installation as it stands; the teacher's classes and masters, and whatever
// lies outside the installation, stay as they are.

#include "platform/crypto/Sha256.h"
#include "renovo/CCommonLogic.h"
#include "renovo/RenovoTexts.h"
#include "renovo/UpdateErrors.h"
#include "renovo/UpdateJournal.h"
#include "tests/renovo/RenovoTree.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <functional>

using namespace renovo;

namespace tests {
namespace {

// A recovery that has not ended by then hangs (a pipe read that never ends).
constexpr int kRecoveryWatchdogMs = 20000;
constexpr QChar kRecordSeparator = u'\x1e';
// The memory the recovery may take beyond what the test process holds already: a journal is a few kilobytes.
constexpr rlim_t kRecoveryMemory = 256 * 1024 * 1024;

QString journalName() {
    return QString::fromUtf16(kJournalFile);
}

bool linkExists(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

QStringList keptJournals(const RenovoTree& tree) {
    return QDir(tree.path()).entryList({u"RenovoJournal2*.json"_qs}, QDir::AllEntries | QDir::System);
}

// The address space the child may use: what it holds at the fork and a bound of its own.
void boundMemory() {
    long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1) {
            pages = 0;
        }
        std::fclose(statm);
    }
    const rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + kRecoveryMemory;
    const struct rlimit bound { limit, limit };
    ::setrlimit(RLIMIT_AS, &bound);
}

// The recovery of the tree in a child process under a watchdog and a memory bound, so that a recovery that hangs
// or runs out of memory fails this test instead of ending it. Its result and the errors it told.
struct ChildRecovery {
    std::optional<Recovery> result;
    QStringList errors;
};

ChildRecovery recoverInChild(const RenovoTree& tree) {
    TempFolder report;
    const QString reportFile = report.file(u"report.txt"_qs);
    const pid_t child = ::fork();
    if (child == 0) {
        boundMemory();
        UpdateErrors errors;
        CCommonLogic logic(errors, tree.path());
        const Recovery result = RecoverInterruptedUpdate(tree.installation(), logic);
        QFile out(reportFile);
        if (out.open(QIODevice::WriteOnly)) {
            // The texts hold line breaks: a record separator keeps them apart.
            out.write((QStringList{QString::number(static_cast<int>(result))} + errors.texts())
                          .join(kRecordSeparator)
                          .toUtf8());
            out.close();
        }
        ::_exit(0);
    }
    int status = 0;
    if (child < 0) {
        ADD_FAILURE() << "no child process";
        return {};
    }
    if (!QTest::qWaitFor([&] { return ::waitpid(child, &status, WNOHANG) == child; }, kRecoveryWatchdogMs)) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        ADD_FAILURE() << "the recovery hangs: it did not end in " << kRecoveryWatchdogMs << " ms";
        return {};
    }
    if (WIFSIGNALED(status)) {
        ADD_FAILURE() << "the recovery ended by signal " << WTERMSIG(status) << " (an abort: out of memory)";
        return {};
    }
    const QStringList lines = QString::fromUtf8(report.read(u"report.txt"_qs)).split(kRecordSeparator);
    ChildRecovery recovery;
    recovery.result = static_cast<Recovery>(lines.value(0).toInt());
    recovery.errors = lines.mid(1);
    recovery.errors.removeAll(QString());
    return recovery;
}

TEST(JournalBounds, AJournalThatIsNoPlainFileOfAJournalsSizeIsSetAsideAndTheProgramStarts) {
    TempFolder outside;
    const QString fifo = outside.file(u"fifo"_qs);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    struct Case {
        const char* name;
        std::function<void(const QString& journal)> make;
    };
    const std::vector<Case> cases = {
        {"a fifo", [](const QString& journal) { ::mkfifo(QFile::encodeName(journal).constData(), 0600); }},
        {"a link to a fifo", [&](const QString& journal) { QFile::link(fifo, journal); }},
        {"a link to /dev/zero", [](const QString& journal) { QFile::link(u"/dev/zero"_qs, journal); }},
        {"a sparse file of 3 GB",
         [](const QString& journal) {
             QFile file(journal);
             file.open(QIODevice::WriteOnly);
             file.resize(3LL * 1024 * 1024 * 1024);
         }},
        {"a journal one byte past the bound",
         [](const QString& journal) {
             QFile file(journal);
             file.open(QIODevice::WriteOnly);
             file.write(QByteArray(kMaxJournalBytes + 1, ' '));
         }},
        {"a link to a sound journal",
         [&](const QString& journal) {
             const QString sound = outside.file(u"journal.json"_qs);
             outside.write(u"journal.json"_qs, R"({"phase":"done","temporaryFolder":"tmpDL","backupFolder":"BackUp",)"
                                               R"("versionFile":"","files":[]})");
             QFile::link(sound, journal);
         }},
    };
    for (const Case& c : cases) {
        RenovoTree tree;
        const auto before = tree.snapshot();
        c.make(tree.file(journalName()));
        struct stat made {};
        ASSERT_EQ(::lstat(QFile::encodeName(tree.file(journalName())).constData(), &made), 0) << c.name;
        const mode_t madeKind = made.st_mode;

        const ChildRecovery recovery = recoverInChild(tree);
        const QStringList kept = keptJournals(tree);
        if (!recovery.result || kept.size() != 1) {
            ADD_FAILURE() << c.name << ": no recovery, or " << kept.size() << " journals kept aside";
            continue;
        }
        EXPECT_EQ(*recovery.result, Recovery::SetAside) << c.name;
        EXPECT_EQ(recovery.errors, QStringList{QString::fromUtf16(texts::kJournalSetAsideFormat).arg(kept[0])})
            << c.name << ": told once";
        EXPECT_FALSE(linkExists(tree.file(journalName()))) << c.name;
        // What was kept is what stood there (a pipe or a link is moved, not read); without it the installation is
        // as it stood.
        struct stat keptKind {};
        ASSERT_EQ(::lstat(QFile::encodeName(tree.file(kept[0])).constData(), &keptKind), 0) << c.name;
        EXPECT_EQ(keptKind.st_mode & S_IFMT, madeKind & S_IFMT) << c.name;
        ASSERT_TRUE(QFile::remove(tree.file(kept[0]))) << c.name;
        EXPECT_EQ(tree.snapshot(), before) << c.name << ": the installation as it stands";

        // The next start finds no journal: the program is used as it stands.
        const ChildRecovery again = recoverInChild(tree);
        EXPECT_EQ(again.result, Recovery::Nothing) << c.name;
        EXPECT_EQ(again.errors, QStringList()) << c.name;
    }
}

QString journalDigestOf(const QByteArray& bytes) {
    platform::crypto::Sha256 sha;
    sha.add(bytes);
    return QString::fromLatin1(sha.hexDigest());
}

// One file of a journal as the updater writes it.
QJsonObject journalFile(const QString& target, const QString& name, bool hadTarget, const QByteArray& bytes,
                        bool dataFolder) {
    return {{u"target"_qs, target},
            {u"name"_qs, name},
            {u"hadTarget"_qs, hadTarget},
            {u"size"_qs, bytes.size()},
            {u"sha256"_qs, journalDigestOf(bytes)},
            {u"dataFolder"_qs, dataFolder}};
}

// One replaced file, with the backup the update made of it.
QJsonObject replacedFile(const QString& target, const QString& name, const QByteArray& bytes,
                         const QByteArray& backup) {
    QJsonObject file = journalFile(target, name, true, bytes, false);
    file.insert(u"backupSize"_qs, backup.size());
    file.insert(u"backupSha256"_qs, journalDigestOf(backup));
    return file;
}

void writeJournal(const RenovoTree& tree, const QString& temporaryFolder, const QString& backupFolder,
                  const QJsonArray& files) {
    const QJsonObject journal{{u"phase"_qs, u"replacing"_qs},
                              {u"temporaryFolder"_qs, temporaryFolder},
                              {u"backupFolder"_qs, backupFolder},
                              {u"versionFile"_qs, QString()},
                              {u"files"_qs, files}};
    tree.write(journalName(), QJsonDocument(journal).toJson());
}

TEST(JournalBounds, TheRecoveryTouchesOnlyTheUpdatesOwnTargetsNeverTheDataFolderNorThroughALink) {
    const QByteArray classArchive = "the teacher's class 1-1";
    const QByteArray masters = "the masters";
    const QByteArray outsideLibrary = "a library outside the installation";
    struct Case {
        const char* name;
        // Sets the tree (and the folder outside it) up and writes the journal.
        std::function<void(const RenovoTree&, const TempFolder& outside)> make;
    };
    const std::vector<Case> cases = {
        {"a journal naming the data folder as its temporary folder",
         [&](const RenovoTree& tree, const TempFolder&) {
             writeJournal(tree, u"Data_Talliard2019"_qs, u"BackUp"_qs,
                          {journalFile(tree.file(u"help/index.html"_qs), u"/1-1.tk"_qs, true, "help", false)});
         }},
        {"a journal naming the data folder as its backup folder",
         [&](const RenovoTree& tree, const TempFolder&) {
             writeJournal(tree, u"tmpDL"_qs, u"Data_Talliard2019"_qs,
                          {journalFile(tree.file(u"help/index.html"_qs), u"/1-1.tk"_qs, true, "help", false)});
         }},
        {"a new-file target naming the masters, not marked as the data folder's",
         [&](const RenovoTree& tree, const TempFolder&) {
             writeJournal(tree, u"tmpDL"_qs, u"BackUp"_qs,
                          {journalFile(tree.file(u"Data_Talliard2019/BaseXML.zip"_qs), u"/BaseXML.zip"_qs, false,
                                       "an update's masters", false)});
         }},
        {"a new-file target naming the masters with their own size and digest",
         [&](const RenovoTree& tree, const TempFolder&) {
             writeJournal(tree, u"tmpDL"_qs, u"BackUp"_qs,
                          {journalFile(tree.file(u"Data_Talliard2019/BaseXML.zip"_qs), u"/BaseXML.zip"_qs, false,
                                       masters, true)});
         }},
        {"a new-file target through a linked folder",
         [&](const RenovoTree& tree, const TempFolder& outside) {
             QFile::link(outside.path(), tree.file(u"plugins"_qs));
             writeJournal(tree, u"tmpDL"_qs, u"BackUp"_qs,
                          {journalFile(tree.file(u"plugins/libextra.so"_qs), u"/libextra.so"_qs, false, "new", false)});
         }},
        {"a replaced target through a linked folder",
         [&](const RenovoTree& tree, const TempFolder& outside) {
             QFile::link(outside.path(), tree.file(u"plugins"_qs));
             tree.write(u"BackUp/libextra.so"_qs, "an old library of the journal's");
             writeJournal(tree, u"tmpDL"_qs, u"BackUp"_qs,
                          {journalFile(tree.file(u"plugins/libextra.so"_qs), u"/libextra.so"_qs, true, "new", false)});
         }},
        {"a backup folder that is a link",
         [&](const RenovoTree& tree, const TempFolder& outside) {
             QFile::link(outside.path(), tree.file(u"BackUp"_qs));
             writeJournal(tree, u"tmpDL"_qs, u"BackUp"_qs,
                          {journalFile(tree.file(u"lib/libextra.so"_qs), u"/libextra.so"_qs, false, "new", false)});
         }},
        {"a backup that is a link",
         [&](const RenovoTree& tree, const TempFolder& outside) {
             QDir().mkpath(tree.file(u"BackUp"_qs));
             QFile::link(outside.file(u"libextra.so"_qs), tree.file(u"BackUp/keep.txt"_qs));
             writeJournal(tree, u"tmpDL"_qs, u"BackUp"_qs,
                          {journalFile(tree.file(u"lib/keep.txt"_qs), u"/keep.txt"_qs, true, "new", false)});
         }},
        {"a target outside both folders",
         [&](const RenovoTree& tree, const TempFolder& outside) {
             writeJournal(tree, u"tmpDL"_qs, u"BackUp"_qs,
                          {journalFile(outside.file(u"libextra.so"_qs), u"/libextra.so"_qs, false, "new", false)});
         }},
    };
    for (const Case& c : cases) {
        RenovoTree tree;
        TempFolder outside;
        tree.write(u"Data_Talliard2019/1-1.tk"_qs, classArchive);
        tree.write(u"lib/keep.txt"_qs, "kept");
        outside.write(u"libextra.so"_qs, outsideLibrary);
        c.make(tree, outside);

        UpdateErrors errors;
        CCommonLogic logic(errors, tree.path());
        EXPECT_NE(RecoverInterruptedUpdate(tree.installation(), logic), Recovery::Failed) << c.name;
        EXPECT_EQ(tree.read(u"Data_Talliard2019/1-1.tk"_qs), classArchive) << c.name;
        EXPECT_EQ(tree.read(u"Data_Talliard2019/BaseXML.zip"_qs), masters) << c.name;
        EXPECT_EQ(tree.read(u"lib/keep.txt"_qs), QByteArray("kept")) << c.name;
        EXPECT_EQ(outside.read(u"libextra.so"_qs), outsideLibrary) << c.name;
        EXPECT_EQ(QDir(outside.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                  QStringList{u"libextra.so"_qs})
            << c.name << ": nothing is written outside the installation";
        EXPECT_FALSE(linkExists(tree.file(journalName()))) << c.name << ": the program starts";
        EXPECT_LE(errors.texts().size(), 1) << c.name;
    }
}

// A journal that would have the recovery take away or put back what its update did not put or move: an installation's
// own file or the data folder as a file the update added, a folder of the program put back from a file, a target
// named twice (put back, then taken away), a backup that no longer holds what was backed up. Put back by it, the
// installation would lose its settings or its program, or every start would stop at a recovery that fails again.
// The journal goes aside, told once, nothing is touched, and the program starts.
TEST(JournalBounds, AJournalNamingWhatItsUpdateDidNotPutOrMoveIsSetAsideTouchingNothing) {
    struct Case {
        const char* name;
        std::function<void(const RenovoTree&)> make;
    };
    const std::vector<Case> cases = {
        {"config.ini as a file the update added",
         [](const RenovoTree& tree) {
             writeJournal(tree, u"tmpDL"_qs, u"BackUp"_qs,
                          {journalFile(tree.file(u"config.ini"_qs), u"/config.ini"_qs, false,
                                       tree.read(u"config.ini"_qs), false)});
         }},
        {"the program as a file the update added",
         [](const RenovoTree& tree) {
             writeJournal(
                 tree, u"tmpDL"_qs, u"BackUp"_qs,
                 {journalFile(tree.file(u"talliard"_qs), u"/talliard"_qs, false, tree.read(u"talliard"_qs), false)});
         }},
        {"the data folder as a file the update added",
         [](const RenovoTree& tree) {
             writeJournal(
                 tree, u"tmpDL"_qs, u"BackUp"_qs,
                 {journalFile(tree.file(u"Data_Talliard2019"_qs), u"/Data_Talliard2019"_qs, false, "new", false)});
         }},
        {"the data folder put back from a file",
         [](const RenovoTree& tree) {
             tree.write(u"BackUp/Data_Talliard2019"_qs, "a file");
             writeJournal(
                 tree, u"tmpDL"_qs, u"BackUp"_qs,
                 {replacedFile(tree.file(u"Data_Talliard2019"_qs), u"/Data_Talliard2019"_qs, "new", "a file")});
         }},
        {"a folder of the program put back from a file",
         [](const RenovoTree& tree) {
             tree.write(u"BackUp/help"_qs, "an old help file");
             writeJournal(tree, u"tmpDL"_qs, u"BackUp"_qs,
                          {replacedFile(tree.file(u"help"_qs), u"/help"_qs, "new", "an old help file")});
         }},
        {"a target named twice",
         [](const RenovoTree& tree) {
             tree.write(u"BackUp/index.html"_qs, "the old help");
             writeJournal(
                 tree, u"tmpDL"_qs, u"BackUp"_qs,
                 {replacedFile(tree.file(u"help/index.html"_qs), u"/index.html"_qs, "the new help", "the old help"),
                  journalFile(tree.file(u"help/index.html"_qs), u"/index2.html"_qs, false, "the new help", false)});
         }},
        {"a name given twice",
         [](const RenovoTree& tree) {
             tree.write(u"BackUp/index.html"_qs, "the old help");
             writeJournal(
                 tree, u"tmpDL"_qs, u"BackUp"_qs,
                 {replacedFile(tree.file(u"help/index.html"_qs), u"/index.html"_qs, "the new help", "the old help"),
                  journalFile(tree.file(u"lib/index.html"_qs), u"/index.html"_qs, false, "new", false)});
         }},
        {"a backup that no longer holds what was backed up",
         [](const RenovoTree& tree) {
             tree.write(u"BackUp/index.html"_qs, "something else since");
             writeJournal(
                 tree, u"tmpDL"_qs, u"BackUp"_qs,
                 {replacedFile(tree.file(u"help/index.html"_qs), u"/index.html"_qs, "the new help", "the old help")});
         }},
        // Of the data folder an update replaces only the archives the program ships: a journal that has a class's or
        // the accounts' archive "put back" from a backup of its own would take the teacher's work away.
        {"a class archive of the data folder put back from the journal's backup",
         [](const RenovoTree& tree) {
             tree.write(u"Data_Talliard2019/class3_1.zip"_qs, "the teacher's class");
             tree.write(u"BackUp/class3_1.zip"_qs, "another class");
             writeJournal(tree, u"tmpDL"_qs, u"BackUp"_qs,
                          {replacedFile(tree.file(u"Data_Talliard2019/class3_1.zip"_qs), u"/class3_1.zip"_qs,
                                        "the teacher's class", "another class")});
         }},
        {"the accounts of the data folder put back from the journal's backup",
         [](const RenovoTree& tree) {
             tree.write(u"Data_Talliard2019/ConfigXML.zip"_qs, "the accounts");
             tree.write(u"BackUp/ConfigXML.zip"_qs, "accounts with a known password");
             writeJournal(tree, u"tmpDL"_qs, u"BackUp"_qs,
                          {replacedFile(tree.file(u"Data_Talliard2019/ConfigXML.zip"_qs), u"/ConfigXML.zip"_qs,
                                        "the accounts", "accounts with a known password")});
         }},
        {"a backup of the journal's own but none of its size and digest",
         [](const RenovoTree& tree) {
             tree.write(u"BackUp/index.html"_qs, "the old help");
             writeJournal(
                 tree, u"tmpDL"_qs, u"BackUp"_qs,
                 {journalFile(tree.file(u"help/index.html"_qs), u"/index.html"_qs, true, "the new help", false)});
         }},
    };
    for (const Case& c : cases) {
        RenovoTree tree;
        tree.write(u"help/index.html"_qs, "the new help");
        tree.write(u"lib/index.html"_qs, "new");
        c.make(tree);
        auto expected = tree.snapshot();
        expected.erase(journalName());

        const ChildRecovery recovery = recoverInChild(tree);
        const QStringList kept = keptJournals(tree);
        EXPECT_EQ(recovery.result, Recovery::SetAside) << c.name << ": the program starts";
        EXPECT_EQ(recovery.errors,
                  QStringList{QString::fromUtf16(texts::kJournalSetAsideFormat).arg(kept.value(0, u"-"_qs))})
            << c.name << ": told once";
        EXPECT_EQ(kept.size(), 1) << c.name;
        for (const QString& name : kept) {
            QFile::remove(tree.file(name));
        }
        auto after = tree.snapshot();
        after.erase(journalName());
        EXPECT_EQ(after, expected) << c.name << ": nothing is touched";
        const ChildRecovery again = recoverInChild(tree);
        EXPECT_EQ(again.result, Recovery::Nothing) << c.name;
    }
}

// Of an update cut short while replacing, the recovery takes back only what the update put there, known by its size
// and digest: a replaced file gets its backup back; a file it added goes, unless the data folder holds it; a file
// not replaced yet, or changed since it was, stays as it is.
TEST(JournalBounds, TheRecoveryPutsBackOnlyWhatTheUpdatePutThereByItsSizeAndDigest) {
    RenovoTree tree;
    tree.write(u"help/index.html"_qs, "the new help");
    tree.write(u"BackUp/index.html"_qs, "the old help");
    tree.write(u"lib/tool.so"_qs, "the old tool");
    tree.write(u"BackUp/tool.so"_qs, "the old tool");
    tree.write(u"lib/changed.so"_qs, "changed by hand since");
    tree.write(u"BackUp/changed.so"_qs, "the old library");
    tree.write(u"lib/added.so"_qs, "an added library");
    tree.write(u"lib/other.so"_qs, "a library of someone else's");
    tree.write(u"Data_Talliard2019/ClassXMLTemp.zip"_qs, "an added class template");
    writeJournal(
        tree, u"tmpDL"_qs, u"BackUp"_qs,
        {replacedFile(tree.file(u"help/index.html"_qs), u"/index.html"_qs, "the new help", "the old help"),
         replacedFile(tree.file(u"lib/tool.so"_qs), u"/tool.so"_qs, "the new tool", "the old tool"),
         replacedFile(tree.file(u"lib/changed.so"_qs), u"/changed.so"_qs, "the new library", "the old library"),
         journalFile(tree.file(u"lib/added.so"_qs), u"/added.so"_qs, false, "an added library", false),
         journalFile(tree.file(u"lib/other.so"_qs), u"/other.so"_qs, false, "the update's library", false),
         journalFile(tree.file(u"Data_Talliard2019/ClassXMLTemp.zip"_qs), u"/ClassXMLTemp.zip"_qs, false,
                     "an added class template", true)});
    UpdateErrors errors;
    CCommonLogic logic(errors, tree.path());
    EXPECT_EQ(RecoverInterruptedUpdate(tree.installation(), logic), Recovery::Restored);
    EXPECT_EQ(errors.texts(), QStringList());
    EXPECT_EQ(tree.read(u"help/index.html"_qs), QByteArray("the old help"));
    EXPECT_EQ(tree.read(u"lib/tool.so"_qs), QByteArray("the old tool"));
    EXPECT_EQ(tree.read(u"lib/changed.so"_qs), QByteArray("changed by hand since"));
    EXPECT_FALSE(QFile::exists(tree.file(u"lib/added.so"_qs)));
    EXPECT_EQ(tree.read(u"lib/other.so"_qs), QByteArray("a library of someone else's"));
    EXPECT_EQ(tree.read(u"Data_Talliard2019/ClassXMLTemp.zip"_qs), QByteArray("an added class template"));
    EXPECT_FALSE(linkExists(tree.file(journalName())));
    EXPECT_FALSE(QFile::exists(tree.file(u"BackUp"_qs)));
}

// The writer keeps the reader's bound: a journal the next start would refuse is never written, so the update
// that would need it does not start.
TEST(JournalBounds, AJournalPastTheBoundIsNotWritten) {
    RenovoTree tree;
    UpdatePlan plan{u"tmpDL"_qs, u"BackUp"_qs, {}};
    _stDownloadFile file;
    file.targetPath = tree.file(u"lib/"_qs + QString(4000, u'x'));
    file.fileName = u"/"_qs + QString(200, u'y');
    file.sha256 = QByteArray(64, 'a');
    const qsizetype entries = kMaxJournalBytes / (file.targetPath.size() + file.fileName.size()) + 1;
    plan.files.assign(static_cast<size_t>(entries), file);
    EXPECT_FALSE(WriteJournal(tree.installation(), JournalPhase::Downloading, plan, {}));
    EXPECT_FALSE(linkExists(tree.file(journalName())));
    plan.files.resize(1);
    EXPECT_TRUE(WriteJournal(tree.installation(), JournalPhase::Downloading, plan, {}));
}

}  // namespace
}  // namespace tests
