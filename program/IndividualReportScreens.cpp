#include "app/CMainFrame.h"
#include "app/ScreenRegistry.h"
#include "classcontext/CClassContext.h"
#include "program/ProgramScreens.h"
#include "records/views/CGuideReport.h"
#include "records/views/CViewINDStudyREC.h"
#include "records/views/CViewINDTransYRRSLT.h"
#include "records/views/CViewINDTranscript.h"
#include "records/views/CViewINDUnitTBL.h"
#include "records/views/CViewINDVPointTBL.h"
#include "records/views/CViewIndScoreStats.h"
#include "records/views/GuideRecordIds.h"
#include "records/views/IndRepMiniReport.h"
#include "records/views/MiniReportIds.h"
#include "records/views/ScoreStatsIds.h"
#include "records/views/StudyRecordIds.h"
#include "records/views/TranscriptIds.h"
#include "records/views/UnitDiagnosisIds.h"
#include "records/views/ViewpointDiagnosisIds.h"
#include "records/views/YearlyResultsIds.h"

namespace program {

namespace {

// After the page's tally range changed, a per-pupil screen of a class with pupils computes its data again.
void RefreshPerPupilScreen(platform::ui::Dialog& screen, int) {
    auto* view = dynamic_cast<records::views::CViewIndBase*>(&screen);
    app::CMainFrame* frame = app::GetMainFrame();
    if (view && frame && frame->IsClassOpen() && frame->ClassContext().roster().HasActivePupils()) {
        view->TallyRangeChanged();
    }
}

// A per-pupil screen on the open class, refreshed after the page's tally range.
template <class View>
void RegisterPerPupilScreen(int templateId) {
    app::ScreenEntry entry;
    entry.make = [](platform::ui::Dialog&) -> std::unique_ptr<platform::ui::Dialog> {
        app::CMainFrame* frame = app::GetMainFrame();
        if (!frame || !frame->IsClassOpen()) {
            return nullptr;
        }
        return std::make_unique<View>(frame->ClassContext());
    };
    entry.refresh = RefreshPerPupilScreen;
    app::RegisterScreen(templateId, std::move(entry));
}

}  // namespace

void RegisterIndividualReportScreens() {
    RegisterPerPupilScreen<records::views::CViewINDUnitTBL>(records::views::unitdiagnosis::kTemplate);
    RegisterPerPupilScreen<records::views::CViewINDVPointTBL>(records::views::viewpointdiagnosis::kTemplate);
    RegisterPerPupilScreen<records::views::CViewIndScoreStats>(records::views::scorestats::kTemplate);
    RegisterPerPupilScreen<records::views::IndRepMiniReport>(records::views::minireport::kTemplate);
    RegisterPerPupilScreen<records::views::CViewINDStudyREC>(records::views::studyrecord::kTemplate);
    RegisterPerPupilScreen<records::views::CGuideReport>(records::views::guiderecord::kTemplate);
    RegisterPerPupilScreen<records::views::CViewINDTranscript>(records::views::transcript::kTemplate);
    RegisterPerPupilScreen<records::views::CViewINDTransYRRSLT>(records::views::yearly::kTemplate);
}

}  // namespace program
