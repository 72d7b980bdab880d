/*
 * Holds one replaceable maker, so the login screen can ask for the workbook without knowing who
 * builds it.
 */
#include "accounts/YearComparisonOutput.h"

namespace accounts {

namespace {

YearComparisonOutputMaker& installedOutput() {
    // Built on first use, so installing works however early it happens.
    static YearComparisonOutputMaker maker;
    return maker;
}

}  // namespace

void InstallYearComparisonOutputMaker(YearComparisonOutputMaker maker) {
    installedOutput() = std::move(maker);
}

std::unique_ptr<YearComparisonOutput> MakeYearComparisonOutput(platform::ui::Dialog& screen,
                                                               const ClassRecords& classes) {
    // Calling an empty std::function would throw.
    return installedOutput() ? installedOutput()(screen, classes) : nullptr;
}

}  // namespace accounts
