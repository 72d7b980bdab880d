#pragma once

#include "classcontext/ClassRecords.h"
#include "platform/paint/ColorRef.h"

#include <vector>

namespace scores {

// Whether a viewpoint of the unit's criteria is its attitude viewpoint, which has no score column.
bool IsAttitudeViewpoint(const classcontext::_stUnitPointEval& row);
// Whether a viewpoint column is shown: 国語 shows 言語 while 漢字 and 言葉 are merged into it, and the two parts
// while they are not.
bool IsViewpointShown(int subjectCode, int viewpointCode, bool merged);
// The score columns of a unit: its criteria rows in their order without the attitude viewpoint and the 国語 columns
// the merge hides, at most `limit` of them.
std::vector<classcontext::_stUnitPointEval> ShownViewpoints(const std::vector<classcontext::_stUnitPointEval>& unitRows,
                                                            int subjectCode, bool merged, size_t limit);
// The colour of 背景色 as stored (red in bits 16 to 23) as a colour of the screens (red in the low byte).
platform::paint::ColorRef ViewpointColour(unsigned stored);

}  // namespace scores
