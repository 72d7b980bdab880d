#pragma once

#include "scores/CDbScoreTally.h"

namespace scores {

// The tally table of the viewpoint-tally screen: a pupil's cells grouped by viewpoint.
class CDbScorePoint : public CDbScoreTally {
public:
    explicit CDbScorePoint(classcontext::CClassContext* context = nullptr)
        : CDbScoreTally(TallyGrouping::ByViewpoint, context) {}
};

}  // namespace scores
