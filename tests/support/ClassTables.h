#pragma once

#include "tests/support/XmlRows.h"

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace tests {

// Every table of a document as its archive holds it on disk: the rows of each table (R_<table> below T_<table>),
// each row its fields and attributes, the rows in a sorted order so that two documents compare whatever order their
// rows were written in.
using ClassTables = std::map<QString, std::vector<TableRow>>;
ClassTables ReadClassTables(const QString& archive, const QString& xml = QStringLiteral("class.xml"));

// What the two sets of tables hold differently: per table the rows only one side has, each named with its table
// and side, in a form a failure message shows. Tables of `ignored` are left out.
struct TableComparison {
    int tables = 0;  // tables compared
    int rows = 0;    // rows compared (of the first side)
    int fields = 0;  // fields and attributes compared (of the first side)
    QStringList differences;
};
TableComparison CompareTables(const ClassTables& before, const ClassTables& after, const QStringList& ignored = {});

// One line of the round-trip table, in build/test-output/roundtrips/roundtrip-<file>-<class>.md: the file, the class
// it was made from, what was compared and how many differences were found.
void RecordRoundTrip(const QString& file, const QString& generatedClass, const TableComparison& comparison);
// One line of the edited-file table, in edited-<file>-<edit>.md: the file, the teacher's edit and the verdict the
// import gave.
void RecordEditedFile(const QString& file, const QString& edit, const QString& verdict);

inline const QString kRoundTripSuite = QStringLiteral("roundtrips");

}  // namespace tests
