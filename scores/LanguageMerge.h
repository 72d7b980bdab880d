#pragma once

namespace scores {

// 国語 keeps 言語 (105) the sum of its parts 漢字 (151) and 言葉 (152); a score of -1 is no score. A part the unit
// lacks is null.

// 言語 entered in the merged view: no score empties the parts; otherwise a part without a score counts 0, and
// when the parts do not add up to 言語 it is divided among them, the first part taking the remainder.
void SplitLanguageScore(int language, int* kanji, int* words);
// A part entered in the split view: 言語 becomes the sum of the parts, no score when neither has one.
int SumLanguageParts(int kanji, int words);

}  // namespace scores
