#pragma once

#include <sys/types.h>

namespace tests {

// True when the kernel's lock table shows the process waiting for a file lock ("->" marks a waiter), so a test
// knows another process is blocked on a lock instead of guessing with a sleep.
bool waitingForALock(pid_t pid);

}  // namespace tests
