/*
 * Reduces each scoring viewpoint of a unit to the four values its scores depend on, sorts these by
 * rank and compares two such lists. Attitude and empty records drop out first, so gaining or
 * losing one does not make scores unfit.
 */
#include "settings/ViewpointShape.h"

#include "settings/TestDataNames.h"

#include <algorithm>

namespace settings {

ViewpointShape ShapeOf(const classcontext::_stUnitPointEval& viewpoint) {
    return {viewpoint.viewpointCode, viewpoint.back, viewpoint.rank, viewpoint.fullMarks};
}

bool TakesScores(const classcontext::_stUnitPointEval& viewpoint) {
    // Both must be missing: a record with a name but code 0 is not empty.
    const bool empty = viewpoint.viewpointCode == 0 && viewpoint.viewpointName.isEmpty();
    // The isEmpty test keeps a nameless record from matching an empty attitude name.
    const bool attitude =
        !viewpoint.viewpointName.isEmpty() && viewpoint.viewpointName == AttitudeNameOf(viewpoint.subjectCode);
    return !empty && !attitude;
}

std::vector<ViewpointShape> ScoredShapes(const std::vector<classcontext::_stUnitPointEval>& viewpoints) {
    std::vector<ViewpointShape> shapes;
    for (const classcontext::_stUnitPointEval& v : viewpoints) {
        if (TakesScores(v)) {
            shapes.push_back(ShapeOf(v));
        }
    }
    // The class holds a unit's viewpoints in no particular order of its rows; their ranks order them.
    std::stable_sort(shapes.begin(), shapes.end(),
                     [](const ViewpointShape& a, const ViewpointShape& b) { return a.rank < b.rank; });
    return shapes;
}

// Full marks going from 50 to 100 make the lists differ; two lists without scoring viewpoints are
// equal and fit.
bool ScoresStillFit(const std::vector<classcontext::_stUnitPointEval>& held,
                    const std::vector<classcontext::_stUnitPointEval>& given) {
    return ScoredShapes(held) == ScoredShapes(given);
}

}  // namespace settings
