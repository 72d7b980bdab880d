#include "scores/LanguageMerge.h"

#include "scores/ScoreTables.h"

#include <algorithm>
#include <vector>

namespace scores {

namespace {

// Gives the amount to the parts: each a share as its full marks are of theirs (equal shares when no full marks are
// known), none above its own full marks, the points left over one by one to 漢字 first, then 言葉, as far as they
// have room. What was given.
int shareAmong(int amount, const std::vector<LanguagePart>& parts) {
    int fullMarks = 0;
    for (const LanguagePart& part : parts) {
        fullMarks += std::max(part.fullMarks, 0);
    }
    const auto count = static_cast<int>(parts.size());
    int given = 0;
    for (const LanguagePart& part : parts) {
        *part.score =
            fullMarks > 0
                ? std::min(static_cast<int>(static_cast<long long>(amount) * std::max(part.fullMarks, 0) / fullMarks),
                           std::max(part.fullMarks, 0))
                : amount / count;
        given += *part.score;
    }
    const auto hasRoom = [fullMarks](const LanguagePart& part) {
        return fullMarks == 0 || *part.score < part.fullMarks;
    };
    while (given < amount && std::any_of(parts.begin(), parts.end(), hasRoom)) {
        for (const LanguagePart& part : parts) {
            if (given < amount && hasRoom(part)) {
                ++*part.score;
                ++given;
            }
        }
    }
    return given;
}

}  // namespace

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
    std::vector<LanguagePart> scored;
    std::vector<LanguagePart> blank;
    int sum = 0;
    for (const LanguagePart& part : parts) {
        if (*part.score == kNoScore) {
            blank.push_back(part);
        } else {
            scored.push_back(part);
            sum += *part.score;
        }
    }
    if (!scored.empty() && sum == language) {
        return;
    }
    // A blank part brings neither points nor full marks: 言語 goes to the parts that hold a score, and a blank one
    // takes only what they have no room for. Parts all blank share it.
    const std::vector<LanguagePart>& takers = scored.empty() ? blank : scored;
    int given = shareAmong(language, takers);
    if (given < language && !scored.empty() && !blank.empty()) {
        given += shareAmong(language - given, blank);
        for (const LanguagePart& part : blank) {
            if (*part.score == 0) {
                *part.score = kNoScore;
            }
        }
    }
    // 言語 above what its parts can hold: the sum still stands.
    if (given < language) {
        *takers.front().score += language - given;
    }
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
