#pragma once

#include "platform/paint/ColorRef.h"

#include <QString>

// The portfolio grid's columns and the look of its marks.
namespace moral::screens {

inline constexpr char16_t kNumberColumn[] = u"番号";
inline constexpr char16_t kNameColumn[] = u"氏名";
inline constexpr char16_t kMarkAColumn[] = u"　Ａ　自発的・積極的";
inline constexpr char16_t kMarkBColumn[] = u"　Ｂ　多面的・多角的";
inline constexpr char16_t kMarkCColumn[] = u"　Ｃ　自分との関わり";
inline constexpr char16_t kMaterialColumn[] = u"もっとも心に残った授業";
inline constexpr char16_t kMarkDColumn[] = u"　Ｄ　道徳的価値の自覚";
inline constexpr char16_t kSentenceColumn[] = u"所見文例";

inline constexpr int kNumberIndex = 0;
inline constexpr int kNameIndex = 1;
inline constexpr int kMarkAIndex = 2;
inline constexpr int kMarkBIndex = 3;
inline constexpr int kMarkCIndex = 4;
inline constexpr int kMaterialIndex = 5;
inline constexpr int kMarkDIndex = 6;
inline constexpr int kSentenceIndex = 7;

// A mark cell's text colour: 4 red, 3 green, 2 and 1 dark blue, the grid's own for an empty cell, black otherwise.
platform::paint::ColorRef MarkTextColour(const QString& text);
// A click on a mark: empty, 4, 3, 2, 1, empty; any other text becomes 4.
QString NextCycledMark(const QString& text);

// The workbook's sheet: "%d年%s組・%s" with the term's name ("前期"/"後期" for two terms, else "１学期" …).
QString MoralPortfolioSheetName(int grade, const QString& className, bool twoTerms, int termIndex);

}  // namespace moral::screens
