#pragma once

namespace renovo {

// The one status code of an update run (UpdateStatus).
enum UpdateStatus : int {
    kRunning = 0,
    kCancelAsked = 1,  // the close box or the cancel button, while running
    kFinished = 2,
    kCancelled = 3,           // a Yes to the cancel question while downloading or backing up; 6 after the restore
    kFailed = 4,              // already reported
    kCopyFailed = 5,          // a file could not be put in place
    kCancelledReplacing = 6,  // a Yes to the cancel question while replacing
    kRestoreFailed = 7,
    kCleanUpFailed = 8,  // a copy in the update's folders could not be deleted
};

}  // namespace renovo
