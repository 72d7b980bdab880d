#pragma once

#include "renovo/Installation.h"
#include "renovo/RenovoCommandLine.h"

#include <QString>

#include <optional>

namespace renovo {

class CCommonLogic;

// What the check window does for its worker.
class CheckWindow {
public:
    virtual ~CheckWindow() = default;
    // Before the question, the check window gets out of the way.
    virtual void minimise() = 0;
    // The progress window of the update, with the verified version file; returns when it has closed.
    virtual void runUpdate(const QString& versionFile) = 0;
};

// The work of the check window: the start (its caller looked for, an update cut short put right, then its event
// looked for), on the worker the fetch of the signed version file, the comparison, the question and the hand-over,
// and the close. Questions and messages go through the notices; failures into the window's report.
class CheckSession {
public:
    CheckSession(Installation installation, RenovoCommandLine commandLine, CCommonLogic& logic, Timing timing = {});

    // True when the worker may run: nothing is left of an update cut short (it is put back first), and the caller
    // is the program beside the updater and waits on its event. Otherwise the reason is reported.
    bool Start();
    // The worker.
    void Work(CheckWindow& window);
    // The close: the fetched version file goes, and the caller, still waiting or not, is released.
    void Close();

private:
    void CompareAndOfferUpdate(CheckWindow& window);
    bool WaitForCallerToEnd();

    Installation m_installation;
    RenovoCommandLine m_commandLine;
    CCommonLogic& m_logic;
    Timing m_timing;
    bool m_callerFound = false;
    std::optional<QString> m_versionFile;
};

// Whether a process is the program the updater is to update: it runs, from that program's file.
bool IsCallerProgram(qint64 pid, const QString& programPath);

}  // namespace renovo
