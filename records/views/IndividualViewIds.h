#pragma once

#include <array>

// The controls every per-pupil screen's template carries.
namespace records::views {

// The pupil selector.
inline constexpr int kPupilGroup = 5089;
inline constexpr int kNumberLabel = 5090;
inline constexpr int kNameLabel = 5091;
inline constexpr int kNumberEdit = 9522;
inline constexpr int kNumberSpin = 9523;
inline constexpr int kNameCombo = 9524;
inline constexpr int kPrevButton = 9525;
inline constexpr int kNextButton = 9526;
// The print range.
inline constexpr int kRangeGroup = 5092;
inline constexpr int kShownPupilRadio = 5279;
inline constexpr int kRangeRadio = 5280;
inline constexpr int kFromEdit = 5281;
inline constexpr int kFromSpin = 5282;
inline constexpr int kToEdit = 5283;
inline constexpr int kToSpin = 5284;
// Subjects and outputs.
inline constexpr int kSubjectGroup = 5093;
inline constexpr int kOutputGroup = 5099;
inline constexpr int kPreviewButton = 5306;
inline constexpr int kWorkbookButton = 5307;
inline constexpr int kCsvButton = 5308;
inline constexpr int kMergeLanguageCheck = 5516;
inline constexpr int kAttitudeCheck = 8672;
// The report in place of its placeholder, with the two scroll bars it drives.
inline constexpr int kReportPlaceholder = 9530;
inline constexpr int kVerticalBar = 5565;
inline constexpr int kHorizontalBar = 5563;

// The subject boxes in the order of the class's subject selections (国語, 社会, 算数, 理科, 英語, 生活, 音楽, 図工,
// 家庭, 体育); the first five are on every screen.
inline constexpr int kSubjectBoxes = 10;
inline constexpr int kFirstFiveSubjects = 5;
inline constexpr std::array<int, kSubjectBoxes> kSubjectCheckIds = {5290, 5291, 5292, 5293, 10255,
                                                                    5294, 5295, 5296, 5297, 5298};

}  // namespace records::views
