// The transcript and the yearly results of a full class (45 pupils, every subject, a year of scores) in the
// program's main frame after a login, printed for the attendance numbers 1 to 45 into a PDF as the preview prints
// them: every page built by its screen, then one job of all their sheets. Goal: under 2 s each.

#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/CShellState.h"
#include "app/ScreenProtocol.h"
#include "app/ScreenRegistry.h"
#include "bench/LoggedInFrame.h"
#include "bench/QtBenchmarks.h"
#include "classcontext/CClassContext.h"
#include "records/sheets/CReportIndTransYRRslt.h"
#include "records/sheets/CReportIndTranscript.h"
#include "records/views/CViewINDTransYRRSLT.h"
#include "records/views/CViewINDTranscript.h"
#include "records/views/TranscriptIds.h"
#include "records/views/YearlyResultsIds.h"
#include "reports/book/CReportBook.h"
#include "reports/engine/BookPrinter.h"
#include "tests/reports/engine/ReportFixture.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct BenchPrintHost final : reports::ReportHost {
    int PrintCopies() const override { return 1; }
    int CurrentSheet() const override { return 0; }
};

struct RecordSheets : bench::LoggedInFrame {
    tests::InstalledPdfPrinter pdf;
    // The personal-report page that asks for the screen (the factories need none of it).
    platform::ui::Dialog owner{records::views::transcript::kTemplate, platform::ui::WindowKind::Screen};

    // The screen as the personal-report page opens it, its print range 1 to 45.
    std::unique_ptr<platform::ui::Dialog> open(int templateId) {
        classcontext::CClassContext& context = frame->ClassContext();
        context.screen().values.SetNumber(classcontext::kRowIndividualPrintRange, 1);
        context.pupilRange() = {1, 45};
        std::unique_ptr<platform::ui::Dialog> screen = app::MakeScreen(templateId, owner);
        if (!screen || !screen->create()) {
            return nullptr;
        }
        screen->send(app::WM_SCREEN_INIT);
        return screen;
    }
};

std::unique_ptr<RecordSheets> g_sheets;

RecordSheets* sheets(benchmark::State& state) {
    if (!g_sheets) {
        g_sheets = std::make_unique<RecordSheets>();
    }
    if (!g_sheets->error.isEmpty()) {
        state.SkipWithError(g_sheets->error.toUtf8().constData());
        return nullptr;
    }
    return g_sheets.get();
}

// Every output page built by the screen, then all their sheets printed as one job; the sheets printed.
int printRange(records::views::CViewIndBase& view, reports::CReportBook& book) {
    if (!view.CollectOutputPages() || book.outputPages.empty()) {
        return 0;
    }
    for (const int page : book.outputPages) {
        if (view.BuildReportPage(page) != 0) {
            return 0;
        }
        book.RecalcPage(page);
    }
    BenchPrintHost host;
    reports::BookPrinter paper;
    paper.SetOwner(&view);
    paper.SetHost(&host);
    paper.SetBook(&book, reports::kPageView, book.orientation);
    paper.SetCurrentPage(book.outputPages.front(), false);
    paper.Paginate();
    const int perPage = std::max<int>(1, static_cast<int>(book.printedSheets.size()));
    book.printItems.clear();
    for (const int page : book.outputPages) {
        for (int sheet = 0; sheet < perPage; ++sheet) {
            book.printItems.push_back({page, sheet, 0, 0});
        }
    }
    for (size_t i = 0; i < book.printItems.size(); ++i) {
        book.printItems[i].sheetCount = static_cast<int>(book.printItems.size());
        book.printItems[i].runningNumber = static_cast<int>(i) + 1;
    }
    const int printed = paper.PrintJob() == 1 ? static_cast<int>(book.printItems.size()) : 0;
    paper.SetHost(nullptr);
    paper.SetOwner(nullptr);
    paper.SetBook(nullptr, reports::kPageView, reports::kPortrait);
    return printed;
}

template <typename Screen>
void PrintClassRange(benchmark::State& state, int templateId) {
    RecordSheets* s = sheets(state);
    if (!s) {
        return;
    }
    std::unique_ptr<platform::ui::Dialog> screen = s->open(templateId);
    auto* view = dynamic_cast<Screen*>(screen.get());
    if (!view || !view->sheet()) {
        state.SkipWithError("the screen was not made");
        return;
    }
    int printed = 0;
    for (auto _ : state) {
        printed = printRange(*view, *view->sheet()->book());
    }
    if (!s->prompts.messages().empty()) {
        state.SkipWithError(("a screen asked: " + s->prompts.messages().back().text).toUtf8().constData());
    } else if (printed == 0) {
        state.SkipWithError("nothing was printed");
    } else {
        state.SetLabel(
            u"%1 sheets of %2 pages"_qs.arg(printed).arg(view->sheet()->book()->outputPages.size()).toStdString());
    }
}

void PrintTranscripts(benchmark::State& state) {
    PrintClassRange<records::views::CViewINDTranscript>(state, records::views::transcript::kTemplate);
}
BENCHMARK(PrintTranscripts)->Unit(benchmark::kMillisecond);

void PrintYearlyResults(benchmark::State& state) {
    PrintClassRange<records::views::CViewINDTransYRRSLT>(state, records::views::yearly::kTemplate);
}
BENCHMARK(PrintYearlyResults)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::runQtBenchmarks(argc, argv, [] { g_sheets.reset(); });
}
