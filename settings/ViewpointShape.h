#pragma once

#include "classcontext/ClassRecords.h"

#include <vector>

// Whether the pupils' scores of a unit still fit its viewpoints after they changed. Every way that keeps a unit's
// code, and with it its scores, across new viewpoints (the unit settings screen's defaults and update, the test
// settings' refresh from the masters, the settings file, the unit-list workbook) asks this one question.
namespace settings {

// The points of a viewpoint that decide whether pupils' scores of a unit still fit; the expected score does not.
struct ViewpointShape {
    int viewpointCode = 0;
    bool back = false;
    int rank = 0;
    int fullMarks = 0;
    bool operator==(const ViewpointShape&) const = default;
};

ViewpointShape ShapeOf(const classcontext::_stUnitPointEval& viewpoint);

// A viewpoint that pupils' scores are entered against: not the unit's attitude viewpoint, which has no marks, nor
// the empty record a master list holds in its place.
bool TakesScores(const classcontext::_stUnitPointEval& viewpoint);

// The shapes of the viewpoints of a unit that take scores, in the order of their ranks.
std::vector<ViewpointShape> ScoredShapes(const std::vector<classcontext::_stUnitPointEval>& viewpoints);

// True when scores entered against `held` fit `given`: the same viewpoints taking scores, each on the same side, of
// the same rank and full marks, in the same order.
bool ScoresStillFit(const std::vector<classcontext::_stUnitPointEval>& held,
                    const std::vector<classcontext::_stUnitPointEval>& given);

}  // namespace settings
