#include "moral/screens/MoralSheetPrinting.h"

#include "reports/book/CReportBook.h"
#include "reports/book/ReportConstants.h"
#include "reports/engine/BookPrinter.h"

#include <algorithm>

namespace moral::screens {

namespace {

// Margins as the printer settings hold them.
constexpr double kStoredMargin = -1;

}  // namespace

bool PrintOutputPagesLandscape(reports::BookPrinter& report) {
    reports::CReportBook* book = report.book();
    if (!book || book->outputPages.empty()) {
        return false;
    }
    report.SetOrientation(reports::kLandscape);
    report.SetMargins(kStoredMargin, kStoredMargin, kStoredMargin, kStoredMargin);
    // The whole page onto one sheet of paper.
    constexpr int kWholePage = 1;
    report.UpdatePrinterMetrics();
    // One zoom for the job: the one that fits the largest page (a list of more than 45 pupils is taller than the
    // graph page shown), so that no page runs off its sheet.
    const std::vector<int> pages = book->outputPages;
    const int shown = report.currentPage();
    int zoom = 0;
    for (const int page : pages) {
        report.SetCurrentPage(page, false);
        const int fit = report.CalcFitZoom(reports::kFitPrinter, kWholePage);
        zoom = zoom == 0 ? fit : std::min(zoom, fit);
    }
    report.SetCurrentPage(shown, false);
    report.SetPrintZoom(zoom);
    book->printItems.clear();
    for (size_t i = 0; i < pages.size(); ++i) {
        book->printItems.push_back({pages[i], 0, static_cast<int>(pages.size()), static_cast<int>(i) + 1});
    }
    return report.PrintJob() == 1;
}

}  // namespace moral::screens
