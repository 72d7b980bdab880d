// A class report from its cells to a PDF file: 45 pupils by 30 columns with title rows, borders, merges, wrapped
// and vertical headings, built, paginated, laid out and printed. The goal on a school PC: under 200 ms.
#include "bench/ClassReportBook.h"
#include "bench/QtBenchmarks.h"
#include "platform/print/PdfPrinterSystem.h"
#include "reports/engine/CExReport.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace reports;
using bench::buildClassReport;

struct PrintsEverySheet final : ReportHost {
    int PrintCopies() const override { return 1; }
    int CurrentSheet() const override { return 0; }
};

void BM_ClassReportToPdf(benchmark::State& state) {
    QTemporaryDir folder;
    platform::print::PdfPrinterSystem printer(folder.path());
    platform::print::installPrinterSystem(&printer);
    PrintsEverySheet host;
    int sheets = 0;
    for (auto _ : state) {
        CReportBook book;
        CExReport report;
        report.SetHost(&host);
        report.SetBook(&book, kPageView, kLandscape);
        buildClassReport(report);
        report.book()->AddOutputPage(0);
        report.SetCurrentPage(0, false);
        report.SetMargins(-1, -1, -1, -1);
        sheets = report.Paginate();
        for (int s = 0; s < sheets; ++s) {
            book.printItems.push_back({0, s, sheets, s + 1});
        }
        report.PrintJob();
        report.SetBook(nullptr, kPageView, kLandscape);
    }
    state.counters["sheets"] = sheets;
    platform::print::installPrinterSystem(nullptr);
}
BENCHMARK(BM_ClassReportToPdf)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::runQtBenchmarks(argc, argv);
}
