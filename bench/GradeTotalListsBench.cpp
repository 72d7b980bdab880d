// The grade-total result lists of six classes of 35 pupils with a year of scores: from a list's request (the
// classes read from their archives, the grade total built) to its laid-out page.

#include "bench/QtBenchmarks.h"
#include "classcontext/CClassContext.h"
#include "reports/book/CReportBook.h"
#include "reports/class/achievement/CDbClassAchievement.h"
#include "store/StoreState.h"
#include "tests/support/FullClass.h"
#include "totals/CReportSclYearTtlClassLst.h"
#include "totals/CReportSclYearTtlCldRsltLst.h"
#include "totals/GradeRanking.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kClasses = 6;
constexpr int kPupils = 35;

// Six classes in one folder, the first opened in the context and the other five linked to it for
// the grade total. A failure at any step leaves its reason in error, which the benchmarks test
// before they start.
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
            options.pupils = kPupils;
            // Each class gets its own seed, the default plus 1 to 6, so the classes are not
            // generated from the same one.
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
        // A loop that stopped early shows here as fewer than five others, whichever class failed.
        // The link is made before the first class is opened, and neither step is tried once an
        // earlier one has failed.
        if (static_cast<int>(others.size()) != kClasses - 1 || !folder.LinkGradeTotal(first, u"1"_qs, others) ||
            !folder.OpenClass(context, first)) {
            error = folder.lastError();
        }
    }
};

// Built on the first call and kept, even when it failed, so a failure is not tried again by the
// next benchmark. The reference to the pointer lets main release it.
std::unique_ptr<Grade>& grade() {
    static std::unique_ptr<Grade> g;
    if (!g) {
        g = std::make_unique<Grade>();
    }
    return g;
}

totals::GradeTotalListOptions allSubjects() {
    totals::GradeTotalListOptions o;
    o.chosen = {true, true, true, true, true};
    // Called after the flags are assigned, so that it works from the final choice.
    o.RebuildChosenCodes();
    o.order = 1;
    return o;
}

void PupilListFromArchives(benchmark::State& state) {
    if (!grade()->error.isEmpty()) {
        state.SkipWithError(grade()->error.toUtf8().constData());
        return;
    }
    reports::CReportBook book;
    for (auto _ : state) {
        // The store state is reset and a new cache made in every iteration, so that the classes
        // are read from their archives again and not found in memory. Only the book is shared
        // between iterations.
        store::resetStoreState();
        reports::CDbClassAchievement cache(false, &grade()->context);
        if (cache.PrepareForGradeTotals() != reports::GradeClassesRead::AllRead) {
            state.SkipWithError("a class was left out");
        }
        // Made anew each time because the ranking is written into the options. The list is given
        // their address, so they are declared before it and outlive it.
        totals::GradeTotalListOptions o = allSubjects();
        // The ranking has to be built before the page, since the list lays out from these same
        // options.
        totals::BuildGradeRanking(cache, o);
        totals::CReportSclYearTtlCldRsltLst list(book, reports::ReportSourceOf(grade()->context), nullptr, cache);
        list.SetData(&o, &cache.pupilList());
        list.BuildPage(0);
        // Six classes of 35 make 210 entries; a smaller or larger number means the time was not
        // that of the full grade.
        if (o.rankEntries.size() != static_cast<size_t>(kClasses * kPupils)) {
            state.SkipWithError("not every pupil of the grade was listed");
        }
    }
}
BENCHMARK(PupilListFromArchives)->Unit(benchmark::kMillisecond);

// Reads the classes as the pupil list does, but builds no ranking: this list gets only the options
// and the cache.
void ClassListFromArchives(benchmark::State& state) {
    if (!grade()->error.isEmpty()) {
        state.SkipWithError(grade()->error.toUtf8().constData());
        return;
    }
    reports::CReportBook book;
    for (auto _ : state) {
        store::resetStoreState();
        reports::CDbClassAchievement cache(false, &grade()->context);
        if (cache.PrepareForGradeTotals() != reports::GradeClassesRead::AllRead) {
            state.SkipWithError("a class was left out");
        }
        totals::GradeTotalListOptions o = allSubjects();
        totals::CReportSclYearTtlClassLst list(book, reports::ReportSourceOf(grade()->context), nullptr, cache);
        list.SetOptions(&o);
        list.BuildPage(0);
        // The rate row serves as the sign that classes were laid out: at 5 or above the page
        // counts as empty only up to 5 itself.
        if (list.gradeRateRow() <= 5) {
            state.SkipWithError("no class was laid out");
        }
    }
}
BENCHMARK(ClassListFromArchives)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::runQtBenchmarks(argc, argv, [] { grade().reset(); });
}
