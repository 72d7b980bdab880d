// The attitude entry screen on a full class (45 pupils, a year of units with their items and evaluations): the
// screen opened on a unit and changed to the next unit, each painted; and a unit saved from the screen, the
// archive written.

#include "app/CMainFrame.h"
#include "app/MainMenuServices.h"
#include "app/ScreenProtocol.h"
#include "bench/FixtureOnce.h"
#include "bench/QtBenchmarks.h"
#include "classcontext/CClassContext.h"
#include "classcontext/CUnitList.h"
#include "classdata/DocumentAccess.h"
#include "evalscreens/CEvaluationSetClass.h"
#include "platform/ui/ControlClasses.h"
#include "platform/ui/Notifications.h"
#include "program/FrameServicesMaker.h"
#include "program/ProgramMenuServices.h"
#include "tests/support/FullClass.h"

#include <QComboBox>

#include <memory>

namespace {

constexpr int kTerm = 1;

// A non-empty error marks a fixture that can't be used; the constructor never throws it but
// returns early or runs on with it set. The folder is declared before the frame, so the frame is
// destroyed first, while the folder holding its class still exists.
struct FullClassScreen {
    tests::FullClassFolder folder;
    std::unique_ptr<app::CMainFrame> frame;
    QString error;

    FullClassScreen() {
        // A folder that could not be set up and a class that could not be made both end as
        // nullopt, so one check covers them and lastError gives the reason.
        const std::optional<tests::FullClassContents> made = folder.ok() ? folder.MakeClass() : std::nullopt;
        if (!made) {
            error = folder.lastError();
            return;
        }
        // The placeholder is registered only where EXGRID has no class yet, so an earlier
        // registration stays in force.
        if (!platform::ui::isControlClassRegistered(u"EXGRID"_qs)) {
            platform::ui::registerControlClass(u"EXGRID"_qs, platform::ui::createPlaceholderWindow);
        }
        app::InstallMainMenuServices(std::make_shared<program::ProgramMenuServices>());
        frame = std::make_unique<app::CMainFrame>();
        // The installed pointer refers to a context that belongs to the frame, so it is good only
        // while the frame lives.
        classdata::InstallOpenClassContext(&frame->ClassContext());
        frame->InstallServices(program::MakeFrameServices());
        if (!frame->Create() || !folder.OpenClass(frame->ClassContext(), made->archive)) {
            error = u"the class did not open in the main frame"_qs;
            return;
        }
        // The subject with the most units in the term.
        classcontext::CClassContext& context = frame->ClassContext();
        size_t most = 0;
        // The current subject is overwritten at each new maximum, so the last one written wins.
        // The comparison is strict: with 3, 5 and 5 units, the second subject stays chosen. A
        // subject without units is never chosen.
        for (const int code : made->subjects) {
            classcontext::CUnitList::Units units;
            context.units().SelectUnits(units, code, kTerm, false, classcontext::TermSystem::Either);
            if (units.size() > most) {
                most = units.size();
                context.screen().currentSubjectCode = code;
            }
        }
        // ChangeUnitAndPaint switches between two units, so a single one is not enough. The error
        // set here makes every benchmark of the program skip, not just that one.
        if (most < 2) {
            error = u"no subject has two units in the term"_qs;
        }
        context.screen().setCurrentTermPosition(0);
    }
    // This body runs before the members are destroyed, so the menu services are withdrawn while
    // the frame still exists.
    ~FullClassScreen() { app::InstallMainMenuServices(nullptr); }
};

bench::FixtureOnce<FullClassScreen> g_class;

bool ready(benchmark::State& state) {
    return g_class.ready(state);
}

// Gives null when the window can't be created. The screen has its full client size before
// WM_SCREEN_INIT is sent, so initialisation sees the final size.
std::unique_ptr<evalscreens::CEvaluationSetClass> openScreen() {
    auto screen = std::make_unique<evalscreens::CEvaluationSetClass>();
    if (!screen->create()) {
        return nullptr;
    }
    screen->resize(app::kClientWidth, app::kClientHeight);
    screen->send(app::WM_SCREEN_INIT);
    return screen;
}

void OpenAndPaint(benchmark::State& state) {
    if (!ready(state)) {
        return;
    }
    for (auto _ : state) {
        // The screen is local to the iteration, so its destruction is timed along with its
        // creation and painting.
        std::unique_ptr<evalscreens::CEvaluationSetClass> screen = openScreen();
        // Without the check for rows, a screen that opened empty would be reported as a very quick
        // one.
        if (!screen || screen->rows().empty()) {
            state.SkipWithError("the screen did not open its unit");
            return;
        }
        benchmark::DoNotOptimize(screen->grab());
    }
}
BENCHMARK(OpenAndPaint)->Unit(benchmark::kMillisecond);

void ChangeUnitAndPaint(benchmark::State& state) {
    if (!ready(state)) {
        return;
    }
    std::unique_ptr<evalscreens::CEvaluationSetClass> screen = openScreen();
    auto* units = screen ? screen->itemAs<QComboBox>(app::kUnitChoice) : nullptr;
    if (!units || units->count() < 2) {
        state.SkipWithError("the screen has no second unit");
        return;
    }
    int next = 1;
    for (auto _ : state) {
        units->setCurrentIndex(next);
        screen->notifyCommand(app::kUnitChoice, platform::ui::CBN_SELCHANGE);
        benchmark::DoNotOptimize(screen->grab());
        // The index runs 1, 0, 1, 0, so from the second iteration on each one moves to the other
        // unit, and both units share the measured time.
        next = 1 - next;
    }
}
BENCHMARK(ChangeUnitAndPaint)->Unit(benchmark::kMillisecond);

// A change of one pupil's overall evaluation saved: the rows written and the archive replaced.
void SaveWithArchiveWrite(benchmark::State& state) {
    if (!ready(state)) {
        return;
    }
    std::unique_ptr<evalscreens::CEvaluationSetClass> screen = openScreen();
    if (!screen) {
        state.SkipWithError("the screen did not open");
        return;
    }
    for (auto _ : state) {
        // LinkAllValues runs before each Save and inside the loop, so the time reported is that of
        // both.
        screen->LinkAllValues();
        if (!screen->Save()) {
            state.SkipWithError("the save failed");
        }
    }
}
BENCHMARK(SaveWithArchiveWrite)->Unit(benchmark::kMillisecond);

}  // namespace

// The fixture lives in a global, so it is dropped through this callback instead of waiting for
// static destruction; Qt's GUI objects must not outlive the application object.
int main(int argc, char** argv) {
    return bench::runQtBenchmarks(argc, argv, [] { g_class.reset(); });
}
