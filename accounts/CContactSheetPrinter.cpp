#include "accounts/CContactSheetPrinter.h"

#include "accounts/ContactSheetData.h"
#include "platform/ui/Dialog.h"
#include "reports/engine/CExReport.h"

#include <algorithm>

namespace accounts {

namespace {

// The hidden report placeholder of the login screens.
constexpr int kContactSheetPlaceholder = 10195;
constexpr int kFullZoom = 100;

}  // namespace

CContactSheetPrinter::~CContactSheetPrinter() {
    if (m_control) {
        m_control->SetBook(nullptr, reports::kPageView, reports::kPortrait);
    }
}

bool CContactSheetPrinter::Create(platform::ui::Dialog& parent) {
    m_parent = &parent;
    m_control = new reports::CExReport(&parent);
    if (!m_control->Create(kContactSheetPlaceholder, &parent)) {
        delete m_control;
        m_control = nullptr;
        return false;
    }
    m_control->hide();
    m_definition = std::make_unique<CReportContactSheet>(m_book, reports::ReportSource{m_noClass}, m_control);
    // The sheet is only printed, so the control stays on the paper's view.
    m_control->SetBook(&m_book, reports::kPageView, reports::kPortrait);
    return true;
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
    reports::CExReport& report = *m_control;
    m_book.ClearOutputPages();
    m_definition->BuildPage(0);
    m_book.AddOutputPage(0);
    report.SetCurrentPage(0, true);
    report.SetZoom(kFullZoom);
    report.SetPrintZoom(kFullZoom);
    report.SetCopies(m_copies);
    if (report.PrinterSetup(m_parent) == 0) {
        return;
    }
    report.Refresh();
    m_copies = std::max(report.copies(), 1);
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
    if (!printer->Create(parent)) {
        return nullptr;
    }
    return printer;
}

}  // namespace accounts
