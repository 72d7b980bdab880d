// The book's pages, output pages and page set-up.
#include "reports/book/CReportBook.h"

#include "platform/text/WholeCharacters.h"
#include "reports/book/PageRecalc.h"
#include "reports/book/ReportBookMessages.h"
#include "reports/book/ReportTexts.h"

#include <algorithm>

namespace reports {

CReportBook::CReportBook() = default;
CReportBook::~CReportBook() = default;

// Never reports a missing page; GetPage is the variant that tells the user.
CReportPage* CReportBook::pageAt(int page) const {
    return page >= 0 && page < pageCount() ? pages[static_cast<size_t>(page)].get() : nullptr;
}

int CReportBook::InsertPage(int index, const std::optional<QString>& name) {
    if (index < 0) {
        return -1;
    }
    // The default name uses the place actually taken: index 9 in a book of 3 pages inserts at 3
    // and is numbered 3.
    const int at = std::min(index, pageCount());
    auto page = std::make_unique<CReportPage>();
    page->sheetName = name ? platform::text::leftWholeCharacters(*name, kSheetNameLimit)
                           : QString::fromUtf16(kUnnamedSheetFormat).arg(at);
    pages.insert(pages.begin() + at, std::move(page));
    moved();
    return at;
}

// The page number comes back even when no such page exists, so the result does not show whether a
// name was set.
int CReportBook::SetSheetName(int page, const std::optional<QString>& name) {
    if (CReportPage* p = pageAt(page)) {
        p->sheetName = name ? platform::text::leftWholeCharacters(*name, kSheetNameLimit)
                            : QString::fromUtf16(kDefaultSheetFormat).arg(page);
    }
    return page;
}

int CReportBook::DeletePage(int page) {
    if (page < 0 || page >= pageCount()) {
        return -1;
    }
    pages.erase(pages.begin() + page);
    // The output pages and the current page keep naming the pages they named.
    std::vector<int> kept;
    for (int output : outputPages) {
        if (output != page) {
            // Deleting page 2 turns the output list 0, 2, 3 into 0, 2: the entry for the deleted
            // page goes and 3 moves down. Order and repeated entries are kept.
            kept.push_back(output > page ? output - 1 : output);
        }
    }
    outputPages = std::move(kept);
    if (currentPage > page) {
        --currentPage;
    }
    // If the current page was the deleted last one, the new last page takes over. An emptied book
    // gets 0 rather than -1, so currentPage can name a page that does not exist.
    currentPage = std::max(0, std::min(currentPage, pageCount() - 1));
    moved();
    return page;
}

int CReportBook::ResetPage(int page) {
    if (page < 0) {
        return -1;
    }
    if (page >= pageCount()) {
        return InsertPage(page);
    }
    auto fresh = std::make_unique<CReportPage>();
    fresh->sheetName = QString::fromUtf16(kUnnamedSheetFormat).arg(page);
    // The old page is destroyed here, so pointers to it or its cells must not be kept across a
    // reset. A name given through SetSheetName is lost too and has to be set again.
    pages[static_cast<size_t>(page)] = std::move(fresh);
    moved();
    return page;
}

CReportPage* CReportBook::GetPage(int page) {
    if (page < 0) {
        return nullptr;
    }
    CReportPage* p = pageAt(page);
    if (!p) {
        bookmessages::tellStop(kPageMissingMessage);
    }
    return p;
}

int CReportBook::SetPageLimits(int lastBodyColumn, int lastBodyRow) {
    // Null when the book has no pages, as currentPage is 0 even then.
    CReportPage* p = pageAt(currentPage);
    if (!p) {
        return 0;
    }
    p->lastBodyColumn = lastBodyColumn;
    p->lastBodyRow = lastBodyRow;
    return 1;
}

int CReportBook::RecalcPage(int page) {
    CReportPage* p = pageAt(page);
    if (!p) {
        return 0;
    }
    recalcPage(*p);
    return 1;
}

int CReportBook::AddOutputPage(int page) {
    // The number is not checked against the pages, and adding a page twice lists it twice.
    outputPages.push_back(page);
    return 1;
}

int CReportBook::ClearOutputPages() {
    outputPages.clear();
    return 1;
}

int CReportBook::SetOrientation(int value) {
    // Any value other than kLandscape counts as portrait.
    orientation = value == kLandscape ? kLandscape : kPortrait;
    changed = true;
    return 1;
}

int CReportBook::SetPrintDateAndPageNumber(bool date, bool pageNumber) {
    // Neither the changed flag nor the revision moves, so a view has to be told separately, as
    // CReportBase does by laying out the margins again.
    printDate = date;
    printPageNumber = pageNumber;
    return 1;
}

int CReportBook::SetMargins(double left, double top, double right, double bottom) {
    if (left == -1 && top == -1 && right == -1 && bottom == -1) {
        return 1;
    }
    // The cast cuts instead of rounding: 12.348 mm is stored as 1234.
    const auto hundredths = [](double mm) { return static_cast<int>(mm * 100); };
    margins = {hundredths(left), hundredths(top), hundredths(right), hundredths(bottom)};
    return 1;
}

}  // namespace reports
