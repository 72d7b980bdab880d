#pragma once

#include "controls/grid/GridConstants.h"
#include "platform/paint/ColorRef.h"

#include <array>

// The study record editor's dialog (209): controls, grid columns and the places of the table it draws.
namespace records::views::studyedit {

inline constexpr int kTemplate = 209;

// The pupil selector.
inline constexpr int kNumberEdit = 5419;
inline constexpr int kSpin = 5084;
inline constexpr int kNameCombo = 5055;
inline constexpr int kPrevButton = 5064;
inline constexpr int kNextButton = 5065;
inline constexpr int kPupilGroup = 5089;
inline constexpr int kNumberLabel = 5090;
inline constexpr int kNameLabel = 5091;
inline constexpr int kSubjectGroup = 5093;
inline constexpr int kSubjectCombo = 5212;
inline constexpr int kExternalWorkLabel = 8600;

inline constexpr int kResetWordingButton = 5232;
inline constexpr int kRecomputeButton = 5231;
inline constexpr int kSaveAndCloseButton = 5036;
inline constexpr int kCancelButton = 5009;
inline constexpr int kApplyButton = 5034;

inline constexpr int kGrid = 5234;
inline constexpr int kViewpointLabel = 5235;
inline constexpr int kWordingLabel = 5953;
inline constexpr int kLockLabel = 5249;
inline constexpr int kHelpText = 5229;

// The term labels of three levels and of five levels: three terms, then 前期 and 後期.
inline constexpr std::array<int, 3> kThreeLevelTermLabels{5236, 5237, 5238};
inline constexpr std::array<int, 2> kThreeLevelHalfLabels{5546, 5547};
inline constexpr std::array<int, 3> kFiveLevelTermLabels{5240, 5241, 5242};
inline constexpr std::array<int, 2> kFiveLevelHalfLabels{5244, 5245};
inline constexpr std::array<int, 10> kAllTermLabels{5236, 5237, 5238, 5546, 5547, 5240, 5241, 5242, 5244, 5245};

// The lock boxes, in the order the dialog binds them; which of them a class shows depends on its levels and terms.
inline constexpr std::array<int, 10> kLockBoxes{5250, 5251, 5252, 5253, 5254, 5255, 5179, 5178, 5181, 5180};
// Term boxes of three and of five levels; the year box of each levels-and-terms combination.
inline constexpr std::array<int, 3> kThreeLevelTermBoxes{5250, 5251, 5252};
inline constexpr std::array<int, 3> kFiveLevelTermBoxes{5253, 5254, 5255};
inline constexpr int kYearBoxThreeLevelsThreeTerms = 5178;
inline constexpr int kYearBoxThreeLevelsTwoTerms = 5179;
inline constexpr int kYearBoxFiveLevelsThreeTerms = 5180;
inline constexpr int kYearBoxFiveLevelsTwoTerms = 5181;

// Grid columns: the viewpoint name, the wording, then the levels of each term and the year mark.
inline constexpr char16_t kViewpointColumn[] = u"観点";
inline constexpr char16_t kWordingColumn[] = u"評価の観点";
inline constexpr int kViewpointColumnIndex = 0;
inline constexpr int kWordingColumnIndex = 1;
inline constexpr int kFirstLevelColumn = 2;
inline constexpr int kViewpointWidth = 63;
inline constexpr int kWordingWidth = 430;
inline constexpr int kLevelWidth = 27;
inline constexpr int kViewpointFlags = 0x4B;
// The wording is the teacher's free text, kept on one line.
inline constexpr int kWordingFlags = 0x4462 | controls::kCellFreeTextLine;
inline constexpr int kLevelFlags = 0x84B;
inline constexpr int kRowHeight = 42;
inline constexpr int kGridStyle = 9;

// The grid's place; its width follows the levels and terms (the three columns before the levels and one level
// column per level of each term, the year's column included).
inline constexpr int kGridLeft = 11;
inline constexpr int kGridTop = 240;
inline constexpr int kGridHeight = 210;
inline constexpr int kGridBottom = kGridTop + kGridHeight;

// The drawn table around the grid's headings and the lock boxes; X is the width of the level columns.
inline constexpr int kFrameLeft = 10;
inline constexpr int kFrameTop = 90;
inline constexpr int kFrameBottom = 450;
inline constexpr int kFrameRightBase = 533;
inline constexpr int kLockFrameLeft = 375;
inline constexpr int kLockFrameTop = 449;
inline constexpr int kLockFrameBottom = 475;
inline constexpr int kBandLeft = 11;
inline constexpr int kBandTop = 91;
inline constexpr int kBandRightBase = 505;
inline constexpr int kLockBandLeft = 378;
inline constexpr int kLockBandTop = 451;
inline constexpr int kLockBandRightBase = 532;
inline constexpr int kLockBandBottom = 474;
inline constexpr int kYearHeadingLeftBase = 504;
inline constexpr int kYearHeadingTop = 92;
inline constexpr int kYearHeadingWidth = 28;
inline constexpr int kYearHeadingHeight = 148;
inline constexpr int kLevelRuleTop = 112;
inline constexpr int kNameColumnRule = 74;
inline constexpr int kLevelLabelLeftBase = 526;
inline constexpr int kLevelLabelTop = 118;
inline constexpr platform::paint::ColorRef kHeadingBand = 0xE0FFFF;

// The frame's fonts: the level labels are written downwards in font 11.
inline constexpr int kTextFont = 0;
inline constexpr int kLabelFont = 1;
inline constexpr int kVerticalFont = 11;
inline constexpr int kButtonFont = 12;
inline constexpr int kComboFont = 13;
inline constexpr int kHelpFont = 14;

inline constexpr char16_t kRecomputeQuestion[] = u"学習の記録の評価を得点から再算出します。";
inline constexpr char16_t kResetWordingQuestion[] = u"評価の観点の文言を初期値に戻します";
inline constexpr char16_t kConfirmCaption[] = u"初期化確認";
inline constexpr char16_t kYearHeading[] = u"年間評価";
inline constexpr char16_t kLevelMark[] = u"○";
inline constexpr char16_t kNoChoiceMark[] = u"Z";
inline constexpr char16_t kLoadingText[] = u"読み込み中...";
inline constexpr char16_t kSavingText[] = u"保存中...";

}  // namespace records::views::studyedit
