// The book a printer works on, the page it shows, and the fonts and line-break lists it lays text out with.
#include "reports/engine/BookPrinter.h"

#include "classcontext/CClassContext.h"
#include "common/CConfig.h"

namespace reports {

BookPrinter::BookPrinter() {
    m_margins = {kDefaultMarginHundredths, kDefaultMarginHundredths, kDefaultMarginHundredths,
                 kDefaultMarginHundredths};
}

BookPrinter::~BookPrinter() = default;

void BookPrinter::SetBook(CReportBook* book, int viewMode, int orientation) {
    resetPrinterSettings();
    m_dimmed = false;
    InvalidateLayout();
    {
        const std::lock_guard lock(m_bookLock);
        m_book = book;
    }
    // Any value other than kLandscape counts as portrait.
    m_orientation = orientation == kLandscape ? kLandscape : kPortrait;
    if (m_book) {
        m_book->orientation = m_orientation;
    }
    m_paperMm = m_orientation == kLandscape ? QSize(kA4LongMm, kA4ShortMm) : QSize(kA4ShortMm, kA4LongMm);
    m_viewMode = viewMode;
    // Comes after the book, orientation and paper size are set, because the margins are laid out
    // from the new state.
    recomputeMargins();
    // The page number is carried over from before the binding, so the new book may have no such
    // page; then no sizes are converted.
    if (CReportPage* page = m_book ? m_book->pageAt(m_currentPage) : nullptr) {
        convertSizes(*page, m_screenScale);
    }
    m_bookAttached = true;
    BookBound();
}

// Unlike SetBook, this keeps the orientation, paper size, margins, dimming and printer settings as
// they were.
void BookPrinter::AttachBook(CReportBook* book) {
    const std::lock_guard lock(m_bookLock);
    m_book = book;
    InvalidateLayout();
}

int BookPrinter::SetOrientation(int orientation) {
    if (!m_book) {
        return 0;
    }
    m_orientation = orientation == kLandscape ? kLandscape : kPortrait;
    m_book->SetOrientation(m_orientation);
    m_paperMm = m_orientation == kLandscape ? QSize(kA4LongMm, kA4ShortMm) : QSize(kA4ShortMm, kA4LongMm);
    recomputeMargins();
    return 1;
}

int BookPrinter::SetPrintDateAndPageNumber(bool printDate, bool pageNumber) {
    if (!m_book) {
        return 0;
    }
    m_book->SetPrintDateAndPageNumber(printDate, pageNumber);
    recomputeMargins();
    return 1;
}

int BookPrinter::SetCurrentPage(int page, bool relayout) {
    InvalidateLayout();
    m_currentPage = page;
    if (m_book) {
        m_book->SetCurrentPage(page);
    }
    // Margins put off because the book had no page yet are laid out now that the requested page
    // exists.
    if (m_marginsAwaitPage && m_book && m_book->pageAt(page)) {
        recomputeMargins();
    }
    if (relayout) {
        PageShown(page);
    }
    if (m_book) {
        m_book->RecalcPage(page);
    }
    return 1;
}

void BookPrinter::SetDimmed(bool dimmed) {
    if (m_dimmed != dimmed) {
        m_dimmed = dimmed;
        Repaint();
    }
}

void BookPrinter::SetLineBreakLists(const QString& head, const QString& end) {
    m_lineBreakHead = head;
    m_lineBreakEnd = end;
}

// A list that was set wins even when it is empty; the settings are read only while none has been
// set.
QString BookPrinter::noBeginList() const {
    return m_lineBreakHead ? *m_lineBreakHead : common::GetConfig().lineBreakHead();
}

QString BookPrinter::noEndList() const {
    return m_lineBreakEnd ? *m_lineBreakEnd : common::GetConfig().lineBreakEnd();
}

int BookPrinter::GetLineBreakClass(const QString& character) const {
    // Needed because QString::contains finds an empty string in any list, which would give class
    // 1.
    if (character.isEmpty()) {
        return 0;
    }
    // The first list is tested first, so a character in both lists gets 1. The match is by
    // substring: a text of two characters is found only where they stand side by side in the list.
    if (noBeginList().contains(character)) {
        return 1;
    }
    if (noEndList().contains(character)) {
        return 2;
    }
    return 0;
}

platform::paint::VerticalTextLists BookPrinter::verticalTextLists() const {
    if (m_verticalLists) {
        return *m_verticalLists;
    }
    const common::CConfig& config = common::GetConfig();
    return {config.verticalRotate(), config.verticalPos(), config.verticalVert()};
}

// Without a class context this is false.
bool BookPrinter::classFixedPitch() const {
    return m_classContext && m_classContext->fixedPitchReports();
}

}  // namespace reports
