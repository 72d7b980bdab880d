#pragma once

#include <vector>

namespace controls {

// One row or column along a scroll direction: where it starts and its size, in content pixels.
struct ScrollItem {
    int start = 0;
    int size = 0;

    int end() const { return start + size; }
};

// The position a scroll code leads to, snapped to the edges of the items and held within the range.
int ScrollStep(const std::vector<ScrollItem>& items, int position, int visible, int content, int code, int requested);

}  // namespace controls
