/*
 * Numbers the dialogs and controls of three screens, with one nested namespace for each. The
 * nesting lets the same constant name stand for different numbers, so code has to say which screen
 * it means: kWorkbookButton is 10619 under opinion and 10640 under boilerplate.
 */
#pragma once

// The dialogs and controls of the school support's screens.
namespace support::screens {

namespace page {
inline constexpr int kTemplate = 378;
inline constexpr int kScoreListButton = 1161;
inline constexpr int kOpinionListButton = 10648;
inline constexpr int kTallyRangeButton = 1090;
inline constexpr int kScoreListDialog = 6006;
}  // namespace page

namespace opinion {
inline constexpr int kTemplate = 380;
inline constexpr int kNumberHeading = 10623;
inline constexpr int kNameHeading = 10625;
inline constexpr int kTermHeading = 10631;
inline constexpr int kOpinionHeading = 10633;
inline constexpr int kGrid = 10621;
inline constexpr int kGridBar = 10620;
inline constexpr int kTermLabel = 10718;
inline constexpr int kTermCombo = 10614;
inline constexpr int kDisplayLabel = 10649;
inline constexpr int kThisTerm = 10650;
inline constexpr int kAllTerms = 10651;
inline constexpr int kBoilerplateButton = 10616;
inline constexpr int kPrintButton = 10618;
inline constexpr int kWorkbookButton = 10619;
inline constexpr int kImportButton = 10627;
inline constexpr int kIdWorkbookButton = 10630;
inline constexpr int kSaveButton = 10635;
inline constexpr int kCancelButton = 10637;
}  // namespace opinion

namespace boilerplate {
inline constexpr int kTemplate = 381;
// A button's place in this array is its index, which cannot be worked out from the number. The ids
// go up by two and then jump from 10628 to 10632: 10632 stands at index 4, while its distance from
// the first id is 10.
inline constexpr int kCategoryButtons[] = {10622, 10624, 10626, 10628, 10632, 10634};
inline constexpr int kItemList = 10636;
inline constexpr int kSentenceLabel = 10644;
inline constexpr int kSentenceGrid = 10638;
inline constexpr int kSentenceBar = 10645;
inline constexpr int kSelectedLabel = 10646;
inline constexpr int kSelectedGrid = 10639;
inline constexpr int kWorkbookButton = 10640;
inline constexpr int kRemoveButton = 10641;
inline constexpr int kPasteButton = 10642;
inline constexpr int kCloseButton = 10643;
}  // namespace boilerplate

}  // namespace support::screens
