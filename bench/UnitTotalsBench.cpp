// The per-unit totals (単元別得点集計表) of a full class (45 pupils, a year of scores) on the subject and term with
// the most units: the screen's first build from a cold cache ("class.xml" read, the class aggregated, the data
// built and page 0 laid out), and the same opened again while the cache holds the class, which is also what every
// option change costs.

#include "bench/OpenFullClass.h"
#include "bench/QtBenchmarks.h"
#include "evaluation/CGuideRepEvaluationMgr.h"
#include "reports/class/achievement/CDbClassAchievement.h"
#include "reports/class/beans/CClsRepUnitBean.h"
#include "reports/class/definitions/CReportClsUnit.h"
#include "reports/engine/CExReport.h"
#include "store/StoreState.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A report control with the definition on it and page 0, as the screen makes them.
struct UnitReport {
    explicit UnitReport(const classcontext::CClassContext& context)
        : definition(book, reports::ReportSourceOf(context), &control) {
        control.resize(760, 600);
        control.book()->InsertPage(0);
    }
    reports::CExReport control;
    reports::CReportBook book;
    reports::CReportClsUnit definition;
};

// Opens the report on the cache: the bean made and initialised, the cache prepared, the data built on the fullest
// subject of the first term and page 0 laid out; the pupils laid out.
size_t openReport(bench::OpenClass& open, reports::CDbClassAchievement& cache, UnitReport& report) {
    evaluation::CGuideRepEvaluationMgr manager(&open.context);
    reports::CClsRepUnitBean bean(open.context);
    bean.Init(&manager);
    bean.SetAchievementCache(&cache);
    cache.PrepareForClassReport();
    bean.SetOutput(report.definition.data(), report.definition.rows());
    report.definition.SetEvaluationManager(&manager);
    bean.SelectTerm(0);
    size_t most = 0;
    int fullest = 0;
    for (size_t i = 0; i < bean.subjects().size(); ++i) {
        const int group = cache.model().FindUnitGroup(bean.subjects()[i].code, bean.terms().front().code);
        const size_t units = group >= 0 ? cache.model().unitGroups()[static_cast<size_t>(group)].units.size() : 0;
        if (units > most) {
            most = units;
            fullest = static_cast<int>(i);
        }
    }
    bean.SelectSubject(fullest);
    bean.Build(&manager);
    report.definition.BuildPage(0);
    report.definition.SetEvaluationManager(nullptr);
    return report.definition.data()->pupils ? report.definition.data()->pupils->size() : 0;
}

bool checked(benchmark::State& state, size_t pupils) {
    if (pupils != 45) {
        state.SkipWithError("the report does not hold the class's 45 pupils");
        return false;
    }
    return true;
}

// From the archive: nothing of the class loaded.
void UnitTotalsColdCache(benchmark::State& state) {
    bench::OpenClass* open = bench::Open(state);
    if (!open) {
        return;
    }
    UnitReport report(open->context);
    for (auto _ : state) {
        store::resetStoreState();
        reports::CDbClassAchievement cache(false, &open->context);
        if (!checked(state, openReport(*open, cache, report))) {
            return;
        }
    }
}
BENCHMARK(UnitTotalsColdCache)->Unit(benchmark::kMillisecond);

// Opened again while the cache holds the class: the data and the page only.
void UnitTotalsLoadedCache(benchmark::State& state) {
    bench::OpenClass* open = bench::Open(state);
    if (!open) {
        return;
    }
    UnitReport report(open->context);
    reports::CDbClassAchievement cache(false, &open->context);
    openReport(*open, cache, report);
    for (auto _ : state) {
        if (!checked(state, openReport(*open, cache, report))) {
            return;
        }
    }
}
BENCHMARK(UnitTotalsLoadedCache)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::runQtBenchmarks(argc, argv, [] { bench::OpenedClass().reset(); });
}
