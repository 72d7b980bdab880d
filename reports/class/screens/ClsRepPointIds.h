/*
 * Names the controls of one dialog by number, as compile-time constants without state. An id has
 * meaning only within its own dialog: the distribution screen also has a vertical bar numbered
 * 8009. Twenty of the ids form an unbroken run that can be walked from first to last, while the
 * remaining options have to be addressed one by one.
 */
#pragma once

// The controls of the viewpoint totals screen (dialog 200).

namespace reports::classscreens::clspoint {

inline constexpr int kTemplate = 200;
// The button of the class-report page that opens the screen.
inline constexpr int kPageButton = 1157;

inline constexpr int kReportPlaceholder = 2319;
inline constexpr int kVerticalBar = 8009;
inline constexpr int kHorizontalBar = 9010;

// Groups.
inline constexpr int kPeriodGroup = 2097;
inline constexpr int kSubjectGroup = 2098;
inline constexpr int kColumnsGroup = 2099;
inline constexpr int kScoreGroup = 2100;
inline constexpr int kOrderGroup = 2101;
inline constexpr int kLanguageGroup = 2102;
inline constexpr int kOutputGroup = 2103;
inline constexpr int kLayoutGroup = 10828;

inline constexpr int kYearRadio = 2104;
inline constexpr int kTermRadio = 2105;
inline constexpr int kTermList = 2106;
inline constexpr int kSubjectList = 2107;
inline constexpr int kAttitudeCheck = 2108;
inline constexpr int kPointsRadio = 2109;
inline constexpr int kMarksRadio = 2110;
inline constexpr int kAttendanceOrderRadio = 2111;
inline constexpr int kSubjectOrderRadio = 2112;
// This id lies outside the run 2097-2116, as do 2323, 2324, 2326, 2328, 2329, 10827 and 10828, so
// a loop over the run does not reach these controls.
inline constexpr int kViewpointOrderRadio = 2325;
inline constexpr int kViewpointList = 2326;
inline constexpr int kLanguageCheck = 2113;
inline constexpr int kUnitScoresCheck = 2328;
inline constexpr int kTotalsCheck = 2324;
inline constexpr int kRatesCheck = 2323;
inline constexpr int kMarksCheck = 2329;
inline constexpr int kViewpointsOnTopCheck = 10827;
inline constexpr int kPreviewButton = 2114;
inline constexpr int kWorkbookButton = 2115;
inline constexpr int kCsvButton = 2116;

// The first and last id of the option controls' run 2097-2116.
inline constexpr int kFirstOptionId = kPeriodGroup;
inline constexpr int kLastOptionId = kCsvButton;

}  // namespace reports::classscreens::clspoint
