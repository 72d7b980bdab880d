#pragma once

#include <mutex>

namespace platform::lateload {

// A shared library the program opens at the first call into it instead of at its start: what the first window
// does not need costs the start nothing. The functions of the library that the program calls are defined in this
// folder under their own names and hand each call on (see LateFunction.h); the program links them instead of the
// library.
class LateLibrary {
public:
    explicit LateLibrary(const char* soname) : m_soname(soname) {}
    LateLibrary(const LateLibrary&) = delete;
    LateLibrary& operator=(const LateLibrary&) = delete;

    // The address of the named function; null when the library or the function cannot be had (said once in the
    // debug log).
    void* function(const char* name);

private:
    const char* m_soname;
    std::once_flag m_opened;
    void* m_handle = nullptr;
};

}  // namespace platform::lateload
