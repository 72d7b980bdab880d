#include "reports/engine/CReportBook.h"

namespace reports {

CReportBook::CReportBook() = default;
CReportBook::~CReportBook() = default;

CReportPage* CReportBook::pageAt(int page) const {
    return page >= 0 && page < pageCount() ? pages[static_cast<size_t>(page)].get() : nullptr;
}

}  // namespace reports
