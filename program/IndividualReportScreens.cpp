#include "app/CMainFrame.h"
#include "app/ScreenRegistry.h"
#include "classcontext/CClassContext.h"
#include "program/ProgramScreens.h"
#include "records/views/CViewINDUnitTBL.h"
#include "records/views/UnitDiagnosisIds.h"

namespace program {

namespace {

// After the page's tally range changed, a per-pupil screen of a class with pupils computes its data again.
void RefreshPerPupilScreen(platform::ui::Dialog& screen, int) {
    auto* view = dynamic_cast<records::views::CViewIndBase*>(&screen);
    app::CMainFrame* frame = app::GetMainFrame();
    if (view && frame && frame->IsClassOpen() && frame->ClassContext().roster().HasActivePupils()) {
        view->RefreshAfterTallyRange();
    }
}

}  // namespace

void RegisterIndividualReportScreens() {
    app::ScreenEntry unit;
    unit.make = [](platform::ui::Dialog&) -> std::unique_ptr<platform::ui::Dialog> {
        app::CMainFrame* frame = app::GetMainFrame();
        if (!frame || !frame->IsClassOpen()) {
            return nullptr;
        }
        return std::make_unique<records::views::CViewINDUnitTBL>(frame->ClassContext());
    };
    unit.refresh = RefreshPerPupilScreen;
    app::RegisterScreen(records::views::unitdiagnosis::kTemplate, std::move(unit));
}

}  // namespace program
