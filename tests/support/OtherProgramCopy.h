#pragma once

#include "store/StoreState.h"

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace tests {

// Runs the body in a child process, as a second copy of the program would run on the same files; its exit code,
// -1 when it did not exit.
inline int inOtherProgramCopy(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        store::resetStoreState();
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace tests
