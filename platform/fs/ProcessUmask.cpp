#include "platform/fs/ProcessUmask.h"

#include <sys/stat.h>

namespace platform::fs {

namespace {

mode_t readUmaskOnce() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Static initialisation, before main(): no thread of ours or of a library runs yet.
const mode_t g_startUmask = readUmaskOnce();

}  // namespace

mode_t processUmask() {
    return g_startUmask;
}

mode_t newFileMode() {
    return 0666 & ~g_startUmask;
}

}  // namespace platform::fs
