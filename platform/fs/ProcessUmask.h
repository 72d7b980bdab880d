#pragma once

#include <sys/types.h>

namespace platform::fs {

// The file-creation mask the process started with. The system tells a mask only by setting one, and a file another
// thread creates meanwhile gets the mask set; so it is read once, before main() runs, while the process has a
// single thread, and never again.
mode_t processUmask();

// The permission bits of a new file of ours: those of every program of the session, 0666 less that mask.
mode_t newFileMode();

}  // namespace platform::fs
