// The per-viewpoint totals on a full class (45 pupils, a year of scores of every tested subject), in the program's
// main frame after a login: the screen opened on 算数 in the first term until page 0 of its report is laid out and
// drawn, once with the achievement cache cold (the class's data read from "class.xml" and aggregated) and once with
// the cache loaded, as when the screen is opened again.

#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/CShellState.h"
#include "app/MainMenuIds.h"
#include "app/ScreenProtocol.h"
#include "bench/LoggedInFrame.h"
#include "bench/QtBenchmarks.h"
#include "classcontext/CClassContext.h"
#include "platform/ui/ControlClasses.h"
#include "reports/class/achievement/CDbClassAchievement.h"
#include "reports/class/definitions/CReportClsPoint.h"
#include "reports/class/screens/CClsRepPoint.h"
#include "reports/engine/CExReport.h"
#include "tests/support/ProgramFrame.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kArithmetic = 30;

struct ViewpointTotals : bench::LoggedInFrame {
    ViewpointTotals() {
        if (!error.isEmpty()) {
            return;
        }
        classcontext::ClassScreenSettings& s = frame->ClassContext().screen();
        s.values.SetNumber(classcontext::kRowClassReportPeriod, 1);
        s.setCurrentTermPosition(0);
        for (size_t i = 0; i < s.classSubjects.size(); ++i) {
            if (s.classSubjects[i].subjectCode == kArithmetic) {
                s.setCurrentSubjectPosition(static_cast<int>(i));
            }
        }
        frame->ClassContext().GetHeaderTexts();
        if (!tests::PressButton(*frame->ShellState().mainMenu(), app::kClassReportButton)) {
            error = u"the class-report page cannot be opened"_qs;
            return;
        }
        tests::SettleEvents();
        if (!dynamic_cast<reports::classscreens::CClsRepPoint*>(frame->ShellState().subScreen())) {
            error = u"the page shows no viewpoint totals"_qs;
        }
    }

    QWidget* page() const { return frame->ShellState().subScreenParent(); }
};

std::unique_ptr<ViewpointTotals> g_totals;

ViewpointTotals* totals(benchmark::State& state) {
    if (!g_totals) {
        // The report control takes the place of the template's placeholder of its class.
        if (!platform::ui::isControlClassRegistered(u"EXREPORT"_qs)) {
            platform::ui::registerControlClass(u"EXREPORT"_qs, platform::ui::createPlaceholderWindow);
        }
        g_totals = std::make_unique<ViewpointTotals>();
    }
    if (!g_totals->error.isEmpty()) {
        state.SkipWithError(g_totals->error.toUtf8().constData());
        return nullptr;
    }
    return g_totals.get();
}

// A screen as the page makes it: created, initialised (the data prepared, built and page 0 laid out), drawn.
void OpenScreen(benchmark::State& state) {
    ViewpointTotals* t = totals(state);
    if (!t) {
        return;
    }
    const bool cold = state.range(0) != 0;
    reports::CDbClassAchievement& cache =
        t->frame->GetAchievementCache(t->frame->ClassContext().applicationState().absentCountsAsZero);
    int rows = 0;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            cache.ClearLoadStamp();
            state.ResumeTiming();
        }
        auto screen = std::make_unique<reports::classscreens::CClsRepPoint>(t->page());
        if (!screen->create()) {
            state.SkipWithError("the screen cannot be created");
            break;
        }
        screen->send(app::WM_SCREEN_INIT);
        benchmark::DoNotOptimize(screen->report()->RenderView());
        rows = static_cast<int>(screen->definition()->rows().size());
        state.PauseTiming();
        screen.reset();
        state.ResumeTiming();
    }
    if (!t->prompts.messages().empty()) {
        state.SkipWithError(("a screen asked: " + t->prompts.messages().back().text).toUtf8().constData());
    }
    state.SetLabel(u"%1 rows"_qs.arg(rows).toStdString());
}
BENCHMARK(OpenScreen)->ArgName("cold")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::runQtBenchmarks(argc, argv, [] { g_totals.reset(); });
}
