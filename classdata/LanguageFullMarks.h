#pragma once

#include <vector>

namespace classdata {

// A part of a unit's test as the rule of 言語 needs it: its part number (ランク), viewpoint, full marks and whether
// the pupil has a score for it.
struct LanguagePartMarks {
    int rank = 0;
    int viewpoint = 0;
    int fullMarks = 0;
    bool entered = false;
};

// The full marks 言語 (105) at the part `languageRank` is rated against when a blank is left out: 言語 is the sum of
// the 漢字 and 言葉 parts that follow it, so a half left blank is not 0 of its full marks and only the halves the
// pupil has count. A test without halves, or with none of them entered (言語 stored alone), keeps 言語's own full
// marks. With absences counted as 0 a blank half is 0 points and 言語 keeps its own full marks too.
int LanguageFullMarks(int languageRank, int ownFullMarks, const std::vector<LanguagePartMarks>& unitParts);

}  // namespace classdata
