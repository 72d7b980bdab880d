#pragma once

#include <QString>

#include <vector>

namespace store {
class XmlTableCursor;
}

namespace accounts {

class CDbClassCreate;

// The reference data a new class takes from the masters of "BaseXML.zip": the kinds, subjects and publishers of
// "BaseXML.xml", and the standard term-end and unit sentences of its tests and units. Rows are appended to the
// loaded "class.xml"; nothing is saved.

// A field of a copied master row: the master row's child at the position, written under the name, also as an
// attribute when asked.
struct CopiedMasterField {
    int position;
    QString name;
    bool attribute;
};
// One destination row per source row of the table; the fixed fields follow the copied ones. A failed selection
// copies nothing.
bool CopyMasterRows(store::XmlTableCursor& source, store::XmlTableCursor& destination, const QString& table,
                    const std::vector<CopiedMasterField>& fields,
                    const std::vector<std::pair<QString, QString>>& fixedFields = {});

// テスト種類, 観点種類, 期種類, 教科種類 (without 道徳, entered as marks), 教科書出版社, 指導要録評価段階, the take-out
// state of the copied subjects, and 道徳教科書会社. Throws store::CExceptionAppDb when "BaseXML.xml" cannot be
// read.
void ImportMasterTables(store::XmlTableCursor& classCursor);

// The standard term-end sentences (標準期末所見文) of every used and registered test of the archive's class, for
// its term division, grade and evaluation levels; the master cursor is open on "BaseXML_kimatsu.xml". False when
// the master selection fails (nothing is written then).
bool ImportTermEndOpinions(const QString& classArchive, int termDivision, int grade, int evaluationLevels,
                           store::XmlTableCursor& master);

// The standard unit sentences (標準単元所見文) of the units that the service read from a settings file (a self-made
// sub-test unit has none), each under the class's own unit code; the master cursor is open on the grade's unit-sentence
// master.
bool ImportUnitOpinions(store::XmlTableCursor& classCursor, const CDbClassCreate& service,
                        store::XmlTableCursor& master, int evaluationLevels);

}  // namespace accounts
