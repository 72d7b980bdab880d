// An updater killed while it replaces the files: the next start puts the installation back as it was before.

#include "renovo/CCommonLogic.h"
#include "renovo/CheckSession.h"
#include "renovo/RenovoTexts.h"
#include "renovo/UpdateErrors.h"
#include "renovo/UpdateJournal.h"
#include "tests/renovo/InlineRun.h"
#include "tests/renovo/RenovoTree.h"
#include "tests/renovo/VersionSix.h"
#include "tests/support/NoticeRecorder.h"
#include "tests/support/QtPrinters.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

using namespace renovo;

namespace {

constexpr int kKilledUpdateUpdateMs = 60000;

TEST(KilledUpdate, TheNextStartPutsBackAnUpdateKilledWhileReplacing) {
    tests::RenovoTree tree;
    tests::prepareForVersionSix(tree);
    const auto before = tree.snapshot();
    tree.publish(tree.versionFile(6, tests::versionSix()));
    const qint64 program = tree.startProgram();

    const pid_t updater = ::fork();
    if (updater == 0) {
        // The updater, killed once the third of the five files is in place.
        tests::NoticeRecorder notices;
        notices.answer(platform::notices::IDOK);
        tests::InlineRun run(tree, program);
        run.onProgress = [&](UpdateSession&, double, double) {
            if (tests::replacedSoFar(tree) == 3) {
                ::raise(SIGKILL);
            }
        };
        run.run();
        ::_exit(0);
    }
    ASSERT_GT(updater, 0);
    int status = 0;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return ::waitpid(updater, &status, WNOHANG) == updater; }, kKilledUpdateUpdateMs));
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the updater was killed";
    EXPECT_EQ(tests::replacedSoFar(tree), 3);
    EXPECT_TRUE(QFile::exists(tree.file(QString::fromUtf16(kJournalFile))));

    // Started again (by a program that is gone by now): before anything else, the files go back.
    UpdateErrors errors;
    CCommonLogic logic(errors, tree.path());
    CheckSession again(tree.installation(), tree.commandLine(program), logic);
    EXPECT_FALSE(again.Start());
    EXPECT_EQ(errors.texts(), (QStringList{QString::fromUtf16(texts::kInterruptedRestored),
                                           QString::fromUtf16(texts::kCallerNotFound)}));
    EXPECT_EQ(tree.snapshot(), before);
    EXPECT_EQ(tree.installed(), 5);
}

TEST(KilledUpdate, AJournalThatCannotBeReadStopsTheUpdateAndReleasesTheProgram) {
    tests::RenovoTree tree;
    tree.write(QString::fromUtf16(kJournalFile), "{ not a journal");
    tree.publish(tree.versionFile(6, tests::versionSix()));
    tests::NoticeRecorder notices;
    const qint64 program = tree.startProgram();
    tests::InlineRun run(tree, program);
    run.run();
    EXPECT_EQ(run.errors.texts(), QStringList{QString::fromUtf16(texts::kRecoveryFailed)});
    EXPECT_TRUE(notices.notices().empty()) << "no update is offered";
    EXPECT_TRUE(QFile::exists(tree.file(QString::fromUtf16(kJournalFile))));
    EXPECT_TRUE(QTest::qWaitFor([&] { return tree.programRecord().contains(u"event"_qs); }, kKilledUpdateUpdateMs));
}

}  // namespace
