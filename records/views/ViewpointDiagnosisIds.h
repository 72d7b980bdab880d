#pragma once

// The controls of the viewpoint diagnosis screen (dialog 5999) beside those of every per-pupil screen.
namespace records::views::viewpointdiagnosis {

inline constexpr int kTemplate = 5999;
inline constexpr int kCommand = 1165;
inline constexpr int kWholeYearRadio = 5286;
inline constexpr int kTermRadio = 5287;
inline constexpr int kTermCombo = 5288;
inline constexpr int kClassAverageCheck = 5300;
inline constexpr int kOpinionEditButton = 5302;
inline constexpr int kRangeTilde = 5285;
inline constexpr int kPeriodGroup = 5299;
inline constexpr int kShowGroup = 5301;
inline constexpr int kEditGroup = 5303;
// The viewpoint opinion editor, opened over the screen once it is built.
inline constexpr int kOpinionEditor = 8017;

}  // namespace records::views::viewpointdiagnosis
