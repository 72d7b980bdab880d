/*
 * Checks how a report gets its margins, paper size, fit zoom and print jobs from a printer whose
 * jobs land in files and whose dialogs are answered by callbacks. The tests install that printer
 * before they make a report, so the report finds it when it measures the paper. SetBook binds the
 * pages, the current page lays the margins out, and orientation, zoom and pagination build on
 * those margins. Stored margins are hundredths of a millimetre in the order left, top, right,
 * bottom, while SetMargins takes millimetres. PrintJob takes the number of copies from the host
 * and tells it when printing ends.
 */
#include "reports/engine/CExReport.h"
#include "tests/reports/engine/PdfTools.h"
#include "tests/reports/engine/ReportFixture.h"

#include <gtest/gtest.h>

using namespace reports;
using platform::print::PrinterChoice;
using platform::print::PrinterSetup;
using tests::InstalledPdfPrinter;
using tests::ReportFixture;

namespace {

// The report reads the copies from here at the start of a run, so a test can change the field
// between two runs without setting the host again. The ended count shows how often the report
// called back.
struct TestHost final : ReportHost {
    int PrintCopies() const override { return copies; }
    int CurrentSheet() const override { return sheet; }
    void PrintingEnded() override { ++ended; }
    int copies = 1;
    int sheet = 0;
    int ended = 0;
};

// A page of 8 columns of 30 mm and 8 rows of 40 mm; its break lists split it into 2 by 2 sheets.
void fourSheetPage(ReportFixture& f, int page) {
    CExReport& r = *f.report;
    for (int i = 0; i < 8; ++i) {
        r.book()->SetColumnWidth(page, i, 30);
        r.book()->SetRowHeight(page, i, 40);
        for (int j = 0; j < 8; ++j) {
            r.book()->SetCellText(page, i, j, QStringLiteral("P%1-%2-%3").arg(page).arg(i).arg(j));
        }
    }
    // A sheet takes four columns and four rows, 120 by 160 mm. That fits the 190 by 277 mm left on
    // portrait A4 by margins of 10 mm, so the break lists decide the sheets and not the paper.
    f.page(page).columnBreaks = {0, 4, 8};
    f.page(page).rowBreaks = {0, 4, 8};
    r.book()->RecalcPage(page);
}

}  // namespace

TEST(ReportPrint, MarginsAreLaidOutForThePage) {
    InstalledPdfPrinter printer;
    ReportFixture f;
    f.report->SetBook(&f.book, kPageView, kPortrait);
    EXPECT_EQ(f.report->margins(), (StoredMargins{1700, 1000, 1000, 1000}));
    f.report->SetOrientation(kLandscape);
    // The wide margin stays with its edge of the paper: 17 mm at the left in portrait is 17 mm at
    // the top once the sheet is turned.
    EXPECT_EQ(f.report->margins(), (StoredMargins{1000, 1700, 1000, 1000}));
    EXPECT_EQ(f.report->paperMm(), QSize(297, 210));

    f.report->SetOrientation(kPortrait);
    f.book.centre = true;
    for (int c = 0; c < 5; ++c) {
        f.report->book()->SetColumnWidth(0, c, 30);  // 150 mm wide
        f.report->book()->SetCellText(0, c, 0, u"x"_qs);
    }
    // Negative margins ask the report to work them out. Five columns of 30 mm leave 60 mm of the
    // 210 mm paper, and each side gets 29 mm, one less than half of that.
    f.report->SetMargins(-1, -1, -1, -1);
    EXPECT_EQ(f.report->margins().left, 2900);
    EXPECT_EQ(f.report->margins().right, 2900);
    f.report->SetMargins(12, 13, 14, 15);
    EXPECT_EQ(f.book.margins, (StoredMargins{1200, 1300, 1400, 1500})) << "margins given are kept with the book";
}

TEST(ReportPrint, APrinterWithUnprintableEdgesGivesThoseMarginsUntilAPageLaysThemOut) {
    InstalledPdfPrinter printer;
    printer.system.SetUnprintable(QMarginsF(5, 6, 5, 6));
    CReportBook book;
    CExReport report;
    report.SetBook(&book, kPageView, kPortrait);
    EXPECT_TRUE(report.UpdatePrinterMetrics());
    // A pixel at 600 dpi is 25.4 / 600 = 0.042 mm, about 4 of the stored units, so a tolerance of
    // 10 allows for two pixels of rounding.
    EXPECT_NEAR(report.unprintableMargins().left, 500, 10) << "to the printer's pixel";
    EXPECT_NEAR(report.unprintableMargins().top, 600, 10);
    EXPECT_NEAR(report.unprintableMargins().right, 500, 10);
    EXPECT_EQ(report.margins(), report.unprintableMargins()) << "no page yet: the printer's edges";
    EXPECT_EQ(report.printerResolution().dpiX, 600);
    report.SetBook(nullptr, kPageView, kPortrait);

    printer.system.SetInstalled(false);
    CExReport withoutPrinter;
    EXPECT_FALSE(withoutPrinter.UpdatePrinterMetrics());
}

