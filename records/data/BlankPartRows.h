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

// Where absences count as 0 points, every part of a unit counts, entered or not: a part the file keeps no row of (a
// pupil absent with 単元別出欠 only, one who joined the class after the test was entered) is not entered as much as
// one of -1. A blank row (score -1) for each part of each unit each of the pupils has no row of. `partsOf(unit)`
// gives the score parts of a scored unit that counts (none for any other unit). The rows stay valid while the
// returned vector lives.
template <typename PartsOf>
std::vector<subjectdata::_stCacheUnitScore> BlankPartRows(const subjectdata::CachedUnitScores& rows,
                                                          const std::set<int>& pupils,
                                                          const std::vector<QString>& units, PartsOf partsOf) {
    std::set<std::tuple<int, QString, int>> stored;
    for (const subjectdata::_stCacheUnitScore* r : rows) {
        stored.emplace(r->pupilId, r->unitCode, r->rank);
    }
    std::vector<subjectdata::_stCacheUnitScore> blanks;
    for (const QString& unit : units) {
        const std::vector<UnitPart> parts = partsOf(unit);
        for (const int pupil : pupils) {
            for (const UnitPart& part : parts) {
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
    }
    return blanks;
}

// Where absences count as 0 points, the (pupil, unit) whose blanks count 0: the units the pupil sat (a score in any
// part) and those he is marked absent from. A blank of any other unit stays a blank: a total of such blanks only has
// no rate, whatever the order of the rows.
inline std::set<std::pair<int, QString>> SatOrAbsent(const std::vector<const subjectdata::_stCacheUnitScore*>& rows,
                                                     const std::set<std::pair<int, QString>>& absences) {
    std::set<std::pair<int, QString>> zeroed = absences;
    for (const subjectdata::_stCacheUnitScore* r : rows) {
        if (r->score != -1) {
            zeroed.emplace(r->pupilId, r->unitCode);
        }
    }
    return zeroed;
}

}  // namespace records
