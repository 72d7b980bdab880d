#pragma once

#include "classdata/EvaluationMarks.h"
#include "store/ClassValues.h"

namespace settings {

// The thresholds a new self-made unit and its viewpoints start with, by the class's evaluation levels: a unit the
// unit settings screen adds and a unit the unit-list workbook brings alike. With three levels C and D stay unset.
inline classdata::EvaluationThresholds NewUnitThresholds(int evaluationLevels) {
    if (evaluationLevels == store::classxml::kFiveLevels) {
        return {90, 80, 60, 40};
    }
    return {80, 60, -1, -1};
}

}  // namespace settings
