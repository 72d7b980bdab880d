#include "app/CMainFrame.h"
#include "app/ScreenRegistry.h"
#include "classcontext/CClassContext.h"
#include "program/ProgramScreens.h"
#include "records/views/CViewINDUnitTBL.h"
#include "records/views/CViewINDVPointTBL.h"
#include "records/views/CViewIndScoreStats.h"
#include "records/views/IndRepMiniReport.h"
#include "records/views/MiniReportIds.h"
#include "records/views/ScoreStatsIds.h"
#include "records/views/UnitDiagnosisIds.h"
#include "records/views/ViewpointDiagnosisIds.h"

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

// A per-pupil screen of the open class; none without one.
template <typename Screen>
app::ScreenEntry PerPupilScreen() {
    app::ScreenEntry entry;
    entry.make = [](platform::ui::Dialog&) -> std::unique_ptr<platform::ui::Dialog> {
        app::CMainFrame* frame = app::GetMainFrame();
        if (!frame || !frame->IsClassOpen()) {
            return nullptr;
        }
        return std::make_unique<Screen>(frame->ClassContext());
    };
    entry.refresh = RefreshPerPupilScreen;
    return entry;
}

}  // namespace

void RegisterIndividualReportScreens() {
    app::RegisterScreen(records::views::unitdiagnosis::kTemplate, PerPupilScreen<records::views::CViewINDUnitTBL>());
    app::RegisterScreen(records::views::viewpointdiagnosis::kTemplate,
                        PerPupilScreen<records::views::CViewINDVPointTBL>());
    app::RegisterScreen(records::views::scorestats::kTemplate, PerPupilScreen<records::views::CViewIndScoreStats>());
    app::RegisterScreen(records::views::minireport::kTemplate, PerPupilScreen<records::views::IndRepMiniReport>());
}

}  // namespace program
