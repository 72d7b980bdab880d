// The score screens on a full class (45 pupils, every tested subject with a year of units of three to five
// viewpoints, scores and absences), driven offscreen in the program's main frame after a login, on the subject
// with the most units in the term the screens open on: opening the per-unit-test screen and moving to the next
// unit, each painted; opening each tally screen, painted, and its grid, totals and headings built alone; the save's
// share of each screen (the grid collected into the records it hands to the data service) and the whole save from
// the screen with the archive write, which sits beside the data services' saves in score_bench.

#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/CScoreEvalBase.h"
#include "app/CScoreEvalSetBase.h"
#include "app/CShellState.h"
#include "bench/LoggedInFrame.h"
#include "bench/QtBenchmarks.h"
#include "classcontext/CClassContext.h"
#include "classcontext/CUnitList.h"
#include "program/ProgramScreens.h"
#include "scores/CScorePoint.h"
#include "scores/CScoreSubject.h"
#include "tests/support/FullClass.h"
#include "tests/support/ProgramFrame.h"
#include "tests/support/ScriptedPrompter.h"

#include <QComboBox>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The main frame with the full class logged into, on the score page of its fullest subject.
struct ScoreScreens : bench::LoggedInFrame {
    QString subject;

    ScoreScreens() {
        if (error.isEmpty()) {
            chooseFullestSubject();
        }
    }

    app::CScore* page() const {
        return frame
                   ? dynamic_cast<app::CScore*>(frame->ShellState().mainMenu()->page(classcontext::MainMenuPage::Score))
                   : nullptr;
    }
    template <typename Screen>
    Screen* shown() const {
        return frame ? dynamic_cast<Screen*>(frame->ShellState().subScreen()) : nullptr;
    }

private:
    void chooseFullestSubject() {
        const auto* screen = shown<scores::CScoreSubjectBase>();
        if (!page() || !screen) {
            error = u"the score page shows no score screen"_qs;
            return;
        }
        const classcontext::CClassContext& context = frame->ClassContext();
        size_t most = 0;
        int position = -1;
        for (int p = 0; p < app::kSubjectButtons; ++p) {
            classcontext::CUnitList::Units units;
            context.units().SelectUnits(units, app::kPageSubjects[static_cast<size_t>(p)], screen->termCode(), false,
                                        classcontext::TermSystem::Either);
            if (units.size() > most) {
                most = units.size();
                position = p;
            }
        }
        if (position < 0) {
            error = u"no subject has a unit in the term"_qs;
            return;
        }
        page()->SelectSubjectButton(position);
        tests::SettleEvents();
        subject = u"subject %1, %2 units"_qs.arg(app::kPageSubjects[static_cast<size_t>(position)]).arg(most);
    }
};

std::unique_ptr<ScoreScreens> g_screens;

ScoreScreens* screens(benchmark::State& state) {
    if (!g_screens) {
        g_screens = std::make_unique<ScoreScreens>();
    }
    if (!g_screens->error.isEmpty()) {
        state.SkipWithError(g_screens->error.toUtf8().constData());
        return nullptr;
    }
    return g_screens.get();
}

// Opens the screen of the entry mode on the page; the screen shown, after its posted work has run.
template <typename Screen>
Screen* open(ScoreScreens& s, bool (app::CScore::*opener)()) {
    if (!(s.page()->*opener)()) {
        return nullptr;
    }
    tests::SettleEvents();
    return s.shown<Screen>();
}

// A screen question met while measuring makes the figure worthless.
bool asked(ScoreScreens& s, benchmark::State& state) {
    if (s.prompts.messages().empty()) {
        return false;
    }
    state.SkipWithError(("a screen asked: " + s.prompts.messages().back().text).toUtf8().constData());
    return true;
}

void OpenUnitScreen(benchmark::State& state) {
    ScoreScreens* s = screens(state);
    if (!s) {
        return;
    }
    for (auto _ : state) {
        scores::CScoreSubject* screen = open<scores::CScoreSubject>(*s, &app::CScore::OpenScoreSubject);
        if (!screen) {
            state.SkipWithError("the per-unit-test screen did not open");
            break;
        }
        benchmark::DoNotOptimize(screen->grab());
    }
    asked(*s, state);
    state.SetLabel(s->subject.toStdString());
}
BENCHMARK(OpenUnitScreen)->Unit(benchmark::kMillisecond);

