#pragma once

// The controls of the viewpoint-by-unit list (dialog 8052) beside those of every per-pupil screen.
namespace records::views::scorestats {

inline constexpr int kTemplate = 8052;
inline constexpr int kCommand = 1514;
inline constexpr int kLanguageGroup = 7118;
inline constexpr int kDisplayGroup = 7120;
inline constexpr int kScoresRadio = 7121;
inline constexpr int kMarksRadio = 7122;
inline constexpr int kAttitudeGroup = 5097;
inline constexpr int kAttitudeCheck = 5081;
inline constexpr int kReport = 7123;
inline constexpr int kVerticalBar = 7124;
inline constexpr int kHorizontalBar = 7125;

}  // namespace records::views::scorestats
