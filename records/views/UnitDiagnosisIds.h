#pragma once

// The controls of the unit diagnosis screen (dialog 5172) beside those of every per-pupil screen.
namespace records::views::unitdiagnosis {

inline constexpr int kTemplate = 5172;
inline constexpr int kCommand = 1167;
inline constexpr int kTermCombo = 5537;
inline constexpr int kOpinionEditButton = 5348;
inline constexpr int kClassAverageRadio = 1204;
inline constexpr int kExpectedScoreRadio = 1301;
inline constexpr int kNoReferenceRadio = 1302;
inline constexpr int kTwoExamplesRadio = 5199;
inline constexpr int kOneExampleRadio = 5200;
inline constexpr int kNoOpinionRadio = 5201;
inline constexpr int kTermGroup = 5346;
inline constexpr int kEditGroup = 5347;
inline constexpr int kReferenceGroup = 5197;
inline constexpr int kOpinionGroup = 5198;
// The unit opinion editor, opened over the screen once it is built.
inline constexpr int kOpinionEditor = 208;

}  // namespace records::views::unitdiagnosis
