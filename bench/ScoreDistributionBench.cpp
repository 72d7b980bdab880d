// The score distribution of a full class (45 pupils, every subject, a year of scores) on 算数: what its screen
// does before page 0 shows (the bean with its units and viewpoints, the term-end results, the by-unit rates, the
// report's thresholds and viewpoints, the page built and laid out), from the archive and with "class.xml" loaded;
// and the page built again for a choice of the screen.

#include "bench/QtBenchmarks.h"
#include "classcontext/CClassContext.h"
#include "classdata/CTermViewpointResults.h"
#include "reports/class/beans/CClsRepDistBean.h"
#include "reports/class/beans/DistributionRecords.h"
#include "reports/class/definitions/CReportClsRepDistribution.h"
#include "reports/engine/CExReport.h"
#include "store/StoreState.h"
#include "store/XmlTableCursor.h"
#include "subjectdata/UnitDataCache.h"
#include "tests/support/FullClass.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kMaths = 30;

// Term-end results of 算数 for every pupil, as the individual records compute them: one row per viewpoint and
// period.
std::vector<classdata::TermViewpointRecord> mathsResults(const classcontext::CClassContext&,
                                                         store::XmlTableCursor& document) {
    std::vector<classdata::TermViewpointRecord> out;
    if (!document.Select(u"名簿"_qs)) {
        return out;
    }
    for (; document.HasRow(); document.MoveNext()) {
        const int pupil = document.GetInt(u"児童管理番号"_qs);
        for (const int viewpoint : {301, 302, 304}) {
            for (const int term : {0, 1, 2, 3}) {
                const int rate = (pupil * 7 + viewpoint + term) % 101;
                out.push_back({pupil, viewpoint, term, kMaths, 0, rate, 100, static_cast<double>(rate), u"B"_qs});
            }
        }
    }
    return out;
}

struct FullClass {
    tests::FullClassFolder folder;
    classcontext::CClassContext context;
    QString error;

    FullClass() {
        const std::optional<tests::FullClassContents> made = folder.ok() ? folder.MakeClass() : std::nullopt;
        if (!made || !folder.OpenClass(context, made->archive)) {
            error = folder.lastError();
            return;
        }
        classdata::InstallTermViewpointComputation(mathsResults);
        const auto& subjects = context.screen().classSubjects;
        for (size_t i = 0; i < subjects.size(); ++i) {
            if (subjects[i].subjectCode == kMaths) {
                context.screen().setCurrentSubjectPosition(static_cast<int>(i));
            }
        }
    }
};

std::unique_ptr<FullClass> g_class;

FullClass* fullClass(benchmark::State& state) {
    if (!g_class) {
        g_class = std::make_unique<FullClass>();
    }
    if (!g_class->error.isEmpty()) {
        state.SkipWithError(g_class->error.toUtf8().constData());
        return nullptr;
    }
    return g_class.get();
}

// What the screen holds once page 0 shows.
struct OpenDistribution {
    reports::CExReport control;
    reports::CReportBook book;
    std::unique_ptr<reports::CClsRepDistBean> bean;
    classdata::CTermViewpointResults results;
    reports::DistributionRecords records;
    reports::_stDistReportParams params;
    std::unique_ptr<reports::CReportClsRepDistribution> report;

    explicit OpenDistribution(classcontext::CClassContext& context) {
        control.resize(735, 505);
        bean = std::make_unique<reports::CClsRepDistBean>(context);
        bean->header().periodMode = 1;
        bean->Init();
        results.Load(&context);
        reports::LoadDistributionRecords(context, records);
        report = std::make_unique<reports::CReportClsRepDistribution>(book, reports::ReportSourceOf(context), &control,
                                                                      nullptr);
        report->SetDataSources(&params, &records, &results);
        params.periodMode = 1;
        params.term = 1;
        params.subject = kMaths;
        if (const reports::_stDistUnit* unit = bean->GetRow(0)) {
            params.unitCode = unit->code;
            params.unitName = unit->name;
        }
        report->ShowFirstPage();
    }
};

void open(benchmark::State& state, bool cold) {
    FullClass* c = fullClass(state);
    if (!c) {
        return;
    }
    size_t placed = 0;
    for (auto _ : state) {
        if (cold) {
            store::resetStoreState();
            subjectdata::ClearUnitDataCaches();
        }
        OpenDistribution shown(c->context);
        placed = shown.report->pupils().size();
        benchmark::DoNotOptimize(shown.control.book()->GetPage(0));
    }
    state.counters["pupils"] = static_cast<double>(placed);
}

// From the archive: "class.xml" read and every step run.
void DistributionToPageZeroCold(benchmark::State& state) {
    open(state, true);
}
BENCHMARK(DistributionToPageZeroCold)->Unit(benchmark::kMillisecond);

// Opened again while "class.xml" stays loaded.
void DistributionToPageZeroLoaded(benchmark::State& state) {
    open(state, false);
}
BENCHMARK(DistributionToPageZeroLoaded)->Unit(benchmark::kMillisecond);

// The steps of the loaded opening alone: the bean, the term-end results, the by-unit rates.
void DistributionBeanLoaded(benchmark::State& state) {
    if (FullClass* c = fullClass(state)) {
        for (auto _ : state) {
            reports::CClsRepDistBean bean(c->context);
            bean.Init();
            benchmark::DoNotOptimize(bean.units().data());
        }
    }
}
BENCHMARK(DistributionBeanLoaded)->Unit(benchmark::kMillisecond);

void DistributionResultsLoaded(benchmark::State& state) {
    if (FullClass* c = fullClass(state)) {
        for (auto _ : state) {
            classdata::CTermViewpointResults results;
            results.Load(&c->context);
            benchmark::DoNotOptimize(results.rows().data());
        }
    }
}
BENCHMARK(DistributionResultsLoaded)->Unit(benchmark::kMillisecond);

void DistributionRatesLoaded(benchmark::State& state) {
    if (FullClass* c = fullClass(state)) {
        for (auto _ : state) {
            reports::DistributionRecords records;
            reports::LoadDistributionRecords(c->context, records);
            benchmark::DoNotOptimize(records.data());
        }
    }
}
BENCHMARK(DistributionRatesLoaded)->Unit(benchmark::kMillisecond);

// A choice of the screen: page 0 built again by viewpoint, over what the screen holds.
void DistributionPageRebuilt(benchmark::State& state) {
    FullClass* c = fullClass(state);
    if (!c) {
        return;
    }
    OpenDistribution shown(c->context);
    shown.params.mode = reports::kDistByViewpoint;
    shown.params.viewpointCode = 302;
    for (auto _ : state) {
        shown.report->ShowFirstPage();
    }
    state.counters["pupils"] = static_cast<double>(shown.report->pupils().size());
}
BENCHMARK(DistributionPageRebuilt)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::runQtBenchmarks(argc, argv, [] {
        classdata::InstallTermViewpointComputation({});
        g_class.reset();
    });
}
