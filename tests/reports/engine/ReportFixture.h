#pragma once

#include "classcontext/CClassContext.h"
#include "platform/print/PdfPrinterSystem.h"
#include "platform/ui/ControlClasses.h"
#include "platform/ui/Dialog.h"
#include "reports/book/ReportSource.h"
#include "reports/engine/CExReport.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestOutput.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace tests {

// What the engine's own tests hand a report definition: no class is open, absences are left out.
inline reports::ReportSource NoClassSource() {
    static const classcontext::CClassContext noClass;
    return reports::ReportSource{noClass};
}

// The dialog of the tests that hosts a report control (100) with a vertical (101) and a horizontal (102) scroll
// bar.
inline constexpr int kHostDialog = 9951;
inline constexpr int kHostReport = 100;
inline constexpr int kHostVerticalBar = 101;
inline constexpr int kHostHorizontalBar = 102;

// A report control with a book of its own attached in sheet view, one font slot defined and pages made.
struct ReportFixture {
    explicit ReportFixture(int pages = 1) {
        report = std::make_unique<reports::CExReport>();
        report->resize(600, 400);
        attach(pages);
    }
    ~ReportFixture() {
        if (report) {
            report->SetBook(nullptr, reports::kSheetView, reports::kPortrait);
        }
    }

    void attach(int pages, int viewMode = reports::kSheetView) {
        report->SetBook(&book, viewMode, reports::kPortrait);
        report->book()->SetFontSlot(0, 105, 0);
        for (int p = 0; p < pages; ++p) {
            report->book()->InsertPage(p);
        }
        report->SetCurrentPage(0, false);
        report->book()->SetChanged(false);
    }

    reports::CReportPage& page(int index = 0) { return *book.pages[static_cast<size_t>(index)]; }
    reports::CReportCell* cell(int column, int row, int p = 0) { return page(p).cellAt(column, row); }

    reports::CReportBook book;
    std::unique_ptr<reports::CExReport> report;
};

// A report control in the hosting dialog, driving its scroll bars.
struct HostedReport : ReportFixture {
    explicit HostedReport(int pages = 1, int viewMode = reports::kSheetView) : ReportFixture(0) {
        if (!platform::ui::isControlClassRegistered(u"EXREPORT"_qs)) {
            platform::ui::registerControlClass(u"EXREPORT"_qs, platform::ui::createPlaceholderWindow);
        }
        dialog = std::make_unique<platform::ui::Dialog>(kHostDialog, platform::ui::WindowKind::Screen);
        dialog->create();
        report->Create(kHostReport, dialog.get());
        report->SetScrollBars(kHostVerticalBar, kHostHorizontalBar);
        report->SetBook(nullptr, reports::kSheetView, reports::kPortrait);
        book.pages.clear();
        attach(pages, viewMode);
    }
    ~HostedReport() {
        report->SetBook(nullptr, reports::kSheetView, reports::kPortrait);
        report.release();  // the dialog owns it now
    }

    std::unique_ptr<platform::ui::Dialog> dialog;
};

// A PDF printer installed as the system's printer while it lives; its jobs go to a folder of their own.
struct InstalledPdfPrinter {
    explicit InstalledPdfPrinter(int resolution = platform::print::PdfPrinterSystem::kDefaultResolution)
        : system(folder.path(), resolution) {
        platform::print::installPrinterSystem(&system);
    }
    ~InstalledPdfPrinter() { platform::print::installPrinterSystem(nullptr); }

    QTemporaryDir folder;
    platform::print::PdfPrinterSystem system;
};

// Queues the book's output pages for one print job as the print preview queues them: each page built by its owner,
// made current and split into its sheets, the sheets numbered over the job. False when the owner could not build
// a page.
inline bool QueueOutputPages(reports::BookPrinter& paper, reports::ReportOwner& owner) {
    reports::CReportBook& book = *paper.book();
    std::vector<reports::ReportPrintItem> items;
    for (const int page : book.outputPages) {
        if (owner.BuildReportPage(page) != 0) {
            return false;
        }
        paper.SetCurrentPage(page, false);
        const int sheets = std::max(paper.Paginate(), 1);
        for (int s = 0; s < sheets; ++s) {
            items.push_back({page, s, 0, 0});
        }
    }
    for (size_t i = 0; i < items.size(); ++i) {
        items[i].sheetCount = static_cast<int>(items.size());
        items[i].runningNumber = static_cast<int>(i) + 1;
    }
    book.printItems = std::move(items);
    return true;
}

// Saves a picture a test made under build/test-output/reports_engine, for a person to look at.
inline void saveOutput(const QImage& image, const QString& name) {
    image.save(testOutputFolder(QStringLiteral("reports_engine")) + u'/' + name + QStringLiteral(".png"));
}

// Copies a file a test made (a printed PDF) under build/test-output/reports_engine.
inline void keepOutput(const QString& file, const QString& name) {
    const QString target = testOutputFolder(QStringLiteral("reports_engine")) + u'/' + name;
    QFile::remove(target);
    QFile::copy(file, target);
}

// The smallest rectangle holding every pixel of the area that the test holds.
inline QRect pixelsWhere(const QImage& image, const QRect& area, const std::function<bool(QColor)>& test) {
    QRect box;
    const QRect clipped = area & image.rect();
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            if (test(image.pixelColor(x, y))) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

inline bool isDark(QColor c) {
    return c.lightness() < 100;
}

}  // namespace tests
