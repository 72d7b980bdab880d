// The year comparison of two school years: last year's 105 pupils imported (their first three years), this year's
// three classes of 35 pupils a grade higher with a year of scores. From the archives: this year's results
// collected, the fourth grade matched, and the workbook's five pages laid out; the workbook write apart.

#include "bench/QtBenchmarks.h"
#include "classcontext/CClassContext.h"
#include "common/ConfigPaths.h"
#include "reports/book/CReportBook.h"
#include "reports/book/ReportSource.h"
#include "store/StoreState.h"
#include "tests/support/FullClass.h"
#include "totals/CDbYearComparison.h"
#include "totals/CReportYearComparison.h"
#include "totals/PupilMatchingRows.h"
#include "totals/YearComparisonFiles.h"
#include "totals/YearComparisonImport.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace totals;

// Three classes of 35 give the 105 pupils that both the setup and the final check expect. kGrade
// is this year's grade, so last year's is kGrade - 1, which is 3.
constexpr int kClasses = 3;
constexpr int kPupils = 35;
constexpr int kGrade = 4;

// Last year is derived from this year: the classes are made first, their pupil records are read
// back, and the same pupils are written to the archive a grade lower.
struct TwoYears {
    tests::FullClassFolder folder;
    std::vector<YearComparisonClass> classes;
    QString archive;
    QString error;

    TwoYears() {
        // A folder that is not ok ends the loop without setting error; the pupil count check at
        // the end then reports it.
        for (int i = 1; i <= kClasses && folder.ok(); ++i) {
            tests::FullClassOptions options;
            options.grade = kGrade;
            options.className = QString::number(i);
            options.pupils = kPupils;
            options.seed += static_cast<quint64>(i);
            // Gives 13, 23 and 33 for the three classes: distinct values that all end in last
            // year's grade.
            options.codeGrade = kGrade - 1 + 10 * i;
            const std::optional<tests::FullClassContents> made = folder.MakeClass(options);
            if (!made) {
                error = folder.lastError();
                return;
            }
            classes.push_back({kGrade, options.className, made->archive});
        }
        archive = common::GetInterannualArchivePath();
        // Last year's third grade: the same pupils with three school years of marks.
        classcontext::CClassContext context;
        CDbYearComparison data(context, classes);
        const ThisYearPupils pupils = data.BuildThisYearRecords();
        std::vector<LastYearPupil> before;
        // Grades are indexed from 0, so kGrade - 1 picks the fourth grade here, while in the line
        // below the same expression is the grade number 3. The running number goes from 1 to 105.
        for (const MatchRecord& p : pupils[kGrade - 1]) {
            LastYearPupil l{static_cast<int>(before.size()) + 1, kGrade - 1, p.name, p.className, p.number, p.code, {}};
            for (int y = 0; y < kGrade - 1; ++y) {
                YearRecord year;
                // Each subject gets one "B" per viewpoint and then a single "2"; four viewpoints
                // would give B, B, B, B, 2.
                for (size_t s = 0; s < year.size(); ++s) {
                    year[s].assign(yearcomparison::kSubjects[s].viewpoints.size(), u"B"_qs);
                    year[s].push_back(u"2"_qs);
                }
                l.years.push_back(year);
            }
            before.push_back(std::move(l));
        }
        // The order matters: the files are reset before the grade and the matches are written, and
        // a wrong count or a failed step stops the rest.
        if (before.size() != kClasses * kPupils || !ResetYearComparisonFiles(archive) ||
            !WriteInterannualGrade(archive, kGrade - 1, before) ||
            !WriteMatches(archive, BuildImportMatches(before, pupils[kGrade - 1], kGrade))) {
            error = u"last year's pupils were not written"_qs;
        }
    }
};

// Returns the pointer itself so that main can reset it; a call after that would build both years
// again.
std::unique_ptr<TwoYears>& twoYears() {
    static std::unique_ptr<TwoYears> t;
    if (!t) {
        t = std::make_unique<TwoYears>();
    }
    return t;
}

void YearComparisonCollectMatchLayOut(benchmark::State& state) {
    TwoYears& t = *twoYears();
    if (!t.error.isEmpty()) {
        state.SkipWithError(t.error.toUtf8().constData());
        return;
    }
    size_t pairs = 0;
    for (auto _ : state) {
        // The store state is reset and the context made anew in every pass, so that no pass
        // profits from what the previous one read.
        store::resetStoreState();
        classcontext::CClassContext context;
        CDbYearComparison data(context, t.classes);
        data.LoadAllClasses();
        PupilMatchingRows rows(t.archive, data.BuildThisYearRecords());
        rows.LoadGrade(kGrade);
        // Last year's names and codes were copied from this year's pupils, so every pupil has a
        // counterpart to be found.
        rows.AutoMatch(MatchMethod::NameAndCode);
        pairs = rows.matches().size();
        reports::CReportBook book;
        CReportYearComparison report(book, reports::ReportSourceOf(context), nullptr, t.archive);
        report.SetData(&data);
        // Each page is inserted before BuildPage fills it, and the report needs its data set
        // before the first.
        for (int page = 0; page < yearcomparison::kLastComparedGrade; ++page) {
            book.InsertPage(page);
            report.BuildPage(page);
        }
        benchmark::DoNotOptimize(report.book()->pages.back().get());
    }
    // Checks the last pass only, since each one overwrites pairs; anything but 105 marks the
    // result as an error.
    if (pairs != static_cast<size_t>(kClasses * kPupils)) {
        state.SkipWithError("not every pupil was matched");
    }
}
BENCHMARK(YearComparisonCollectMatchLayOut)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::runQtBenchmarks(argc, argv, [] { twoYears().reset(); });
}
