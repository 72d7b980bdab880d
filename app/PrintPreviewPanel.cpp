#include "app/PrintPreviewPanel.h"

namespace app {

namespace {

PrintPreviewFactory& installed() {
    static PrintPreviewFactory factory;
    return factory;
}

}  // namespace

void InstallPrintPreviewFactory(PrintPreviewFactory factory) {
    installed() = std::move(factory);
}

const PrintPreviewFactory& InstalledPrintPreviewFactory() {
    return installed();
}

}  // namespace app
