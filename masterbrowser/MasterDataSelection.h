#pragma once

#include <QString>

#include <optional>

namespace classcontext {
class ScreenSettingValues;
}

namespace masterbrowser {

// References of the master-data browser.
inline constexpr int kTestReference = 1;    // "テスト": the sentences of the published tests
inline constexpr int kRecordReference = 2;  // "通知表・指導要録": the report-card and guidance-record examples
// Subjects the browser adds after the class's subjects (reference 2, kind 701).
inline constexpr int kForeignActivitySubject = 75;
inline constexpr int kIntegratedStudySubject = -1;
// The publisher of a selection without a test.
inline constexpr int kNoPublisher = 99;

// A filter combo's datum: a number (the term ends of the test reference) or a code text.
struct FilterValue {
    bool isText = false;
    int number = 0;
    QString text;

    static FilterValue Number(int value) { return {false, value, {}}; }
    static FilterValue Text(const QString& value) { return {true, 0, value}; }
    bool operator==(const FilterValue&) const = default;
};

// What the browser shows: kept in the class's screen settings between visits and sessions.
struct MasterDataSelection {
    int reference = kTestReference;
    int sentenceType = 0;
    int evaluationLevels = 3;
    int termDivision = 3;
    int subject = 10;
    int grade = 1;
    int publisher = 1;
    int testKind = 1;
    FilterValue filter1 = FilterValue::Number(0);
    FilterValue filter2 = FilterValue::Number(0);

    bool operator==(const MasterDataSelection&) const = default;
};

// The stored selection; nullopt when none is stored (its first value -1).
std::optional<MasterDataSelection> StoredSelection(const classcontext::ScreenSettingValues& values);
void StoreSelection(classcontext::ScreenSettingValues& values, const MasterDataSelection& selection);

}  // namespace masterbrowser
