// The study record and the guidance record of a full class (45 pupils, every subject, a year of scores) in the
// program's main frame after a login: each screen opened on the personal-report page, then every pupil's page
// (attendance numbers 1 to 45) built and printed to one PDF. Goal: under 2 s for each.

#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/CMenuPage.h"
#include "app/CShellState.h"
#include "app/ScreenProtocol.h"
#include "app/ScreenRegistry.h"
#include "bench/LoggedInFrame.h"
#include "bench/QtBenchmarks.h"
#include "classcontext/CClassContext.h"
#include "platform/print/PdfPrinterSystem.h"
#include "records/views/CViewIndBase.h"
#include "records/views/GuideRecordIds.h"
#include "records/views/StudyRecordIds.h"
#include "reports/book/CReportBook.h"
#include "reports/engine/CExReport.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kPupils = 45;

struct PrintsEverySheet final : reports::ReportHost {
    int PrintCopies() const override { return 1; }
    int CurrentSheet() const override { return 0; }
};

// The screen of the template opened on the personal-report page, its print range 1 to 45.
std::unique_ptr<records::views::CViewIndBase> openScreen(bench::LoggedInFrame& logged, int templateId) {
    platform::ui::Dialog* page = logged.frame->ShellState().mainMenu()->page(classcontext::MainMenuPage::PersonReport);
    if (!page) {
        return nullptr;
    }
    std::unique_ptr<platform::ui::Dialog> made = app::MakeScreen(templateId, *page);
    auto* view = dynamic_cast<records::views::CViewIndBase*>(made.get());
    if (!view || !view->create()) {
        return nullptr;
    }
    made.release();
    std::unique_ptr<records::views::CViewIndBase> screen(view);
    screen->send(app::WM_SCREEN_INIT);
    classcontext::ScreenSettingValues& values = logged.frame->ClassContext().screen().values;
    values.SetNumber(classcontext::kRowIndividualPrintRange, 1);
    return screen;
}

// Every pupil's page built through the screen and printed as one job; the sheets printed.
int printRange(records::views::CViewIndBase& screen, PrintsEverySheet& host) {
    reports::CExReport* report = screen.report();
    reports::CReportBook* book = report ? report->book() : nullptr;
    if (!book) {
        return 0;
    }
    book->ClearOutputPages();
    for (int page = 0; page < kPupils; ++page) {
        book->AddOutputPage(page);
    }
    report->SetHost(&host);
    int sheets = 0;
    book->printItems.clear();
    for (int page = 0; page < kPupils; ++page) {
        if (screen.BuildReportPage(page) != 0) {
            return 0;
        }
        report->SetCurrentPage(page, false);
        const int pageSheets = report->Paginate();
        for (int s = 0; s < pageSheets; ++s) {
            book->printItems.push_back({page, s, pageSheets, sheets + s + 1});
        }
        sheets += pageSheets;
    }
    report->PrintJob();
    report->SetHost(nullptr);
    return sheets;
}

void RangeToPdf(benchmark::State& state, int templateId) {
    bench::LoggedInFrame* logged = bench::SharedLoggedInFrame(state);
    if (!logged) {
        return;
    }
    QTemporaryDir folder;
    platform::print::PdfPrinterSystem printer(folder.path());
    platform::print::installPrinterSystem(&printer);
    PrintsEverySheet host;
    int sheets = 0;
    for (auto _ : state) {
        std::unique_ptr<records::views::CViewIndBase> screen = openScreen(*logged, templateId);
        if (!screen) {
            state.SkipWithError("the screen was not made");
            break;
        }
        sheets = printRange(*screen, host);
        state.PauseTiming();
        screen.reset();
        state.ResumeTiming();
    }
    platform::print::installPrinterSystem(nullptr);
    if (!logged->prompts.messages().empty()) {
        state.SkipWithError(("a screen asked: " + logged->prompts.messages().back().text).toUtf8().constData());
    } else if (sheets < kPupils) {
        state.SkipWithError("fewer sheets than pupils were printed");
    }
    state.counters["sheets"] = sheets;
}

void StudyRecordRangeToPdf(benchmark::State& state) {
    RangeToPdf(state, records::views::studyrecord::kTemplate);
}
BENCHMARK(StudyRecordRangeToPdf)->Unit(benchmark::kMillisecond);

void GuideRecordRangeToPdf(benchmark::State& state) {
    RangeToPdf(state, records::views::guiderecord::kTemplate);
}
BENCHMARK(GuideRecordRangeToPdf)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::runQtBenchmarks(argc, argv, [] { bench::sharedFrame().reset(); });
}
