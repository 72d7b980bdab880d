#pragma once

#include "classdata/LanguageFullMarks.h"
#include "subjectdata/UnitDataCache.h"

#include <QString>

#include <map>
#include <utility>
#include <vector>

namespace records {

// Each pupil's parts of each unit, read once from the score rows, for the full marks of his 言語
// (classdata::LanguageFullMarks) where a blank is left out.
class PupilLanguageParts {
public:
    // fullMarksOf(row) gives the unweighted full marks of a score row's part.
    template <typename FullMarksOf>
    PupilLanguageParts(const subjectdata::CachedUnitScores& rows, FullMarksOf fullMarksOf) {
        for (const subjectdata::_stCacheUnitScore* r : rows) {
            m_parts[{r->pupilId, r->unitCode}].push_back({r->rank, r->viewpointCode, fullMarksOf(*r), r->score != -1});
        }
    }

    // The full marks of a score row: 言語's by the rule, any other part's own.
    int FullMarks(const subjectdata::_stCacheUnitScore& row, int ownFullMarks) const;

private:
    std::map<std::pair<int, QString>, std::vector<classdata::LanguagePartMarks>> m_parts;
};

}  // namespace records
