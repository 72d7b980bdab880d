/*
 * Chooses the full marks for a score row: language rows go through the shared rule with the
 * pupil's parts of that unit, others keep their own.
 */
#include "records/data/PupilLanguageParts.h"

#include "store/ClassValues.h"

namespace records {

int PupilLanguageParts::FullMarks(const subjectdata::_stCacheUnitScore& row, int ownFullMarks) const {
    if (row.viewpointCode != store::classxml::kLanguageViewpoint) {
        return ownFullMarks;
    }
    const auto parts = m_parts.find({row.pupilId, row.unitCode});
    return parts == m_parts.end() ? ownFullMarks : classdata::LanguageFullMarks(row.rank, ownFullMarks, parts->second);
}

}  // namespace records
