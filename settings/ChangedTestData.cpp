/*
 * Deletes the rows that belong to changed test slots, table by table in a fixed order, through the
 * caller's cursor. The unit codes are read first, then each entry of the order is turned into a
 * condition by its way of finding rows, and last the subjects' input form is set back. Each write
 * is checked with RequireWritten, and saving is left to the caller.
 */
#include "settings/ChangedTestData.h"

#include "classdata/WriteRefused.h"
#include "settings/TestDataNames.h"
#include "settings/UnitTables.h"
#include "store/XmlTableCursor.h"

#include <set>

namespace settings {

using store::XmlTableCursor;

namespace {

// How the rows of a table are found: by the codes of the changed slots' units, or by a predicate of their own.
enum class Found {
    // Matches on the collected unit codes, whereas Unit uses the condition built from the changed
    // slots themselves.
    ViaUnits,
    Unit,
    TermEndEvaluation,
    RecordEvaluation,
    TermEndSentence,
    Viewpoint,
    YearlySubject,
    TestSetting
};

// Holds the address of the table name, not a copy, so building the order does not depend on the
// name strings having been constructed already.
struct DeletionEntry {
    const QString* table;
    Found found;
};

// The unit-keyed tables go before 単元情報, whose rows give their unit codes.
const DeletionEntry kDeletionOrder[] = {
    {&kUnitViewpointTable, Found::ViaUnits},
    {&kPupilUnitSentence1Table, Found::ViaUnits},
    {&kPupilUnitSentence2Table, Found::ViaUnits},
    {&kUnitAttitudeTable, Found::ViaUnits},
    {&kUnitAbsenceTable, Found::ViaUnits},
    {&kUnitAttitudeTotalTable, Found::ViaUnits},
    {&kUnitScoreTable, Found::ViaUnits},
    {&kPupilTermEndSentence2Table, Found::TermEndEvaluation},
    {&kRecordLockTable, Found::TermEndEvaluation},
    {&kRecordEvaluationTable, Found::RecordEvaluation},
    {&kPupilTermEndSentence1Table, Found::RecordEvaluation},
    {&kUnitSentenceTable, Found::ViaUnits},
    {&kUnitTable, Found::Unit},
    {&kTermEndSentenceTable, Found::TermEndSentence},
    {&kTermEndViewpointTable, Found::TermEndEvaluation},
    {&kTermEndSubjectTable, Found::TermEndEvaluation},
    {&kEvaluationViewpointTable, Found::Viewpoint},
    {&kEvaluationItemTable, Found::YearlySubject},
    {&kTestSettingTable, Found::TestSetting},
};

// The two unit conditions are the same for every table and are passed in ready; the others are
// built for the entry's table. The return after the switch serves only a value outside the enum.
QString conditionOf(const DeletionEntry& entry, const TestRecords& changed, int termDivision,
                    const QString& unitCondition, const QString& unitCodesCondition) {
    const QString& table = *entry.table;
    switch (entry.found) {
        case Found::ViaUnits:
            return unitCodesCondition;
        case Found::Unit:
            return unitCondition;
        case Found::TermEndEvaluation:
            return BuildTermEndEvaluationCondition(table, changed, termDivision);
        case Found::RecordEvaluation:
            return BuildRecordEvaluationCondition(table, changed, termDivision);
        case Found::TermEndSentence:
            return BuildTermEndSentenceCondition(table, changed, termDivision);
        case Found::Viewpoint:
            return BuildViewpointCondition(table, changed);
        case Found::YearlySubject:
            return BuildYearlySubjectCondition(table, changed);
        case Found::TestSetting:
            return BuildTestSettingCondition(table, changed);
    }
    return kNoRowCondition;
}

}  // namespace

void DeleteChangedTestData(const TestRecords& changed, XmlTableCursor& classCursor, int termDivision) {
    const QString unitCondition = BuildUnitCondition(changed, false);
    // The changed slots' units, read once: every unit-keyed table is cleared before the units themselves.
    QStringList unitCodes;
    {
        // A cursor of its own, so that reading the units does not move the caller's.
        XmlTableCursor units;
        units.Open(classCursor.GetArchivePath(), classCursor.GetXmlName());
        // A set, so a code found in several rows enters the condition once.
        std::set<QString> codes;
        if (units.Select(kUnitTable, unitCondition, true)) {
            for (; units.HasRow(); units.MoveNext()) {
                codes.insert(units.GetStringAt(store::classxml::kUnitCodeAt));
            }
        }
        unitCodes = QStringList(codes.begin(), codes.end());
    }
    const QString unitCodesCondition = AnyOfCondition(kUnitCodeField, unitCodes);

    for (const DeletionEntry& entry : kDeletionOrder) {
        const QString condition = conditionOf(entry, changed, termDivision, unitCondition, unitCodesCondition);
        classdata::RequireWritten(classCursor.DeleteRows(*entry.table, condition));
    }
    ResetSubjectInputForm(changed, classCursor);
}

void ResetSubjectInputForm(const TestRecords& changed, XmlTableCursor& classCursor) {
    // The update runs only if a row matches; otherwise RequireWritten would be judging an update
    // that had nothing to change.
    const QString condition = BuildYearlySubjectCondition(kSubjectTable, changed);
    if (classCursor.Exists(kSubjectTable, condition)) {
        classdata::RequireWritten(classCursor.UpdateInt(kInputFormField, 0, kSubjectTable, condition));
    }
}

}  // namespace settings
