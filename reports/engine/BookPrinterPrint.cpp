// Putting the report on paper: the printer's metrics, the margins, the print zoom, pagination into printed sheets,
// the printer and page set-up dialogs and the print run over the book's print items.
#include "app/CShellState.h"
#include "platform/paint/PaintContext.h"
#include "platform/print/PrinterSystem.h"
#include "platform/ui/AppMessageBox.h"
#include "reports/engine/BookPrinter.h"
#include "reports/engine/PrintLayout.h"

#include <QPainter>

#include <cmath>

namespace reports {

using platform::print::DefaultPrinterPage;
using PrinterRecord = platform::print::PrinterSetup;

namespace {

// Keeps the zoom above zero, so a request for 0 percent still leaves a usable scale.
constexpr double kMinimumPrintZoom = 0.001;
// An inch is 25.4 mm, and margins are kept in hundredths of a millimetre.
constexpr double kHundredthsPerInch = 2540.0;

bool isLandscape(const QPageLayout& layout) {
    return layout.orientation() == QPageLayout::Landscape;
}

// Whole millimetres, rounded to the nearest. fullRect follows the orientation, so a landscape A4
// layout gives 297 by 210.
QSize paperOf(const QPageLayout& layout) {
    const QSizeF mm = layout.fullRect(QPageLayout::Millimeter).size();
    return QSize(static_cast<int>(std::lround(mm.width())), static_cast<int>(std::lround(mm.height())));
}

}  // namespace

// The program's shell state holds the printer when there is one; otherwise this object keeps its
// own copy. The two readers below choose by the same test, so they find what was stored here.
void BookPrinter::storeApplicationPrinter(const DefaultPrinterPage& page) {
    if (app::CShellState* shell = app::GetShellState()) {
        shell->SetPrinter(page);
    } else {
        m_detachedPrinter = page;
    }
}

std::optional<PrinterRecord> BookPrinter::applicationPrinterSetup() const {
    if (const app::CShellState* shell = app::GetShellState()) {
        return shell->printerSetup();
    }
    return m_detachedPrinter ? std::optional<PrinterRecord>(m_detachedPrinter->setup) : std::nullopt;
}

platform::print::PrinterPageMetrics BookPrinter::applicationPrinterPage() const {
    if (const app::CShellState* shell = app::GetShellState()) {
        return shell->printerPage();
    }
    return m_detachedPrinter ? m_detachedPrinter->metrics : platform::print::PrinterPageMetrics{};
}

// Drops only this control's own choice. The printer already stored for the application stays in
// use until the next query replaces it.
void BookPrinter::resetPrinterSettings() {
    m_ownSettings.reset();
}

// Brings the metrics, the scale and the unprintable edges into line with the current printer and
// orientation. On false the earlier values are left as they were.
bool BookPrinter::UpdatePrinterMetrics() {
    const bool landscape = m_orientation == kLandscape;
    const std::optional<PrinterRecord> current = applicationPrinterSetup();
    // The printer is queried only when none is stored or its orientation differs. Another printer
    // with the same orientation is not noticed here, so the dialogs store theirs themselves.
    if (!current || isLandscape(current->layout) != landscape) {
        const auto page =
            platform::print::queryDefaultPrinterPage(landscape, m_ownSettings ? &*m_ownSettings : nullptr);
        if (!page) {
            return false;
        }
        storeApplicationPrinter(*page);
    }
    m_printerPage = applicationPrinterPage();
    m_printerScale.Set(m_printerPage.dotsPerInchX, m_printerPage.dotsPerInchY);
    // Converts dots to hundredths of a millimetre, cutting the fraction: 100 dots at 600 dpi give
    // 423, or 4.23 mm. A resolution of zero is replaced so that the division holds.
    const auto hundredths = [](int dots, int dpi) {
        return static_cast<int>(dots * kHundredthsPerInch / (dpi == 0 ? ResolutionScale::kFallbackDpi : dpi));
    };
    m_unprintable.left = hundredths(m_printerPage.offsetX, m_printerScale.dpiX);
    m_unprintable.top = hundredths(m_printerPage.offsetY, m_printerScale.dpiY);
    // The right edge is what remains of the paper: 210 mm wide, with 20150 printable and 423 on
    // the left, leaves 427. The paper must therefore have the same orientation as the metrics.
    m_unprintable.right =
        m_paperMm.width() * 100 - hundredths(m_printerPage.printableWidth, m_printerScale.dpiX) - m_unprintable.left;
    m_unprintable.bottom =
        m_paperMm.height() * 100 - hundredths(m_printerPage.printableHeight, m_printerScale.dpiY) - m_unprintable.top;
    // The unprintable edges serve as margins only until others are determined; later calls leave
    // m_margins alone.
    if (!m_marginsDetermined) {
        m_margins = m_unprintable;
        m_marginsDetermined = true;
    }
    return true;
}

// Takes millimetres. Four values of -1 ask for automatic margins: the book's stored ones if set,
// else defaults computed from the current page. The first metrics update is needed because those
// defaults use m_unprintable.
int BookPrinter::SetMargins(double left, double top, double right, double bottom) {
    UpdatePrinterMetrics();
    const CReportPage* page = m_book ? m_book->pageAt(m_currentPage) : nullptr;
    if (left != -1 || top != -1 || right != -1 || bottom != -1) {
        const auto hundredths = [](double mm) { return static_cast<int>(mm * 100); };
        m_margins = {hundredths(left), hundredths(top), hundredths(right), hundredths(bottom)};
        m_marginsDetermined = true;
        if (m_book) {
            // Kept in the book as well, so a later automatic call finds these values before it
            // computes defaults.
            m_book->margins = m_margins;
        }
    } else if (m_book && m_book->margins.isSet()) {
        m_margins = m_book->margins;
        m_marginsDetermined = true;
    } else if (page) {
        const PaperSpace space{m_paperMm, m_margins, m_book->printPageNumber, m_book->datePrinted(), m_printZoom};
        m_margins = defaultMargins(page->widthMm(0, page->lastUsedColumn), page->heightMm(0, page->lastUsedRow), space,
                                   m_orientation == kLandscape, m_book->centre, m_unprintable);
        m_marginsDetermined = true;
    } else {
        m_marginsDetermined = false;
    }
    // Without a page to lay them out for, the first page shown lays them out.
    m_marginsAwaitPage = !m_marginsDetermined && m_book;
    // Must come after m_marginsAwaitPage is worked out: this call turns m_marginsDetermined on
    // when it is still off, and the wait for a page would be lost.
    UpdatePrinterMetrics();
    // The program lays out at 96 dots per inch whatever the display.
    m_screenScale.Set(ResolutionScale::kScreenDpi, ResolutionScale::kScreenDpi);
    InvalidateLayout();
    return 1;
}

// 150 percent is stored as 1.5. The zoom changes how much fits on a sheet, so the sheets are
// divided anew; the result of that is not passed on.
int BookPrinter::SetPrintZoom(int percent) {
    m_printZoom = std::max(percent / 100.0, kMinimumPrintZoom);
    InvalidateLayout();
    Paginate();
    return 1;
}

// For the printer, the current page's used area is fitted to the paper, with 100 when there is no
// page. For any other target, the whole paper is fitted to the view.
int BookPrinter::CalcFitZoom(int target, int mode) {
    if (target == kFitPrinter) {
        const CReportPage* page = m_book ? m_book->pageAt(m_currentPage) : nullptr;
        if (!page) {
            return 100;
        }
        PaperSpace space{m_paperMm, m_margins, m_book->printPageNumber, m_book->datePrinted(), m_printZoom};
        return printFitZoom(page->widthMm(0, page->lastUsedColumn), page->heightMm(0, page->lastUsedRow), space, mode);
    }
    const double paperWidth = m_paperMm.width() * m_screenScale.dotsPerMmX;
    const double paperHeight = m_paperMm.height() * m_screenScale.dotsPerMmY;
    // These are ratios of paper to view, and the larger one is the tighter fit. At 96 dpi, paper
    // of 210 by 297 mm in a view of 1000 by 700 gives about 0.79 and 1.60, so modes 1 and 2 return
    // 62 and mode 3 returns 125. The lower limit of 1 avoids dividing by zero before the view has
    // a size.
    const double across = paperWidth / std::max(viewSize().width(), 1);
    const double down = paperHeight / std::max(viewSize().height(), 1);
    switch (mode) {
        case 1:
            return static_cast<int>(std::trunc(100 / std::max(across, down)));
        case 2:
            return static_cast<int>(std::trunc(100 / down));
        case 3:
            return static_cast<int>(std::trunc(100 / across));
        default:
            return 100;
    }
}

// A page is divided only when it has breaks in both directions. Without a page the answer is
// false, so false alone does not prove that there are several sheets.
bool BookPrinter::IsSingleSheetPage() const {
    const CReportPage* page = m_book ? m_book->pageAt(m_currentPage) : nullptr;
    return page && (page->rowBreaks.empty() || page->columnBreaks.empty());
}

// Divides the current page into sheets and records the result in the book. A positive return is
// success; a missing book, a missing page and a failed division each return their own code.
int BookPrinter::Paginate() {
    if (!m_book) {
        return kPaginateNoBook;
    }
    CReportPage* page = m_book->pageAt(m_currentPage);
    if (!page) {
        return kPaginateBadPage;
    }
    if (IsSingleSheetPage()) {
        // A sheet list left from an earlier page would split this one.
        m_book->printedSheets.clear();
        m_book->sheetsAcross = 1;
        m_book->sheetsDown = 1;
        return 1;
    }
    m_book->printedSheets.clear();
    // The -1 pair marks the book as not paginated. It stays if the division below fails, and
    // GetSheetCount then returns -2.
    m_book->sheetsAcross = -1;
    m_book->sheetsDown = -1;
    const PaperSpace space{m_paperMm, m_margins, m_book->printPageNumber, m_book->datePrinted(), m_printZoom};
    Pagination result = paginate(*page, space);
    if (result.result > 0) {
        m_book->printedSheets = std::move(result.sheets);
        m_book->sheetsAcross = result.across;
        m_book->sheetsDown = result.down;
    }
    InvalidateLayout();
    return result.result;
}

// Negative values are states, not counts: -1 without a book, -2 before a successful pagination.
// Otherwise the current page's division is taken for every output page: 2 across, 3 down and 4
// pages make 24.
int BookPrinter::GetSheetCount() const {
    if (!m_book) {
        return -1;
    }
    if (m_book->sheetsAcross == -1 && m_book->sheetsDown == -1) {
        return -2;
    }
    return m_book->sheetsAcross * m_book->sheetsDown * static_cast<int>(m_book->outputPages.size());
}

// With 6 sheets to a page, page 2 starts at sheet 12. An empty sheet list means one sheet per
// page, so the number passes through unchanged.
int BookPrinter::FirstSheetOfPage(int page) const {
    const int perPage = m_book ? static_cast<int>(m_book->printedSheets.size()) : 0;
    return perPage > 0 ? page * perPage : page;
}

// The reverse of FirstSheetOfPage: with 6 sheets to a page, sheets 12 to 17 all give page 2.
int BookPrinter::PageOfSheet(int sheet) const {
    if (!m_book) {
        return 0;
    }
    const int perPage = static_cast<int>(m_book->printedSheets.size());
    return perPage > 0 ? sheet / perPage : sheet;
}

// The page number is kept both here and in the book, and the two are set together. PageShown comes
// last, when the new state is complete.
void BookPrinter::ShowPageOfSheet(int sheet) {
    const int page = PageOfSheet(sheet);
    m_currentPage = page;
    if (m_book) {
        m_book->currentPage = page;
    }
    InvalidateLayout();
    PageShown(page);
}

// ---- the printer and page set-up dialogs

namespace {

// The page a set-up dialog starts from: the control's paper, orientation and margins.
PrinterRecord setupToShow(const std::optional<PrinterRecord>& own, const std::optional<PrinterRecord>& program,
                          QSize paperMm, bool landscape, const StoredMargins& margins) {
    // This control's own settings win over the program's printer; with neither, a blank record is
    // filled in below.
    PrinterRecord setup = own ? *own : program.value_or(PrinterRecord{});
    if (setup.printerName.isEmpty()) {
        setup.printerName = platform::print::printerSystem().DefaultPrinterName().value_or(QString());
    }
    // The size is always given upright and the orientation separately, because QPageLayout swaps
    // the sides itself for landscape. Paper of 297 by 210 goes in as 210 by 297.
    const QSizeF portrait(std::min(paperMm.width(), paperMm.height()), std::max(paperMm.width(), paperMm.height()));
    setup.layout = QPageLayout(
        QPageSize(portrait, QPageSize::Millimeter), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
        QMarginsF(margins.left / 100.0, margins.top / 100.0, margins.right / 100.0, margins.bottom / 100.0),
        QPageLayout::Millimeter);
    return setup;
}

}  // namespace

// Returns 1 when a printer was chosen and 0 otherwise; the settings change only in the first case.
int BookPrinter::PrinterSetup(QWidget* parent) {
    const bool wasLandscape = m_orientation == kLandscape;
    const auto choice = platform::print::printerSystem().ChoosePrinter(
        parent, setupToShow(m_ownSettings, applicationPrinterSetup(), m_paperMm, wasLandscape, m_margins), m_copies);
    if (choice) {
        m_ownSettings = choice->setup;
        m_copies = std::max(choice->copies, 1);
        const bool landscape = isLandscape(choice->setup.layout);
        m_orientation = landscape ? kLandscape : kPortrait;
        if (m_book) {
            m_book->orientation = m_orientation;
        }
        // Margins turn with the paper only when the orientation really changed; turning them on
        // every choice would move them each time.
        if (landscape != wasLandscape) {
            m_margins = rotateMargins(m_margins, landscape);
        }
        // The chosen printer's page gives the paper; no page set-up needs to run for it.
        m_paperMm = paperOf(choice->setup.layout);
        // Queried here explicitly, because UpdatePrinterMetrics asks only when the orientation
        // differs and would keep the old metrics for a new printer with the same orientation.
        if (const auto page = platform::print::queryDefaultPrinterPage(landscape, &*m_ownSettings)) {
            storeApplicationPrinter(*page);
        }
        UpdatePrinterMetrics();
        InvalidateLayout();
    }
    Paginate();
    return choice ? 1 : 0;
}

// Unlike PrinterSetup, the margins come from the dialog's own layout, so they are not rotated when
// the orientation changes.
int BookPrinter::PageSetup(QWidget* parent) {
    const auto setup = platform::print::printerSystem().SetUpPage(
        parent,
        setupToShow(m_ownSettings, applicationPrinterSetup(), m_paperMm, m_orientation == kLandscape, m_margins));
    if (setup) {
        const QMarginsF mm = setup->layout.margins(QPageLayout::Millimeter);
        // Rounded rather than cut, so that a small floating-point error does not lose a hundredth:
        // 12.7 mm is stored as 1270.
        m_margins = {static_cast<int>(std::lround(mm.left() * 100)), static_cast<int>(std::lround(mm.top() * 100)),
                     static_cast<int>(std::lround(mm.right() * 100)), static_cast<int>(std::lround(mm.bottom() * 100))};
        // Set before UpdatePrinterMetrics runs, which would otherwise replace the chosen margins
        // with the unprintable edges.
        m_marginsDetermined = true;
        m_ownSettings = *setup;
        const bool landscape = isLandscape(setup->layout);
        m_orientation = landscape ? kLandscape : kPortrait;
        if (m_book) {
            m_book->orientation = m_orientation;
        }
        m_paperMm = paperOf(setup->layout);
        // Stored directly for the same reason as in PrinterSetup: a change of printer alone would
        // not cause a query.
        if (const auto page = platform::print::queryDefaultPrinterPage(landscape, &*m_ownSettings)) {
            storeApplicationPrinter(*page);
        }
        UpdatePrinterMetrics();
        InvalidateLayout();
    }
    Paginate();
    return setup ? 1 : 0;
}

// ---- printing

int BookPrinter::PrintJob() {
    if (!m_book || !m_host) {
        return 0;
    }
    const int copies = m_host->PrintCopies();
    if (copies < 1) {
        return 0;
    }
    for (int copy = 0; copy < copies; ++copy) {
        PrintItems();
    }
    return 1;
}

bool BookPrinter::PrintItems() {
    // Tested in this order so that the printer is not queried when there is nothing to print.
    if (!m_book || m_book->printItems.empty() || !UpdatePrinterMetrics()) {
        return false;
    }
    // The job gets zero margins because layoutPrintPage places the table by m_margins itself.
    platform::print::PrinterSetup setup = setupToShow(m_ownSettings, applicationPrinterSetup(), m_paperMm,
                                                      m_orientation == kLandscape, StoredMargins{0, 0, 0, 0});
    if (m_ownSettings) {
        setup.printerName = m_ownSettings->printerName;
    }
    const auto device = platform::print::printerSystem().OpenJob(setup, platform::ui::applicationTitle());
    if (!device) {
        return false;
    }
    // Declared after the device, so on every way out the painter is destroyed before the device it
    // paints on.
    QPainter painter(device.get());
    if (!painter.isActive()) {
        return false;
    }
    {
        // Held for the whole run, so the book stays the same from the first item to the last.
        // DrawSheet takes the same lock again on this thread, so it has to be one that allows
        // this.
        const std::lock_guard lock(m_bookLock);
        // DrawSheet receives pointers into this copy, which stay valid whatever happens to the
        // book's own list.
        const std::vector<ReportPrintItem> items = m_book->printItems;
        for (size_t i = 0; i < items.size(); ++i) {
            // A new page is started between items only, so the job has no blank sheet in front or
            // at the end.
            if (i > 0) {
                device->newPage();
            }
            platform::paint::PaintContext pc(painter);
            DrawSheet(pc, kDrawPrinter, &items[i]);
        }
    }
    // Ended explicitly so that painting is finished before the host is told.
    painter.end();
    if (m_host) {
        m_host->PrintingEnded();
    }
    return true;
}

}  // namespace reports
