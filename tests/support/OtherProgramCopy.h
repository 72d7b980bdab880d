#pragma once

#include "store/StoreFaults.h"
#include "store/StoreState.h"

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace tests {

// Runs the body in a child process, as a second copy of the program would run on the same files (with no failure
// switch of this one's tests); its exit code, -1 when it did not exit.
inline int inOtherProgramCopy(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        store::resetStoreState();
        const store::ScopedStoreFault noFault(nullptr);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace tests
