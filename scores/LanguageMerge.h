#pragma once

namespace scores {

// 国語 keeps 言語 (105) the sum of its parts 漢字 (151) and 言葉 (152); a score of -1 is no score.

// A part of 言語 as a unit has it: its score, which a split may change (null when the unit lacks the part), and its
// full marks.
struct LanguagePart {
    int* score = nullptr;
    int fullMarks = 0;
};

// 言語 entered in the merged view: no score empties the parts. Parts whose scores add up to 言語 stay as they are, a
// blank one blank. Otherwise 言語 is divided by their full marks among the parts that hold a score (among both when
// neither does), no part above its own (the points left over go to 漢字 first, then to 言葉, as far as they have
// room); a blank part takes a score only of what the others have no room for.
void SplitLanguageScore(int language, LanguagePart kanji, LanguagePart words);
// A part entered in the split view: 言語 becomes the sum of the parts, no score when neither has one.
int SumLanguageParts(int kanji, int words);
// Stored rows of older or imported data may hold 言語 with neither part scored, or a part without 言語: made whole
// so that neither view drops the value it cannot show. The parts then come from 言語 as a split makes them, and 言語
// is the parts' sum. Rows holding both are left as they are.
void CompleteLanguageScores(int& language, LanguagePart kanji, LanguagePart words);

}  // namespace scores
