/*
 * Runs the check session and the update session on the calling thread, both on quick() timing and
 * reporting into the same `errors`. The check gets this object as its window, and its call to
 * runUpdate starts the update.
 */
#include "tests/renovo/InlineRun.h"

namespace tests {

InlineRun::InlineRun(RenovoTree& tree, qint64 callerPid) : m_tree(tree), m_callerPid(callerPid) {}

renovo::Timing InlineRun::quick() {
    renovo::Timing timing;
    // No pauses around the question or the replacement; 300 waits of 100 ms still come to 30
    // seconds.
    timing.beforeQuestion = std::chrono::milliseconds(0);
    timing.exitPoll = std::chrono::milliseconds(100);
    timing.exitWaits = 300;
    timing.afterReplacement = std::chrono::milliseconds(0);
    return timing;
}

void InlineRun::run() {
    renovo::CCommonLogic logic(errors, m_tree.path());
    renovo::CheckSession check(m_tree.installation(), m_tree.commandLine(m_callerPid), logic, quick());
    if (check.Start()) {
        check.Work(*this);
    }
    check.Close();
}

void InlineRun::runUpdate(const QString& versionFile) {
    renovo::CCommonLogic logic(errors, m_tree.path());
    renovo::UpdateSession session(m_tree.installation(), m_tree.commandLine(m_callerPid), versionFile, *this, logic,
                                  quick());
    // Points at a local, so it is cleared before the session goes out of scope.
    m_session = &session;
    if (session.Start()) {
        session.Work();
    }
    // Asked even when Start() refused, so updateStatus is set either way.
    updateStatus = session.OnUpdateDone();
    m_session = nullptr;
}

void InlineRun::showProgress(double done, double total) {
    percents << QString::number(renovo::ProgressPercent(done, total));
    if (onProgress && m_session) {
        onProgress(*m_session, done, total);
    }
}

}  // namespace tests
