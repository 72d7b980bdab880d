/*
 * Moves the browser's selection to and from the class's screen-setting values, so that a later
 * visit can start where the last one ended. Eight numbers lie in consecutive rows, and each filter
 * has a kind row and a value row. StoredSelection and StoreSelection mirror each other and list
 * the numbers in the same order, so a change to one list needs the same change in the other.
 */
#include "masterbrowser/MasterDataSelection.h"

#include "classcontext/ClassScreenSettings.h"

namespace masterbrowser {

namespace {

// The screen-setting rows of the selection: eight numbers, then the two filters' kinds and values.
constexpr int kFirstNumberRow = 202;
constexpr int kFilterKindRows[] = {classcontext::kRowVariantKind1, classcontext::kRowVariantKind2};
constexpr int kFilterRows[] = {classcontext::kRowVariant1, classcontext::kRowVariant2};
constexpr int kNumberKind = 3;

FilterValue storedFilter(const classcontext::ScreenSettingValues& values, int index) {
    const int row = kFilterRows[index];
    return values.VariantIsText(row) ? FilterValue::Text(values.Text(row)) : FilterValue::Number(values.Number(row));
}

// A filter may change between number and text, so its kind is written each time together with its
// value.
void storeFilter(classcontext::ScreenSettingValues& values, int index, const FilterValue& filter) {
    values.SetNumber(kFilterKindRows[index], filter.isText ? classcontext::kVariantKindText : kNumberKind);
    if (filter.isText) {
        values.SetText(kFilterRows[index], filter.text);
    } else {
        values.SetNumber(kFilterRows[index], filter.number);
    }
}

}  // namespace

std::optional<MasterDataSelection> StoredSelection(const classcontext::ScreenSettingValues& values) {
    // Only the first number tells whether anything is stored: a subject of -1 (row 206) is an
    // ordinary value.
    if (values.Number(kFirstNumberRow) == -1) {
        return std::nullopt;
    }
    MasterDataSelection s;
    // The order fixes the rows: reference is row 202, testKind row 209.
    int* numbers[] = {&s.reference, &s.sentenceType, &s.evaluationLevels, &s.termDivision,
                      &s.subject,   &s.grade,        &s.publisher,        &s.testKind};
    for (int i = 0; i < 8; ++i) {
        *numbers[i] = values.Number(kFirstNumberRow + i);
    }
    s.filter1 = storedFilter(values, 0);
    s.filter2 = storedFilter(values, 1);
    return s;
}

void StoreSelection(classcontext::ScreenSettingValues& values, const MasterDataSelection& s) {
    const int numbers[] = {s.reference, s.sentenceType, s.evaluationLevels, s.termDivision,
                           s.subject,   s.grade,        s.publisher,        s.testKind};
    for (int i = 0; i < 8; ++i) {
        values.SetNumber(kFirstNumberRow + i, numbers[i]);
    }
    storeFilter(values, 0, s.filter1);
    storeFilter(values, 1, s.filter2);
}

}  // namespace masterbrowser
