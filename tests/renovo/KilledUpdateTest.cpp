// An updater killed while it works: the next start puts the installation back as it was before the update, or
// keeps it as the update left it once every file was in place, and clears what the killed run left behind.

#include "platform/fs/AtomicFile.h"
#include "renovo/CCommonLogic.h"
#include "renovo/CheckSession.h"
#include "renovo/RenovoTexts.h"
#include "renovo/UpdateErrors.h"
#include "renovo/UpdateJournal.h"
#include "renovo/UpdateStatus.h"
#include "tests/renovo/InlineRun.h"
#include "tests/renovo/KilledRun.h"
#include "tests/renovo/RenovoTree.h"
#include "tests/renovo/VersionSix.h"
#include "tests/support/NoticeRecorder.h"
#include "tests/support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <map>

using namespace renovo;

namespace {

constexpr int kKilledUpdateUpdateMs = 60000;

TEST(KilledUpdate, TheNextStartPutsBackAnUpdateKilledWhileReplacing) {
    tests::RenovoTree tree;
    tests::prepareForVersionSix(tree);
    const auto before = tree.snapshot();
    const qint64 program = tree.startProgram();
    tests::KillWhileReplacing(tree, program);

    // Started again (by a program that is gone by now): before anything else, the files go back.
    UpdateErrors errors;
    CCommonLogic logic(errors, tree.path());
    CheckSession again(tree.installation(), tree.commandLine(program), logic);
    tests::NoticeRecorder notices;
    EXPECT_FALSE(again.Start());
    EXPECT_EQ(notices.texts(), QStringList{QString::fromUtf16(texts::kInterruptedRestored)});
    EXPECT_EQ(notices.notices()[0].icon, platform::notices::MessageIcon::Information);
    EXPECT_EQ(errors.texts(), QStringList{QString::fromUtf16(texts::kCallerNotFound)})
        << "the restore is no failure of this run";
    EXPECT_EQ(tree.snapshot(), before);
    EXPECT_EQ(tree.installed(), 5);
}

// The program started from the half-updated installation (its file already the new one), then the updater: the
// restore moves the old file back under the running program, which is still the caller, and the update goes on.
TEST(KilledUpdate, AfterTheRestoreTheUpdaterStillFindsTheRunningProgram) {
    tests::RenovoTree tree;
    tests::prepareForVersionSix(tree);
    tests::KillWhileReplacing(tree, tree.startProgram());
    const qint64 program = tree.startProgram();
    tests::NoticeRecorder notices;
    notices.answer(platform::notices::IDOK).answer(platform::notices::IDOK).answer(platform::notices::IDOK);
    tests::InlineRun run(tree, program);
    run.run();
    EXPECT_EQ(run.errors.texts(), QStringList());
    EXPECT_EQ(notices.texts(),
              (QStringList{QString::fromUtf16(texts::kInterruptedRestored), QString::fromUtf16(texts::kOfferUpdate),
                           QString::fromUtf16(texts::kFinished)}));
    EXPECT_EQ(run.updateStatus, kFinished);
    EXPECT_EQ(tree.installed(), 6);
    EXPECT_EQ(tree.read(u"tools.txt"_qs), QByteArray("a new tool"));
}

// Weeks of work on a file of the data folder after an update was cut short: the restore keeps it, and puts back
// every other file.
TEST(KilledUpdate, ADataFileChangedSinceTheUpdateIsNeverOverwrittenByItsBackup) {
    tests::RenovoTree tree;
    tests::prepareForVersionSix(tree);
    auto expected = tree.snapshot();
    tests::KillWhileReplacing(tree, tree.startProgram());
    const QByteArray teachers = "the masters as the teacher changed them since";
    tree.write(u"Data_Talliard2019/BaseXML.zip"_qs, teachers);
    expected[u"Data_Talliard2019/BaseXML.zip"_qs].bytes = teachers;

    UpdateErrors errors;
    CCommonLogic logic(errors, tree.path());
    EXPECT_EQ(RecoverInterruptedUpdate(tree.installation(), logic), Recovery::Restored);
    EXPECT_EQ(errors.texts(), QStringList());
    EXPECT_EQ(tree.snapshot(), expected);
    EXPECT_EQ(tree.installed(), 5);
    EXPECT_EQ(QDir(tree.path()).entryList({u"tmpDL*"_qs, u"BackUp*"_qs}, QDir::AllEntries), QStringList());
}

// Notices that end the process at the first question: the check killed while it asks.
class KillAtTheQuestion final : public platform::notices::Notices {
public:
    int show(const platform::notices::Notice&) override {
        ::raise(SIGKILL);
        return platform::notices::IDCANCEL;
    }
};

TEST(KilledUpdate, ACheckKilledWhileItAsksLeavesItsVersionFileOnlyUntilTheNextStart) {
    tests::RenovoTree tree;
    tree.publish(tree.versionFile(6, tests::versionSix()));
    const qint64 program = tree.startProgram();
    const pid_t check = ::fork();
    if (check == 0) {
        KillAtTheQuestion killer;
        platform::notices::installNotices(&killer);
        tests::InlineRun run(tree, program);
        run.run();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_TRUE(QTest::qWaitFor([&] { return ::waitpid(check, &status, WNOHANG) == check; }, kKilledUpdateUpdateMs));
    ASSERT_TRUE(WIFSIGNALED(status));
    const QStringList left = QDir(tree.path()).entryList({u"new_version.*.ini"_qs}, QDir::Files);
    ASSERT_EQ(left.size(), 1) << "the killed check left its version file";

    tests::NoticeRecorder notices;
    notices.answer(platform::notices::IDCANCEL);
    tests::InlineRun again(tree, program);
    again.run();
    EXPECT_EQ(notices.texts(), QStringList{QString::fromUtf16(texts::kOfferUpdate)});
    EXPECT_EQ(QDir(tree.path()).entryList({u"new_version*"_qs}, QDir::Files), QStringList());
}

// The updater in a child process, ended at the k-th file that takes its name there: a journal, a backup, a
// replacement, the version. False when the child ran to its end before that.
int g_killAt = 0;
int g_replaced = 0;

void killAtTheKth(const QString&) {
    if (++g_replaced == g_killAt) {
        ::raise(SIGKILL);
    }
}

// What an installation holds but what each test tree has of its own: its server's authority and the maker's key.
std::map<QString, tests::RenovoTree::FileState> ownFiles(const tests::RenovoTree& tree) {
    auto files = tree.snapshot();
    files.erase(u"config.ini"_qs);
    files.erase(u"update.pub"_qs);
    return files;
}

bool updateKilledAt(tests::RenovoTree& tree, qint64 program, int k) {
    const pid_t updater = ::fork();
    if (updater == 0) {
        tests::NoticeRecorder notices;
        notices.answer(platform::notices::IDOK);
        g_killAt = k;
        platform::fs::setReplacedHookForTests(&killAtTheKth);
        tests::InlineRun run(tree, program);
        run.run();
        ::_exit(0);
    }
    int status = 0;
    if (updater < 0 ||
        !QTest::qWaitFor([&] { return ::waitpid(updater, &status, WNOHANG) == updater; }, kKilledUpdateUpdateMs)) {
        ADD_FAILURE() << "the updater did not end";
        return false;
    }
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// Whatever step a kill cuts, the next start finds the installation before the update or after it, with its version
// number, and nothing of the update's own beside it: never new files under the old number, or the other way round.
TEST(KilledUpdate, AKillAtAnyStepLeavesTheOldInstallationOrTheNewOne) {
    std::map<QString, tests::RenovoTree::FileState> updated;
    {
        tests::RenovoTree tree;
        tests::prepareForVersionSix(tree);
        tree.publish(tree.versionFile(6, tests::versionSix()));
        tests::NoticeRecorder notices;
        notices.answer(platform::notices::IDOK);
        tests::InlineRun run(tree, tree.startProgram());
        run.run();
        ASSERT_EQ(run.updateStatus, kFinished);
        updated = ownFiles(tree);
    }
    int k = 1;
    for (;; ++k) {
        tests::RenovoTree tree;
        tests::prepareForVersionSix(tree);
        const auto before = ownFiles(tree);
        tree.publish(tree.versionFile(6, tests::versionSix()));
        if (!updateKilledAt(tree, tree.startProgram(), k)) {
            break;
        }
        UpdateErrors errors;
        CCommonLogic logic(errors, tree.path());
        EXPECT_NE(RecoverInterruptedUpdate(tree.installation(), logic), Recovery::Failed) << k;
        const auto after = ownFiles(tree);
        EXPECT_TRUE(after == before || after == updated)
            << "killed at the " << k << "th step: version " << tree.installed() << ", "
            << (after.count(u"tools.txt"_qs) ? "new" : "old") << " files";
        EXPECT_EQ(QDir(tree.path()).entryList({u"tmpDL*"_qs, u"BackUp*"_qs}, QDir::AllEntries), QStringList()) << k;
    }
    EXPECT_GT(k, 10) << "every backup, replacement and journal is a step";
}

// Kept where it stood, it would stop every later check and every start of the program: it goes aside for the
// maker, and the next check offers the update.
TEST(KilledUpdate, AJournalThatCannotBeReadStopsTheUpdateAndReleasesTheProgram) {
    tests::RenovoTree tree;
    tree.write(QString::fromUtf16(kJournalFile), "{ not a journal");
    tree.publish(tree.versionFile(6, tests::versionSix()));
    tests::NoticeRecorder notices;
    const qint64 program = tree.startProgram();
    tests::InlineRun run(tree, program);
    run.run();
    const QStringList kept = QDir(tree.path()).entryList({u"RenovoJournal2*.json"_qs}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(run.errors.texts(), QStringList{QString::fromUtf16(texts::kJournalSetAsideFormat).arg(kept[0])});
    EXPECT_TRUE(notices.notices().empty()) << "no update is offered";
    EXPECT_FALSE(QFile::exists(tree.file(QString::fromUtf16(kJournalFile))));
    EXPECT_EQ(tree.read(kept[0]), "{ not a journal");
    EXPECT_TRUE(QTest::qWaitFor([&] { return tree.programRecord().contains(u"event"_qs); }, kKilledUpdateUpdateMs));
}

}  // namespace
