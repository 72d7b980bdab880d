#include "scores/LanguageMerge.h"

#include "scores/ScoreTables.h"

#include <array>
#include <cstddef>

namespace scores {

void SplitLanguageScore(int language, int* kanji, int* words) {
    std::array<int*, 2> parts{};
    int count = 0;
    for (int* part : {kanji, words}) {
        if (part) {
            parts[static_cast<std::size_t>(count++)] = part;
        }
    }
    if (count == 0) {
        return;
    }
    if (language == kNoScore) {
        for (int i = 0; i < count; ++i) {
            *parts[static_cast<std::size_t>(i)] = kNoScore;
        }
        return;
    }
    int sum = 0;
    for (int i = 0; i < count; ++i) {
        int& part = *parts[static_cast<std::size_t>(i)];
        if (part == kNoScore) {
            part = 0;
        }
        sum += part;
    }
    if (sum == language) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        *parts[static_cast<std::size_t>(i)] = language / count;
    }
    *parts[0] += language % count;
}

int SumLanguageParts(int kanji, int words) {
    if (kanji == kNoScore && words == kNoScore) {
        return kNoScore;
    }
    return (kanji == kNoScore ? 0 : kanji) + (words == kNoScore ? 0 : words);
}

}  // namespace scores
