/*
 * Passes a step's percentage and text to the main frame; without one, the step is dropped.
 */
#include "app/FrameProgress.h"

#include "app/CMainFrame.h"

namespace app {

void FrameProgress::show(const platform::notices::ProgressStep& step) {
    if (CMainFrame* frame = GetMainFrame()) {
        frame->ShowProgress(step.percent, step.text.toString());
    }
}

}  // namespace app
