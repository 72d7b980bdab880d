/*
 * Rates 言語 against the full marks of its entered halves, or against its own when there are none.
 */
#include "classdata/LanguageFullMarks.h"

#include "store/ClassValues.h"

namespace classdata {

// For 言語 at rank 1, an entered half of 30 at rank 2 and a blank one of 20 at rank 3 give 30.
int LanguageFullMarks(int languageRank, int ownFullMarks, const std::vector<LanguagePartMarks>& unitParts) {
    int halves = 0;
    bool entered = false;
    for (const LanguagePartMarks& part : unitParts) {
        const bool half =
            part.viewpoint == store::classxml::kKanjiViewpoint || part.viewpoint == store::classxml::kWordsViewpoint;
        // The halves follow their 言語 as its next two parts.
        if (half && part.entered && part.rank > languageRank && part.rank <= languageRank + 2) {
            halves += part.fullMarks;
            entered = true;
        }
    }
    return entered ? halves : ownFullMarks;
}

}  // namespace classdata
