#pragma once

#include "accounts/ClassInfo.h"

#include <functional>
#include <memory>

namespace platform::ui {
class Dialog;
}

namespace accounts {

// This year's year-comparison workbook, written from the login screen: the grade totals above this subsystem make
// it, and the program installs the maker.
class YearComparisonOutput {
public:
    virtual ~YearComparisonOutput() = default;
    // Collects the results of every class of the list (no class is open meanwhile).
    virtual void CollectData() = 0;
    // Asks where to save and writes the workbook; true when it was written (failures have been told).
    virtual bool Output() = 0;
};

// Makes the output over the login screen for the classes it lists; null when no maker is installed.
using YearComparisonOutputMaker =
    std::function<std::unique_ptr<YearComparisonOutput>(platform::ui::Dialog& screen, const ClassRecords& classes)>;
void InstallYearComparisonOutputMaker(YearComparisonOutputMaker maker);
std::unique_ptr<YearComparisonOutput> MakeYearComparisonOutput(platform::ui::Dialog& screen,
                                                               const ClassRecords& classes);

}  // namespace accounts
