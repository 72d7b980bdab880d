#pragma once

// The guidance record screen's dialog (230) beside the controls every per-pupil screen carries.
namespace records::views::guiderecord {

inline constexpr int kTemplate = 230;
inline constexpr int kLevelsGroup = 6043;
inline constexpr int kThreeLevelsRadio = 5514;
inline constexpr int kFiveLevelsRadio = 5512;
inline constexpr int kThresholdGroup = 5094;
inline constexpr int kThresholdNote = 7130;
inline constexpr int kManualGradesButton = 5309;
inline constexpr int kLanguageGroup = 5096;
inline constexpr int kRangeTilde = 5285;
inline constexpr int kReportPlaceholder = 8642;
inline constexpr int kVerticalBar = 8009;
inline constexpr int kHorizontalBar = 9009;
// The threshold panels of three and of five levels, and the per-term grade editor the screen runs.
inline constexpr int kThreeLevelPanel = 235;
inline constexpr int kFiveLevelPanel = 234;
inline constexpr int kGradeEditor = 8079;
// Grades are given from this grade of the school on.
inline constexpr int kFirstGradedGrade = 3;

inline constexpr char16_t kTitle[] = u"指導要録";
inline constexpr char16_t kLevelChangeQuestion[] =
    u"評価段階を変更します。\n「はい」を押すと手動で設定した評定はすべてクリアされますがよろしいですか？";

}  // namespace records::views::guiderecord
