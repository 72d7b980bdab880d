// Printing from the preview: the job of the chosen range, the page and printer set-up, and the seal mode that
// takes the frame pictures off the label sheets while they print.
#include "classcontext/CClassContext.h"
#include "classdata/DisplayTables.h"
#include "reports/engine/CExReport.h"
#include "reports/engine/CPrintPreviewDlg.h"
#include "reports/engine/PrintPreviewIds.h"
#include "reports/engine/SealFrames.h"

namespace reports {

using namespace preview;

void CPrintPreviewDlg::OnPrint() {
    if (!m_report || !m_book) {
        return;
    }
    m_book->printItems.clear();
    if (m_sealMode) {
        takeOffSealFrames(false);
    }
    const int first = std::min(m_rangeFirst, m_rangeLast);
    const int last = std::max(m_rangeFirst, m_rangeLast);
    const int perPage = sheetsPerPage();
    std::vector<ReportPrintItem> items;
    for (int sheet = first; sheet <= last; ++sheet) {
        const size_t position = static_cast<size_t>(perPage > 0 ? sheet / perPage : sheet);
        if (position >= m_book->outputPages.size()) {
            continue;
        }
        const int page = m_book->outputPages[position];
        if (RequestPage(page) == 0) {
            items.push_back({page, perPage > 0 ? sheet % perPage : 0, 0, 0});
        }
    }
    // The job counts the sheets it prints: a page its owner could not build is left out of the count too.
    for (size_t i = 0; i < items.size(); ++i) {
        items[i].sheetCount = static_cast<int>(items.size());
        items[i].runningNumber = static_cast<int>(i) + 1;
    }
    m_book->printItems = std::move(items);
    m_report->PrintJob();
    if (m_sealMode) {
        takeOffSealFrames(true);
    }
}

void CPrintPreviewDlg::OnPageSetup() {
    if (!m_report) {
        return;
    }
    m_report->PageSetup(this);
    EnableControls(false);
    m_report->Refresh();
    m_appliedPrintZoom = -1;
    onPrintModeChanged();
    onPreviewModeChanged();
}

void CPrintPreviewDlg::OnPrinterSetup() {
    if (!m_report) {
        return;
    }
    m_report->SetCopies(m_copies);
    m_report->PrinterSetup(this);
    EnableControls(false);
    m_report->Refresh();
    m_copies = std::clamp(m_report->copies(), 1, kMostCopies);
    m_writing = true;
    setItemText(kCopiesEdit, QString::number(m_copies));
    m_writing = false;
    m_appliedPrintZoom = -1;
    onPrintModeChanged();
    onPreviewModeChanged();
}

void CPrintPreviewDlg::takeOffSealFrames(bool putBack) {
    // The seal settings are the open class's, as the report control was given it.
    const classcontext::CClassContext* context = m_report ? m_report->classContext() : nullptr;
    if (!context) {
        return;
    }
    SealLayout layout = sealLayoutOf(context->screen().values);
    layout.sealCount = m_sealCount;
    for (const SealFrame& f : sealFrames(layout)) {
        if (!m_book || !m_book->pageAt(f.page)) {
            continue;
        }
        if (putBack) {
            m_book->AddCellImage(f.page, f.column, f.row, classdata::StuffImagePath(f.picture), false);
        } else {
            m_book->RemoveCellObject(f.page, f.column, f.row);
        }
    }
}

}  // namespace reports
