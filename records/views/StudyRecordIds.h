#pragma once

// The study record screen's dialog (5174) beside the controls every per-pupil screen carries.
namespace records::views::studyrecord {

inline constexpr int kTemplate = 5174;
inline constexpr int kTitleGroup = 5314;
inline constexpr int kTitleEdit = 5203;
inline constexpr int kEditGroup = 5205;
inline constexpr int kEditButton = 5315;
inline constexpr int kReportPlaceholder = 8643;
inline constexpr int kVerticalBar = 8646;
inline constexpr int kHorizontalBar = 8645;
// The stored title is kept to this many characters.
inline constexpr int kTitleLength = 15;

}  // namespace records::views::studyrecord
