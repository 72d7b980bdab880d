// The mini report cards of a full class (45 pupils, every subject, a year of scores) printed to a PDF file as the
// teacher prints them: the range 1 to 45 chosen on the card screen, its print preview opened (which fits the card to
// the paper's width) and 印刷 pressed. The preview builds every pupil's card from data loaded afresh, paginates it as
// it shows it and prints it. Goal: under 2 s for the unit card (two opinion examples) and for the radar card with
// opinions.

#include "app/CMainBase.h"
#include "app/CMainView.h"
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
#include "reports/engine/CPrintPreviewDlg.h"
#include "reports/engine/PrintPreviewIds.h"
#include "tests/support/ProgramFrame.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using records::views::IndRepMiniReport;
namespace ids = records::views;

// How long the preview may take to show and settle before the benchmark gives up.
constexpr int kPreviewWaitMs = 30000;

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
    // The preview opened from the screen's button, shown and its delayed zoom and sheet steps run; nullptr when it
    // did not show.
    reports::CPrintPreviewDlg* openPreview() {
        if (!tests::PressButton(*screen, ids::kPreviewButton)) {
            return nullptr;
        }
        auto* preview = dynamic_cast<reports::CPrintPreviewDlg*>(frame->mainView()->previewPanel());
        if (!preview) {
            return nullptr;
        }
        const QDeadlineTimer deadline(kPreviewWaitMs);
        const auto settled = [&] {
            return preview->isVisible() && !preview->isTimerActive(reports::preview::kPreviewZoomTimer) &&
                   !preview->isTimerActive(reports::preview::kPrintZoomTimer) &&
                   !preview->isTimerActive(reports::preview::kSheetTimer);
        };
        while (!settled() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return settled() ? preview : nullptr;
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
    int previewSheets = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Every pupil is read afresh, as after a change of the class's data.
        cards.screen->ReloadData();
        reports::CPrintPreviewDlg* preview = cards.openPreview();
        if (!preview) {
            state.SkipWithError("the print preview did not show");
            break;
        }
        previewSheets = preview->report()->GetSheetCount();
        state.ResumeTiming();
        preview->OnPrint();
        state.PauseTiming();
        sheets = static_cast<int>(preview->boundBook()->printItems.size());
        preview->OnClose();
        tests::SettleEvents();
        state.ResumeTiming();
    }
    state.counters["sheets"] = sheets;
    state.counters["pdfs"] = static_cast<double>(QDir(folder.path()).entryList(QDir::Files).size());
    // At the preview's zoom a card is one sheet across and one or more down: at least a sheet per pupil, and as many
    // as the preview said.
    if (sheets != previewSheets) {
        state.SkipWithError(
            u"%1 sheets printed where the preview showed %2"_qs.arg(sheets).arg(previewSheets).toUtf8().constData());
    } else if (sheets < 45) {
        state.SkipWithError(u"%1 sheets for 45 pupils"_qs.arg(sheets).toUtf8().constData());
    } else if (!cards.prompts.messages().empty()) {
        state.SkipWithError(("a screen asked: " + cards.prompts.messages().back().text).toUtf8().constData());
    } else {
        state.SetLabel(state.range(0) == 0 ? "unit card, two examples" : "radar card with opinions");
    }
    cards.screen.reset();
    platform::print::installPrinterSystem(nullptr);
}
// Material combo 0: the unit card with two examples; 2: the radar card with opinions.
BENCHMARK(PrintCards)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::runQtBenchmarks(argc, argv);
}
