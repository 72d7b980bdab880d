#pragma once

// The controls of the yearly results' template beside those every per-pupil screen has.
namespace records::views::yearly {

inline constexpr int kTemplate = 5175;
inline constexpr int kMaterialGroup = 5204;
inline constexpr int kAllMaterialsRadio = 1205;
inline constexpr int kTwoMaterialsRadio = 5206;
inline constexpr int kFirstMaterialCombo = 5538;
inline constexpr int kSecondMaterialCombo = 5966;
inline constexpr int kOpinionGroup = 5403;
inline constexpr int kOpinionEditButton = 5404;
inline constexpr int kLanguageGroup = 5405;
inline constexpr int kAttitudeGroup = 8673;
// The report in place of its placeholder, with the two scroll bars it drives.
inline constexpr int kReportPlaceholder = 7038;
inline constexpr int kVerticalBar = 7039;
inline constexpr int kHorizontalBar = 7040;

}  // namespace records::views::yearly
