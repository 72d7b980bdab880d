#include "platform/print/PrinterSystem.h"

#include <QAbstractPrintDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace platform::print {

namespace {

PrinterSystem* g_installed = nullptr;

QPrinterInfo infoOf(const QString& name) {
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    return info.isNull() ? QPrinterInfo::defaultPrinter() : info;
}

// A printer on the set-up's page.
std::unique_ptr<QPrinter> printerFor(const PrinterSetup& setup) {
    auto printer = std::make_unique<QPrinter>(infoOf(setup.printerName), QPrinter::HighResolution);
    printer->setFullPage(false);
    QPageLayout layout = setup.layout.isValid() ? setup.layout : printer->pageLayout();
    layout.setMinimumMargins(printer->pageLayout().minimumMargins());
    printer->setPageLayout(layout);
    return printer;
}

PrinterSetup setupOf(const QPrinter& printer) {
    return PrinterSetup{printer.printerName(), printer.pageLayout()};
}

}  // namespace

PrinterSystem& printerSystem() {
    static SystemPrinters system;
    return g_installed ? *g_installed : system;
}

void installPrinterSystem(PrinterSystem* system) {
    g_installed = system;
}

std::optional<QString> SystemPrinters::DefaultPrinterName() {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        return std::nullopt;
    }
    return info.printerName();
}

QPageLayout SystemPrinters::PrinterLayout(const QString& printer) {
    QPrinter device(infoOf(printer), QPrinter::HighResolution);
    QPageLayout layout = device.pageLayout();
    layout.setMargins(layout.minimumMargins());
    return layout;
}

int SystemPrinters::Resolution(const QString& printer) {
    return QPrinter(infoOf(printer), QPrinter::HighResolution).resolution();
}

std::optional<PrinterChoice> SystemPrinters::ChoosePrinter(QWidget* parent, const PrinterSetup& setup, int copies) {
    const auto printer = printerFor(setup);
    printer->setCopyCount(std::max(copies, 1));
    printer->setCollateCopies(copies > 1);
    QPrintDialog dialog(printer.get(), parent);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return PrinterChoice{setupOf(*printer), printer->copyCount()};
}

std::optional<PrinterSetup> SystemPrinters::SetUpPage(QWidget* parent, const PrinterSetup& setup) {
    const auto printer = printerFor(setup);
    QPageSetupDialog dialog(printer.get(), parent);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return setupOf(*printer);
}

std::unique_ptr<QPagedPaintDevice> SystemPrinters::OpenJob(const PrinterSetup& setup, const QString& title) {
    auto printer = printerFor(setup);
    QPageLayout layout = printer->pageLayout();
    layout.setMargins(layout.minimumMargins());
    printer->setPageLayout(layout);
    printer->setDocName(title);
    printer->setCopyCount(1);
    if (!printer->isValid()) {
        return nullptr;
    }
    return printer;
}

}  // namespace platform::print