// A printer with no window (a test's, a tool's) binds the book before any page is current: the first page made
// current lays the margins out, so the sheet does not start at the paper's corner.
TEST(ReportPrint, ABookBoundBeforeItsPagesGetsItsMarginsFromTheFirstPageShown) {
    InstalledPdfPrinter printer;
    CReportBook book;
    book.InsertPage(0);
    book.SetFontSlot(0, 105, 0);
    book.SetCellText(0, 0, 0, u"x"_qs);
    BookPrinter paper;
    paper.SetBook(&book, kPageView, kPortrait);
    EXPECT_EQ(paper.margins(), paper.unprintableMargins()) << "the printer's edges, until a page is shown";
    EXPECT_LT(paper.margins().left, 100);
    paper.SetCurrentPage(0, false);
    EXPECT_EQ(paper.margins(), (StoredMargins{1700, 1000, 1000, 1000}));
    paper.SetBook(nullptr, kPageView, kPortrait);
}

// Printer settings chosen for a portrait page and a report that turns the paper afterwards: the printable area is
// measured on the landscape paper, so nothing of a landscape sheet is clipped at the portrait paper's width.
TEST(ReportPrint, ChosenPrinterSettingsFollowTheOrientationTheReportAsks) {
    InstalledPdfPrinter printer;
    ReportFixture f;
    f.report->SetBook(&f.book, kPageView, kPortrait);
    // The dialog is accepted unchanged, which leaves the report holding a portrait setup when the
    // orientation is turned below.
    printer.system.OnChoosePrinter([](const PrinterSetup& shown, int) {
        return std::optional<PrinterChoice>(PrinterChoice{shown, 1});
    });
    ASSERT_EQ(f.report->PrinterSetup(nullptr), 1);
    ASSERT_EQ(f.report->orientation(), kPortrait);
    f.report->SetOrientation(kLandscape);
    ASSERT_TRUE(f.report->UpdatePrinterMetrics());
    const StoredMargins edges = f.report->unprintableMargins();
    // The PDF printer has no unprintable edges: a pixel of rounding at most.
    for (const int edge : {edges.left, edges.top, edges.right, edges.bottom}) {
        EXPECT_NEAR(edge, 0, 20);
    }
}

TEST(ReportPrint, FitZoomUsesThePageAndTheMargins) {
    InstalledPdfPrinter printer;
    ReportFixture f;
    f.report->SetBook(&f.book, kPageView, kPortrait);
    for (int c = 0; c < 3; ++c) {
        f.report->book()->SetColumnWidth(0, c, 100);
        f.report->book()->SetCellText(0, c, 0, u"x"_qs);
    }
    f.report->book()->SetRowHeight(0, 0, 100);
    f.report->book()->RecalcPage(0);
    f.report->SetMargins(10, 10, 10, 10);
    // The three columns are 300 mm wide and the margins leave 190 mm, a ratio of 63.3 percent. At
    // 62 the page is 186 mm wide and still fits one sheet, as Paginate confirms below.
    EXPECT_EQ(f.report->CalcFitZoom(kFitPrinter, 1), 62);
    // This second argument does not measure the page: the answer is the argument less 1000.
    EXPECT_EQ(f.report->CalcFitZoom(kFitPrinter, 1102), 102);
    f.report->SetPrintZoom(62);
    EXPECT_EQ(f.report->Paginate(), 1);
    EXPECT_TRUE(f.report->IsSingleSheetPage());
}

