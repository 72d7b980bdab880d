#pragma once

#include "settings/TestDataConditions.h"
#include "settings/ViewpointShape.h"

#include <QString>

#include <vector>

namespace store {
class XmlTableCursor;
}

namespace settings {

// The curriculum of applied tests, copied from the maker's per-grade masters into the class: units (単元情報),
// their viewpoints (単元観点評価), the standard unit sentences (標準単元所見文) and the standard term-end sentences
// (標準期末所見文). Each operation takes the own records of the apply (registered slots taking the maker's
// masters), the class cursor and the master cursor, which stands on "BaseXML.xml" before and after. Nothing is
// saved. A required master selection that fails throws store::CExceptionAppDb.

// The class's units of the records' tests, in document order.
struct ClassUnitsOfTests {
    std::vector<QString> unitCodes;
    std::vector<QString> baseCodes;  // BaseDB単元コード
    std::vector<int> subjectCodes;
};
ClassUnitsOfTests CollectClassUnitsOfTests(store::XmlTableCursor& classCursor, const TestRecords& records);

// Adds the master units of the records' slots that the class lacks; units it has already are refreshed.
void CopyUnitsFromMaster(store::XmlTableCursor& classCursor, store::XmlTableCursor& master, const TestRecords& own,
                         int evaluationLevels, int grade);
// Adds the standard term-end sentences of the records' subjects, periods, textbooks and test kinds.
void CopyTermEndSentences(store::XmlTableCursor& master, const TestRecords& own, store::XmlTableCursor& classCursor,
                          int termDivision, int grade, int evaluationLevels);
// Appends the term-end sentences that the condition selects from the master table (the master cursor stands on
// "BaseXML_kimatsu.xml"), in the order of subject, period, viewpoint and grade letter; false when the selection
// fails.
bool InsertTermEndSentences(store::XmlTableCursor& master, const QString& table, const QString& condition,
                            store::XmlTableCursor& classCursor);
// Adds the master viewpoints of the units of the records' slots, and one attitude viewpoint per such unit.
void CopyUnitViewpoints(store::XmlTableCursor& master, const TestRecords& own, store::XmlTableCursor& classCursor,
                        int evaluationLevels, int grade);
// Adds the standard unit sentences of the units of the records' slots.
void CopyUnitSentences(store::XmlTableCursor& classCursor, store::XmlTableCursor& master, const TestRecords& own,
                       int grade, int evaluationLevels);

// Refreshes units the class already has from the unit master: their master fields are rewritten and their
// viewpoint and sentence rows removed (the copies write them again). Where the viewpoints no longer match the
// master's, the pupils' scores, absences and sentences of the unit go too and its 得点入力フラグ is cleared.
// Throws store::CExceptionAppDb when a unit is missing in the master or in the class.
void RefreshKeptUnits(const std::vector<QString>& unitCodes, store::XmlTableCursor& master,
                      store::XmlTableCursor& classCursor, int evaluationLevels, int grade);

}  // namespace settings
