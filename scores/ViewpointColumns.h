#pragma once

#include "classcontext/ClassRecords.h"
#include "platform/paint/ColorRef.h"

#include <vector>

namespace scores {

// What a 国語 unit holds of 言語 (105) and its parts 漢字 (151) and 言葉 (152).
struct LanguageViewpoints {
    bool language = false;
    bool parts = false;
    // The unit has a column of the viewpoint.
    void Note(int viewpointCode);
};
LanguageViewpoints LanguageViewpointsOf(const std::vector<classcontext::_stUnitPointEval>& unitRows);

// Whether a viewpoint of the unit's criteria is its attitude viewpoint, which has no score column.
bool IsAttitudeViewpoint(const classcontext::_stUnitPointEval& row);
// Whether a viewpoint column of a unit is shown: 国語 shows 言語 in place of its parts while they are merged, and
// the parts in place of 言語 while they are not. What a unit lacks has nothing to stand in for it: a 言語 without
// parts shows either way, and so do parts without a 言語.
bool IsViewpointShown(int subjectCode, int viewpointCode, bool merged, LanguageViewpoints unit);
// The score columns of a unit: its criteria rows in their order without the attitude viewpoint and the 国語 columns
// the merge hides, at most `limit` of them.
std::vector<classcontext::_stUnitPointEval> ShownViewpoints(const std::vector<classcontext::_stUnitPointEval>& unitRows,
                                                            int subjectCode, bool merged, size_t limit);
// The colour of 背景色 as stored (red in bits 16 to 23) as a colour of the screens (red in the low byte).
platform::paint::ColorRef ViewpointColour(unsigned stored);

}  // namespace scores
