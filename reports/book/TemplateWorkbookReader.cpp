/*
 * Keeps one program-wide reader factory: a later install replaces the earlier, and making a reader
 * gives null while none is set.
 */
#include "reports/book/TemplateWorkbookReader.h"

namespace reports {

namespace {

TemplateReaderFactory& installed() {
    static TemplateReaderFactory factory;
    return factory;
}

}  // namespace

void InstallTemplateReaderFactory(TemplateReaderFactory factory) {
    installed() = std::move(factory);
}

std::unique_ptr<TemplateWorkbookReader> MakeTemplateReader() {
    return installed() ? installed()() : nullptr;
}

}  // namespace reports
