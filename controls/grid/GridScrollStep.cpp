#include "controls/grid/GridScrollStep.h"

#include "controls/grid/GridConstants.h"

#include <algorithm>
#include <cstdlib>

namespace controls {

namespace {

// The item that holds a content point (the last one past the end, the first one before the start).
const ScrollItem* itemAt(const std::vector<ScrollItem>& items, int point) {
    if (items.empty()) {
        return nullptr;
    }
    for (const auto& item : items) {
        if (point < item.end()) {
            return &item;
        }
    }
    return &items.back();
}

// The start of the first item that starts at the point or after it (the point itself past the last).
int firstStartFrom(const std::vector<ScrollItem>& items, int point) {
    for (const auto& item : items) {
        if (item.start >= point) {
            return item.start;
        }
    }
    return point;
}

}  // namespace

int ScrollStep(const std::vector<ScrollItem>& items, int position, int visible, int content, int code, int requested) {
    const int maximum = std::max(content - visible, 0);
    int result = position;
    switch (code) {
        case kScrollLineBack:
            if (position > 0) {
                const ScrollItem* before = itemAt(items, position - 1);
                result = before ? before->start : 0;
            }
            break;
        case kScrollLineForward:
            if (position < maximum) {
                result = maximum;
                // The first item that the view does not show whole comes in fully at the far edge.
                for (const auto& item : items) {
                    if (item.end() > position + visible && item.end() - visible > position) {
                        result = item.end() - visible;
                        break;
                    }
                }
            }
            break;
        // A page moves so that the row (column) the view cut at its edge comes in whole at the other edge: every
        // row is shown whole on one page or the next, however the view's size divides into rows.
        case kScrollPageBack:
            if (position > 0) {
                const ScrollItem* cut = itemAt(items, position - 1);
                const int back = cut ? firstStartFrom(items, cut->end() - visible) : position - visible;
                result = back < position ? back : position - visible;
            }
            break;
        case kScrollPageForward:
            if (position < maximum) {
                const ScrollItem* cut = itemAt(items, position + visible);
                const int on = cut && cut->start <= position + visible ? cut->start : position + visible;
                result = on > position ? on : position + visible;
            }
            break;
        case kScrollThumbPosition:
        case kScrollThumbTrack: {
            const ScrollItem* atStart = itemAt(items, requested);
            const ScrollItem* atEnd = itemAt(items, requested + visible - 1);
            int nearest = position;
            for (const ScrollItem* item : {atStart, atEnd}) {
                if (!item) {
                    continue;
                }
                const int candidate = item == atStart ? item->start : item->end() - visible;
                if (std::abs(candidate - requested) < std::abs(nearest - requested)) {
                    nearest = candidate;
                }
            }
            result = nearest;
            break;
        }
        case kScrollToStart:
            result = 0;
            break;
        case kScrollToEnd:
            result = maximum;
            break;
        case kScrollToPosition:
            result = requested;
            break;
        default:
            break;
    }
    return std::clamp(result, 0, maximum);
}

}  // namespace controls
