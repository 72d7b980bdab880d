#pragma once

// The master-data browser: its page (124), the sentence list below it (506) and the help page (268).
namespace masterbrowser::screens {

inline constexpr int kPageTemplate = 124;
inline constexpr int kReferenceCombo = 9912;
inline constexpr int kSentenceTypeCombo = 9914;
inline constexpr int kSubjectCombo = 9916;
inline constexpr int kGradeCombo = 1172;
inline constexpr int kPublisherCombo = 1174;
inline constexpr int kReferenceLabel = 9913;
inline constexpr int kSentenceTypeLabel = 9915;
inline constexpr int kSubjectLabel = 9917;
inline constexpr int kGradeLabel = 5158;
inline constexpr int kPublisherLabel = 5156;

inline constexpr int kListTemplate = 506;
inline constexpr int kFilter1Label = 5114;
inline constexpr int kFilter1Combo = 5117;
inline constexpr int kFilter2Label = 5115;
inline constexpr int kFilter2Combo = 5118;
inline constexpr int kSentenceHeading = 5116;
inline constexpr int kGrid = 7110;
inline constexpr int kGridBar = 9005;
inline constexpr int kCopyButton = 5113;
inline constexpr int kHelpButton = 9918;
inline constexpr int kReferenceNote = 5119;

inline constexpr int kHelpTemplate = 268;

// The page's band above the list, in pixels.
inline constexpr int kBandHeight = 32;

}  // namespace masterbrowser::screens
