// A term's unit data of a full class (45 pupils, three terms, a year of scores of every subject): the class values
// the per-pupil screens compute at the first pupil they load of a term (unit averages, subject rates and which
// subjects some pupil's total rates), from a warm unit cache as on a switch of term and from a cold one as after a
// change of the class's data; and on the screens, the shown pupil reloaded after such a change and the term
// switched through the three terms, each term loaded afresh.

#include "app/CMainView.h"
#include "app/ScreenProtocol.h"
#include "app/ScreenRegistry.h"
#include "bench/LoggedInFrame.h"
#include "bench/OpenFullClass.h"
#include "bench/QtBenchmarks.h"
#include "classcontext/CClassContext.h"
#include "platform/ui/ControlClasses.h"
#include "platform/ui/Notifications.h"
#include "records/data/CDbPersonalUnitReport.h"
#include "records/views/CViewIndBase.h"
#include "records/views/MiniReportIds.h"
#include "records/views/UnitDiagnosisIds.h"
#include "subjectdata/UnitDataCache.h"

#include <QComboBox>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The first pupil's load of a period (1 to 3): the class values computed, his scores and opinions read. Arg 1 empties
// the unit cache before every load.
void FirstPupilOfTerm(benchmark::State& state) {
    bench::OpenClass* open = bench::Open(state);
    if (!open) {
        return;
    }
    const int period = static_cast<int>(state.range(0));
    const bool cold = state.range(1) != 0;
    const int pupil = open->context.roster().ActivePupils().front()->pupilId;
    long long units = 0;
    for (auto _ : state) {
        if (cold) {
            subjectdata::ClearUnitDataCaches();
        }
        records::CDbPersonalUnitReport first(&open->context);
        first.LoadUnits(period, nullptr, true);
        if (first.LoadShownPupil(nullptr, period, pupil) != 1) {
            state.SkipWithError("the pupil cannot be loaded");
            break;
        }
        units = 0;
        for (const records::_stUnitReportSubject& s : first.subjects()) {
            units += static_cast<long long>(s.units.size());
        }
    }
    state.counters["units"] = static_cast<double>(units);
}
BENCHMARK(FirstPupilOfTerm)
    ->ArgNames({"period", "cold"})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({3, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

// The per-pupil screen of the template open on the main view, showing the first pupil.
struct ShownScreen {
    platform::ui::Dialog owner;
    std::unique_ptr<platform::ui::Dialog> screen;
    records::views::CViewIndBase* view = nullptr;

    ShownScreen(bench::LoggedInFrame& f, int templateId) : owner{templateId, platform::ui::WindowKind::Screen} {
        screen = app::MakeScreen(templateId, owner);
        if (!screen) {
            return;
        }
        screen->setParent(f.frame->mainView());
        if (!screen->create()) {
            return;
        }
        screen->send(app::WM_SCREEN_INIT);
        view = dynamic_cast<records::views::CViewIndBase*>(screen.get());
    }
    void chooseTerm(int combo, int index) {
        screen->itemAs<QComboBox>(combo)->setCurrentIndex(index);
        screen->notifyCommand(combo, platform::ui::CBN_SELCHANGE);
    }
};

// Arg: the screen's template (the unit diagnosis, the mini report cards) and its term combo. Arg 0 of the second:
// the shown pupil reloaded after a change of the class's data; 1: from there the second, third and first term
// chosen, the first two loaded afresh.
void ScreenLoads(benchmark::State& state) {
    bench::LoggedInFrame* f = bench::SharedLoggedInFrame(state, true);
    if (!f) {
        return;
    }
    const int templateId = static_cast<int>(state.range(0));
    const int combo = templateId == records::views::minireport::kTemplate ? records::views::minireport::kTermCombo
                                                                          : records::views::unitdiagnosis::kTermCombo;
    ShownScreen shown(*f, templateId);
    if (!shown.view || !shown.screen->itemAs<QComboBox>(combo) || shown.screen->itemAs<QComboBox>(combo)->count() < 3) {
        state.SkipWithError("the screen cannot be opened on three terms");
        return;
    }
    const bool switching = state.range(1) != 0;
    for (auto _ : state) {
        if (switching) {
            state.PauseTiming();
            shown.chooseTerm(combo, 0);
            shown.view->RefreshAfterTallyRange();
            state.ResumeTiming();
            for (const int term : {1, 2, 0}) {
                shown.chooseTerm(combo, term);
            }
        } else {
            shown.view->RefreshAfterTallyRange();
        }
    }
    if (!f->prompts.messages().empty()) {
        state.SkipWithError(("a screen asked: " + f->prompts.messages().back().text).toUtf8().constData());
    }
}
BENCHMARK(ScreenLoads)
    ->ArgNames({"screen", "switch"})
    ->Args({records::views::unitdiagnosis::kTemplate, 0})
    ->Args({records::views::unitdiagnosis::kTemplate, 1})
    ->Args({records::views::minireport::kTemplate, 0})
    ->Args({records::views::minireport::kTemplate, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::runQtBenchmarks(argc, argv, [] {
        bench::sharedFrame().reset();
        bench::OpenedClass().reset();
    });
}
