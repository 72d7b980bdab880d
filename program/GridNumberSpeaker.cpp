#include "program/GridNumberSpeaker.h"

#include "app/CMainFrame.h"
#include "controls/grid/CExGrid.h"

namespace program {

void InstallGridNumberSpeaker() {
    controls::CExGrid::setNumberSpeaker([](int value) {
        if (app::CMainFrame* frame = app::GetMainFrame()) {
            frame->SpeakNumber(value);
        }
    });
}

}  // namespace program