// The next unit chosen with the > button; from the last unit the < button goes back to the first outside the timing.
void NextUnit(benchmark::State& state) {
    ScoreScreens* s = screens(state);
    scores::CScoreSubject* screen = s ? open<scores::CScoreSubject>(*s, &app::CScore::OpenScoreSubject) : nullptr;
    if (!screen) {
        if (s) {
            state.SkipWithError("the per-unit-test screen did not open");
        }
        return;
    }
    const auto* units = screen->itemAs<QComboBox>(app::kUnitChoice);
    if (!units || units->count() < 2) {
        state.SkipWithError("no second unit to move to");
        return;
    }
    for (auto _ : state) {
        if (units->currentIndex() + 1 >= units->count()) {
            state.PauseTiming();
            while (units->currentIndex() > 0 && tests::PressButton(*screen, app::kPreviousUnitButton)) {
            }
            tests::SettleEvents();
            state.ResumeTiming();
        }
        if (!tests::PressButton(*screen, app::kNextUnitButton)) {
            state.SkipWithError("the > button is missing or disabled");
            break;
        }
        tests::SettleEvents();
        benchmark::DoNotOptimize(screen->grab());
    }
    asked(*s, state);
    state.SetLabel(u"%1 units"_qs.arg(units->count()).toStdString());
}
BENCHMARK(NextUnit)->Unit(benchmark::kMillisecond);

constexpr bool (app::CScore::*kTallyOpeners[])() = {&app::CScore::OpenScorePoint, &app::CScore::OpenScoreUnit};

QString tallyLabel(scores::CScorePoint& screen, const QString& subject) {
    return u"%1 pupils, %2 columns, %3"_qs.arg(screen.grid().GetRowCount()).arg(screen.columns().size()).arg(subject);
}

// The tally screen opened: the term loaded, the grid, totals and headings built, painted.
void OpenTallyScreen(benchmark::State& state) {
    ScoreScreens* s = screens(state);
    if (!s) {
        return;
    }
    scores::CScorePoint* screen = nullptr;
    for (auto _ : state) {
        screen = open<scores::CScorePoint>(*s, kTallyOpeners[state.range(0)]);
        if (!screen) {
            state.SkipWithError("the tally screen did not open");
            break;
        }
        benchmark::DoNotOptimize(screen->grab());
    }
    if (screen && !asked(*s, state)) {
        state.SetLabel(tallyLabel(*screen, s->subject).toStdString());
    }
}
BENCHMARK(OpenTallyScreen)->ArgName("by_unit")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The tally screen's calculation alone: its columns, cells, row and class totals and headings from the loaded term.
void BuildTallyGrid(benchmark::State& state) {
    ScoreScreens* s = screens(state);
    scores::CScorePoint* screen = s ? open<scores::CScorePoint>(*s, kTallyOpeners[state.range(0)]) : nullptr;
    if (!screen) {
        if (s) {
            state.SkipWithError("the tally screen did not open");
        }
        return;
    }
    for (auto _ : state) {
        screen->BuildGrid();
    }
    if (!asked(*s, state)) {
        state.SetLabel(tallyLabel(*screen, s->subject).toStdString());
    }
}
BENCHMARK(BuildTallyGrid)->ArgName("by_unit")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The save's share of the screen: the grid collected into the records handed to the data service.
template <typename Screen>
void runSave(benchmark::State& state, Screen* screen, bool withArchiveWrite) {
    for (auto _ : state) {
        if (withArchiveWrite) {
            if (!screen->Save()) {
                state.SkipWithError("the save failed");
                break;
            }
        } else {
            benchmark::DoNotOptimize(screen->CollectGrid());
        }
    }
}

void SaveUnitScreen(benchmark::State& state) {
    ScoreScreens* s = screens(state);
    auto* screen = s ? open<scores::CScoreSubject>(*s, &app::CScore::OpenScoreSubject) : nullptr;
    if (!screen) {
        if (s) {
            state.SkipWithError("the per-unit-test screen did not open");
        }
        return;
    }
    runSave(state, screen, state.range(0) != 0);
    asked(*s, state);
}
BENCHMARK(SaveUnitScreen)->ArgName("archive_write")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void SaveTallyScreen(benchmark::State& state) {
    ScoreScreens* s = screens(state);
    auto* screen = s ? open<scores::CScorePoint>(*s, kTallyOpeners[state.range(0)]) : nullptr;
    if (!screen) {
        if (s) {
            state.SkipWithError("the tally screen did not open");
        }
        return;
    }
    runSave(state, screen, state.range(1) != 0);
    asked(*s, state);
}
BENCHMARK(SaveTallyScreen)
    ->ArgNames({"by_unit", "archive_write"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::runQtBenchmarks(argc, argv, [] { g_screens.reset(); });
}
