/*
 * Repairs one pupil's 言語 scores and their parts column by column, reaching the stored scores only
 * through the two callbacks. For each 言語 row it finds the part columns, reads the scores into
 * local copies, lets CompleteLanguageScores change those, and writes back what differs.
 */
#include "scores/LanguageRows.h"

#include "scores/LanguageMerge.h"
#include "scores/ScoreTables.h"

namespace scores {

namespace {

using classcontext::_stUnitPointEval;

const _stUnitPointEval* findColumn(const std::vector<const _stUnitPointEval*>& unitCriteria, int viewpointCode,
                                   int rank) {
    for (const _stUnitPointEval* row : unitCriteria) {
        if (row->viewpointCode == viewpointCode && row->rank == rank) {
            return row;
        }
    }
    return nullptr;
}

}  // namespace

void CompleteLanguageRows(const std::vector<const _stUnitPointEval*>& unitCriteria, const ScoreOfColumn& scoreOf,
                          const SetScoreOfColumn& setScore) {
    for (const _stUnitPointEval* row : unitCriteria) {
        if (row->viewpointCode != kLanguageViewpoint) {
            continue;
        }
        // A part lies one or else two ランク after its 言語, as the screens' collect finds it.
        const auto partColumn = [&](int part) {
            // The nearer rank wins: for 言語 at rank 3, a part is sought at rank 4 and only then at
            // 5. The result is null when neither holds it.
            const _stUnitPointEval* column = findColumn(unitCriteria, part, row->rank + 1);
            return column ? column : findColumn(unitCriteria, part, row->rank + 2);
        };
        const _stUnitPointEval* kanjiColumn = partColumn(kKanjiViewpoint);
        const _stUnitPointEval* wordsColumn = partColumn(kWordsViewpoint);
        if (!kanjiColumn && !wordsColumn) {
            continue;
        }
        // The stored values are kept beside the working copies, since the comparisons below decide
        // from them which columns to write.
        const int storedLanguage = scoreOf(kLanguageViewpoint, row->rank);
        const int storedKanji = kanjiColumn ? scoreOf(kKanjiViewpoint, kanjiColumn->rank) : kNoScore;
        const int storedWords = wordsColumn ? scoreOf(kWordsViewpoint, wordsColumn->rank) : kNoScore;
        int language = storedLanguage;
        int kanji = storedKanji;
        int words = storedWords;
        // A missing part is passed as an empty LanguagePart, whose null score keeps the split from
        // giving it points.
        CompleteLanguageScores(language, kanjiColumn ? LanguagePart{&kanji, kanjiColumn->fullMarks} : LanguagePart{},
                               wordsColumn ? LanguagePart{&words, wordsColumn->fullMarks} : LanguagePart{});
        if (language != storedLanguage) {
            setScore(kLanguageViewpoint, row->rank, language);
        }
        if (kanjiColumn && kanji != storedKanji) {
            setScore(kKanjiViewpoint, kanjiColumn->rank, kanji);
        }
        if (wordsColumn && words != storedWords) {
            setScore(kWordsViewpoint, wordsColumn->rank, words);
        }
    }
}

}  // namespace scores
