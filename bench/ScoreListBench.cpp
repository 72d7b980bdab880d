// The class score list of a full class (45 pupils, every subject, a year of scores): from the archive with a cold
// achievement cache to page 0 laid out, the same after the login (the class's document loaded), and again on the
// loaded cache as every option change does it.

#include "bench/QtBenchmarks.h"
#include "classcontext/CClassContext.h"
#include "classdata/CTermViewpointResults.h"
#include "evaluation/CGuideRepEvaluationMgr.h"
#include "records/data/TermViewpointComputation.h"
#include "reports/class/achievement/CDbClassAchievement.h"
#include "reports/class/beans/CClsRepScoreBean.h"
#include "reports/class/definitions/CReportClsScore.h"
#include "reports/engine/CExReport.h"
#include "store/StoreState.h"
#include "subjectdata/UnitDataCache.h"
#include "tests/support/FullClass.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct FullClassList {
    tests::FullClassFolder folder;
    classcontext::CClassContext context;
    QString error;

    FullClassList() {
        const std::optional<tests::FullClassContents> made = folder.ok() ? folder.MakeClass() : std::nullopt;
        if (!made || !folder.OpenClass(context, made->archive)) {
            error = folder.lastError();
        }
    }
};

std::unique_ptr<FullClassList> g_class;

FullClassList* fullClass(benchmark::State& state) {
    if (!g_class) {
        g_class = std::make_unique<FullClassList>();
    }
    if (!g_class->error.isEmpty()) {
        state.SkipWithError(g_class->error.toUtf8().constData());
        return nullptr;
    }
    return g_class.get();
}

// What the screen owns: the report control, the definition and the bean on the cache.
struct ScoreList {
    reports::CExReport control;
    reports::CReportBook book;
    evaluation::CGuideRepEvaluationMgr manager;
    reports::classdefinitions::CReportClsScore definition;
    reports::CClsRepScoreBean bean;

    ScoreList(classcontext::CClassContext& context, reports::CDbClassAchievement& cache)
        : manager(&context), definition(book, reports::ReportSourceOf(context), &control, &manager), bean(context) {
        control.resize(900, 600);
        control.book()->InsertPage(0);
        bean.SetAchievementCache(&cache);
        bean.SetOutput(&definition.layout(), &definition.rows(), &definition.flags());
        bean.Init(&manager);
        bean.showGradeTally = true;
    }
    void build() {
        bean.Build(manager);
        definition.flags().showGradeTally = bean.showGradeTally;
        definition.BuildPage(0);
    }
};

// From the archive: the class read and aggregated, the list built and laid out.
void ScoreListColdToFirstPage(benchmark::State& state) {
    FullClassList* c = fullClass(state);
    if (!c) {
        return;
    }
    for (auto _ : state) {
        store::resetStoreState();
        reports::CDbClassAchievement cache(false, &c->context);
        cache.PrepareForClassReport();
        ScoreList list(c->context, cache);
        list.build();
        benchmark::DoNotOptimize(list.definition.book()->pageAt(0));
    }
}
BENCHMARK(ScoreListColdToFirstPage)->Unit(benchmark::kMillisecond);

// The same with the term viewpoint results computed, as the program installs them: the year attitude marks. With
// the argument after_login the list opens as it does after the login: the login left the class's document loaded
// in the store, so only the achievement cache and the unit data the computation keeps start cold.
void ScoreListWithComputation(benchmark::State& state) {
    FullClassList* c = fullClass(state);
    if (!c) {
        return;
    }
    const bool afterLogin = state.range(0) != 0;
    store::resetStoreState();
    if (afterLogin && !c->folder.OpenClass(c->context, c->context.archivePath())) {
        state.SkipWithError("the class cannot be opened");
        return;
    }
    records::InstallTermViewpointComputation();
    for (auto _ : state) {
        if (!afterLogin) {
            store::resetStoreState();
        }
        subjectdata::ClearUnitDataCaches();
        reports::CDbClassAchievement cache(false, &c->context);
        cache.PrepareForClassReport();
        ScoreList list(c->context, cache);
        list.build();
        benchmark::DoNotOptimize(list.definition.book()->pageAt(0));
    }
    classdata::InstallTermViewpointComputation({});
    subjectdata::ClearUnitDataCaches();
}
BENCHMARK(ScoreListWithComputation)->ArgName("after_login")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// On the loaded cache: what an option change costs.
void ScoreListOnLoadedCache(benchmark::State& state) {
    FullClassList* c = fullClass(state);
    if (!c) {
        return;
    }
    reports::CDbClassAchievement cache(false, &c->context);
    cache.PrepareForClassReport();
    ScoreList list(c->context, cache);
    list.build();
    for (auto _ : state) {
        cache.PrepareForClassReport();
        list.build();
        benchmark::DoNotOptimize(list.definition.book()->pageAt(0));
    }
    if (list.definition.rows().rows.size() != 45) {
        state.SkipWithError("the list does not hold every pupil");
    }
}
BENCHMARK(ScoreListOnLoadedCache)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::runQtBenchmarks(argc, argv, [] { g_class.reset(); });
}
