/*
 * Keeps one maker for the whole program in a function-local static and makes reports through it;
 * null until one is installed.
 */
#include "settings/NameListReport.h"

namespace settings {

namespace {

NameListReportMaker& installed() {
    static NameListReportMaker maker;
    return maker;
}

}  // namespace

void InstallNameListReportMaker(NameListReportMaker maker) {
    installed() = std::move(maker);
}

std::unique_ptr<NameListReport> MakeNameListReport(platform::ui::Dialog& page) {
    return installed() ? installed()(page) : nullptr;
}

}  // namespace settings
