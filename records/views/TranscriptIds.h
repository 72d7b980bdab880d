#pragma once

// The controls of the transcript's template beside those every per-pupil screen has.
namespace records::views::transcript {

inline constexpr int kTemplate = 5173;
inline constexpr int kOrientationGroup = 5202;
inline constexpr int kLandscapeCheck = 1503;
inline constexpr int kLanguageGroup = 5376;
// The report in place of its placeholder, with the two scroll bars it drives.
inline constexpr int kReportPlaceholder = 8662;
inline constexpr int kVerticalBar = 8660;
inline constexpr int kHorizontalBar = 8661;

}  // namespace records::views::transcript
