/*
 * Numbers the controls of one dialog as compile-time constants without state. The ids count only
 * within that dialog: 2124 is the subject list here but the pupil order on the class score list.
 */
#pragma once

// The controls of the per-unit totals screen (dialog 201).
namespace reports::classscreens::unittotals {

inline constexpr int kTemplate = 201;
inline constexpr int kReport = 2320;
inline constexpr int kVerticalBar = 2321;
inline constexpr int kHorizontalBar = 2322;

inline constexpr int kTermList = 2121;
inline constexpr int kTermGroup = 2122;
inline constexpr int kSubjectGroup = 2123;
inline constexpr int kSubjectList = 2124;
inline constexpr int kAttitudeGroup = 2125;
inline constexpr int kAttitudeCheck = 2126;
inline constexpr int kScoreRadio = 2127;
inline constexpr int kMarkRadio = 2128;
inline constexpr int kScoreDisplayGroup = 2129;
inline constexpr int kNumberOrderRadio = 2130;
inline constexpr int kRateOrderRadio = 2131;
inline constexpr int kOrderGroup = 2132;
inline constexpr int kLanguageCheck = 2133;
inline constexpr int kLanguageGroup = 2134;
inline constexpr int kPreviewButton = 2135;
inline constexpr int kWorkbookButton = 2136;
inline constexpr int kCsvButton = 2137;
inline constexpr int kOutputGroup = 2138;

// Every option, group and output control, disabled together.
inline constexpr int kFirstOptionControl = kTermList;
// The run 2121-2138 has no gaps, and the report and its bars at 2320-2322 stay outside it. A new
// option numbered beyond 2138 would not be disabled with the others.
inline constexpr int kLastOptionControl = kOutputGroup;

}  // namespace reports::classscreens::unittotals
