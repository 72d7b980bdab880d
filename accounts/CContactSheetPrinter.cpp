#include "accounts/CContactSheetPrinter.h"

#include "accounts/ContactSheetData.h"
#include "platform/ui/Dialog.h"

#include <algorithm>

namespace accounts {

namespace {

constexpr int kFullZoom = 100;
// The fit that keeps both the width and the height of the page on the paper.
constexpr int kFitWhole = 1;

}  // namespace

CContactSheetPrinter::~CContactSheetPrinter() = default;

void CContactSheetPrinter::Create(platform::ui::Dialog& parent) {
    m_parent = &parent;
    reports::UseFrameTextRules(m_printer);
    m_definition = std::make_unique<CReportContactSheet>(m_book, reports::ReportSource{m_noClass}, &m_printer);
    // The sheet is only printed, so the printer stays on the paper's view.
    m_printer.SetBook(&m_book, reports::kPageView, reports::kPortrait);
}

bool CContactSheetPrinter::LoadClass(const QString& archive) {
    const std::optional<ContactSheetTexts> texts = accounts::ReadContactSheetTexts(archive);
    if (!texts) {
        return false;
    }
    SetTexts(*texts);
    return true;
}

void CContactSheetPrinter::SetTexts(const ContactSheetTexts& texts) {
    if (m_definition) {
        m_definition->SetData(texts);
    }
}

void CContactSheetPrinter::Print() {
    if (!m_definition) {
        return;
    }
    reports::BookPrinter& report = m_printer;
    m_book.ClearOutputPages();
    m_definition->BuildPage(0);
    m_book.AddOutputPage(0);
    report.SetCurrentPage(0, true);
    report.SetPrintZoom(kFullZoom);
    report.SetCopies(m_copies);
    if (report.PrinterSetup(m_parent) == 0) {
        return;
    }
    m_copies = std::max(report.copies(), 1);
    // The sheet is one page to fill in and send: on a paper or an orientation it does not fit at full size it is
    // printed smaller, whole, instead of being cut at the paper's edge.
    report.SetPrintZoom(std::min(kFullZoom, report.CalcFitZoom(reports::kFitPrinter, kFitWhole)));
    m_book.printItems.clear();
    for (const int page : m_book.outputPages) {
        m_book.printItems.push_back({page, 0, 1, 1});
    }
    report.UpdatePrinterMetrics();
    for (int copy = 0; copy < m_copies; ++copy) {
        report.PrintItems();
    }
}

std::unique_ptr<CContactSheetPrinter> MakeContactSheetPrinter(platform::ui::Dialog& parent) {
    auto printer = std::make_unique<CContactSheetPrinter>();
    printer->Create(parent);
    return printer;
}

}  // namespace accounts
