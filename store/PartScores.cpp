/*
 * Checks stored scores against full marks keyed by unit code, viewpoint and rank, which Read has
 * to load before Score can apply them.
 */
#include "store/PartScores.h"

#include "platform/text/WholeCharacters.h"
#include "store/ClassValues.h"
#include "store/ClassXml.h"
#include "store/XmlTableCursor.h"

namespace store {

using namespace classxml;

bool PartScores::Read(XmlTableCursor& cursor) {
    // Cleared before the select, so a failed read leaves no full marks from an earlier document.
    m_fullMarks.clear();
    if (!cursor.Select(kCriteriaTable, {}, true)) {
        return false;
    }
    for (; cursor.HasRow(); cursor.MoveNext()) {
        m_fullMarks.try_emplace({platform::text::cutCharacters(cursor.GetStringByTag(kUnitCodeField), kUnitCodeLength),
                                 cursor.GetIntByTag(kViewpointCodeField), cursor.GetIntByTag(kRankField)},
                                cursor.GetIntByTag(kFullMarksField));
    }
    return true;
}

int PartScores::Score(const QString& unitCode, int viewpointCode, int rank, int stored) const {
    const int score = StoredScore(stored);
    // The code is cut as in Read, or a longer one would miss its part. With full marks of 10, a
    // score of 10 stays and 11 becomes -1.
    const auto part = m_fullMarks.find({platform::text::cutCharacters(unitCode, kUnitCodeLength), viewpointCode, rank});
    return part != m_fullMarks.end() && score > part->second ? -1 : score;
}

}  // namespace store
