// The achievement data of full classes (45 pupils, every subject, a year of scores): a class report's preparation
// from the archive and on a loaded cache, and a grade total of six classes.

#include "classcontext/CClassContext.h"
#include "reports/class/achievement/CDbClassAchievement.h"
#include "store/StoreState.h"
#include "tests/support/FullClass.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>

namespace {

constexpr int kClasses = 6;
// Screens of the main menu: the viewpoint totals and the grade-total class results share the cache.
constexpr int kViewpointTotals = 1157;
constexpr int kGradeTotalClasses = 1008;

// Six full classes of the third grade; the first, open in a class context, takes part in a grade total with the
// other five.
struct Grade {
    tests::FullClassFolder folder;
    classcontext::CClassContext context;
    QString error;

    Grade() {
        std::vector<std::pair<QString, QString>> others;
        QString first;
        for (int i = 1; i <= kClasses && folder.ok(); ++i) {
            tests::FullClassOptions options;
            options.className = QString::number(i);
            options.seed += static_cast<quint64>(i);
            const std::optional<tests::FullClassContents> made = folder.MakeClass(options);
            if (!made) {
                break;
            }
            if (i == 1) {
                first = made->archive;
            } else {
                others.emplace_back(options.className, made->archive);
            }
        }
        if (static_cast<int>(others.size()) != kClasses - 1 || !folder.LinkGradeTotal(first, u"1"_qs, others) ||
            !folder.OpenClass(context, first)) {
            error = folder.lastError();
        }
    }
};

std::unique_ptr<Grade> g_grade;

Grade& grade() {
    if (!g_grade) {
        g_grade = std::make_unique<Grade>();
    }
    return *g_grade;
}

bool ready(benchmark::State& state) {
    if (!grade().error.isEmpty()) {
        state.SkipWithError(grade().error.toUtf8().constData());
        return false;
    }
    return true;
}

// From the archive: "class.xml" read, the model and the pupils loaded, the class aggregated with its attitudes.
void PrepareClassReportCold(benchmark::State& state) {
    if (!ready(state)) {
        return;
    }
    for (auto _ : state) {
        store::resetStoreState();
        reports::CDbClassAchievement cache(false, &grade().context);
        cache.PrepareForClassReport();
        benchmark::DoNotOptimize(cache.ownClass().results().termResults.data());
    }
}
BENCHMARK(PrepareClassReportCold)->Unit(benchmark::kMillisecond);

// The same with the document already loaded in the store: what the cache itself costs.
void PrepareClassReportLoadedDocument(benchmark::State& state) {
    if (!ready(state)) {
        return;
    }
    for (auto _ : state) {
        reports::CDbClassAchievement cache(true, &grade().context);
        cache.PrepareForClassReport();
        benchmark::DoNotOptimize(cache.ownClass().results().termResults.data());
    }
}
BENCHMARK(PrepareClassReportLoadedDocument)->Unit(benchmark::kMillisecond);

// Moving between the screens that share a loaded cache: nothing is read, nothing aggregated.
void PrepareClassReportLoadedCache(benchmark::State& state) {
    if (!ready(state)) {
        return;
    }
    reports::CDbClassAchievement cache(false, &grade().context);
    cache.PrepareForClassReport();
    for (auto _ : state) {
        cache.OnScreenChanged(kViewpointTotals);
        cache.PrepareForClassReport();
    }
    if (cache.classDataLoads() != 1 || cache.scoreLoads() != 1) {
        state.SkipWithError("the loaded cache read the class again");
    }
}
BENCHMARK(PrepareClassReportLoadedCache)->Unit(benchmark::kMicrosecond);

// A grade total of six classes from their archives.
void GradeTotalCold(benchmark::State& state) {
    if (!ready(state)) {
        return;
    }
    for (auto _ : state) {
        store::resetStoreState();
        reports::CDbClassAchievement cache(false, &grade().context);
        if (cache.PrepareForGradeTotals() != reports::GradeClassesRead::AllRead) {
            state.SkipWithError("a class was left out");
        }
        if (cache.beans().size() != kClasses) {
            state.SkipWithError("not every class was read");
        }
    }
}
BENCHMARK(GradeTotalCold)->Unit(benchmark::kMillisecond);

// The grade total built again with no archive changed: no class is read.
void GradeTotalRebuiltUnchanged(benchmark::State& state) {
    if (!ready(state)) {
        return;
    }
    reports::CDbClassAchievement cache(false, &grade().context);
    if (cache.PrepareForGradeTotals() != reports::GradeClassesRead::AllRead) {
        state.SkipWithError("a class was left out");
    }
    const int loads = cache.scoreLoads();
    for (auto _ : state) {
        cache.OnScreenChanged(kGradeTotalClasses);
        if (cache.PrepareForGradeTotals() != reports::GradeClassesRead::AllRead) {
            state.SkipWithError("a class was left out");
        }
    }
    if (cache.scoreLoads() != loads) {
        state.SkipWithError("an unchanged class was read again");
    }
}
BENCHMARK(GradeTotalRebuiltUnchanged)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Freed memory stays with the process, so that every run measures the work rather than how dearly this
    // machine makes fresh pages.
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_grade.reset();
    return 0;
}
