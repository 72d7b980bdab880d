/*
 * Writes the tests chosen in the slots of a CTestSettings model into the class data, together with
 * the units, sentences and evaluation tables that depend on them. A full apply and an apply of
 * changed slots both let the slots take their settings-file choices first, then sort the slot
 * records into three groups: all of them, the registered ones served by the maker's master, and
 * the registered ones per settings file. WriteClassTestData takes these groups through the copies
 * and imports in a fixed order, over one class cursor and one master cursor. A copy builds its
 * rows on the class cursor and inserts them before it returns, so the next copy does not pick up
 * pending rows under another table name.
 */
#include "settings/ApplyTestSettings.h"

#include "classdata/WriteRefused.h"
#include "common/ConfigPaths.h"
#include "platform/text/WholeCharacters.h"
#include "platform/xml/XPathText.h"
#include "settings/AppliedTestUnits.h"
#include "settings/CTestSettings.h"
#include "settings/ChangedTestData.h"
#include "settings/MasterDocuments.h"
#include "settings/SettingsFileSlots.h"
#include "settings/TestDataNames.h"
#include "settings/UnitOrder.h"
#include "settings/UnitTables.h"
#include "store/CExceptionAppDb.h"
#include "store/XmlTableCursor.h"

#include <algorithm>
#include <array>
#include <map>

