#include "scores/LanguageMerge.h"

#include "scores/ScoreTables.h"

#include <algorithm>
#include <vector>

namespace scores {

void SplitLanguageScore(int language, LanguagePart kanji, LanguagePart words) {
    std::vector<LanguagePart> parts;
    for (const LanguagePart& part : {kanji, words}) {
        if (part.score) {
            parts.push_back(part);
        }
    }
    if (parts.empty()) {
        return;
    }
    if (language == kNoScore) {
        for (const LanguagePart& part : parts) {
            *part.score = kNoScore;
        }
        return;
    }
    int sum = 0;
    int fullMarks = 0;
    for (const LanguagePart& part : parts) {
        if (*part.score == kNoScore) {
            *part.score = 0;
        }
        sum += *part.score;
        fullMarks += std::max(part.fullMarks, 0);
    }
    if (sum == language) {
        return;
    }
    // Each part's share of 言語 as its full marks are of theirs (equal shares when no full marks are known).
    const auto count = static_cast<int>(parts.size());
    int given = 0;
    for (const LanguagePart& part : parts) {
        *part.score = fullMarks > 0
                          ? static_cast<int>(static_cast<long long>(language) * std::max(part.fullMarks, 0) / fullMarks)
                          : language / count;
        given += *part.score;
    }
    const auto hasRoom = [fullMarks](const LanguagePart& part) {
        return fullMarks == 0 || *part.score < part.fullMarks;
    };
    while (given < language && std::any_of(parts.begin(), parts.end(), hasRoom)) {
        for (const LanguagePart& part : parts) {
            if (given < language && hasRoom(part)) {
                ++*part.score;
                ++given;
            }
        }
    }
    // 言語 above what its parts can hold: the sum still stands.
    *parts.front().score += language - given;
}

int SumLanguageParts(int kanji, int words) {
    if (kanji == kNoScore && words == kNoScore) {
        return kNoScore;
    }
    return (kanji == kNoScore ? 0 : kanji) + (words == kNoScore ? 0 : words);
}

void CompleteLanguageScores(int& language, LanguagePart kanji, LanguagePart words) {
    const auto scoreOf = [](const LanguagePart& part) { return part.score ? *part.score : kNoScore; };
    const bool partScored = scoreOf(kanji) != kNoScore || scoreOf(words) != kNoScore;
    if (language == kNoScore && partScored) {
        language = SumLanguageParts(scoreOf(kanji), scoreOf(words));
    } else if (language != kNoScore && !partScored) {
        SplitLanguageScore(language, kanji, words);
    }
}

}  // namespace scores
