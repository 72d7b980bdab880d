/*
 * Holds the one preview factory in a function-local static, empty until the program installs one.
 */
#include "app/PrintPreviewPanel.h"

namespace app {

namespace {

PrintPreviewFactory& installedPreviewFactory() {
    static PrintPreviewFactory factory;
    return factory;
}

}  // namespace

void InstallPrintPreviewFactory(PrintPreviewFactory factory) {
    installedPreviewFactory() = std::move(factory);
}

// Test the result before calling it: an empty std::function throws.
const PrintPreviewFactory& InstalledPrintPreviewFactory() {
    return installedPreviewFactory();
}

}  // namespace app