namespace settings {

using store::XmlTableCursor;

namespace {

// テスト情報 of a class keeps longer codes than it writes when it reads them back.
constexpr int kClassTestCodeLength = 21;
// Sizes both the field table and the value arrays in MergeMasterTests, which share one index.
constexpr size_t kTestInfoFieldCount = 11;

// A field copied from a master row: its position in a three-level and a five-level class (-1 for empty text),
// and whether it is also an attribute of the class row.
struct CopiedField {
    const QString* name;
    bool attribute;
    int threeLevels;
    int fiveLevels;
};

// A value kept as an attribute is written as a child field too, so readers by position find it and
// conditions on attributes can select by it. The row stays pending until AddRow.
void addField(XmlTableCursor& cursor, const QString& name, const QString& value, bool attribute) {
    if (attribute) {
        cursor.AddAttribute(name, value);
    }
    cursor.AddField(name, value);
}

// Appends a class row per selected master row, the fields read as text by position.
template <size_t N>
void copyRows(XmlTableCursor& classCursor, XmlTableCursor& master, const QString& table, const QString& condition,
              const std::array<CopiedField, N>& fields, bool fiveLevels) {
    // A failed selection leaves the class table as it is and does not throw: these tables are
    // optional, unlike the selections that throw CExceptionAppDb.
    if (!master.Select(table, condition, true)) {
        return;
    }
    for (; master.HasRow(); master.MoveNext()) {
        for (const CopiedField& f : fields) {
            // For example, threshold A of kTermEndSubjectFields is read from position 5 in a
            // five-level class and from 3 otherwise, while its threshold C at three levels has
            // position -1 and is written as empty text.
            const int position = fiveLevels ? f.fiveLevels : f.threeLevels;
            addField(classCursor, *f.name, position < 0 ? QString() : master.GetStringAt(position), f.attribute);
        }
        classCursor.AddRow();
    }
    classdata::RequireWritten(classCursor.InsertRows({}, {}, table));
}

// The master row holds both sets of thresholds side by side: positions 4 and 5 serve three levels,
// 6 to 9 serve five. A three-level class therefore gets A and B from 4 and 5, with C and D present
// but empty.
const std::array<CopiedField, 8> kTermEndViewpointFields = {{
    {&kGradeField, true, 0, 0},
    {&kPeriodCodeField, true, 2, 2},
    {&kSubjectCodeField, true, 1, 1},
    {&kViewpointCodeField, true, 3, 3},
    {&kThresholdAField, false, 4, 6},
    {&kThresholdBField, false, 5, 7},
    {&kThresholdCField, false, -1, 8},
    {&kThresholdDField, false, -1, 9},
}};

// These master rows have no viewpoint code, so the thresholds start one position earlier than in
// the table above: 3 and 4 for three levels, 5 to 8 for five.
const std::array<CopiedField, 7> kTermEndSubjectFields = {{
    {&kGradeField, true, 0, 0},
    {&kPeriodCodeField, true, 2, 2},
    {&kSubjectCodeField, true, 1, 1},
    {&kThresholdAField, false, 3, 5},
    {&kThresholdBField, false, 4, 6},
    {&kThresholdCField, false, -1, 7},
    {&kThresholdDField, false, -1, 8},
}};

// Usage fields 使用区分1年 … 使用区分6年 of 評価の観点, held here for the field table.
const std::array<QString, 6> kViewpointUsageFields = {GradeUsageField(1), GradeUsageField(2), GradeUsageField(3),
                                                      GradeUsageField(4), GradeUsageField(5), GradeUsageField(6)};

// Both position columns are equal because nothing here depends on the number of levels;
// CopyEvaluationViewpoints relies on that when it passes false for five levels.
const std::array<CopiedField, 11> kEvaluationViewpointFields = {{
    {&kGradeField, true, 0, 0},
    {&kViewpointCodeField, true, 1, 1},
    {&kViewpointTextField, false, 2, 2},
    {&kSubjectCodeField, true, 3, 3},
    {&kViewpointUsageFields[0], true, 4, 4},
    {&kViewpointUsageFields[1], true, 5, 5},
    {&kViewpointUsageFields[2], true, 6, 6},
    {&kViewpointUsageFields[3], true, 7, 7},
    {&kViewpointUsageFields[4], true, 8, 8},
    {&kViewpointUsageFields[5], true, 9, 9},
    {&kViewpointNameField, false, 10, 10},
}};

// The thresholds a copied evaluation item starts with: three levels, then five.
const std::array<int, 4> kItemThresholds3 = {80, 66, 0, 0};
const std::array<int, 4> kItemThresholds5 = {90, 80, 60, 40};

// Fields of a テスト情報 row, by the master's child positions.
struct TestInfoField {
    const QString* name;
    bool attribute;
    int child;
    int length;  // 0: as it stands
};
// The order matters twice: MergeMasterTests uses entry 0, the test code, as its key, and
// kRefreshedTestFields names entries by index, so 7, 8 and 9 must remain the sub-test, its name
// and the self-made template. Master child 10 is not copied; the last entry goes on from 9 to 11.
const std::array<TestInfoField, kTestInfoFieldCount> kTestInfoFields = {{
    {&kTestCodeField, true, 0, kTestCodeLength},
    {&kGradeField, false, 1, 0},
    {&kSubjectCodeField, true, 2, 0},
    {&kTestKindField, false, 3, 0},
    {&kTextbookField, false, 4, 0},
    {&kTestMakerField, false, 5, 0},
    {&kTextbookNameField, false, 6, kTextbookNameLength},
    {&kSubTestField, false, 7, 0},
    {&kSubTestNameField, false, 8, kSubTestNameLength},
    {&kSelfMadeTemplateField, false, 9, 0},
    {&kTestKindNameField, false, 11, kTestKindNameLength},
}};
// The fields of a class test that follow the master when it changes.
constexpr size_t kRefreshedTestFields[] = {7, 8, 9};

}  // namespace

namespace {

// The record a slot writes: its chosen test, or a self-made record when it is not registered.
_stTestInfo slotRecord(const _stTestSubject& subject, const _stTestTerm& slot, int grade) {
    // A registered slot can still have no selected test; it then gets a self-made record like an
    // unregistered one, so callers receive a record in either case.
    const _stTestInfo* chosen = slot.registered ? slot.GetSelectedTest() : nullptr;
    return chosen ? *chosen : CTestSettings::MakeSelfMadeTest(subject.name, slot.code, subject.code, grade);
}

}  // namespace

// Applies each slot of each subject, registered or not. Returns false with nothing written to the
// class when the settings-file choices cannot be taken; a later false comes from a failed import
// in WriteClassTestData.
bool CTestSettings::ApplyToClass(XmlTableCursor& classCursor, int grade, int evaluationLevels, int termDivision) {
    NormaliseSlots();
    // Has to come before the records are built, since slotRecord reads the test that the slot
    // names after this call.
    if (!TakeSettingsFileChoices(*this, grade, evaluationLevels, termDivision)) {
        return false;
    }
    TestRecords all;
    TestRecords own;
    SettingsFileGroups groups;
    for (const _stTestSubject& subject : m_subjects) {
        for (const _stTestTerm& slot : subject.terms) {
            const _stTestInfo record = slotRecord(subject, slot, m_loadedGrade);
            if (slot.registered) {
                if (slot.settingsFile.isEmpty()) {
                    own.push_back(record);
                } else {
                    groups[slot.settingsFile].push_back(record);
                }
            }
            // Unregistered slots are listed here only: they still need a row in the test setting
            // table, but no units or sentences are copied for them.
            all.push_back(record);
        }
    }
    return WriteClassTestData(all, groups, *this, classCursor, own, grade, evaluationLevels, termDivision);
}

// Rewrites only the listed slots, plus the other slots of a subject whose yearly slot is listed.
// The old data of these slots is deleted and the new data then goes through the same writer as a
// full apply.
bool CTestSettings::ApplyChanges(const std::vector<_stTestInfo>& changed, XmlTableCursor& classCursor, int grade,
                                 int evaluationLevels, int termDivision) {
    if (!TakeSettingsFileChoices(*this, grade, evaluationLevels, termDivision)) {
        return false;
    }
    // A changed yearly test takes every test setting of its subject with it: its other slots are written again
    // right after it, so the subject keeps one row per slot.
    TestRecords all;
    // A listed record whose subject is no longer in the model is still kept in the list, so its
    // old data is covered by the delete below; it just brings no further slots with it.
    for (const _stTestInfo& listed : changed) {
        const _stTestSubject* subject = GetSubjectByCode(listed.subjectCode);
        const _stTestTerm* listedSlot = subject ? subject->GetTermByCode(listed.slotCode) : nullptr;
        // A slot that takes a settings file names the file's test now, whatever it named when the change was noted.
        const _stTestInfo record = listedSlot && listedSlot->registered && !listedSlot->settingsFile.isEmpty()
                                       ? slotRecord(*subject, *listedSlot, m_loadedGrade)
                                       : listed;
        all.push_back(record);
        if (!subject || record.slotCode != kYearlySlot) {
            continue;
        }
        for (const _stTestTerm& slot : subject->terms) {
            // Slots that are in the change list themselves are skipped, as they get their own turn
            // in the outer loop. With the yearly slot and slot A listed out of yearly, A, B and C,
            // this loop adds only B and C, and A is not written twice.
            const bool listed = std::any_of(changed.begin(), changed.end(), [&](const _stTestInfo& other) {
                return other.subjectCode == record.subjectCode && other.slotCode == slot.code;
            });
            if (!listed) {
                all.push_back(slotRecord(*subject, slot, m_loadedGrade));
            }
        }
    }
    TestRecords own;
    SettingsFileGroups groups;
    // The split follows the model's present slot, not the listed record: a slot that is missing or
    // unregistered puts its record in neither group, and it remains in the full list alone.
    for (const _stTestInfo& record : all) {
        const _stTestSubject* subject = GetSubjectByCode(record.subjectCode);
        const _stTestTerm* slot = subject ? subject->GetTermByCode(record.slotCode) : nullptr;
        if (slot && slot->registered) {
            if (slot->settingsFile.isEmpty()) {
                own.push_back(record);
            } else {
                groups[slot->settingsFile].push_back(record);
            }
        }
    }
    // Must run before the write, because WriteTestSettingRows only inserts: with the old rows
    // still there, a slot would end up with two. It takes the expanded list, so the slots added
    // for a yearly test are cleared as well.
    DeleteChangedTestData(all, classCursor, termDivision);
    return WriteClassTestData(all, groups, *this, classCursor, own, grade, evaluationLevels, termDivision);
}

// Master copies of units and sentences use only the records without a settings file, while the
// setting rows and evaluation tables use all records. Returns false only when an import fails;
// failed writes and required selections leave by exception.
bool WriteClassTestData(const TestRecords& all, const SettingsFileGroups& groups, CTestSettings& model,
                        XmlTableCursor& classCursor, const TestRecords& own, int grade, int evaluationLevels,
                        int termDivision) {
    XmlTableCursor master;
    // Opened once for the whole run. The copies below share this cursor and count on it standing
    // on this document, so one that moves to another document has to bring it back.
    master.Open(common::GetBaseArchivePath(), kBaseXmlName);
    MergeMasterTests(classCursor, master, grade);

    CopyUnitsFromMaster(classCursor, master, own, evaluationLevels, grade);
    CopyTermEndSentences(master, own, classCursor, termDivision, grade, evaluationLevels);
    CopyUnitViewpoints(master, own, classCursor, evaluationLevels, grade);
    CopyUnitSentences(classCursor, master, own, grade, evaluationLevels);

    WriteTestSettingRows(model, classCursor, all);
    CopyTermEndViewpointEvaluations(classCursor, master, all, grade, evaluationLevels, termDivision);
    CopyTermEndSubjectEvaluations(classCursor, master, all, grade, evaluationLevels, termDivision);
    CopyEvaluationViewpoints(classCursor, master, all, grade);
    CopyEvaluationItems(master, classCursor, all, evaluationLevels);

    // Imports come after the master copies and the setting rows. When one fails, the class cursor
    // already holds the rows written so far and the loop that clears the file names is not
    // reached, so the caller must not take the class data as complete.
    for (const auto& [path, records] : groups) {
        if (!ImportSettingsFileSlots(master, classCursor, model, path, records, grade, evaluationLevels,
                                     termDivision)) {
            return false;
        }
    }
    // Runs after the master copies and the imports, so that the numbering sees the units however
    // they came into the class.
    RenumberUnitOrder(classCursor, all, model, termDivision);
    // The slots have their file's choice now: saving them again must not import the file again.
    for (const auto& [path, records] : groups) {
        for (const _stTestInfo& record : records) {
            _stTestSubject* subject = model.GetSubjectByCode(record.subjectCode);
            if (_stTestTerm* slot = subject ? subject->GetTermByCode(record.slotCode) : nullptr) {
                slot->settingsFile.clear();
            }
        }
    }
    // The snapshot comes last so that it records the slots with their file names already cleared;
    // taken earlier, it would differ from the model straight after an apply.
    model.NormaliseSlots();
    model.SnapshotAll();
    return true;
}

// Brings the class's test list in line with the master for one grade: tests in both get three
// fields refreshed, tests only in the master are appended, and tests only in the class stay
// untouched. If the master selection fails, the map is empty and no test changes, but the class
// table must still be selectable.
void MergeMasterTests(XmlTableCursor& classCursor, XmlTableCursor& master, int grade) {
    std::map<QString, std::array<QString, kTestInfoFieldCount>> masterTests;
    if (master.Select(kTestInfoTable, platform::xml::attributeCondition(kGradeField, grade), true)) {
        for (; master.HasRow(); master.MoveNext()) {
            std::array<QString, kTestInfoFieldCount> values;
            for (size_t i = 0; i < kTestInfoFieldCount; ++i) {
                const QString text = master.GetStringAt(kTestInfoFields[i].child);
                values[i] = kTestInfoFields[i].length > 0 ? text.left(kTestInfoFields[i].length) : text;
            }
            // Keyed by the shortened test code. When two master rows give the same code, the first
            // one is kept and the later one ignored.
            masterTests.try_emplace(values[0], values);
        }
    }
    if (!classCursor.Select(kTestInfoTable, {}, true)) {
        throw store::CExceptionAppDb{};
    }
    for (; classCursor.HasRow(); classCursor.MoveNext()) {
        // The test code is the first field written to an appended row, which is why it is read
        // back at position 0.
        const auto found =
            masterTests.find(platform::text::cutCharacters(classCursor.GetStringAt(0), kClassTestCodeLength));
        if (found == masterTests.end()) {
            continue;
        }
        for (const size_t field : kRefreshedTestFields) {
            classdata::RequireWritten(classCursor.Update(*kTestInfoFields[field].name, found->second[field]));
        }
        // What is left in the map after the loop is exactly the set of master tests not found in
        // the class, which the next loop appends.
        masterTests.erase(found);
    }
    // The map is sorted, so new tests are appended in order of their codes and not in the order of
    // the master.
    for (const auto& [code, values] : masterTests) {
        for (size_t i = 0; i < kTestInfoFieldCount; ++i) {
            addField(classCursor, *kTestInfoFields[i].name, values[i], kTestInfoFields[i].attribute);
        }
        classCursor.AddRow();
    }
    if (!classCursor.InsertRows({}, {}, kTestInfoTable)) {
        throw store::CExceptionAppDb{};
    }
}

// Inserts one row per record, in the order of the records, and does not look for existing rows; a
// caller that rewrites slots has to delete theirs first.
void WriteTestSettingRows(const CTestSettings& model, XmlTableCursor& classCursor, const TestRecords& records) {
    for (const _stTestInfo& record : records) {
        const _stTestSubject* subject = model.GetSubjectByCode(record.subjectCode);
        const _stTestTerm* slot = subject ? subject->GetTermByCode(record.slotCode) : nullptr;
        // A slot counts as used only if its subject is in use and set to the mode the slot belongs
        // to. Slots of the other mode still get a row, flagged as not used, and so does a record
        // whose subject is unknown.
        const bool used = subject && subject->used && ModeOfSlot(record.slotCode) == subject->mode;
        addField(classCursor, kUsedField, flagText(used), true);
        addField(classCursor, kRegisteredField, flagText(slot && slot->registered), true);
        addField(classCursor, kMakerChosenField, QString::number(record.filedPublisher), false);
        addField(classCursor, kTestCodeField, record.testCode, true);
        addField(classCursor, kSubjectCodeField, QString::number(record.subjectCode), true);
        addField(classCursor, kPeriodCodeField, QString::number(record.slotCode), true);
        addField(classCursor, kSubjectNameField, record.subjectName, false);
        addField(classCursor, kTestKindField, QString::number(record.testKind), false);
        classCursor.AddRow();
    }
    if (!classCursor.InsertRows({}, {}, kTestSettingTable)) {
        throw store::CExceptionAppDb{};
    }
}

void CopyTermEndViewpointEvaluations(XmlTableCursor& classCursor, XmlTableCursor& master, const TestRecords& records,
                                     int grade, int evaluationLevels, int termDivision) {
    // The two conditions are joined end to end and both must hold, so each has to be complete by
    // itself. The grade limits the rows to the class's own.
    const QString condition = BuildTermEndEvaluationCondition(kTermEndViewpointTable, records, termDivision) +
                              platform::xml::attributeCondition(kGradeField, grade);
    copyRows(classCursor, master, kTermEndViewpointTable, condition, kTermEndViewpointFields,
             evaluationLevels == kFiveLevels);
}

// Works like the viewpoint copy, on rows per subject and period without a viewpoint. A level count
// other than kFiveLevels reads the three-level columns.
void CopyTermEndSubjectEvaluations(XmlTableCursor& classCursor, XmlTableCursor& master, const TestRecords& records,
                                   int grade, int evaluationLevels, int termDivision) {
    const QString condition = BuildTermEndEvaluationCondition(kTermEndSubjectTable, records, termDivision) +
                              platform::xml::attributeCondition(kGradeField, grade);
    copyRows(classCursor, master, kTermEndSubjectTable, condition, kTermEndSubjectFields,
             evaluationLevels == kFiveLevels);
}

void CopyEvaluationViewpoints(XmlTableCursor& classCursor, XmlTableCursor& master, const TestRecords& records,
                              int grade) {
    const QString condition = platform::xml::attributeCondition(kGradeField, grade) +
                              BuildViewpointCondition(kEvaluationViewpointTable, records);
    copyRows(classCursor, master, kEvaluationViewpointTable, condition, kEvaluationViewpointFields, false);
}

// Copies the items of the records' yearly subjects. The master gives only the code, subject, used
// flag, name and rank; input form and thresholds start from fixed values here. A failed selection
// copies nothing.
void CopyEvaluationItems(XmlTableCursor& master, XmlTableCursor& classCursor, const TestRecords& records,
                         int evaluationLevels) {
    if (!master.Select(kEvaluationItemTable, BuildYearlySubjectCondition(kEvaluationItemTable, records), true)) {
        return;
    }
    // At three levels C and D are written as "0", whereas the term-end copies leave them empty: an
    // item starts with 80, 66, 0, 0, or with 90, 80, 60, 40 at five levels.
    const std::array<int, 4>& thresholds = evaluationLevels == kFiveLevels ? kItemThresholds5 : kItemThresholds3;
    const QString* thresholdFields[] = {&kThresholdAField, &kThresholdBField, &kThresholdCField, &kThresholdDField};
    for (; master.HasRow(); master.MoveNext()) {
        addField(classCursor, kItemCodeField, master.GetStringAt(0), true);
        addField(classCursor, kSubjectCodeField, master.GetStringAt(1), true);
        addField(classCursor, kUsedField, master.GetStringAt(2), false);
        addField(classCursor, kItemNameField, master.GetStringAt(3), false);
        addField(classCursor, kRankField, master.GetStringAt(4), false);
        addField(classCursor, kInputFormField, u"0"_qs, false);
        // Runs over both arrays with one index, so the field list must stay as long as the
        // threshold arrays and in the order A to D.
        for (size_t i = 0; i < thresholds.size(); ++i) {
            addField(classCursor, *thresholdFields[i], QString::number(thresholds[i]), false);
        }
        classCursor.AddRow();
    }
    classdata::RequireWritten(classCursor.InsertRows({}, {}, kEvaluationItemTable));
}

}  // namespace settings
