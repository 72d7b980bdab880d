#pragma once

#include "settings/TestDataConditions.h"

namespace store {
class XmlTableCursor;
}

namespace settings {

class CTestSettings;

// Renumbers 実施順 of every subject that uses term or volume tests so that its units run 1, 2, 3 … in the order
// of the class's own term system (a class may mix units of several tests, or use tests made for the other
// system). The records are all records of the apply; nothing is saved.
void RenumberUnitOrder(store::XmlTableCursor& classCursor, const TestRecords& records, const CTestSettings& model,
                       int termDivision);

}  // namespace settings
