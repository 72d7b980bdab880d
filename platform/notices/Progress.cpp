/*
 * Hands each reported step to the installed display, or drops it while there is none. The display
 * is not owned and must be uninstalled before it is destroyed.
 */
#include "platform/notices/Progress.h"

namespace platform::notices {

namespace {

class UnfollowedProgress final : public Progress {
public:
    void show(const ProgressStep&) override {}
};

Progress*& installedProgress() {
    static Progress* current = nullptr;
    return current;
}

}  // namespace

Progress& progress() {
    static UnfollowedProgress nobody;
    return installedProgress() ? *installedProgress() : nobody;
}

void installProgress(Progress* p) {
    installedProgress() = p;
}

void reportProgress(const ProgressStep& step) {
    progress().show(step);
}

}  // namespace platform::notices
