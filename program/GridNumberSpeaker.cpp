#include "program/GridNumberSpeaker.h"

#include "app/CMainFrame.h"
#include "controls/grid/CExGrid.h"

namespace app {

void InstallGridNumberSpeaker() {
    controls::CExGrid::setNumberSpeaker([](int value) {
        if (CMainFrame* frame = GetMainFrame()) {
            frame->SpeakNumber(value);
        }
    });
}

}  // namespace app
