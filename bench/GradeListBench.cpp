// The grade list on a full class (45 pupils, every subject, a year of scores) in the program's main frame after a
// login: the screen opened with the achievement cache stale (the class read into the cache, every pupil's grades,
// page 0 laid out), opened again with the cache loaded, and the list built again after an option, as a click on a
// mark style does. Goals: under 200 ms cold and under 20 ms with the cache loaded.

#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/CMenuPage.h"
#include "app/CShellState.h"
#include "app/ScreenProtocol.h"
#include "bench/LoggedInFrame.h"
#include "bench/QtBenchmarks.h"
#include "classcontext/CClassContext.h"
#include "reports/class/achievement/CDbClassAchievement.h"
#include "reports/class/definitions/CReportClsPointTable.h"
#include "reports/class/screens/CClsRepPointTable.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using reports::classscreens::CClsRepPointTable;

// The main frame with the full class logged into, on the class-report page.
struct GradeList : bench::LoggedInFrame {
    reports::CDbClassAchievement& cache() const {
        return frame->GetAchievementCache(frame->ClassContext().applicationState().absentCountsAsZero);
    }
    // The screen made, created and initialised as the page opens it: page 0 laid out.
    std::unique_ptr<CClsRepPointTable> open() const {
        auto screen = std::make_unique<CClsRepPointTable>(
            frame->ShellState().mainMenu()->page(classcontext::MainMenuPage::ClassReport));
        if (!screen->create()) {
            return nullptr;
        }
        screen->send(app::WM_SCREEN_INIT);
        return screen;
    }
};

std::unique_ptr<GradeList> g_list;

GradeList* gradeList(benchmark::State& state) {
    if (!g_list) {
        g_list = std::make_unique<GradeList>();
    }
    if (!g_list->error.isEmpty()) {
        state.SkipWithError(g_list->error.toUtf8().constData());
        return nullptr;
    }
    return g_list.get();
}

// What a list of the class shows, for the label; empty when it showed nothing.
std::string label(const CClsRepPointTable& screen) {
    const reports::CReportClsPointTable* definition = screen.definition();
    if (!definition || definition->grades().empty()) {
        return {};
    }
    return u"%1 pupils, %2 viewpoints"_qs.arg(definition->data().pupils.size())
        .arg(definition->viewpointCount())
        .toStdString();
}

void report(benchmark::State& state, const GradeList& list, const std::string& shown) {
    if (!list.prompts.messages().empty()) {
        state.SkipWithError(("a screen asked: " + list.prompts.messages().back().text).toUtf8().constData());
    } else if (shown.empty()) {
        state.SkipWithError("the list showed no grades");
    } else {
        state.SetLabel(shown);
    }
}

// Opened with the cache stale (the grade list is none of the cache's screens, so this is what the page meets) or
// with it loaded.
void OpenGradeList(benchmark::State& state) {
    GradeList* list = gradeList(state);
    if (!list) {
        return;
    }
    const bool cold = state.range(0) != 0;
    std::string shown;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            list->cache().ClearLoadStamp();
            state.ResumeTiming();
        }
        std::unique_ptr<CClsRepPointTable> screen = list->open();
        state.PauseTiming();
        if (!screen) {
            state.SkipWithError("the screen was not made");
            break;
        }
        shown = label(*screen);
        screen.reset();
        state.ResumeTiming();
    }
    report(state, *list, shown);
}
BENCHMARK(OpenGradeList)->ArgName("cold")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The grades computed and page 0 laid out again, as after an option.
void RebuildGradeList(benchmark::State& state) {
    GradeList* list = gradeList(state);
    if (!list) {
        return;
    }
    std::unique_ptr<CClsRepPointTable> screen = list->open();
    if (!screen) {
        state.SkipWithError("the screen was not made");
        return;
    }
    for (auto _ : state) {
        screen->Build();
        screen->ShowReport();
    }
    report(state, *list, label(*screen));
}
BENCHMARK(RebuildGradeList)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::runQtBenchmarks(argc, argv, [] { g_list.reset(); });
}
