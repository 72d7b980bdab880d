#pragma once

#include "platform/paint/ColorRef.h"
#include "platform/ui/Messages.h"

#include <array>

namespace scores {

using platform::paint::ColorRef;

// The keys of the software keyboards (dialogs 6000 and 8075).
inline constexpr int kScoreKeyboardDialog = 6000;
inline constexpr int kEvaluationKeyboardDialog = 8075;

inline constexpr int kFirstDigitKey = 6001;  // 0 to 9: 6001 to 6010
inline constexpr int kDigitKeys = 10;
inline constexpr int kAbsentKeyLeft = 6011;
inline constexpr int kFullMarksKey = 6012;
inline constexpr int kEnterKey = 6013;  // 入力
inline constexpr int kQuickToggleKey = 6015;
inline constexpr int kClearKey = 6016;
inline constexpr int kBackKey = 6017;
inline constexpr int kPadToggleKey = 6019;
inline constexpr int kAbsentKeyRight = 6020;
inline constexpr int kFirstQuickKey = 6021;  // 0, 5, ... 100: 6021 to 6041
inline constexpr int kQuickKeys = 21;
inline constexpr int kQuickStep = 5;
inline constexpr int kValueDisplay = 6042;
inline constexpr int kSoundKeyRight = 10026;
inline constexpr int kSoundKeyLeft = 10027;
inline constexpr int kUndoKey = 10188;
inline constexpr int kRedoKey = 10189;
// The keyboard's own close box in its title strip.
inline constexpr int kCloseKey = 2;
// Posted to itself: a keyboard at its first place takes it again, once the screen it serves stands where it is shown.
inline constexpr int kPlaceAgainMessage = platform::ui::kAppMessage + 400;

// The mark keys of the evaluation keyboard.
inline constexpr std::array<int, 5> kFiveLevelMarkKeys = {6047, 6043, 6044, 6045, 6046};  // A to E
inline constexpr std::array<int, 3> kThreeLevelMarkKeys = {6050, 6048, 6049};             // A to C

// The pictures of the keys: the sound on and off, undo and redo (normal, disabled, pressed).
inline constexpr int kSoundOnPicture = 327;
inline constexpr int kSoundOffPicture = 328;
inline constexpr int kUndoKeyPictures[] = {10190, 10191, 10192};
inline constexpr int kRedoKeyPictures[] = {10193, 10194, 10195};

// Panel states (ソフトキーボード状態).
inline constexpr int kPanelsShown = 0;
inline constexpr int kQuickKeysHidden = 1;
inline constexpr int kNumberPadHidden = 2;

// The largest pending value.
inline constexpr int kMaxPendingValue = 99999999;

// Sizes (pixels): the frame the keyboard draws round itself, the widths of its areas and how far keys move.
inline constexpr int kKeyboardFrame = 3;
inline constexpr int kTitleHeight = 18;
inline constexpr int kNumberPadWidth = 214;
inline constexpr int kFullWidth = 539;
inline constexpr int kQuickAreaWidth = 325;
inline constexpr int kMarkColumnWidth = 55;
// Placement against the window the keyboard is placed by.
inline constexpr int kRightGap = 155;
inline constexpr int kBottomOverhang = 18;
inline constexpr int kPadHiddenExtraLeft = 55;

// Colours of the keys.
inline constexpr ColorRef kAbsentKeyColour = 0xFFFFC0;
inline constexpr ColorRef kFullMarksColour = 0x66FF66;
inline constexpr ColorRef kRedText = 0x0000FF;
inline constexpr ColorRef kEnterKeyColour = 0xE0FFFF;
inline constexpr ColorRef kToggleKeyColour = 0xC1B6FF;

}  // namespace scores
