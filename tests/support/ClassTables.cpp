/*
 * Reads every row of a class document out of its archive and finds what two such readings hold
 * differently, then leaves one-line results on disk. ReadClassTables groups the rows by table and
 * sorts them, and CompareTables relies on that order: its set differences are only right on sorted
 * lists. The two Record functions share writeLine, which gives each record its own file, so they
 * need no common state.
 */
#include "tests/support/ClassTables.h"

#include "store/MyXmlRWApp.h"
#include "tests/support/TestOutput.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace tests {

namespace {

QString rowText(const TableRow& row) {
    QStringList parts;
    for (const auto& [name, value] : row) {
        parts << name + u'=' + value;
    }
    return u'{' + parts.join(u", "_qs) + u'}';
}

// One line per record, in a file of its own named after the record, so that running a test again replaces its line.
void writeLine(const QString& kind, const QString& key, const QString& line) {
    // Characters that Windows refuses in file names, and spaces, become underscores. Keys that
    // differ only in those share a file: "a b" and "a_b" both end as a_b, and the later line
    // replaces the earlier.
    QString name = key;
    name.replace(QRegularExpression(u"[/\\\\:*?\"<>| ]"_qs), u"_"_qs);
    QFile file(testOutputFolder(kRoundTripSuite) + u'/' + kind + u'-' + name + u".md"_qs);
    // A file that cannot be opened is passed over silently: the record is lost, but the test that
    // asked for it goes on.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        file.write((line + u'\n').toUtf8());
    }
}

}  // namespace

ClassTables ReadClassTables(const QString& archive, const QString& xml) {
    // What the archive holds, not what a document loaded earlier may still hold in memory.
    store::MyXmlRWApp::ReleaseXML(archive, xml);
    ClassTables tables;
    platform::xml::NodeList rows;
    // The path picks the elements three levels down: document, table, row. A table without rows is
    // never met here and gets no key, and a failed load leaves the map empty.
    if (store::MyXmlRWApp::LoadXML(archive, xml, u"/*/*/*"_qs, true, rows)) {
        for (const platform::xml::Node& row : rows) {
            if (row.isElement()) {
                tables[row.parent().name()].push_back(RowValues(row));
            }
        }
    }
    // The rows are already turned into TableRow values, so the document can go and a later reader
    // starts from the archive again.
    store::MyXmlRWApp::ReleaseXML(archive, xml);
    for (auto& [name, list] : tables) {
        std::sort(list.begin(), list.end());
    }
    return tables;
}

// A changed field shows up as two differences, the old row as "before only" and the new one as
// "after only". Rows count with their multiplicity: one held twice before and once after is
// reported once.
TableComparison CompareTables(const ClassTables& before, const ClassTables& after, const QStringList& ignored) {
    TableComparison result;
    QStringList names;
    for (const auto& [name, rows] : before) {
        names << name;
    }
    for (const auto& [name, rows] : after) {
        if (!before.contains(name)) {
            names << name;
        }
    }
    // Stands in for a table that one side lacks. Being a named object of the same const type, it
    // lets left and right below bind by reference without copying any rows.
    static const std::vector<TableRow> none;
    for (const QString& name : names) {
        // A table can be ignored by its full name or without its two-character prefix: "T_Score"
        // is skipped for "T_Score" and for "Score". Skipped tables do not enter the counts either.
        if (ignored.contains(name) || ignored.contains(name.mid(2))) {
            continue;
        }
        const auto a = before.find(name);
        const auto b = after.find(name);
        const std::vector<TableRow>& left = a == before.end() ? none : a->second;
        const std::vector<TableRow>& right = b == after.end() ? none : b->second;
        ++result.tables;
        // Only the first side is counted, so a table found only in `after` adds one to the tables
        // and nothing to the rows or fields.
        result.rows += static_cast<int>(left.size());
        for (const TableRow& row : left) {
            result.fields += static_cast<int>(row.size());
        }
        std::vector<TableRow> onlyLeft;
        std::vector<TableRow> onlyRight;
        std::set_difference(left.begin(), left.end(), right.begin(), right.end(), std::back_inserter(onlyLeft));
        std::set_difference(right.begin(), right.end(), left.begin(), left.end(), std::back_inserter(onlyRight));
        for (const TableRow& row : onlyLeft) {
            result.differences << name + u" before only: "_qs + rowText(row);
        }
        for (const TableRow& row : onlyRight) {
            result.differences << name + u" after only: "_qs + rowText(row);
        }
    }
    return result;
}

void RecordRoundTrip(const QString& file, const QString& generatedClass, const TableComparison& comparison) {
    writeLine(u"roundtrip"_qs, file + u'-' + generatedClass,
              u"| %1 | %2 | %3 | %4 | %5 | %6 |"_qs.arg(file, generatedClass)
                  .arg(comparison.tables)
                  .arg(comparison.rows)
                  .arg(comparison.fields)
                  .arg(comparison.differences.size()));
}

void RecordEditedFile(const QString& file, const QString& edit, const QString& verdict) {
    // A verdict of several lines is joined with spaces, since a line break would end the table
    // row. The replacement works on a copy because it changes the string in place.
    writeLine(u"edited"_qs, file + u'-' + edit,
              u"| %1 | %2 | %3 |"_qs.arg(file, edit, QString(verdict).replace(u'\n', u' ')));
}

}  // namespace tests
