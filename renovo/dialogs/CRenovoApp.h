#pragma once

#include "platform/fs/InstanceLock.h"
#include "renovo/Installation.h"
#include "renovo/UpdateErrors.h"

#include <QStringList>

#include <memory>

namespace renovo {

// The updater program: one copy per user, five arguments, then the check window until it closes; or, started with
// "--recover" by the program or the launcher, the earlier run put back and the program started again.
class CRenovoApp {
public:
    explicit CRenovoApp(Timing timing = {});

    // The whole run, on the window thread; the program ends when it returns.
    void InitInstance(const QStringList& arguments, const Installation& installation);

private:
    Timing m_timing;
    // Held for the life of the process.
    std::unique_ptr<platform::fs::InstanceLock> m_instance;
    UpdateErrors m_errors;
};

// The updater program once its application object exists: its notices ask on the window thread through the prompt
// seam, and the program object runs with the current folder as the installation. The exit code.
int RunRenovoProgram(const QStringList& arguments);

}  // namespace renovo
