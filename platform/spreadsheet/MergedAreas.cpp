#include "platform/spreadsheet/MergedAreas.h"

#include <algorithm>
#include <map>
#include <numeric>

namespace platform::spreadsheet {

namespace {

// Where a kept area reaches, keyed by its first column.
struct Reach {
    int right = 0;
    int bottom = 0;
};

}  // namespace

std::vector<CellRange> withoutOverlaps(const std::vector<CellRange>& areas) {
    std::vector<std::size_t> order(areas.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return std::pair(areas[a].top, areas[a].left) < std::pair(areas[b].top, areas[b].left);
    });
    // The areas are taken by their first row. A kept area that still reaches the current first row holds that row,
    // and the kept areas holding one row never share a column: so the kept areas listed here, the ones that ended
    // above included, never share a column either, and an area overlaps a kept one exactly when one of those its
    // columns meet still reaches its first row. The ones that ended are dropped as they are met.
    std::map<int, Reach> reaching;
    std::vector<bool> kept(areas.size(), false);
    for (const std::size_t index : order) {
        const CellRange& area = areas[index];
        auto at = reaching.upper_bound(area.left);
        if (at != reaching.begin() && std::prev(at)->second.right >= area.left) {
            --at;
        }
        bool overlaps = false;
        while (at != reaching.end() && at->first <= area.right) {
            if (at->second.bottom >= area.top) {
                overlaps = true;
                break;
            }
            at = reaching.erase(at);
        }
        if (!overlaps) {
            reaching[area.left] = {area.right, area.bottom};
            kept[index] = true;
        }
    }
    std::vector<CellRange> result;
    for (std::size_t i = 0; i < areas.size(); ++i) {
        if (kept[i]) {
            result.push_back(areas[i]);
        }
    }
    return result;
}

}  // namespace platform::spreadsheet
