/*
 * Turns the chosen flags into subject codes and exact ratios into printed rates. isChosen reads
 * the flags directly, while chosenCodes and chosenCount keep their old content until
 * RebuildChosenCodes runs again.
 */
#include "totals/GradeTotalListOptions.h"

#include <algorithm>

namespace totals {

bool GradeTotalListOptions::isChosen(int subjectCode) const {
    const auto at = std::find(kListSubjects.begin(), kListSubjects.end(), subjectCode);
    return at != kListSubjects.end() && chosen[static_cast<size_t>(at - kListSubjects.begin())];
}

void GradeTotalListOptions::RebuildChosenCodes() {
    chosenCodes.clear();
    for (size_t i = 0; i < kListSubjects.size(); ++i) {
        if (chosen[i]) {
            chosenCodes.push_back(kListSubjects[i]);
        }
    }
    chosenCount = static_cast<int>(chosenCodes.size());
}

QString FormatRateText(const common::ExactFraction& ratio) {
    const int tenths = ratio.PercentTenthsHalfUp();
    // The unit is a tenth of a percent: 873 gives "87.3", 5 gives "0.5"; a negative value means no
    // rate.
    if (tenths < 0) {
        return {};
    }
    constexpr int kWholeHundred = 1000;
    if (tenths == kWholeHundred) {
        return QString::number(tenths / 10);
    }
    return u"%1.%2"_qs.arg(tenths / 10).arg(tenths % 10);
}

}  // namespace totals
