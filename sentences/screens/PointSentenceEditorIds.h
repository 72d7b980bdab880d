#pragma once

#include "controls/grid/GridConstants.h"
#include "platform/paint/ColorRef.h"
#include "pupils/CChildSelectBaseDlg.h"

// The per-viewpoint sentence editor (dialog 8017), also the yearly-results editor: its controls, grid and drawing.
namespace sentences::screens::pointeditor {

inline constexpr int kTemplate = 8017;

inline const pupils::ChildSelectControlIds kSelectorIds = {{8008, 8006, 8007, 8010, 8009}, 8003, 8002, 8001};
inline constexpr int kPupilGroup = 5089;
inline constexpr int kNumberLabel = 5090;
inline constexpr int kNameLabel = 5091;
inline constexpr int kSubjectLabel = 5093;
inline constexpr int kSubjectCombo = 8011;
inline constexpr int kPeriodLabel = 8016;
inline constexpr int kPeriodCombo = 8018;
inline constexpr int kHeadings[] = {8012, 8013, 8014, 8015};
inline constexpr int kGrid = 8004;
inline constexpr int kSaveAndCloseButton = 8003;
inline constexpr int kCancelButton = 8002;
inline constexpr int kApplyButton = 8001;

inline constexpr char16_t kYearlyTitle[] = u"所見文編集(年間成績推移表)";
inline constexpr char16_t kYearlyPeriod[] = u"年間";

// The grid: one row per viewpoint.
inline constexpr int kRowHeight = 42;
inline constexpr int kGridStyle = 9;
inline constexpr int kNameColumn = 0;
inline constexpr int kSentenceColumn = 1;
inline constexpr int kLockColumn = 2;
inline constexpr int kRegenerateColumn = 3;
inline constexpr char16_t kNameColumnName[] = u"観点名";
inline constexpr char16_t kSentenceColumnName[] = u"学習の様子";
inline constexpr char16_t kLockColumnName[] = u"ロック";
inline constexpr char16_t kRegenerateColumnName[] = u"再作成";
inline constexpr int kNameWidth = 65;
inline constexpr int kSentenceWidth = 480;
inline constexpr int kLockWidth = 50;
inline constexpr int kNameFlags = 0x61;
// The teacher writes the sentences in Japanese: the input method is on in them. A sentence is free text kept on one
// line, locked or not.
inline constexpr int kEditableSentenceFlags = 0x4462 | controls::kCellFreeTextLine;
inline constexpr int kLockedSentenceFlags = 0x4063 | controls::kCellFreeTextLine;
inline constexpr int kCheckFlags = 0x4A;

// Check-box cell texts: checked, then clickable.
inline constexpr char16_t kLockedOn[] = u"11";
inline constexpr char16_t kUnlockedOn[] = u"01";
inline constexpr char16_t kLockedOff[] = u"10";
inline constexpr char16_t kUnlockedOff[] = u"00";

// The heading band and the grid's frame (pixels of the client area).
inline constexpr int kBandLeft = 11;
inline constexpr int kBandTop = 86;
inline constexpr int kBandRight = 672;
inline constexpr int kBandBottom = 128;
inline constexpr int kFrameBottom = 424;
inline constexpr int kColumnRules[] = {77, 557, 607};
inline constexpr platform::paint::ColorRef kBandColour = platform::paint::rgb(255, 255, 224);
inline constexpr platform::paint::ColorRef kGreyRule = platform::paint::rgb(128, 128, 128);
inline constexpr platform::paint::ColorRef kBlackRule = platform::paint::rgb(0, 0, 0);
// Where the buttons stand below the frame.
inline constexpr int kButtonTop = 434;
inline constexpr int kButtonHeight = 36;

}  // namespace sentences::screens::pointeditor
