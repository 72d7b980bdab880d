#include "platform/print/DefaultPrinter.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace platform::print {

std::optional<DefaultPrinterPage> queryDefaultPrinterPage(bool landscape, const PrinterSetup* given) {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        return std::nullopt;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    QPageLayout layout = printer.pageLayout();
    if (given) {
        layout = given->layout;
    } else {
        layout.setPageSize(QPageSize(QPageSize::A4));
        layout.setOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    }
    printer.setPageLayout(layout);
    return DefaultPrinterPage{pageMetrics(printer.pageLayout(), printer.resolution()),
                              PrinterSetup{info.printerName(), printer.pageLayout()}};
}

PrinterPageMetrics pageMetrics(const QPageLayout& layout, int dotsPerInch) {
    const QRect printable = layout.paintRectPixels(dotsPerInch);
    return {printable.left(), printable.top(), printable.width(), printable.height(), dotsPerInch, dotsPerInch};
}

}  // namespace platform::print
