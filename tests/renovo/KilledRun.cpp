/*
 * Forks a child that runs the whole update on the shared tree on disk and kills itself from the
 * progress callback, while the parent waits and reads the outcome from the exit status.
 */
#include "tests/renovo/KilledRun.h"

#include "renovo/UpdateJournal.h"
#include "tests/renovo/InlineRun.h"
#include "tests/renovo/VersionSix.h"
#include "tests/support/NoticeRecorder.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace tests {

namespace {

constexpr int kKilledRunMs = 60000;

}  // namespace

bool UpdateKilledWhen(RenovoTree& tree, qint64 program, const std::function<bool()>& killed) {
    const pid_t updater = ::fork();
    if (updater == 0) {
        NoticeRecorder notices;
        notices.answer(platform::notices::IDOK);
        InlineRun run(tree, program);
        // Runs in the child: whatever `killed` changes in memory never reaches the parent, only
        // files do.
        run.onProgress = [&](renovo::UpdateSession&, double, double) {
            if (killed()) {
                ::raise(SIGKILL);
            }
        };
        run.run();
        ::_exit(0);
    }
    int status = 0;
    if (updater < 0 ||
        !QTest::qWaitFor([&] { return ::waitpid(updater, &status, WNOHANG) == updater; }, kKilledRunMs)) {
        ADD_FAILURE() << "the updater did not end";
        return false;
    }
    // A child that ran to its end left through _exit(0), which gives false here.
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

void KillWhileReplacing(RenovoTree& tree, qint64 program, const QByteArray& shipped) {
    tree.publish(tree.versionFile(6, versionSix(shipped)));
    ASSERT_TRUE(UpdateKilledWhen(tree, program, [&] { return replacedSoFar(tree) == 3; }));
    // Counted again by the parent, since the first count was made in the child.
    ASSERT_EQ(replacedSoFar(tree), 3);
    ASSERT_TRUE(QFile::exists(tree.file(QString::fromUtf16(renovo::kJournalFile))));
}

}  // namespace tests
