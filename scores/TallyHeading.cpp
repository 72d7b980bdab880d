/*
 * Scrolls the heading with the grid, clamped to zero when it all fits.
 */
#include "scores/TallyHeading.h"

#include <algorithm>

namespace scores {

void TallyHeading::FollowHorizontalScroll(int, int position) {
    m_scrollOffset.setX(std::clamp(position, 0, std::max(0, m_extent.width() - width())));
    update();
}

}  // namespace scores
