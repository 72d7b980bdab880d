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

QString FormatRateText(double value) {
    if (value < 0.0) {
        return {};
    }
    // A rate is a quotient, and a mean of them, in binary: 85.65 comes as 85.649999…, and half up must still
    // reach 85.7. The noise of the division is far below this nudge, the next real figure far above it.
    constexpr double kDivisionNoise = 1e-9;
    const int tenths = static_cast<int>(value * 10.0 + 0.5 + kDivisionNoise);
    if (tenths == 1000) {
        return QString::number(tenths / 10);
    }
    return u"%1.%2"_qs.arg(tenths / 10).arg(tenths % 10);
}

}  // namespace totals
