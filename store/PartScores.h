#pragma once

#include <QString>

#include <map>
#include <tuple>

namespace store {

class XmlTableCursor;

// The full marks of every part of a test (単元観点評価), so that a stored 得点 is read against its part: a score
// above its part's full marks (the 満点 lowered after the scores were entered, an update of the masters that kept
// a changed unit's scores, a file from elsewhere) is no score, as a score screen would refuse it.
class PartScores {
public:
    // Reads the parts of the class document the cursor is open on; a part defined twice counts by its first row.
    // False when the table cannot be selected. Leaves the cursor on that table.
    bool Read(XmlTableCursor& cursor);

    // A stored 得点 as every figure counts it: -1 (not entered) below 0 and above the part's full marks. A part
    // without a row keeps the bound of the largest full marks the unit settings take.
    int Score(const QString& unitCode, int viewpointCode, int rank, int stored) const;

private:
    std::map<std::tuple<QString, int, int>, int> m_fullMarks;
};

}  // namespace store
