#include "scores/ViewpointColumns.h"

#include "scores/ScoreTables.h"

namespace scores {

bool IsAttitudeViewpoint(const classcontext::_stUnitPointEval& row) {
    return row.viewpointName == (row.subjectCode == kEnglishSubject ? kEnglishAttitudeName : kAttitudeName);
}

bool IsViewpointShown(int subjectCode, int viewpointCode, bool merged) {
    if (subjectCode != kJapaneseSubject) {
        return true;
    }
    if (viewpointCode == kKanjiViewpoint || viewpointCode == kWordsViewpoint) {
        return !merged;
    }
    return viewpointCode != kLanguageViewpoint || merged;
}

std::vector<classcontext::_stUnitPointEval> ShownViewpoints(const std::vector<classcontext::_stUnitPointEval>& unitRows,
                                                            int subjectCode, bool merged, size_t limit) {
    std::vector<classcontext::_stUnitPointEval> shown;
    for (const classcontext::_stUnitPointEval& row : unitRows) {
        if (shown.size() == limit) {
            break;
        }
        if (!IsAttitudeViewpoint(row) && IsViewpointShown(subjectCode, row.viewpointCode, merged)) {
            shown.push_back(row);
        }
    }
    return shown;
}

platform::paint::ColorRef ViewpointColour(unsigned stored) {
    return ((stored >> 16) & 0xFF) | (stored & 0xFF00) | ((stored & 0xFF) << 16);
}

}  // namespace scores
