#pragma once

// The evaluation-mark dialog (dialog 373): its controls.
namespace reports::classscreens::marks {

inline constexpr int kTemplate = 373;

inline constexpr int kMarkALabel = 10536;  // A:
inline constexpr int kMarkAEdit = 10535;
inline constexpr int kMarkBLabel = 10539;  // B:
inline constexpr int kMarkBEdit = 10537;
inline constexpr int kMarkCLabel = 10540;  // C:
inline constexpr int kMarkCEdit = 10538;
inline constexpr int kSaveAndCloseButton = 10541;  // 保存して閉じる
inline constexpr int kCancelButton = 1506;         // 取り消し

}  // namespace reports::classscreens::marks
