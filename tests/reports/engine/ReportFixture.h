#pragma once

#include "reports/engine/CExReport.h"
#include "tests/support/QtPrinters.h"

#include <memory>

namespace tests {

// A report control with a book of its own attached in sheet view, one font slot defined and pages made.
struct ReportFixture {
    explicit ReportFixture(int pages = 1) {
        report = std::make_unique<reports::CExReport>();
        report->resize(600, 400);
        report->SetBook(&book, reports::kSheetView, reports::kPortrait);
        report->SetFontSlot(0, 105, 0);
        for (int p = 0; p < pages; ++p) {
            report->InsertPage(p);
        }
        report->SetCurrentPage(0, false);
        report->SetChanged(false);
    }
    ~ReportFixture() { report->SetBook(nullptr, reports::kSheetView, reports::kPortrait); }

    reports::CReportPage& page(int index = 0) { return *book.pages[static_cast<size_t>(index)]; }
    reports::CReportCell* cell(int column, int row, int p = 0) { return page(p).cellAt(column, row); }

    reports::CReportBook book;
    std::unique_ptr<reports::CExReport> report;
};

}  // namespace tests
