#include "platform/print/PdfPrinterSystem.h"

#include <QDir>
#include <QPrinter>

namespace platform::print {

PdfPrinterSystem::PdfPrinterSystem(QString folder, int resolution)
    : m_folder(std::move(folder)), m_resolution(resolution) {}

QString PdfPrinterSystem::printerName() {
    return QStringLiteral("PDF");
}

std::optional<QString> PdfPrinterSystem::DefaultPrinterName() {
    if (!m_installed) {
        return std::nullopt;
    }
    return printerName();
}

QPageLayout PdfPrinterSystem::PrinterLayout(const QString&) {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, m_unprintable, QPageLayout::Millimeter,
                       m_unprintable);
}

int PdfPrinterSystem::Resolution(const QString&) {
    return m_resolution;
}

std::optional<PrinterChoice> PdfPrinterSystem::ChoosePrinter(QWidget*, const PrinterSetup& setup, int copies) {
    ++m_printerDialogs;
    return m_choosePrinter ? m_choosePrinter(setup, copies) : std::nullopt;
}

std::optional<PrinterSetup> PdfPrinterSystem::SetUpPage(QWidget*, const PrinterSetup& setup) {
    ++m_pageSetupDialogs;
    return m_setUpPage ? m_setUpPage(setup) : std::nullopt;
}

std::unique_ptr<QPagedPaintDevice> PdfPrinterSystem::OpenJob(const PrinterSetup& setup, const QString& title) {
    if (!m_installed) {
        return nullptr;
    }
    const QString file = QDir(m_folder).filePath(
        QStringLiteral("job-%1.pdf").arg(static_cast<int>(m_jobFiles.size()) + 1, 2, 10, QLatin1Char('0')));
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(file);
    printer->setResolution(m_resolution);
    printer->setFullPage(false);
    QPageLayout layout = setup.layout.isValid() ? setup.layout : PrinterLayout(setup.printerName);
    // Drawing starts at the printable area, as on a printer with unprintable edges.
    layout.setMinimumMargins(m_unprintable);
    layout.setMargins(m_unprintable);
    printer->setPageLayout(layout);
    printer->setDocName(title);
    m_jobFiles.push_back(file);
    return printer;
}

}  // namespace platform::print
