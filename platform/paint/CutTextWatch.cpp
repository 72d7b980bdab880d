/*
 * Keeps one callback for the whole process; while it is empty, reports are dropped, and
 * isWatchingCutText lets callers skip the measuring.
 */
#include "platform/paint/CutTextWatch.h"

#include <utility>

namespace platform::paint {

namespace {

CutTextWatcher& watcher() {
    static CutTextWatcher w;
    return w;
}

}  // namespace

CutTextWatcher setCutTextWatcher(CutTextWatcher w) {
    return std::exchange(watcher(), std::move(w));
}

void reportCutCharacter(const CutCharacter& cut) {
    if (watcher()) {
        watcher()(cut);
    }
}

bool isWatchingCutText() {
    return static_cast<bool>(watcher());
}

}  // namespace platform::paint
