#pragma once

#include "renovo/CCommonLogic.h"
#include "renovo/CheckSession.h"
#include "renovo/UpdateErrors.h"
#include "renovo/UpdateSession.h"
#include "tests/renovo/RenovoTree.h"

#include <functional>
#include <optional>

namespace tests {

// The updater's work as its two windows run it, on this thread: the check window's start, worker and close, and,
// when the user agrees, the progress window's start, worker and end. The progress window's view calls `onProgress`
// with the session, where a test clicks the cancel button or breaks something at the moment it needs.
class InlineRun : private renovo::CheckWindow, private renovo::UpdateView {
public:
    explicit InlineRun(RenovoTree& tree, qint64 callerPid);

    // The whole run; the errors reported.
    void run();

    std::function<void(renovo::UpdateSession& session, double done, double total)> onProgress;

    renovo::UpdateErrors errors;
    // The progress window's status at its end; none when it never opened.
    std::optional<int> updateStatus;
    bool minimised = false;
    QStringList percents;

    static renovo::Timing quick();

private:
    void minimise() override { minimised = true; }
    void runUpdate(const QString& versionFile) override;
    void showProgress(double done, double total) override;

    RenovoTree& m_tree;
    qint64 m_callerPid;
    renovo::UpdateSession* m_session = nullptr;
};

}  // namespace tests
