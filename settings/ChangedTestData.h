#pragma once

#include "settings/TestDataConditions.h"

namespace store {
class XmlTableCursor;
}

namespace settings {

// Removes from the class ("class.xml" through the cursor, not saved) everything that belongs to the old tests of
// changed slots: their units with viewpoints and sentences, the pupils' scores, absences, attitude evaluations,
// sentences, term-end evaluations, records and locks, the term-end settings and sentences, and the slots' own
// test settings. The records are the changed slots (CTestSettings::CollectChanges).
void DeleteChangedTestData(const TestRecords& changed, store::XmlTableCursor& classCursor, int termDivision);

// Subjects whose yearly test changed are entered as marks again (入力形式フラグ 0).
void ResetSubjectInputForm(const TestRecords& changed, store::XmlTableCursor& classCursor);

}  // namespace settings
