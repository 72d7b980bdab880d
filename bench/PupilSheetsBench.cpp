// The per-pupil diagnosis sheets of a full class (45 pupils, a year of scores of every tested subject) printed to
// PDF: each screen opened in the program's main frame after a login, the print range 1 to 45, every pupil's page
// built as the preview asks for it, then the job written by the PDF printer.

#include "app/CMainView.h"
#include "app/ScreenProtocol.h"
#include "app/ScreenRegistry.h"
#include "bench/LoggedInFrame.h"
#include "bench/QtBenchmarks.h"
#include "classcontext/CClassContext.h"
#include "platform/print/PdfPrinterSystem.h"
#include "platform/print/PrinterSystem.h"
#include "platform/ui/ControlClasses.h"
#include "platform/ui/Notifications.h"
#include "records/views/CViewIndBase.h"
#include "records/views/IndividualViewIds.h"
#include "reports/book/CReportBook.h"
#include "reports/book/ReportOwner.h"
#include "reports/engine/CExReport.h"
#include "tests/support/ProgramFrame.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kPupils = 45;

// Every printed sheet, one copy.
class PrintsEverySheet : public reports::ReportHost {
public:
    int PrintCopies() const override { return 1; }
    int CurrentSheet() const override { return 0; }
};

// The screen of the template, opened on the main view with the range of the whole class chosen.
std::unique_ptr<platform::ui::Dialog> OpenRangeScreen(bench::LoggedInFrame& f, platform::ui::Dialog& owner,
                                                      int templateId) {
    std::unique_ptr<platform::ui::Dialog> screen = app::MakeScreen(templateId, owner);
    if (!screen) {
        return nullptr;
    }
    screen->setParent(f.frame->mainView());
    if (!screen->create()) {
        return nullptr;
    }
    screen->send(app::WM_SCREEN_INIT);
    tests::PressButton(*screen, records::views::kRangeRadio);
    screen->setItemText(records::views::kFromEdit, u"1"_qs);
    screen->notifyCommand(records::views::kFromEdit, platform::ui::EN_KILLFOCUS);
    screen->setItemText(records::views::kToEdit, QString::number(kPupils));
    screen->notifyCommand(records::views::kToEdit, platform::ui::EN_KILLFOCUS);
    return screen;
}

// With TALLIARD_BENCH_KEEP naming a folder, the last job's PDF is kept there, so that what a change prints can be
// compared with what it printed before.
void keepLastJob(const platform::print::PdfPrinterSystem& printer, const QString& name) {
    const QString folder = qEnvironmentVariable("TALLIARD_BENCH_KEEP");
    if (folder.isEmpty() || printer.jobFiles().empty()) {
        return;
    }
    const QString target = QDir(folder).filePath(name + u".pdf"_qs);
    QFile::remove(target);
    QFile::copy(printer.jobFiles().back(), target);
}

void RangeToPdf(benchmark::State& state) {
    bench::LoggedInFrame* f = bench::SharedLoggedInFrame(state, true);
    if (!f) {
        return;
    }
    QTemporaryDir folder;
    platform::print::PdfPrinterSystem printer(folder.path());
    platform::print::installPrinterSystem(&printer);
    platform::ui::Dialog owner{static_cast<int>(state.range(0)), platform::ui::WindowKind::Screen};
    std::unique_ptr<platform::ui::Dialog> screen = OpenRangeScreen(*f, owner, static_cast<int>(state.range(0)));
    auto* view = dynamic_cast<records::views::CViewIndBase*>(screen.get());
    if (!view || !view->CollectOutputPages()) {
        state.SkipWithError("the screen cannot be opened");
        platform::print::installPrinterSystem(nullptr);
        return;
    }
    reports::CReportBook& book = *view->report()->book();
    const std::vector<int> pages = book.outputPages;
    PrintsEverySheet host;
    int sheets = 0;
    for (auto _ : state) {
        reports::CExReport paper;
        paper.SetHost(&host);
        paper.SetOwner(view);
        paper.SetBook(&book, reports::kPageView, book.orientation);
        book.printItems.clear();
        for (const int page : pages) {
            view->BuildReportPage(page);
            paper.SetCurrentPage(page, false);
            const int count = paper.Paginate();
            for (int s = 0; s < count; ++s) {
                book.printItems.push_back({page, s, 0, 0});
            }
        }
        sheets = static_cast<int>(book.printItems.size());
        for (int i = 0; i < sheets; ++i) {
            book.printItems[static_cast<size_t>(i)].sheetCount = sheets;
            book.printItems[static_cast<size_t>(i)].runningNumber = i + 1;
        }
        paper.PrintJob();
        paper.SetBook(nullptr, reports::kPageView, book.orientation);
    }
    state.counters["pages"] = static_cast<double>(pages.size());
    state.counters["sheets"] = sheets;
    keepLastJob(printer, u"sheets-"_qs + QString::number(state.range(0)));
    if (!f->prompts.messages().empty()) {
        state.SkipWithError(("a screen asked: " + f->prompts.messages().back().text).toUtf8().constData());
    }
    screen.reset();
    platform::print::installPrinterSystem(nullptr);
}
// 5172 the unit diagnosis, 5999 the viewpoint diagnosis, 8052 the viewpoint-by-unit list.
BENCHMARK(RangeToPdf)->ArgName("screen")->Arg(5172)->Arg(5999)->Arg(8052)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::runQtBenchmarks(argc, argv, [] { bench::sharedFrame().reset(); });
}
