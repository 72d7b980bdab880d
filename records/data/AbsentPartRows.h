#pragma once

#include "subjectdata/UnitDataCache.h"

#include <QString>

#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace records {

// A part of a unit's test: its ランク and 観点コード.
struct UnitPart {
    int rank = 0;
    int viewpointCode = 0;
};

// Where absences count as 0 points, an absence the file keeps without score rows (単元別出欠 only) is an absence all
// the same: a blank row (score -1) for each part of the unit the absent pupil has no score row of. `partsOf(unit)`
// gives the score parts of a scored unit that counts (none for any other unit), `takes(pupil)` whether the pupil is
// computed. The rows stay valid while the returned vector lives.
template <typename PartsOf, typename Takes>
std::vector<subjectdata::_stCacheUnitScore> AbsentPartRows(const subjectdata::CachedUnitScores& rows,
                                                           const std::set<std::pair<int, QString>>& absences,
                                                           PartsOf partsOf, Takes takes) {
    std::set<std::tuple<int, QString, int>> stored;
    for (const subjectdata::_stCacheUnitScore* r : rows) {
        stored.emplace(r->pupilId, r->unitCode, r->rank);
    }
    std::vector<subjectdata::_stCacheUnitScore> blanks;
    for (const auto& [pupil, unit] : absences) {
        if (!takes(pupil)) {
            continue;
        }
        for (const UnitPart& part : partsOf(unit)) {
            if (!stored.contains({pupil, unit, part.rank})) {
                subjectdata::_stCacheUnitScore blank;
                blank.pupilId = pupil;
                blank.unitCode = unit;
                blank.viewpointCode = part.viewpointCode;
                blank.rank = part.rank;
                blank.score = -1;
                blanks.push_back(blank);
            }
        }
    }
    return blanks;
}

}  // namespace records
