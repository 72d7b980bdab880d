#include "platform/print/DefaultPrinter.h"

#include "platform/print/PrinterSystem.h"

namespace platform::print {

std::optional<DefaultPrinterPage> queryDefaultPrinterPage(bool landscape, const PrinterSetup* given) {
    PrinterSystem& system = printerSystem();
    const std::optional<QString> defaultName = system.DefaultPrinterName();
    if (!defaultName) {
        return std::nullopt;
    }
    const QString name = given && !given->printerName.isEmpty() ? given->printerName : *defaultName;
    const QPageLayout own = system.PrinterLayout(name);
    QPageLayout layout = own;
    if (given && given->layout.isValid()) {
        // The given paper, in the orientation asked for: a report that turns the paper keeps the chosen printer.
        layout = given->layout;
        layout.setOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    } else {
        layout.setPageSize(QPageSize(QPageSize::A4));
        layout.setOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    }
    // The printable area is the paper less the printer's unprintable edges, whatever margins a report asks for.
    QPageLayout printable = layout;
    printable.setMinimumMargins(own.minimumMargins());
    printable.setMargins(own.minimumMargins());
    return DefaultPrinterPage{pageMetrics(printable, system.Resolution(name)), PrinterSetup{name, layout}};
}

PrinterPageMetrics pageMetrics(const QPageLayout& layout, int dotsPerInch) {
    const QRect printable = layout.paintRectPixels(dotsPerInch);
    return {printable.left(), printable.top(), printable.width(), printable.height(), dotsPerInch, dotsPerInch};
}

}  // namespace platform::print
