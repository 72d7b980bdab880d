#pragma once

#include "scores/CDbScoreTally.h"

namespace scores {

// The tally table of the unit-tally screen: a pupil's cells grouped by unit.
class CDbScoreUnit : public CDbScoreTally {
public:
    explicit CDbScoreUnit(classcontext::CClassContext* context = nullptr)
        : CDbScoreTally(TallyGrouping::ByUnit, context) {}
};

}  // namespace scores
