#pragma once

#include <QString>

// The values of "class.xml" that the program decides by: the class's evaluation levels and term division, the
// lengths its texts are cut to, and the viewpoints it treats apart from the others.
namespace store::classxml {

// 評価段階 of クラス設定: marks A to C, or A to E.
inline constexpr int kThreeLevels = 3;
inline constexpr int kFiveLevels = 5;

// 期区分 of クラス設定: three terms (期コード 1 to 3), or 前期 and 後期 (期コード 4 and 5).
inline constexpr int kThreeTerms = 3;
inline constexpr int kTwoTerms = 2;
inline constexpr int kThreeTermsFirstCode = 1;
inline constexpr int kTwoTermsFirstCode = 4;

// Lengths, in characters as the teacher sees them (platform/text/WholeCharacters.h): 𠮷 and 葛󠄀 count one each.
inline constexpr int kClassNameLength = 5;       // 組
inline constexpr int kPupilNameLength = 40;      // 氏名 of 名簿
inline constexpr int kSubjectNameLength = 6;     // 教科名
inline constexpr int kUnitCodeLength = 12;       // 単元コード
inline constexpr int kUnitNameLength = 30;       // 単元名
inline constexpr int kViewpointNameLength = 12;  // 観点名

// The attitude viewpoint (関心・意欲・態度) is known by its 観点名; English names it 態度.
inline const QString kAttitudeViewpointName = u"関意態"_qs;
inline const QString kEnglishAttitudeViewpointName = u"態度"_qs;

// In 国語 the viewpoints 漢字 and 言葉 belong together: 言語 is the two merged (観点コード).
inline constexpr int kLanguageViewpoint = 105;
inline constexpr int kKanjiViewpoint = 151;
inline constexpr int kWordsViewpoint = 152;
inline const QString kLanguageViewpointName = u"言語"_qs;
inline const QString kKanjiViewpointName = u"漢字"_qs;
inline const QString kWordsViewpointName = u"言葉"_qs;

// A unit's 重み as the program reads it, in percent: the unit settings enter 0 to 999. A value outside, written by
// another tool, is not entered, which is 0 (the unit leaves the totals) for every reader alike.
inline constexpr int kMaxUnitWeight = 999;
inline constexpr int StoredUnitWeight(int stored) {
    return stored < 0 || stored > kMaxUnitWeight ? 0 : stored;
}

// A stored 得点 as the program reads it: -1 is none, and so is a value no test can give (below 0, above the
// largest full marks the unit settings take), written by another tool.
inline constexpr int kMaxScore = 999;
inline constexpr int StoredScore(int stored) {
    return stored < 0 || stored > kMaxScore ? -1 : stored;
}

}  // namespace store::classxml
