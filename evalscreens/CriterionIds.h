#pragma once

#include "controls/grid/GridConstants.h"
#include "platform/paint/ColorRef.h"

// The criteria popup (dialog 130): its controls, grid and drawing.
namespace evalscreens::criterion {

inline constexpr int kTemplate = 130;

inline constexpr int kUnitName = 5051;  // read-only edit
inline constexpr int kSideHeader = 5152;
inline constexpr int kViewpointHeader = 5853;
// The mark headers of a three-level and of a five-level class.
inline constexpr int kThreeLevelHeaders[] = {5954, 5155};
inline constexpr int kFiveLevelHeaders[] = {5159, 5160, 5161, 5162};
inline constexpr int kGrid = 5151;
inline constexpr int kScrollBar = 7075;  // hidden
inline constexpr int kCloseButton = 5052;

// The grid: side, viewpoint and the thresholds of the class's marks; every cell read-only.
inline constexpr int kSideColumn = 0;
inline constexpr int kViewpointColumn = 1;
inline constexpr int kFirstMarkColumn = 2;
inline constexpr char16_t kSideColumnName[] = u"表裏";
inline constexpr char16_t kViewpointColumnName[] = u"観点";
inline constexpr char16_t kMarkColumnNames[][2] = {u"A", u"B", u"C", u"D"};
inline constexpr int kSideWidth = 53;
inline constexpr int kViewpointWidth = 72;
inline constexpr int kThreeLevelMarkWidth = 72;
inline constexpr int kFiveLevelMarkWidth = 36;
inline constexpr int kRowHeight = 21;
// Banded, wrapping both ways, several cells selectable, and the grid's two further selection bits.
inline constexpr int kGridStyle = 63;
inline constexpr int kCellFlags =
    controls::kCellVCentred | controls::kCellCentred | controls::kCellSelectable | controls::kCellLocked;

// The rows' texts and colours.
inline constexpr char16_t kNoSide[] = u"-";
inline constexpr char16_t kFrontSide[] = u"表";
inline constexpr char16_t kBackSide[] = u"裏";
inline constexpr char16_t kTotalRowName[] = u"【合計】";
inline constexpr platform::paint::ColorRef kTotalRowBack = platform::paint::rgb(255, 160, 122);
inline constexpr platform::paint::ColorRef kFrontBack = platform::paint::rgb(255, 182, 193);
inline constexpr platform::paint::ColorRef kBackSideBack = platform::paint::rgb(176, 196, 222);
inline constexpr platform::paint::ColorRef kBlackText = platform::paint::rgb(0, 0, 0);

// The frame around the grid and its header band (pixels of the window).
inline constexpr int kFrameLeft = 10;
inline constexpr int kFrameTop = 39;
inline constexpr int kFrameRight = 282;
inline constexpr int kFrameBottom = 230;
inline constexpr int kFrameWidth = 2;
inline constexpr int kBandLeft = 13;
inline constexpr int kBandTop = 40;
inline constexpr int kBandWidth = 267;
inline constexpr int kBandHeight = 24;
inline constexpr int kDividerBottom = 62;
inline constexpr int kFirstDivider = 64;
inline constexpr int kMarkDividersFrom = 136;
inline constexpr platform::paint::ColorRef kRuleGrey = platform::paint::rgb(128, 128, 128);
inline constexpr platform::paint::ColorRef kBandBack = platform::paint::rgb(255, 255, 224);

// The main frame's fonts.
inline constexpr int kTextFont = 0;
inline constexpr int kButtonFont = 1;

inline constexpr char16_t kCaption[] = u"評価基準";

}  // namespace evalscreens::criterion
