/*
 * Gives the template and control numbers of four dialogs: the year comparison (385), the matching
 * screen (386), the match target (387) and the performance transition (389). They share one
 * namespace, so controls that recur, such as the close buttons, carry the dialog in their names.
 * No control number is used twice across the four.
 */
#pragma once

// The year comparison's dialogs: their templates and controls.
namespace totals::screens::yearids {

// Dialog 385, the year comparison.
inline constexpr int kTemplate = 385;
inline constexpr int kExplanation = 10840;
inline constexpr int kImportButton = 10841;
inline constexpr int kMatchButton = 10842;
inline constexpr int kShowButton = 10925;
inline constexpr int kOutputButton = 10843;
inline constexpr int kCloseButton = 10844;

// Dialog 386, the matching screen.
inline constexpr int kMatchingTemplate = 386;
inline constexpr int kGradeCombo = 10846;
inline constexpr int kHeaderGrid = 10847;
inline constexpr int kMatchGrid = 10859;
inline constexpr int kMatchScrollBar = 10860;
inline constexpr int kNameAndCodeRadio = 10862;
inline constexpr int kNameRadio = 10863;
inline constexpr int kCodeRadio = 10864;
inline constexpr int kAutoMatchButton = 10865;
inline constexpr int kLockAllButton = 10866;
inline constexpr int kUnlockAllButton = 10867;
inline constexpr int kShowAllRadio = 10869;
inline constexpr int kUnlockedOnlyRadio = 10870;
inline constexpr int kSaveButton = 10871;
inline constexpr int kCancelEditsButton = 10872;
inline constexpr int kCloseMatchingButton = 10873;
// The two ends of a run: 10848 to 10858 is 11 numbers, filling the gap between kHeaderGrid (10847)
// and kMatchGrid (10859).
inline constexpr int kFirstBandStatic = 10848;
inline constexpr int kLastBandStatic = 10858;

// Dialog 387, the match target.
inline constexpr int kTargetTemplate = 387;
inline constexpr int kTargetDescription = 10879;
inline constexpr int kTargetEdit = 10876;
inline constexpr int kTargetSpin = 10877;
// The row numbers the up-down steps between.
inline constexpr int kTargetLowest = 1;
inline constexpr int kTargetHighest = 1000;
inline constexpr int kChangeButton = 10880;
inline constexpr int kReleaseButton = 10882;
inline constexpr int kTargetCloseButton = 10881;

// Dialog 389, the performance transition.
inline constexpr int kTransitionTemplate = 389;
inline constexpr int kTransitionGrade = 10926;
inline constexpr int kTransitionClass = 10927;
inline constexpr int kTransitionNumber = 10889;
inline constexpr int kTransitionNumberSpin = 10890;
inline constexpr int kTransitionName = 10894;
inline constexpr int kPreviousButton = 10895;
inline constexpr int kNextButton = 10896;
// These two decide whose pages the outputs hold: the pupil shown, or the numbers from kRangeFrom
// to kRangeTo.
inline constexpr int kShownPupilRadio = 10898;
inline constexpr int kRangeRadio = 10899;
inline constexpr int kRangeFrom = 10920;
inline constexpr int kRangeFromSpin = 10921;
// The end of the range has lower ids than its start (10918 against 10920), so id order does not
// tell which is which.
inline constexpr int kRangeTo = 10918;
inline constexpr int kRangeToSpin = 10919;
// Boxes counted up from here have 11 numbers, 10901 to 10911, before they would meet
// kMergeLanguageBox.
inline constexpr int kFirstSubjectBox = 10901;
inline constexpr int kMergeLanguageBox = 10912;
inline constexpr int kPreviewButton = 10914;
inline constexpr int kWorkbookButton = 10915;
inline constexpr int kCsvButton = 10916;
inline constexpr int kTransitionClose = 10930;
inline constexpr int kTransitionView = 10922;
inline constexpr int kTransitionScrollBar = 10923;
inline constexpr int kTransitionSideScrollBar = 10924;

}  // namespace totals::screens::yearids
