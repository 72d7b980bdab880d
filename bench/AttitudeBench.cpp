// The attitude evaluations of a full class (45 pupils, a year of units with their items): what the attitude entry
// screen asks of the data and the rules when it opens a unit, recomputes every overall evaluation and saves the
// unit, with the document already loaded as the screen finds it; the save also with the archive written.

#include "bench/FixtureOnce.h"
#include "classcontext/CClassContext.h"
#include "classcontext/CEvalItemList.h"
#include "classcontext/CUnitList.h"
#include "classdata/EvaluationMarks.h"
#include "evalscreens/AttitudeEntryRules.h"
#include "evaluation/CDbEvaluationSetting.h"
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
    // The first unit of the term of the subject with the most used evaluation items.
    QString unit;
    evalscreens::UsedItems items;
    classdata::EvaluationThresholds criteria{80, 60, 40, 20};

    FullClass() {
        const std::optional<tests::FullClassContents> made = folder.ok() ? folder.MakeClass() : std::nullopt;
        if (!made || !folder.OpenClass(context, made->archive)) {
            error = folder.lastError();
            return;
        }
        for (const int code : made->subjects) {
            evalscreens::UsedItems used;
            context.evalItems().GetUsedItemsOfSubject(used, code);
            classcontext::CUnitList::Units units;
            context.units().SelectUnits(units, code, kTerm, false, classcontext::TermSystem::Either);
            if (!units.empty() && used.size() > items.size()) {
                items = used;
                unit = units.front()->unitCode;
                if (const classcontext::_stUnitPointEval* row =
                        classdata::FindAttitudeCriteria(context, *units.front())) {
                    criteria = classdata::ThresholdsOf(*row);
                }
            }
        }
        if (unit.isEmpty()) {
            error = u"no subject has evaluation items and a unit in the term"_qs;
        }
    }
};

bench::FixtureOnce<FullClass> g_class;

FullClass& fullClass() {
    return g_class.get();
}

bool ready(benchmark::State& state) {
    return g_class.ready(state);
}

void LoadUnitAttitude(benchmark::State& state) {
    if (!ready(state)) {
        return;
    }
    evaluation::CDbEvaluationSetting data(&fullClass().context);
    evaluation::UnitAttitudeMap rows;
    for (auto _ : state) {
        if (!data.LoadUnitAttitude(rows, fullClass().unit) || rows.empty()) {
            state.SkipWithError("the unit did not load its rows");
        }
    }
}
BENCHMARK(LoadUnitAttitude)->Unit(benchmark::kMillisecond);

// 全評価自動再算出 without the grid: every pupil's overall evaluation from the items.
void RecalcEveryOverallEvaluation(benchmark::State& state) {
    if (!ready(state)) {
        return;
    }
    evaluation::CDbEvaluationSetting data(&fullClass().context);
    evaluation::UnitAttitudeMap rows;
    data.LoadUnitAttitude(rows, fullClass().unit);
    const classdata::EvaluationSteps steps = classdata::ClassEvaluationSteps(fullClass().context);
    for (auto _ : state) {
        for (auto& [pupil, row] : rows) {
            const evalscreens::OverallResult result =
                evalscreens::ComputeOverall(row, fullClass().items, fullClass().criteria, steps);
            row.overallNumber = result.number;
            row.overallMark = result.mark;
        }
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(RecalcEveryOverallEvaluation)->Unit(benchmark::kMicrosecond);

void SaveUnitAttitudeWithArchiveWrite(benchmark::State& state) {
    if (!ready(state)) {
        return;
    }
    evaluation::CDbEvaluationSetting data(&fullClass().context);
    evaluation::UnitAttitudeMap stored;
    data.LoadUnitAttitude(stored, fullClass().unit);
    std::vector<evaluation::_stUnitAttitudeEval> rows;
    for (const auto& [pupil, row] : stored) {
        rows.push_back(row);
    }
    for (auto _ : state) {
        if (!data.SaveUnitAttitude(rows, fullClass().unit)) {
            state.SkipWithError("the save failed");
        }
    }
}
BENCHMARK(SaveUnitAttitudeWithArchiveWrite)->Unit(benchmark::kMillisecond);

// The same save's work on the loaded document, before the archive write: the screen hands its live rows over, so
// this is the save's share beyond the store's write.
void SaveUnitAttitudeInLoadedDocument(benchmark::State& state) {
    if (!ready(state)) {
        return;
    }
    evaluation::CDbEvaluationSetting data(&fullClass().context);
    evaluation::UnitAttitudeMap stored;
    data.LoadUnitAttitude(stored, fullClass().unit);
    std::vector<evaluation::_stUnitAttitudeEval> rows;
    for (const auto& [pupil, row] : stored) {
        rows.push_back(row);
    }
    for (auto _ : state) {
        if (!data.SaveUnitAttitude(rows, fullClass().unit, classdata::SaveTo::LoadedDocument)) {
            state.SkipWithError("the rows were not written");
        }
    }
}
BENCHMARK(SaveUnitAttitudeInLoadedDocument)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_class.reset();
    return 0;
}
