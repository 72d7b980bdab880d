#include "app/KeyboardPlacement.h"

#include <algorithm>
#include <limits>
#include <set>

namespace app {

namespace {

// The starts (left or top) of the keyboard along one axis at which its overlap with a part starts or stops
// changing (its far edge meets a part's near or far edge, or its near edge does), within the area.
std::vector<int> candidateStarts(int areaStart, int areaEnd, int length, int preferred,
                                 const std::vector<CoveredPart>& parts, bool horizontal) {
    const int last = areaEnd - length;
    // The preferred start too: among places of equal cost it is the nearest.
    std::set<int> starts = {areaStart, last, std::clamp(preferred, areaStart, last)};
    for (const CoveredPart& part : parts) {
        const int near = horizontal ? part.rect.left() : part.rect.top();
        const int far = (horizontal ? part.rect.right() : part.rect.bottom()) + 1;
        for (const int start : {near - length, near, far - length, far}) {
            if (start >= areaStart && start <= last) {
                starts.insert(start);
            }
        }
    }
    return {starts.begin(), starts.end()};
}

qint64 costAt(const QRect& keyboard, const std::vector<CoveredPart>& parts) {
    qint64 cost = 0;
    for (const CoveredPart& part : parts) {
        const QRect covered = keyboard & part.rect;
        if (!covered.isEmpty()) {
            cost += qint64(covered.width()) * covered.height() * part.cost;
        }
    }
    return cost;
}

}  // namespace

QPoint LeastCoveringPlace(const QRect& area, const QSize& keyboard, const std::vector<CoveredPart>& parts,
                          const QPoint& preferred) {
    // A keyboard larger than the area stands at its top left corner (and goes beyond it).
    if (keyboard.width() > area.width() || keyboard.height() > area.height()) {
        return area.topLeft();
    }
    const std::vector<int> xs =
        candidateStarts(area.left(), area.right() + 1, keyboard.width(), preferred.x(), parts, true);
    const std::vector<int> ys =
        candidateStarts(area.top(), area.bottom() + 1, keyboard.height(), preferred.y(), parts, false);
    QPoint best = area.topLeft();
    qint64 bestCost = std::numeric_limits<qint64>::max();
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    for (const int y : ys) {
        for (const int x : xs) {
            const qint64 cost = costAt(QRect(QPoint(x, y), keyboard), parts);
            const qint64 dx = x - preferred.x();
            const qint64 dy = y - preferred.y();
            const qint64 distance = dx * dx + dy * dy;
            if (cost < bestCost || (cost == bestCost && distance < bestDistance)) {
                best = QPoint(x, y);
                bestCost = cost;
                bestDistance = distance;
            }
        }
    }
    return best;
}

}  // namespace app
