#pragma once

#include "reports/engine/CReportPage.h"

#include <QString>

#include <array>
#include <memory>
#include <vector>

namespace reports {

// A font slot of the book: the drawing side builds its fonts from this definition.
struct ReportFontSlot {
    int size = 0;  // tenths of a point
    bool created = false;
    int style = 0;  // kSlotBold, kSlotFirstFace
    QString face;   // empty: a face from the settings
};

// One printed sheet of the current page: its body block (end exclusive); titles and tail rows come with it.
struct ReportSheetSlice {
    int firstColumn = 0;
    int firstRow = 0;
    int endColumn = 0;
    int endRow = 0;

    bool operator==(const ReportSheetSlice&) const = default;
};

// One sheet of a print job.
struct ReportPrintItem {
    int page = 0;           // in the book's page array
    int sheet = 0;          // in that page's printed sheets
    int sheetCount = 0;     // sheets of the job
    int runningNumber = 0;  // from 1

    bool operator==(const ReportPrintItem&) const = default;
};

// Margins in hundredths of a millimetre; all -1 = not set.
struct StoredMargins {
    int left = -1;
    int top = -1;
    int right = -1;
    int bottom = -1;

    bool isSet() const { return left != -1 && top != -1 && right != -1 && bottom != -1; }
    bool operator==(const StoredMargins&) const = default;
};

// A report: its pages, shared font slots, print options and the lists printing and export work from. The owner
// of the report definition (or the screen) makes it, attaches it to a report control and destroys it after
// detaching it; the control never owns it.
struct CReportBook {
    CReportBook();
    ~CReportBook();
    CReportBook(const CReportBook&) = delete;
    CReportBook& operator=(const CReportBook&) = delete;

    std::vector<std::unique_ptr<CReportPage>> pages;
    StoredMargins margins;
    int sheetsAcross = 0;  // of the last pagination; -1 while it runs or after it failed
    int sheetsDown = 0;
    int orientation = kPortrait;
    bool printDate = false;  // the report asks for the print date
    bool printPageNumber = false;
    bool centre = false;
    int currentPage = 0;
    std::array<ReportFontSlot, kFontSlots> fontSlots{};
    int exportDefaultSlot = 0;  // the workbook writers' default font slot
    std::vector<ReportSheetSlice> printedSheets;
    std::vector<int> outputPages;  // preview, printing and export take these pages, in this order
    std::vector<ReportPrintItem> printItems;

    // The print preview's choice for the date a report asks for (its check box); on outside a preview.
    bool printDateNow = true;

    // The date is printed: the report asks for it and the preview lets it.
    bool datePrinted() const { return printDate && printDateNow; }
    int pageCount() const { return static_cast<int>(pages.size()); }
    CReportPage* pageAt(int page) const;
};

}  // namespace reports
