#pragma once

#include <QString>

#include <array>

namespace store {
class XmlTableCursor;
}

namespace settings {

// The rows of the class's unit tables, as every writer lays them out: the fields in this order as child elements,
// the key fields also as attributes. Readers in fast mode read the fields by these positions.

inline constexpr int kUnitFieldCount = 30;
// Lengths of the unit's texts.
inline constexpr int kUnitNameLength = 30;
inline constexpr int kUnitCountLength = 10;
// A class evaluating in five levels has thresholds C and D and pictures D and E; with three they stay empty.
inline constexpr int kFiveLevels = 5;
inline constexpr int kUnitViewpointFieldCount = 13;

// 単元情報
enum UnitField {
    kUnitCodePos = 0,
    kBaseUnitCodePos = 1,
    kUnitNamePos = 2,
    kUnitSubjectPos = 3,
    kUnitSubTestPos = 4,
    kUnitPrintPos = 5,
    kUnitTestCodePos = 6,
    kUnitThreeTermPos = 7,
    kUnitTwoTermPos = 8,
    kUnitCountPos = 9,
    kUnitOrderPos = 10,
    kUnitImageCommonPos = 11,
    kUnitImageAPos = 12,
    kUnitImageEPos = 16,
    kUnitWeightPos = 17,
    kUnitThresholdAPos = 18,
    kUnitThresholdDPos = 21,
    kUnitUsedPos = 22,
    kUnitSelfMadePos = 23,
    kUnitScoreLockPos = 24,
    kUnitAttitudeLockPos = 25,
    kUnitScoreEnteredPos = 26,
    kUnitAttitudeEnteredPos = 27,
    kUnitTalliedPos = 28,
    kUnitPointsLockPos = 29,
};

// 単元観点評価
enum UnitViewpointField {
    kViewpointUnitPos = 0,
    kViewpointCodePos = 1,
    kViewpointBackPos = 2,
    kViewpointRankPos = 3,
    kViewpointThresholdAPos = 4,
    kViewpointThresholdDPos = 7,
    kViewpointFullMarksPos = 8,
    kViewpointExpectedPos = 9,
    kViewpointSubjectPos = 10,
    kViewpointNamePos = 11,
    kViewpointColorPos = 12,
};

using UnitRowValues = std::array<QString, kUnitFieldCount>;
using UnitViewpointRowValues = std::array<QString, kUnitViewpointFieldCount>;

// Adds one pending row of the table to the cursor (AddRow); the caller inserts the rows.
void AddUnitRow(store::XmlTableCursor& cursor, const UnitRowValues& values);
void AddUnitViewpointRow(store::XmlTableCursor& cursor, const UnitViewpointRowValues& values);

inline QString flagText(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

}  // namespace settings
