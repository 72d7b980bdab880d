#pragma once

#include "platform/print/DefaultPrinter.h"

#include <QPagedPaintDevice>
#include <QString>

#include <memory>
#include <optional>

class QWidget;

namespace platform::print {

// What the printer dialog gives back: the chosen printer with its page, and the number of copies.
struct PrinterChoice {
    PrinterSetup setup;
    int copies = 1;
};

// The printers the program prints on, and their dialogs. The program uses the system's printers; tests install a
// system of their own whose printer writes PDF files and whose dialogs they answer, so no test waits on a dialog.
class PrinterSystem {
public:
    virtual ~PrinterSystem() = default;

    // The default printer's name; nullopt when none is installed, an ordinary state.
    virtual std::optional<QString> DefaultPrinterName() = 0;
    // The printer's own page (paper and unprintable edges as the minimum margins) and the dots per inch it draws
    // at.
    virtual QPageLayout PrinterLayout(const QString& printer) = 0;
    virtual int Resolution(const QString& printer) = 0;
    // Chooses a printer, its orientation and the copies, offering no printing to a file; nullopt on cancel. The
    // chosen printer's paper comes with its page.
    virtual std::optional<PrinterChoice> ChoosePrinter(QWidget* parent, const PrinterSetup& setup, int copies) = 0;
    // Page set-up: paper, orientation and margins (the layout's margins, in millimetres), the printer kept;
    // nullopt on cancel.
    virtual std::optional<PrinterSetup> SetUpPage(QWidget* parent, const PrinterSetup& setup) = 0;
    // A device printing one job on the set-up's printer and page, its origin at the printable area's top-left;
    // every newPage starts a sheet and destroying it ends the job. Null when the printer cannot be opened.
    virtual std::unique_ptr<QPagedPaintDevice> OpenJob(const PrinterSetup& setup, const QString& title) = 0;
};

PrinterSystem& printerSystem();
// Installs another printer system (tests); nullptr brings back the system's printers.
void installPrinterSystem(PrinterSystem* system);

// The printers of the system (CUPS), with Qt's print and page set-up dialogs.
class SystemPrinters final : public PrinterSystem {
public:
    std::optional<QString> DefaultPrinterName() override;
    QPageLayout PrinterLayout(const QString& printer) override;
    int Resolution(const QString& printer) override;
    std::optional<PrinterChoice> ChoosePrinter(QWidget* parent, const PrinterSetup& setup, int copies) override;
    std::optional<PrinterSetup> SetUpPage(QWidget* parent, const PrinterSetup& setup) override;
    std::unique_ptr<QPagedPaintDevice> OpenJob(const PrinterSetup& setup, const QString& title) override;
};

}  // namespace platform::print
