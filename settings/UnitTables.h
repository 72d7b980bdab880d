#pragma once

#include "store/ClassValues.h"
#include "store/ClassXml.h"

#include <QString>

#include <array>

namespace store {
class XmlTableCursor;
}

namespace settings {

// The rows of the class's unit tables, as every writer lays them out: the fields in this order as child elements,
// the key fields also as attributes. Readers in fast mode read the fields by these positions.

// Lengths of the unit's texts.
using store::classxml::kUnitNameLength;
inline constexpr int kUnitCountLength = 10;
inline constexpr int kSentenceCodeLength = 10;  // of the standard sentences
// A subject has at most this many units.
inline constexpr int kMaxUnitsPerSubject = 100;
// A class evaluating in five levels has thresholds C and D and pictures D and E; with three they stay empty.
using store::classxml::kFiveLevels;

using UnitRowValues = std::array<QString, store::classxml::kUnitFieldCount>;
using UnitViewpointRowValues = std::array<QString, store::classxml::kCriteriaFieldCount>;

// Adds one pending row of the table to the cursor (AddRow); the caller inserts the rows.
void AddUnitRow(store::XmlTableCursor& cursor, const UnitRowValues& values);
void AddUnitViewpointRow(store::XmlTableCursor& cursor, const UnitViewpointRowValues& values);

// The field names by position (store::classxml's k…At), for readers that go by name.
const QString& UnitFieldName(int position);
const QString& UnitViewpointFieldName(int position);

inline QString flagText(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

}  // namespace settings
