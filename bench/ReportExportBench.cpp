// A class report of 45 pupils by 30 columns (borders, merges, a chart) exported to a workbook. The goal: the
// export's work up to the workbook engine's saved .xlsx under 100 ms. The .xls conversion that follows is
// LibreOffice's and is timed apart, without a goal: the first benchmark hands it to a stand-in that only copies
// the saved workbook to the .xls name.
#include "bench/ClassReportBook.h"
#include "bench/QtBenchmarks.h"
#include "gridloom/GridloomMessages.h"
#include "reports/book/ReportOwner.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace reports;

constexpr int kChartId = 1;
constexpr int kChartRows = 4;
constexpr int kChartColumns = 10;
constexpr double kChartRowMm = 10;

// Builds the page that is there and draws the chart as a filled block.
struct ChartOwner final : ReportOwner {
    int BuildReportPage(int page) override { return page == 0 ? 0 : 1; }
};

// The conversion stand-in: it answers "--outdir <folder> <file>" with a ready-made .xls under the file's name
// (the engine checks that what comes back is a legacy workbook).
QString copyingConverter(const QString& folder, const QString& readyMade) {
    const QString program = folder + QStringLiteral("/soffice");
    QFile script(program);
    script.open(QIODevice::WriteOnly);
    script.write(QStringLiteral("#!/bin/sh\n"
                                "while [ $# -gt 0 ]; do\n"
                                "  case \"$1\" in --outdir) out=\"$2\"; shift;; esac\n"
                                "  last=\"$1\"; shift\n"
                                "done\n"
                                "name=$(basename \"$last\")\n"
                                "mkdir -p \"$out\"\n"
                                "cp '%1' \"$out/${name%.*}.xls\"\n")
                     .arg(readyMade)
                     .toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return program;
}

void exportClassReport(benchmark::State& state) {
    QTemporaryDir folder;
    CReportBook book;
    CExReport report;
    ChartOwner owner;
    report.SetOwner(&owner);
    report.SetBook(&book, kSheetView, kLandscape);
    bench::buildClassReport(report);
    // The chart below the table: 4 rows of 10 mm by the first ten columns.
    for (int r = 0; r < kChartRows; ++r) {
        report.book()->SetRowHeight(0, bench::kTitleRows + bench::kPupils + r, kChartRowMm);
    }
    report.book()->MergeCells(0, 0, bench::kTitleRows + bench::kPupils, kChartColumns, kChartRows);
    report.book()->AddCellGraph(0, 0, bench::kTitleRows + bench::kPupils, kChartId, nullptr);
    report.book()->AddOutputPage(0);
    const QString path = folder.filePath(QStringLiteral("成績一覧.xls"));
    for (auto _ : state) {
        if (report.ExportXls(path, 0) != 1) {
            state.SkipWithError("the export failed");
            break;
        }
    }
    report.SetBook(nullptr, kSheetView, kLandscape);
}

void BM_ClassReportToWorkbook(benchmark::State& state) {
    QTemporaryDir folder;
    // One real conversion makes the .xls the stand-in hands back.
    CReportBook book;
    CExReport report;
    ChartOwner owner;
    report.SetOwner(&owner);
    report.SetBook(&book, kSheetView, kLandscape);
    report.book()->InsertPage(0);
    report.book()->SetFontSlot(0, 90, 0);
    report.book()->SetCellText(0, 0, 0, QStringLiteral("見本"));
    report.book()->AddOutputPage(0);
    const QString readyMade = folder.filePath(QStringLiteral("ready.xls"));
    if (report.ExportXls(readyMade, 0) != 1) {
        state.SkipWithError("LibreOffice made no .xls");
        return;
    }
    report.SetBook(nullptr, kSheetView, kLandscape);
    gridloom::setConverterProgram(copyingConverter(folder.path(), readyMade));
    exportClassReport(state);
    gridloom::setConverterProgram({});
}
BENCHMARK(BM_ClassReportToWorkbook)->Unit(benchmark::kMillisecond);

// The same with LibreOffice's conversion to .xls.
void BM_ClassReportToXlsWithConversion(benchmark::State& state) {
    exportClassReport(state);
}
BENCHMARK(BM_ClassReportToXlsWithConversion)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    return bench::runQtBenchmarks(argc, argv);
}
