/*
 * Writes the rows of the unit and unit-viewpoint tables and names their fields from one layout per
 * table, so writers and readers agree on the positions. Each layout entry pairs with the value at
 * the same index: callers fill their array in this order, and the shared template adds the fields
 * and closes the pending row.
 */
#include "settings/UnitTables.h"

#include "settings/TestDataNames.h"
#include "store/XmlTableCursor.h"

namespace settings {

namespace {

// The name is kept by address; the string itself is read when a row is added or a name asked for.
struct FieldLayout {
    const QString* name;
    bool attribute;
};

// An entry's index is its position: kThresholdAField is 18 here but 4 in the viewpoint layout. Too
// few entries would still compile and leave null names at the end.
const std::array<FieldLayout, store::classxml::kUnitFieldCount> kUnitLayout = {{
    {&kUnitCodeField, true},        {&kBaseUnitCodeField, false}, {&kUnitNameField, false},
    {&kSubjectCodeField, true},     {&kSubTestField, true},       {&kPrintField, false},
    {&kTestCodeField, true},        {&kThreeTermField, true},     {&kTwoTermField, true},
    {&kCountField, false},          {&kOrderField, false},        {&kImageCommonField, false},
    {&kImageAField, false},         {&kImageBField, false},       {&kImageCField, false},
    {&kImageDField, false},         {&kImageEField, false},       {&kWeightField, false},
    {&kThresholdAField, false},     {&kThresholdBField, false},   {&kThresholdCField, false},
    {&kThresholdDField, false},     {&kUsedField, true},          {&kSelfMadeField, false},
    {&kScoreLockField, false},      {&kAttitudeLockField, false}, {&kScoreEnteredField, true},
    {&kAttitudeEnteredField, true}, {&kTalliedField, true},       {&kPointsLockField, false},
}};

const std::array<FieldLayout, store::classxml::kCriteriaFieldCount> kUnitViewpointLayout = {{
    {&kUnitCodeField, true},
    {&kViewpointCodeField, true},
    {&kBackField, false},
    {&kRankField, false},
    {&kThresholdAField, false},
    {&kThresholdBField, false},
    {&kThresholdCField, false},
    {&kThresholdDField, false},
    {&kFullMarksField, false},
    {&kExpectedScoreField, true},
    {&kSubjectCodeField, true},
    {&kViewpointNameField, true},
    {&kBackColorField, false},
}};

template <size_t N>
void addRow(store::XmlTableCursor& cursor, const std::array<FieldLayout, N>& layout,
            const std::array<QString, N>& values) {
    for (size_t i = 0; i < N; ++i) {
        // A key field goes in twice, as attribute and as element, so the element positions have no
        // gaps.
        if (layout[i].attribute) {
            cursor.AddAttribute(*layout[i].name, values[i]);
        }
        cursor.AddField(*layout[i].name, values[i]);
    }
    cursor.AddRow();
}

}  // namespace

void AddUnitRow(store::XmlTableCursor& cursor, const UnitRowValues& values) {
    addRow(cursor, kUnitLayout, values);
}

void AddUnitViewpointRow(store::XmlTableCursor& cursor, const UnitViewpointRowValues& values) {
    addRow(cursor, kUnitViewpointLayout, values);
}

// at() throws std::out_of_range past the end; the cast turns a negative position into a huge
// index, which throws too.
const QString& UnitFieldName(int position) {
    return *kUnitLayout.at(static_cast<size_t>(position)).name;
}

const QString& UnitViewpointFieldName(int position) {
    return *kUnitViewpointLayout.at(static_cast<size_t>(position)).name;
}

}  // namespace settings
