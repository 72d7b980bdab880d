#pragma once

#include "reports/engine/ReportConstants.h"

namespace records {

// The styles the per-pupil sheets give their font slots, as the engine's style bits, the way the transcript and the
// yearly results read their style numbers: plain and bold take the second configured face (REPORT2), and the
// sheets' "second face" is bit 2, which takes the first configured face (REPORT1).
inline constexpr int kSheetPlain = 0;
inline constexpr int kSheetBold = reports::kSlotBold;
inline constexpr int kSheetSecondFace = reports::kSlotFirstFace;

}  // namespace records
