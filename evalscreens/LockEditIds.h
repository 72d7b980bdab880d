#pragma once

#include "controls/grid/GridConstants.h"
#include "platform/paint/ColorRef.h"

// The per-unit lock editor (dialog 128): its controls, grid and drawing.
namespace evalscreens::lockedit {

inline constexpr int kTemplate = 128;

inline constexpr int kSubjectLabel = 5120;        // 教科
inline constexpr int kSubjectChoice = 5415;       // the subject combo
inline constexpr int kScoreLockGroup = 5121;      // 得点入力ロック
inline constexpr int kScoreLockAll = 5043;        // 全ロック
inline constexpr int kScoreUnlockAll = 5044;      // 全ロック解除
inline constexpr int kAttitudeLockGroup = 5122;   // 関意態入力ロック
inline constexpr int kAttitudeLockAll = 5045;     // 全ロック
inline constexpr int kAttitudeUnlockAll = 5046;   // 全ロック解除
inline constexpr int kSaveAndCloseButton = 5047;  // 保存して閉じる (never shown)
inline constexpr int kApplyButton = 5048;         // 適用
inline constexpr int kCloseButton = 5050;         // 閉じる
inline constexpr int kGrid = 5105;
inline constexpr int kNameHeader = 5149;      // 単元名
inline constexpr int kScoreHeader = 5150;     // 得点
inline constexpr int kAttitudeHeader = 5148;  // 関意態
inline constexpr int kScrollBar = 5230;
inline constexpr int kExternalWorkLabel = 8600;  // 外部作業中

// The grid: three columns, rows 20 pixels high, banded with several cells selectable.
inline constexpr int kNameColumn = 0;
inline constexpr int kScoreColumn = 1;
inline constexpr int kAttitudeColumn = 2;
inline constexpr char16_t kNameColumnName[] = u"単元名";
inline constexpr char16_t kScoreColumnName[] = u"得点";
inline constexpr int kNameWidth = 260;
inline constexpr int kScoreWidth = 48;
inline constexpr int kAttitudeWidth = 53;
inline constexpr int kRowHeight = 20;
inline constexpr int kGridStyle = controls::kGridBanded | controls::kGridMultiSelect;
inline constexpr int kNameFlags = controls::kCellWrapped | controls::kCellNoEditor | controls::kCellVCentred |
                                  controls::kCellLinesAtLeftMargin | controls::kCellSelectable | controls::kCellLocked;
inline constexpr int kCheckFlags =
    controls::kCellNoEditor | controls::kCellVCentred | controls::kCellCentred | controls::kCellSelectable;

// A subject of this test kind has no tests and so no attitude entry to lock.
inline constexpr int kNoTestsKind = 99;
// The terms whose test records decide that, lowest first.
inline constexpr int kFirstTermCode = 0;
inline constexpr int kLastTermCode = 5;

// The ruled frame around the grid and its header band (pixels of the dialog).
inline constexpr int kFrameLeft = 10;
inline constexpr int kFrameTop = 45;
inline constexpr int kFrameRight = 372;
inline constexpr int kFrameBottom = 487;
inline constexpr int kBarRight = 395;
inline constexpr int kBarTopRule = 66;
inline constexpr int kBarBottomRule = 486;
inline constexpr int kHeaderLeft = 11;
inline constexpr int kHeaderTop = 46;
inline constexpr int kHeaderRight = 371;
inline constexpr int kHeaderBottom = 66;
inline constexpr int kFirstDivider = 271;
inline constexpr int kSecondDivider = 319;
inline constexpr platform::paint::ColorRef kHeaderBack = platform::paint::rgb(255, 255, 224);
inline constexpr platform::paint::ColorRef kHeaderRule = platform::paint::rgb(128, 128, 128);
inline constexpr platform::paint::ColorRef kFrameColour = platform::paint::rgb(0, 0, 0);

// The main frame's fonts and brushes the dialog uses.
inline constexpr int kTextFont = 0;
inline constexpr int kButtonFont = 1;

inline constexpr char16_t kCaption[] = u"単元ごとのロックの編集";

}  // namespace evalscreens::lockedit
