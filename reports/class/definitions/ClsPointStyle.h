#pragma once

// The styles of the viewpoint totals' two layouts: format flags, colours, font slots and sizes they share.

#include "reports/book/ReportConstants.h"

#include <array>

namespace reports::classdefinitions::clspoint {

// Format flags by their use.
inline constexpr int kMiddle = kFormatMiddle;                                                                 // 4
inline constexpr int kWrapMiddle = kFormatWrap | kFormatMiddle;                                               // 6
inline constexpr int kCentreOnly = kFormatCentre;                                                             // 16
inline constexpr int kVerticalCentred = kFormatVertical | kFormatCentre;                                      // 17
inline constexpr int kVerticalWrapCentred = kFormatVertical | kFormatWrap | kFormatCentre;                    // 19
inline constexpr int kCentred = kFormatCentre | kFormatMiddle;                                                // 20
inline constexpr int kVerticalCentredMiddle = kFormatVertical | kFormatMiddle | kFormatCentre;                // 21
inline constexpr int kCentredWrapped = kFormatCentre | kFormatWrap | kFormatMiddle;                           // 22
inline constexpr int kRightMiddle = kFormatRight | kFormatMiddle;                                             // 36
inline constexpr int kShrinkWrapMiddle = kFormatShrink | kFormatWrap | kFormatMiddle;                         // 70
inline constexpr int kVerticalShrinkCentred = kFormatShrink | kFormatCentre | kFormatWrap | kFormatVertical;  // 83

// Colours (blue, green, red as 0x00BBGGRR).
inline constexpr ColorRef kRed = 0x0000FF;
inline constexpr ColorRef kWhite = 0xFFFFFF;
inline constexpr ColorRef kEvaluationFill = 0xE0FFFF;
inline constexpr ColorRef kAlternateFill = 0xFFFFE0;
inline constexpr ColorRef kNoValueFill = 0x808080;
// The colours of the levels A to E.
inline constexpr std::array<ColorRef, 5> kLevelColours = {0x0000FF, 0x008000, 0x8B0000, 0x802EAB, 0x2A4ABD};

// Font slots of the class report font set by their use here.
inline constexpr int kSlotMarkEvaluation = 1;
inline constexpr int kSlotBigHeading = 2;
inline constexpr int kSlotNameHeading = 3;
inline constexpr int kSlotPlaceholder = 4;
inline constexpr int kSlotText = 5;
inline constexpr int kSlotLabel = 7;
inline constexpr int kSlotNumberCell = 8;
inline constexpr int kSlotLongNumber = 9;
inline constexpr int kSlotTitle = 10;
inline constexpr int kSlotSetting = 11;
inline constexpr int kSlotShortNumber = 12;
inline constexpr int kSlotMarkOther = 14;
// Numbers of at most this many characters take the larger number font.
inline constexpr int kShortNumberLength = 3;

// Border styles.
inline constexpr int kThin = kBorderThin;
inline constexpr int kHeavy = kBorderThick;
inline constexpr int kHeavyDouble = kBorderThick2;
inline constexpr int kAllSides = kSideTop | kSideBottom | kSideLeft | kSideRight;
inline constexpr int kSidesButTop = kSideBottom | kSideLeft | kSideRight;
inline constexpr int kSidesButRight = kSideTop | kSideBottom | kSideLeft;

// Sizes in millimetres.
inline constexpr double kCellWidth = 7.0;
inline constexpr double kNameWidth = 25.0;
inline constexpr double kLineHeight = 4.0;
inline constexpr double kSpacerHeight = 1.0;
inline constexpr double kBlockRowHeight = 8.0;
// Text offsets.
inline constexpr double kHeadingDrop = 1.0;

// The title cells float: the title and caption at the window's left, the setting caption beside.
inline constexpr int kTitleFloat = 9;
inline constexpr int kSettingFloat = 10;
inline constexpr double kCaptionFloatMm = 55.0;
// The spacer's cell in row 0 follows the body.
inline constexpr int kSpacerFloat = kFloatBelowBody;

// Pupils framed together.
inline constexpr int kPupilRun = 5;
// The footer and the second caption span at least this many columns.
inline constexpr int kCaptionColumnsA = 28;
inline constexpr int kCaptionColumnsB = 22;

// Texts.
inline constexpr char16_t kTitle[] = u"観点別得点集計表";
inline constexpr char16_t kClassAverage[] = u"学級平均";
inline constexpr char16_t kTotalHeading[] = u"観点合計";
inline constexpr char16_t kRateHeading[] = u"到達度";
inline constexpr char16_t kMarkHeading[] = u"評価";
inline constexpr char16_t kAbsent[] = u"欠";
inline constexpr char16_t kFooterStart[] = u"総合評価　";
inline constexpr char16_t kFooterItem[] = u"%1：%2人　";

}  // namespace reports::classdefinitions::clspoint
