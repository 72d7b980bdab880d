/*
 * Opens a shared library at the first lookup and finds functions in it by name. A failed opening
 * is final: later lookups return null without another try.
 */
#include "platform/lateload/LateLibrary.h"

#include <QLoggingCategory>

#include <dlfcn.h>

namespace platform::lateload {

namespace {

Q_LOGGING_CATEGORY(lateLog, "talliard.lateload")

}  // namespace

void* LateLibrary::function(const char* name) {
    std::call_once(m_opened, [this] {
        m_handle = ::dlopen(m_soname, RTLD_NOW | RTLD_LOCAL);
        if (!m_handle) {
            qCWarning(lateLog) << "cannot load" << m_soname << ::dlerror();
        }
    });
    if (!m_handle) {
        return nullptr;
    }
    // Asking through the handle finds the library's own function, not the program's forwarding one
    // of the same name.
    void* address = ::dlsym(m_handle, name);
    if (!address) {
        qCWarning(lateLog) << "no" << name << "in" << m_soname;
    }
    return address;
}

}  // namespace platform::lateload
