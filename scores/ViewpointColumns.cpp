/*
 * Decides which of a unit's viewpoints become score columns, and converts their stored colours.
 * Whether a row shows can depend on the unit's other rows, so ShownViewpoints scans them all
 * before it filters them one by one.
 */
#include "scores/ViewpointColumns.h"

#include "scores/ScoreTables.h"

namespace scores {

namespace {

bool isLanguagePart(int viewpointCode) {
    return viewpointCode == kKanjiViewpoint || viewpointCode == kWordsViewpoint;
}

}  // namespace

void LanguageViewpoints::Note(int viewpointCode) {
    language = language || viewpointCode == kLanguageViewpoint;
    parts = parts || isLanguagePart(viewpointCode);
}

LanguageViewpoints LanguageViewpointsOf(const std::vector<classcontext::_stUnitPointEval>& unitRows) {
    LanguageViewpoints held;
    for (const classcontext::_stUnitPointEval& row : unitRows) {
        held.Note(row.viewpointCode);
    }
    return held;
}

bool IsAttitudeViewpoint(const classcontext::_stUnitPointEval& row) {
    return row.viewpointName == (row.subjectCode == kEnglishSubject ? kEnglishAttitudeName : kAttitudeName);
}

bool IsViewpointShown(int subjectCode, int viewpointCode, bool merged, LanguageViewpoints unit) {
    if (subjectCode != kJapaneseSubject) {
        return true;
    }
    if (isLanguagePart(viewpointCode)) {
        // With 105 and 151 in the unit, merging hides 151 and shows 105; without 105, 151 stays
        // visible.
        return !merged || !unit.language;
    }
    return viewpointCode != kLanguageViewpoint || merged || !unit.parts;
}

std::vector<classcontext::_stUnitPointEval> ShownViewpoints(const std::vector<classcontext::_stUnitPointEval>& unitRows,
                                                            int subjectCode, bool merged, size_t limit) {
    const LanguageViewpoints held = LanguageViewpointsOf(unitRows);
    std::vector<classcontext::_stUnitPointEval> shown;
    for (const classcontext::_stUnitPointEval& row : unitRows) {
        // Counts only the rows kept, so hidden ones do not use up the limit, and a limit of 0
        // gives none.
        if (shown.size() == limit) {
            break;
        }
        if (!IsAttitudeViewpoint(row) && IsViewpointShown(subjectCode, row.viewpointCode, merged, held)) {
            shown.push_back(row);
        }
    }
    return shown;
}

platform::paint::ColorRef ViewpointColour(unsigned stored) {
    // Swaps the lowest and third bytes and drops the bits above them: 0xFFB6C1 becomes 0xC1B6FF.
    return ((stored >> 16) & 0xFF) | (stored & 0xFF00) | ((stored & 0xFF) << 16);
}

}  // namespace scores
