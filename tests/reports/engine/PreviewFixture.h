#pragma once

#include "app/CMainFrame.h"
#include "app/CMainView.h"
#include "app/PrintPreviewPanel.h"
#include "classdata/DocumentAccess.h"
#include "common/CConfig.h"
#include "common/RunMode.h"
#include "controls/CExStatusBar.h"
#include "platform/fs/ProgramFolder.h"
#include "platform/ui/ControlClasses.h"
#include "program/FrameServicesMaker.h"
#include "program/ProgramScreens.h"
#include "reports/engine/CExReport.h"
#include "reports/engine/CPrintPreviewDlg.h"
#include "tests/reports/engine/ReportFixture.h"
#include "tests/support/TempFolder.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace tests {

// How a stand-in report screen fills page k of its book.
using PageBuilder = std::function<void(reports::CExReport& control, int page)>;

// A page of 8 columns of 30 mm and 8 rows of 40 mm (4 sheets on A4 portrait), or with more blocks: columns of
// `across` blocks of four and `down` blocks of four rows. Each cell shows its page, column and row.
inline PageBuilder sheetsPage(int across = 2, int down = 2) {
    return [across, down](reports::CExReport& r, int page) {
        using namespace reports;
        r.book()->ResetPage(page);
        r.book()->SetFontSlot(0, 105, 0);
        CReportPage* p = r.book()->GetPage(page);
        for (int c = 0; c < 4 * across; ++c) {
            r.book()->SetColumnWidth(page, c, 30);
            for (int row = 0; row < 4 * down; ++row) {
                r.book()->SetRowHeight(page, row, 40);
                r.book()->SetCellText(page, c, row, QStringLiteral("P%1-%2-%3").arg(page).arg(c).arg(row));
                r.book()->SetCellBorder(page, c, row, kSideTop | kSideLeft | kSideRight | kSideBottom, kBorderThin);
            }
        }
        for (int b = 0; b <= across; ++b) {
            p->columnBreaks.push_back(4 * b);
        }
        for (int b = 0; b <= down; ++b) {
            p->rowBreaks.push_back(4 * b);
        }
        r.book()->RecalcPage(page);
    };
}

// A report screen as the preview meets it: it builds the pages of its book when asked, through a report control of
// its own, and hears that the preview has closed. A page it is told to refuse is answered with 1.
class StandInScreen final : public QWidget, public reports::ReportOwner {
public:
    StandInScreen(reports::CReportBook& book, int outputPages, PageBuilder builder) : m_builder(std::move(builder)) {
        control.SetBook(&book, reports::kSheetView, reports::kPortrait);
        // Every page is there from the start, so that pages built in any order keep their places.
        for (int p = 0; p < outputPages; ++p) {
            control.book()->InsertPage(p);
            control.book()->AddOutputPage(p);
        }
        BuildReportPage(0);
        requested.clear();
        control.SetCurrentPage(0, false);
    }
    ~StandInScreen() override { control.SetBook(nullptr, reports::kSheetView, reports::kPortrait); }

    int BuildReportPage(int page) override {
        requested.push_back(page);
        if (refused.count(page)) {
            return 1;
        }
        m_builder(control, page);
        return 0;
    }
    void PrintPreviewClosed() override { ++closed; }
    void DrawReportGraph(const reports::ReportGraphDrawRequest& request) override {
        if (drawGraph) {
            drawGraph(request);
        }
    }

    reports::CExReport control;
    std::vector<int> requested;
    std::set<int> refused;
    int closed = 0;
    std::function<void(const reports::ReportGraphDrawRequest&)> drawGraph;

private:
    PageBuilder m_builder;
};

// A main frame of the program in its main view, with the print preview the program installs and a PDF printer.
class PreviewTest : public testing::Test {
protected:
    void SetUp() override {
        platform::fs::overrideProgramFolder(m_program.path());
        m_program.write("config.ini", "[SCALE]\nPRINT=200\nVIEW=500\n[K_FONT]\nHEAD=、。ー\n");
        common::GetConfig().Load();
        common::runMode() = common::RunMode{};
        if (!platform::ui::isControlClassRegistered(u"EXREPORT"_qs)) {
            platform::ui::registerControlClass(u"EXREPORT"_qs, platform::ui::createPlaceholderWindow);
        }
        program::RegisterProgramScreens();
        frame = std::make_unique<app::CMainFrame>();
        classdata::InstallOpenClassContext(&frame->ClassContext());
        frame->InstallServices(program::MakeFrameServices());
        ASSERT_TRUE(frame->Create());
        frame->SwitchView(app::kMainView);
        frame->show();
        view = frame->mainView();
        ASSERT_NE(view, nullptr);
        preview = dynamic_cast<reports::CPrintPreviewDlg*>(view->previewPanel());
        ASSERT_NE(preview, nullptr);
    }
    void TearDown() override {
        screen.reset();
        classdata::InstallOpenClassContext(nullptr);
        frame.reset();
        app::InstallPrintPreviewFactory({});
        platform::fs::overrideProgramFolder({});
        common::runMode() = common::RunMode{};
        common::GetConfig().Load();
    }

    // A report of the output pages, built by the stand-in screen, and shown in the preview; printed at 100 percent
    // unless the option says otherwise.
    int show(int outputPages, PageBuilder builder = sheetsPage(), int option = 3) {
        screen = std::make_unique<StandInScreen>(book, outputPages, std::move(builder));
        const int shown = view->ShowPrintPreview(true, &book, screen.get(), option);
        QCoreApplication::processEvents();
        return shown;
    }

    // Waits until the preview's deferred timers have run.
    void settle() {
        for (int id : {12, 13, 14}) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !preview->isTimerActive(id); }, 2000)) << "timer " << id;
        }
    }

    QString status() const { return frame->GetStatusBar()->GetPaneText(0); }

    TempFolder m_program;
    InstalledPdfPrinter printer;
    reports::CReportBook book;
    std::unique_ptr<StandInScreen> screen;
    std::unique_ptr<app::CMainFrame> frame;
    app::CMainView* view = nullptr;
    reports::CPrintPreviewDlg* preview = nullptr;
};

}  // namespace tests
