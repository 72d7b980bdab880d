#pragma once

#include "tests/screens/ArchiveTexts.h"

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace tests {

// A row of a table as the archive holds it: its fields (leaf children and attributes) by name.
using RowFields = std::map<QString, QString>;

// What became of the teacher's data: a row taken away or added, or a value of a row that stayed emptied, lowered (a
// number made smaller, a score made -1), moved (the rows of the table hold the same values of the field as before,
// in another order: pupils put in another order) or otherwise changed. A row that holds nothing but the codes that
// name it (its values empty, -1 or 0: a score not entered, a lock not set) adds or takes nothing of the teacher's
// when it comes or goes.
enum class ChangeKind { RowRemoved, RowAdded, BlankRowAdded, BlankRowRemoved, Emptied, Lowered, Moved, Changed };

// Whether the change leaves the teacher's data as it was: a row of nothing come or gone.
inline bool holdsNothing(ChangeKind kind) {
    return kind == ChangeKind::BlankRowAdded || kind == ChangeKind::BlankRowRemoved;
}

// Whether the change takes something the class held: a row, a value, a figure.
inline bool takesAway(ChangeKind kind) {
    return kind == ChangeKind::RowRemoved || kind == ChangeKind::Emptied || kind == ChangeKind::Lowered;
}

struct TableChange {
    QString document;
    QString table;  // the table's name, without the row element's "R_"
    ChangeKind kind = ChangeKind::Changed;
    QString field;  // empty for a row removed or added
    QString before;
    QString after;
    // The row as it stood before (a row added: as it stands after).
    RowFields row;
    QString describe() const;
};

// The class archive compared before and after an action, table by table: a row of one side is matched with the row
// of the other that keeps most of its fields, so that a value changed in place reads as that value, not as a row
// removed and another added.
struct ArchiveDifference {
    int tables = 0;  // tables compared (of either side)
    int rows = 0;    // rows compared (before)
    std::vector<TableChange> changes;
};
ArchiveDifference CompareArchives(const ArchiveTexts& before, const ArchiveTexts& after);

// The 児童管理番号 of the one pupil of the roster whose name is among the texts (a grid row as the screen shows it);
// empty when none is, or more than one.
QString PupilNamedBy(const ArchiveTexts& texts, const QStringList& shown);

QString describe(ChangeKind kind);

}  // namespace tests
