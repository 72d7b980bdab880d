/*
 * Zeroes the load stamp on a switch to a screen outside a fixed table, while moves between listed
 * screens leave it alone.
 */
#include "reports/class/CDbClassAchievement.h"

#include <algorithm>
#include <array>

namespace reports {

namespace {

// The class-report and grade-total screens.
constexpr std::array kOwnScreens = {1157, 201, 1161, 1164, 1006, 1008, 115, 1165, 1167, 1010, 1011, 1012, 1013, 1514};

}  // namespace

// A linear search, so the table needs no order.
bool CDbClassAchievement::IsOwnScreen(int screenId) {
    return std::find(kOwnScreens.begin(), kOwnScreens.end(), screenId) != kOwnScreens.end();
}

void CDbClassAchievement::OnScreenChanged(int currentScreenId) {
    if (!IsOwnScreen(currentScreenId)) {
        m_loadStamp = 0;
    }
}

}  // namespace reports
