// The .xls the engine writes itself beside the .xlsx, in one run: a class report of 45 pupils by 30 columns with
// a chart, and the school-support workbook of a grade-5 class of 35 pupils from a 44-sheet output format (its nine
// grade-5 sheets, a sheet per page). Each is the whole export of the built book: the workbook made through the
// builder, then saved. Goals: the .xls within 1.5 times the .xlsx, the class report's .xls under 100 ms.
#include "bench/ClassReportBook.h"
#include "bench/QtBenchmarks.h"
#include "classcontext/CClassContext.h"
#include "common/CConfig.h"
#include "evaluation/CGuideRepEvaluationMgr.h"
#include "reports/book/ReportOwner.h"
#include "reports/class/achievement/CDbClassAchievement.h"
#include "reports/class/beans/CClsRepScoreBean.h"
#include "reports/engine/BookPrinter.h"
#include "support/FormatArchives.h"
#include "support/reports/CReportClsScoreSS.h"
#include "support/reports/FormatTables.h"
#include "tests/support/FullClass.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace reports;

// The chart block is 4 rows of 10 mm, so 40 mm high, and 10 columns wide. The first three
// constants shape only the class report and the last three only the school-support workbook; the
// class report takes its pupil count from bench::kPupils, not from the kPupils here.
constexpr int kChartRows = 4;
constexpr int kChartColumns = 10;
constexpr double kChartRowMm = 10;
constexpr int kPupils = 35;
constexpr int kSheets = 44;
constexpr int kGradeFiveSheets = 9;

// Both books are filled before an export starts, so this owner has no page to build when it is
// asked for one.
struct AllPages final : ReportOwner {
    int BuildReportPage(int) override { return 0; }
};

// Builds the book once, outside the timed loop, so only ExportXls is measured. The extension is
// the one difference between the two class-report benchmarks, and every pass writes to the same
// path in the temporary folder.
void classReportTo(benchmark::State& state, const QString& extension) {
    QTemporaryDir folder;
    CReportBook book;
    CExReport report;
    AllPages owner;
    report.SetOwner(&owner);
    report.SetBook(&book, kSheetView, kLandscape);
    bench::buildClassReport(report);
    // With r from 0 to 3, four consecutive rows starting at kTitleRows + bench::kPupils get the
    // chart's height. The merge and the graph below use the same start row, so the three calls
    // have to move together if the chart is placed elsewhere.
    for (int r = 0; r < kChartRows; ++r) {
        report.book()->SetRowHeight(0, bench::kTitleRows + bench::kPupils + r, kChartRowMm);
    }
    report.book()->MergeCells(0, 0, bench::kTitleRows + bench::kPupils, kChartColumns, kChartRows);
    report.book()->AddCellGraph(0, 0, bench::kTitleRows + bench::kPupils, 1, nullptr);
    report.book()->AddOutputPage(0);
    const QString path = folder.filePath(u"成績一覧."_qs + extension);
    for (auto _ : state) {
        // Only 1 counts as success. SkipWithError does not leave the loop by itself, hence the
        // break.
        if (report.ExportXls(path, 0) != 1) {
            state.SkipWithError("the export failed");
            break;
        }
    }
    // Reached after a failed export too, because the loop breaks instead of returning.
    report.SetBook(nullptr, kSheetView, kLandscape);
}

void BM_ClassReportToXls(benchmark::State& state) {
    classReportTo(state, u"xls"_qs);
}
void BM_ClassReportToXlsx(benchmark::State& state) {
    classReportTo(state, u"xlsx"_qs);
}
BENCHMARK(BM_ClassReportToXls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClassReportToXlsx)->Unit(benchmark::kMillisecond);

// A board's sheet of the output format: a title row, a heading row and a loop region of a row per pupil.
TemplateSheet boardSheet() {
    const QStringList rows[] = {
        {u"$タイトル$"_qs, u"$年組担任$"_qs, u"$印刷日$"_qs},
        {u"番号"_qs, u"氏名"_qs, u"コード"_qs, u"関意態"_qs, u"思・表"_qs, u"知・理"_qs, u"評定"_qs},
        {u"$LoopVertStart$"_qs},
        {u"$番号$"_qs, u"$氏名$"_qs, u"$生徒管理コード$"_qs, u"$算数_関意態$"_qs, u"$算数_思・表$"_qs,
         u"$算数_知・理$"_qs, u"$算数_評定$"_qs, u"$国語_言語$"_qs, u"$国語_読む$"_qs, u"$理科_知・理$"_qs,
         u"$理科_評定_年間$"_qs, u"$体育_評定_2学期$"_qs},
        {u"$LoopVertEnd$"_qs},
    };
    TemplateSheet sheet;
    for (const QStringList& texts : rows) {
        // Twelve cells fit the longest row, the pupil placeholders with 12 texts. Shorter rows
        // keep default cells at the end: the heading row fills 7 and leaves 5 without text, width
        // or height. The index is unchecked, so a longer row needs a larger number here.
        std::vector<ExcelCell> row(12);
        for (int c = 0; c < texts.size(); ++c) {
            row[static_cast<size_t>(c)].value = texts[c];
            row[static_cast<size_t>(c)].columnWidth = 8;
            row[static_cast<size_t>(c)].rowHeight = 18;
        }
        sheet.push_back(std::move(row));
    }
    return sheet;
}

