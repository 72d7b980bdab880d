#pragma once

#include "store/ClassValues.h"

namespace reports {

// 「漢字」 and 「言葉」 of 国語, and 「言語」 that stands for both when the class shows them merged.
using store::classxml::kKanjiViewpoint;
using store::classxml::kLanguageViewpoint;
using store::classxml::kWordsViewpoint;

// Whether a viewpoint gets columns: merged, 「言語」 does and 「漢字」 and 「言葉」 do not; otherwise the reverse.
inline bool IsShownViewpoint(int viewpoint, bool merged) {
    if (viewpoint == kKanjiViewpoint || viewpoint == kWordsViewpoint) {
        return !merged;
    }
    return viewpoint != kLanguageViewpoint || merged;
}

}  // namespace reports