// PrintJob writes a separate file for each copy the host asks for, and a file holds the whole list
// of print items. Paginate counts the sheets of the current page, GetSheetCount those of both
// pages.
TEST(ReportPrint, EveryCopyIsAJobOfAllItemsAndTheStampsNumberTheJob) {
    InstalledPdfPrinter printer;
    ReportFixture f(2);
    TestHost host;
    host.copies = 2;
    f.report->SetHost(&host);
    f.report->SetBook(&f.book, kPageView, kPortrait);
    f.report->SetPrintDateAndPageNumber(false, true);
    for (int p = 0; p < 2; ++p) {
        fourSheetPage(f, p);
        f.report->book()->AddOutputPage(p);
    }
    f.report->SetCurrentPage(0, true);
    f.report->SetMargins(10, 10, 10, 10);
    ASSERT_EQ(f.report->Paginate(), 4);
    EXPECT_EQ(f.report->GetSheetCount(), 8);
    // Sheets are numbered from 0 through both pages, so 0 to 3 belong to page 0 and 4 to 7 to page
    // 1.
    EXPECT_EQ(f.report->PageOfSheet(5), 1);
    EXPECT_EQ(f.report->FirstSheetOfPage(1), 4);
    for (int s = 0; s < 8; ++s) {
        // An item holds the page, the sheet within that page, the total for the job and the
        // sheet's number counted from 1. For s = 5 that is page 1, sheet 1, 8 in total, number 6.
        f.book.printItems.push_back({s / 4, s % 4, 8, s + 1});
    }
    EXPECT_EQ(f.report->PrintJob(), 1);
    ASSERT_EQ(printer.system.jobFiles().size(), 2u) << "one job per copy";
    // The host hears of the end once per copy, not once per call of PrintJob.
    EXPECT_EQ(host.ended, 2);
    tests::keepOutput(printer.system.jobFiles().front(), QStringLiteral("eight-sheets.pdf"));
    const QString text = tests::pdfText(printer.system.jobFiles().front());
    for (int n = 1; n <= 8; ++n) {
        EXPECT_TRUE(tests::hasStamp(text, n, 8)) << n;
    }
    EXPECT_TRUE(text.contains(u"P1-7-7"_qs));
    EXPECT_EQ(tests::pdfPageCount(printer.system.jobFiles().back()), 8);

    // A job of three sheets of the same report counts three.
    f.book.printItems = {{0, 1, 3, 1}, {0, 2, 3, 2}, {1, 0, 3, 3}};
    host.copies = 1;
    f.report->PrintJob();
    const QString three = tests::pdfText(printer.system.jobFiles().back());
    EXPECT_TRUE(tests::hasStamp(three, 3, 3));
    EXPECT_FALSE(tests::hasStamp(three, 1, 1));

    host.copies = 0;
    EXPECT_EQ(f.report->PrintJob(), 0);
    f.book.printItems.clear();
    host.copies = 1;
    f.report->PrintJob();
    // Two files came from the two copies and one from the three sheets. Neither the run of no
    // copies nor the run without items added a fourth.
    EXPECT_EQ(printer.system.jobFiles().size(), 3u) << "a run without items reaches no printer";
    // The host is declared after the fixture and is destroyed first, so the report has to let go
    // of it here. Without a host there is no count of copies, and PrintJob returns 0.
    f.report->SetHost(nullptr);
    EXPECT_EQ(f.report->PrintJob(), 0);
}

TEST(ReportPrint, ThePrinterDialogTurnsThePaperAndItsMargins) {
    InstalledPdfPrinter printer;
    ReportFixture f;
    f.report->SetBook(&f.book, kPageView, kPortrait);
    f.report->SetMargins(17, 10, 11, 12);
    printer.system.OnChoosePrinter([](const PrinterSetup& shown, int copies) {
        EXPECT_EQ(copies, 1);
        EXPECT_EQ(shown.layout.orientation(), QPageLayout::Portrait);
        PrinterSetup chosen = shown;
        chosen.layout.setOrientation(QPageLayout::Landscape);
        return std::optional<PrinterChoice>(PrinterChoice{chosen, 3});
    });
    EXPECT_EQ(f.report->PrinterSetup(nullptr), 1);
    EXPECT_EQ(f.report->orientation(), kLandscape);
    EXPECT_EQ(f.book.orientation, kLandscape);
    EXPECT_EQ(f.report->copies(), 3);
    EXPECT_EQ(f.report->paperMm(), QSize(297, 210)) << "the paper of the chosen printer's page";
    // The margins turn clockwise with the paper: the left 17 becomes the top, the top 10 the
    // right, the right 11 the bottom and the bottom 12 the left.
    EXPECT_EQ(f.report->margins(), (StoredMargins{1200, 1700, 1000, 1100}));

    // With no callback the dialog gives no choice, which PrinterSetup reports as 0. The dialog
    // still counts as shown, hence two below.
    printer.system.OnChoosePrinter({});
    EXPECT_EQ(f.report->PrinterSetup(nullptr), 0) << "cancelled";
    EXPECT_EQ(printer.system.printerDialogs(), 2);
}

TEST(ReportPrint, PageSetupSetsTheControlsMarginsOnly) {
    InstalledPdfPrinter printer;
    ReportFixture f;
    f.report->SetBook(&f.book, kPageView, kPortrait);
    printer.system.OnSetUpPage([](const PrinterSetup& shown) {
        PrinterSetup chosen = shown;
        chosen.layout.setMargins(QMarginsF(20, 15, 12, 18));
        return std::optional<PrinterSetup>(chosen);
    });
    EXPECT_EQ(f.report->PageSetup(nullptr), 1);
    EXPECT_EQ(f.report->margins(), (StoredMargins{2000, 1500, 1200, 1800}));
    // SetMargins writes through to the book, as the first test shows. Margins from the page setup
    // dialog stay in the control, so the book's remain unset.
    EXPECT_FALSE(f.book.margins.isSet()) << "the book keeps its own";
    EXPECT_EQ(printer.system.pageSetupDialogs(), 1);
}