// The school-support pages of a full class, built once.
struct SupportPages {
    // Members are destroyed in reverse order: the bean, definition, manager and cache go before
    // the book and context they were made on, and the folder holding the class goes last. Keep
    // that order when adding a member.
    tests::FullClassFolder folder;
    classcontext::CClassContext context;
    CReportBook book;
    std::unique_ptr<CDbClassAchievement> cache;
    std::unique_ptr<evaluation::CGuideRepEvaluationMgr> manager;
    std::unique_ptr<support::CReportClsScoreSS> definition;
    std::unique_ptr<CClsRepScoreBean> bean;
    int pages = 0;
    QString error;

    // Reports failure through error, which schoolSupportTo checks before it uses the pages. The
    // steps depend on each other: class and format first, then the cache, then the bean that fills
    // the definition, then the pages.
    SupportPages() {
        tests::FullClassOptions options;
        options.grade = 5;
        options.pupils = kPupils;
        // Each step runs only if the one before gave a value, so made and format are both empty
        // when the folder is not ok.
        const std::optional<tests::FullClassContents> made = folder.ok() ? folder.MakeClass(options) : std::nullopt;
        const std::optional<QString> format =
            made ? support::CreateFormatArchive(common::GetConfig().dataPaths().formatFolder) : std::nullopt;
        // The tests run left to right and stop at the first failure, which is what makes
        // made->archive and *format valid where they are read. The format gets 44 copies of the
        // same board sheet.
        if (!made || !folder.OpenClass(context, made->archive) || !format ||
            !support::WriteFormatSheets(*format, u"全教科"_qs, std::vector<TemplateSheet>(kSheets, boardSheet()))) {
            // An empty lastError means the folder reported nothing, so the failure is put down to
            // the format.
            error = folder.lastError().isEmpty() ? u"the format could not be made"_qs : folder.lastError();
            return;
        }
        cache = std::make_unique<CDbClassAchievement>(false, &context);
        cache->PrepareForClassReport();
        manager = std::make_unique<evaluation::CGuideRepEvaluationMgr>(&context);
        definition = std::make_unique<support::CReportClsScoreSS>(book, ReportSourceOf(context));
        bean = std::make_unique<CClsRepScoreBean>(context);
        bean->SetAchievementCache(cache.get());
        // The bean writes straight into the definition's layout, rows and flags, so Build must
        // come before BuildFromFormat turns them into pages.
        bean->SetOutput(&definition->layout(), &definition->rows(), &definition->flags());
        bean->Init(manager.get());
        bean->pupilOrder = 0;
        bean->Build(*manager);
        pages = definition->BuildFromFormat(*format);
        for (int page = 0; page < pages; ++page) {
            book.AddOutputPage(page);
        }
        // Any count but nine becomes an error, so a workbook of another size is never timed as if
        // it were the full one.
        if (pages != kGradeFiveSheets) {
            error = u"the format's grade-5 sheets were not all built"_qs;
        }
    }
};

// Shared by the .xls and .xlsx runs, so both export the same book. The function main passes to
// runQtBenchmarks empties it, rather than leaving it to static destruction.
std::unique_ptr<SupportPages> g_support;

// The first call builds the pages before its timed loop. If that fails, the stored error skips the
// second benchmark as well, without another attempt.
void schoolSupportTo(benchmark::State& state, const QString& extension) {
    if (!g_support) {
        g_support = std::make_unique<SupportPages>();
    }
    if (!g_support->error.isEmpty()) {
        state.SkipWithError(g_support->error.toUtf8().constData());
        return;
    }
    AllPages owner;
    BookPrinter printer;
    printer.SetOwner(&owner);
    printer.SetBook(&g_support->book, kPageView, kPortrait);
    QTemporaryDir out;
    const QString path = out.filePath(u"school_support."_qs + extension);
    for (auto _ : state) {
        if (printer.ExportXlsBySheet(path) != 1) {
            state.SkipWithError("the export failed");
            break;
        }
    }
    // The shared book outlives this printer and goes to the next benchmark's printer, so it is
    // detached before this one goes out of scope.
    printer.SetBook(nullptr, kPageView, kPortrait);
}

void BM_SchoolSupportToXls(benchmark::State& state) {
    schoolSupportTo(state, u"xls"_qs);
}
void BM_SchoolSupportToXlsx(benchmark::State& state) {
    schoolSupportTo(state, u"xlsx"_qs);
}
BENCHMARK(BM_SchoolSupportToXls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SchoolSupportToXlsx)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::runQtBenchmarks(argc, argv, [] { g_support.reset(); });
}
