#pragma once

// The controls of the mini report card screen (dialog 5502) beside those of every per-pupil screen.
namespace records::views::minireport {

inline constexpr int kTemplate = 5502;
inline constexpr int kCommand = 1013;
inline constexpr int kTitleGroup = 5534;
inline constexpr int kTitleEdit = 5526;
inline constexpr int kMaterialGroup = 5153;
inline constexpr int kMaterialCombo = 5527;
inline constexpr int kTermGroup = 5154;
inline constexpr int kTermCombo = 5528;
inline constexpr int kSwitchButton = 5870;
inline constexpr int kMarkerGroup = 5094;
inline constexpr int kMarkerCombo = 5533;
inline constexpr int kSentenceGroup = 5095;
inline constexpr int kSentenceButton = 5869;
inline constexpr int kLanguageGroup = 5096;
inline constexpr int kAttitudeGroup = 8673;
// The report in place of its placeholder, with the two scroll bars it drives.
inline constexpr int kCardReport = 8642;
inline constexpr int kCardVerticalBar = 8004;
inline constexpr int kCardHorizontalBar = 1202;
// The term-end sentence editor, opened over the screen once it is built.
inline constexpr int kSentenceEditor = 210;

}  // namespace records::views::minireport
