#pragma once

#include "controls/grid/GridConstants.h"
#include "platform/paint/ColorRef.h"

// The tally-range dialog (dialog 202): its controls, grid and drawing.
namespace reports::classscreens::range {

inline constexpr int kTemplate = 202;

inline constexpr int kSubjectChoice = 2140;
inline constexpr int kSubjectLabel = 2141;         // 教科
inline constexpr int kGridTitle = 2142;            // 集計に使用する単元の選択
inline constexpr int kSelectAllButton = 2143;      // 全選択
inline constexpr int kClearAllButton = 2144;       // 全解除
inline constexpr int kSubTestGroup = 2145;         // the sub-test's name
inline constexpr int kSelectSubTestButton = 2146;  // 全選択 of the sub-test
inline constexpr int kClearSubTestButton = 2147;   // 全解除 of the sub-test
inline constexpr int kSaveAndCloseButton = 2148;   // never shown
inline constexpr int kRefreshButton = 2149;        // never shown
inline constexpr int kCloseButton = 2150;          // 閉じる
inline constexpr int kApplyButton = 2151;          // 適用
inline constexpr int kGrid = 2152;
inline constexpr int kUseHeader = 2153;   // 使用
inline constexpr int kTermHeader = 2154;  // 期
inline constexpr int kUnitHeader = 2155;  // 単元
inline constexpr int kScrollBar = 2197;
inline constexpr int kExternalWorkLabel = 8600;  // 外部作業中

// The grid: a tick, the term's mark and the unit's name per row.
inline constexpr int kUseColumn = 0;
inline constexpr int kTermColumn = 1;
inline constexpr int kUnitColumn = 2;
inline constexpr char16_t kUseColumnName[] = u"使用";
inline constexpr char16_t kTermColumnName[] = u"期";
inline constexpr char16_t kUnitColumnName[] = u"単元";
inline constexpr int kUseWidth = 50;
inline constexpr int kTermWidth = 30;
inline constexpr int kUnitWidth = 250;
inline constexpr int kRowHeight = 24;
inline constexpr int kGridStyle = controls::kGridBanded | controls::kGridMultiSelect;
inline constexpr int kUseFlags = controls::kCellSelectable | controls::kCellCentred | controls::kCellVCentred;
inline constexpr int kTermFlags = kUseFlags | controls::kCellLocked;
inline constexpr int kUnitFlags = controls::kCellLocked | controls::kCellSelectable | controls::kCellLinesAtLeftMargin |
                                  controls::kCellVCentred | controls::kCellWrapped;

// The ruled frame of the table and its header band (pixels of the dialog).
inline constexpr int kFrameLeft = 15;
inline constexpr int kHeaderTop = 56;
inline constexpr int kHeaderBottom = 88;
inline constexpr int kHeaderRight = 346;
inline constexpr int kFrameRight = 373;
inline constexpr int kFrameBottom = 473;
inline constexpr int kFirstDivider = 66;
inline constexpr int kSecondDivider = 96;
inline constexpr platform::paint::ColorRef kHeaderBack = platform::paint::rgb(255, 255, 224);
inline constexpr platform::paint::ColorRef kFrameColour = platform::paint::rgb(0, 0, 0);

// The main frame's fonts and brushes the dialog uses.
inline constexpr int kTextFont = 0;
inline constexpr int kButtonFont = 1;

}  // namespace reports::classscreens::range
