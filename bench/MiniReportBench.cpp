// The mini report cards of a full class (45 pupils, every subject, a year of scores) printed to a PDF file from the
// card screen in the program's main frame: every pupil's data loaded afresh, each card built, paginated and
// printed, as the preview prints a range of attendance numbers. Goal: under 2 s for the unit card (two opinion
// examples) and for the radar card with opinions.

#include "app/CMainBase.h"
#include "app/CMenuPage.h"
#include "app/CShellState.h"
#include "app/ScreenProtocol.h"
#include "bench/LoggedInFrame.h"
#include "bench/QtBenchmarks.h"
#include "classcontext/CClassContext.h"
#include "classdata/CTermViewpointResults.h"
#include "platform/print/PdfPrinterSystem.h"
#include "platform/ui/Notifications.h"
#include "records/data/TermViewpointComputation.h"
#include "records/views/IndRepMiniReport.h"
#include "records/views/IndividualViewIds.h"
#include "records/views/MiniReportIds.h"
#include "reports/engine/CExReport.h"

#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using records::views::IndRepMiniReport;
namespace ids = records::views;

struct PrintsEverySheet final : reports::ReportHost {
    int PrintCopies() const override { return 1; }
    int CurrentSheet() const override { return 0; }
};

// The frame with the full class logged into and the card screen open on the personal-report page, the range
// 1 to 45 chosen.
struct CardScreen : bench::LoggedInFrame {
    std::unique_ptr<IndRepMiniReport> screen;
    CardScreen() {
        if (!error.isEmpty()) {
            return;
        }
        records::InstallTermViewpointComputation();
        classcontext::CClassContext& context = frame->ClassContext();
        for (int i = 0; i < classcontext::kSubjectSelections; ++i) {
            context.screen().values.SetSubjectSelected(classcontext::kMiniReportSelection, i, i < 5);
        }
        screen = std::make_unique<IndRepMiniReport>(context);
        screen->setParent(frame->ShellState().mainMenu()->page(classcontext::MainMenuPage::PersonReport));
        if (!screen->create()) {
            error = u"the card screen cannot be made"_qs;
            return;
        }
        screen->send(app::WM_SCREEN_INIT);
        screen->notifyCommand(ids::kRangeRadio, platform::ui::BN_CLICKED);
        screen->setItemText(ids::kFromEdit, u"1"_qs);
        screen->notifyCommand(ids::kFromEdit, platform::ui::EN_KILLFOCUS);
        screen->setItemText(ids::kToEdit, u"45"_qs);
        screen->notifyCommand(ids::kToEdit, platform::ui::EN_KILLFOCUS);
    }
    ~CardScreen() {
        screen.reset();
        classdata::InstallTermViewpointComputation({});
    }
    void chooseMaterial(int index) {
        auto* combo = screen->itemAs<QComboBox>(records::views::minireport::kMaterialCombo);
        combo->setCurrentIndex(index);
        screen->notifyCommand(records::views::minireport::kMaterialCombo, platform::ui::CBN_SELCHANGE);
    }
    // Every output page built and printed in one job, as the preview prints; the sheets printed.
    int printRange() {
        reports::CExReport& report = *screen->report();
        reports::CReportBook& book = *report.book();
        if (!screen->CollectOutputPages()) {
            return 0;
        }
        std::vector<reports::ReportPrintItem> items;
        for (const int page : book.outputPages) {
            if (screen->BuildReportPage(page) != 0) {
                continue;
            }
            report.SetCurrentPage(page, false);
            const int sheets = report.Paginate();
            for (int s = 0; s < sheets; ++s) {
                items.push_back({page, s, 0, 0});
            }
        }
        for (size_t i = 0; i < items.size(); ++i) {
            items[i].sheetCount = static_cast<int>(items.size());
            items[i].runningNumber = static_cast<int>(i) + 1;
        }
        book.printItems = std::move(items);
        PrintsEverySheet host;
        report.SetHost(&host);
        report.PrintJob();
        report.SetHost(nullptr);
        report.SetCurrentPage(0, false);
        return static_cast<int>(book.printItems.size());
    }
};

void PrintCards(benchmark::State& state) {
    QTemporaryDir folder;
    platform::print::PdfPrinterSystem printer(folder.path());
    platform::print::installPrinterSystem(&printer);
    CardScreen cards;
    if (!cards.error.isEmpty()) {
        state.SkipWithError(cards.error.toUtf8().constData());
        platform::print::installPrinterSystem(nullptr);
        return;
    }
    cards.chooseMaterial(static_cast<int>(state.range(0)));
    int sheets = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Every pupil is read afresh, as after a change of the class's data.
        cards.screen->ReloadData();
        state.ResumeTiming();
        sheets = cards.printRange();
    }
    state.counters["sheets"] = sheets;
    state.counters["pdfs"] = static_cast<double>(QDir(folder.path()).entryList(QDir::Files).size());
    if (sheets < 45) {
        state.SkipWithError("fewer sheets than pupils");
    } else if (!cards.prompts.messages().empty()) {
        state.SkipWithError(("a screen asked: " + cards.prompts.messages().back().text).toUtf8().constData());
    } else {
        state.SetLabel(state.range(0) == 0 ? "unit card, two examples" : "radar card with opinions");
    }
    cards.screen.reset();
    platform::print::installPrinterSystem(nullptr);
}
// Material combo 0: the unit card with two examples; 2: the radar card with opinions.
BENCHMARK(PrintCards)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    return bench::runQtBenchmarks(argc, argv);
}
