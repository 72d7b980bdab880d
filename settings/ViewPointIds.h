/*
 * Gives the screen's code its fixed numbers, control groups, column measures and texts, with no
 * logic of its own. The group arrays let one loop treat many controls alike, and a control may
 * stand in several: the save button is in the skinned, the first font and the subject group. A new
 * control needs its own number and an entry in each group whose treatment it shall get.
 */
#pragma once

#include "controls/grid/GridConstants.h"
#include "platform/paint/ColorRef.h"

#include <QString>

// The standard opinion-sentence settings screen: its controls, grid and texts.
namespace settings::viewpointscreen {

inline constexpr int kTemplate = 6011;

// Labels and their combo boxes lie at no fixed distance (2303 and 2300, 2318 and 2302), so neither
// number can be reckoned from the other.
inline constexpr int kSubjectLabel = 2303;
inline constexpr int kSubjectCombo = 2300;
inline constexpr int kKindGroup = 2304;
inline constexpr int kUnitKind = 2315;
inline constexpr int kTermKind = 2316;
inline constexpr int kUnitLabel = 2318;
inline constexpr int kUnitCombo = 2302;
inline constexpr int kPreviousUnit = 7094;
inline constexpr int kNextUnit = 7095;
inline constexpr int kTermLabel = 2317;
inline constexpr int kTermCombo = 2301;
inline constexpr int kViewpointCaption = 2305;
inline constexpr int kGradeCaption = 2306;
inline constexpr int kSentenceCaption = 2307;
inline constexpr int kGridId = 2309;
inline constexpr int kScrollBar = 2313;
inline constexpr int kHint = 2314;
inline constexpr int kResetButton = 2312;
inline constexpr int kSaveButton = 2311;
inline constexpr int kCancelButton = 2310;

inline constexpr int kSkinnedButtons[] = {kResetButton, kSaveButton, kCancelButton, kNextUnit, kPreviousUnit};
// No control is in both font groups; the combo boxes, the grid, the scroll bar and the previous
// and next buttons are in neither.
inline constexpr int kFontOne[] = {kSubjectLabel, kKindGroup, kCancelButton, kSaveButton, kResetButton,
                                   kUnitKind,     kTermKind,  kTermLabel,    kUnitLabel};
inline constexpr int kFontZero[] = {kViewpointCaption, kGradeCaption, kSentenceCaption, kHint};
// Disabled when the class has no subject to show.
inline constexpr int kSubjectControls[] = {kSubjectCombo, kTermCombo,  kUnitCombo,   kSubjectLabel,
                                           kCancelButton, kSaveButton, kResetButton, kUnitKind,
                                           kTermKind,     kTermLabel,  kUnitLabel};

// The grid.
inline constexpr int kRowHeight = 42;
inline const QString kViewpointColumn = u"観点"_qs;
inline const QString kGradeColumn = u"評価"_qs;
inline const QString kSentenceColumn = u"所見"_qs;
// Together 890: widening one column means narrowing another to keep the total.
inline constexpr int kViewpointWidth = 65, kGradeWidth = 50, kSentenceWidth = 775;
inline constexpr int kViewpointFlags = 0x63;
inline constexpr int kGradeFlags = 0x4B;
// The sentences are the teacher's free text, each kept on one line.
inline constexpr int kSentenceFlags = 0x14462 | controls::kCellFreeTextLine;

// The header band and frame, in pixels of the screen.
inline constexpr platform::paint::ColorRef kBandColour = platform::paint::rgb(255, 255, 224);
inline constexpr platform::paint::ColorRef kBlack = 0x000000;

// Begins with the particle の, so a name must stand before it; after kNoUnitName it reads
// 現在選択中の単元の所見文を初期値に戻します。
inline constexpr char16_t kResetQuestion[] = u"の所見文を初期値に戻します。";
inline constexpr char16_t kNoUnitName[] = u"現在選択中の単元";
inline constexpr char16_t kTermSeparator[] = u"：";
inline constexpr char16_t kLoadingText[] = u"読み込み中";

}  // namespace settings::viewpointscreen
