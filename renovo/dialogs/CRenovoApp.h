#pragma once

#include "platform/fs/InstanceLock.h"
#include "renovo/Installation.h"
#include "renovo/UpdateErrors.h"

#include <QStringList>

#include <memory>

namespace renovo {

// The updater program: one copy per user, five arguments, then the check window until it closes.
class CRenovoApp {
public:
    explicit CRenovoApp(Timing timing = {});

    // The whole run, on the window thread; the program ends when it returns.
    void InitInstance(const QStringList& arguments, const Installation& installation);

    const UpdateErrors& errors() const { return m_errors; }

private:
    Timing m_timing;
    // Held for the life of the process.
    std::unique_ptr<platform::fs::InstanceLock> m_instance;
    UpdateErrors m_errors;
};

}  // namespace renovo
