/*
 * Keeps one program-wide hint lookup and writes hint texts into pane 0 of the main status bar,
 * doing nothing while that bar does not exist.
 */
#include "controls/ControlHints.h"

#include "controls/CExStatusBar.h"

namespace controls {

namespace {

HintLookup& installed() {
    static HintLookup lookup;
    return lookup;
}

}  // namespace

void setHintLookup(HintLookup lookup) {
    installed() = std::move(lookup);
}

QString hintFor(int controlId) {
    return installed() ? installed()(controlId) : QString();
}

void ShowStatusHint(const QString& text) {
    if (CExStatusBar* bar = mainStatusBar()) {
        bar->SetPaneText(0, text);
    }
}

void ClearStatusText(const QString& shown) {
    // The comparison protects a newer message: if another text replaced the hint meanwhile, it
    // stays.
    if (CExStatusBar* bar = mainStatusBar(); bar && !shown.isEmpty() && bar->GetPaneText(0) == shown) {
        bar->SetPaneText(0, {});
    }
}

}  // namespace controls
