// The score data services on a full class (45 pupils, every tested subject with a year of units of three to five
// viewpoints, scores, absences and attitude rows): a unit's load and save, a term's tally load and save, each with
// the document already loaded as the screens find it; the saves also with the archive written.

#include "classcontext/CClassContext.h"
#include "classcontext/CUnitList.h"
#include "scores/CDbScorePoint.h"
#include "scores/CDbScoreSubject.h"
#include "scores/CDbScoreUnit.h"
#include "store/StoreState.h"
#include "tests/support/FullClass.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kTerm = 1;

struct FullClass {
    tests::FullClassFolder folder;
    classcontext::CClassContext context;
    QString error;
    // The subject with the most units in the term, and its unit with the most viewpoint columns.
    int subject = 0;
    QString unit;

    FullClass() {
        const std::optional<tests::FullClassContents> made = folder.ok() ? folder.MakeClass() : std::nullopt;
        if (!made || !folder.OpenClass(context, made->archive)) {
            error = folder.lastError();
            return;
        }
        size_t most = 0;
        for (const int code : made->subjects) {
            classcontext::CUnitList::Units units;
            context.units().SelectUnits(units, code, kTerm, false, classcontext::TermSystem::Either);
            if (units.size() > most) {
                most = units.size();
                subject = code;
                unit = units.front()->unitCode;
            }
        }
        if (subject == 0) {
            error = u"no subject has a unit in the term"_qs;
        }
    }
};

std::unique_ptr<FullClass> g_class;

FullClass& fullClass() {
    if (!g_class) {
        g_class = std::make_unique<FullClass>();
    }
    return *g_class;
}

bool ready(benchmark::State& state) {
    if (!fullClass().error.isEmpty()) {
        state.SkipWithError(fullClass().error.toUtf8().constData());
        return false;
    }
    return true;
}

void LoadUnit(benchmark::State& state) {
    if (!ready(state)) {
        return;
    }
    scores::CDbScoreSubject data(&fullClass().context);
    for (auto _ : state) {
        if (data.Load(fullClass().unit) != 45) {
            state.SkipWithError("the unit did not load its pupils");
        }
    }
}
BENCHMARK(LoadUnit)->Unit(benchmark::kMillisecond);

// A unit saved: the rows replaced, the entry flag recomputed and the archive written.
void SaveUnitWithArchiveWrite(benchmark::State& state) {
    if (!ready(state)) {
        return;
    }
    scores::CDbScoreSubject data(&fullClass().context);
    data.Load(fullClass().unit);
    for (auto _ : state) {
        if (!data.Save(fullClass().unit, data.pupils())) {
            state.SkipWithError("the save failed");
        }
    }
}
BENCHMARK(SaveUnitWithArchiveWrite)->Unit(benchmark::kMillisecond);

// The same save's work on the loaded document, before the archive write: with the screen's share (the score
// screens' bench) what the teacher waits for beyond the store's save.
void SaveUnitInLoadedDocument(benchmark::State& state) {
    if (!ready(state)) {
        return;
    }
    scores::CDbScoreSubject data(&fullClass().context);
    data.Load(fullClass().unit);
    for (auto _ : state) {
        if (!data.Save(fullClass().unit, data.pupils(), classdata::SaveTo::LoadedDocument)) {
            state.SkipWithError("the rows were not written");
        }
    }
}
BENCHMARK(SaveUnitInLoadedDocument)->Unit(benchmark::kMillisecond);

template <typename Tally>
void LoadTerm(benchmark::State& state) {
    if (!ready(state)) {
        return;
    }
    Tally data(&fullClass().context);
    for (auto _ : state) {
        if (data.Load(kTerm, fullClass().subject, false) != 45) {
            state.SkipWithError("the term did not load its pupils");
        }
    }
}
BENCHMARK(LoadTerm<scores::CDbScorePoint>)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadTerm<scores::CDbScoreUnit>)->Unit(benchmark::kMillisecond);

void SaveTermWithArchiveWrite(benchmark::State& state) {
    if (!ready(state)) {
        return;
    }
    scores::CDbScorePoint data(&fullClass().context);
    data.Load(kTerm, fullClass().subject, false);
    for (auto _ : state) {
        if (!data.Save(kTerm, fullClass().subject, false, data.table())) {
            state.SkipWithError("the save failed");
        }
    }
}
BENCHMARK(SaveTermWithArchiveWrite)->Unit(benchmark::kMillisecond);

void SaveTermInLoadedDocument(benchmark::State& state) {
    if (!ready(state)) {
        return;
    }
    scores::CDbScorePoint data(&fullClass().context);
    data.Load(kTerm, fullClass().subject, false);
    for (auto _ : state) {
        if (!data.Save(kTerm, fullClass().subject, false, data.table(), classdata::SaveTo::LoadedDocument)) {
            state.SkipWithError("the rows were not written");
        }
    }
}
BENCHMARK(SaveTermInLoadedDocument)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_class.reset();
    return 0;
}
