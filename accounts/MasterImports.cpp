/*
 * Fills a class archive from master data. The kind, subject, textbook and similar tables are
 * copied whole through field lists, while the sentence tables are filtered down to what the class
 * uses: term-end sentences by its registered tests, unit sentences by its units. Rows are
 * collected on a cursor with AddAttribute, AddField and AddRow, and reach the table with one
 * InsertRows. The term-end import reads subjects, test settings and tests from the class archive
 * itself, so these have to be there first; otherwise it succeeds without importing a sentence.
 */
#include "accounts/MasterImports.h"

#include "accounts/AccountNames.h"
#include "accounts/CDbClassCreate.h"
#include "classdata/DocumentAccess.h"
#include "common/ConfigPaths.h"
#include "platform/xml/XPathText.h"
#include "settings/AppliedTestUnits.h"
#include "settings/TestDataConditions.h"
#include "settings/TestDataNames.h"
#include "settings/UnitTables.h"
#include "store/CExceptionAppDb.h"
#include "store/ClassXml.h"
#include "store/XmlTableCursor.h"

#include <map>
#include <set>

namespace accounts {

namespace {

using store::XmlTableCursor;

const QString& kTestKindTable = store::classxml::kTestKindTable;
const QString& kTextbookTable = store::classxml::kTextbookPublisherTable;
const QString& kMoralTextbookCompanyTable = store::classxml::kMoralPublisherTable;

// Each entry gives the column position in the master row, the name in the class table, and whether
// the value is also written as an attribute. Positions follow the master's column order, so a
// column moved there has to be moved here too.
const std::vector<CopiedMasterField> kTestKindFields = {
    {0, settings::kTestKindField, true},
    {1, settings::kTestKindNameField, false},
    {2, fields::kTermDivision, false},
    {3, settings::kRankField, false},
};

std::vector<CopiedMasterField> viewpointKindFields() {
    std::vector<CopiedMasterField> list = {
        {0, settings::kViewpointCodeField, true},
        {1, settings::kViewpointNameField, true},
        {2, settings::kSubjectCodeField, true},
    };
    for (int grade = 1; grade <= 6; ++grade) {
        // Grades 1 to 6 sit at positions 3 to 8, straight after the three codes and names, which
        // is why the rank follows at 9.
        list.push_back({2 + grade, settings::GradeUsageField(grade), true});
    }
    list.push_back({9, settings::kRankField, false});
    list.push_back({10, settings::kBackColorField, false});
    return list;
}

std::vector<CopiedMasterField> subjectKindFields() {
    std::vector<CopiedMasterField> list = {
        {0, settings::kSubjectCodeField, true},
        {1, settings::kSubjectNameField, false},
    };
    for (int grade = 1; grade <= 6; ++grade) {
        // This table has two leading columns instead of three, so grades 1 to 6 take positions 2
        // to 7 and the next field starts at 8.
        list.push_back({1 + grade, settings::GradeUsageField(grade), false});
    }
    list.push_back({8, store::classxml::kThreeStepTermSentenceUseField, false});
    list.push_back({9, store::classxml::kSentenceExampleUseField, false});
    list.push_back({10, settings::kRankField, false});
    return list;
}

const std::vector<CopiedMasterField> kTextbookFields = {
    {0, settings::kTextbookField, true},
    {1, settings::kTextbookNameField, false},
};

const std::vector<CopiedMasterField> kMoralTextbookCompanyFields = {
    {0, store::classxml::kPublisherIdField, true},
    {1, store::classxml::kPublisherNameField, false},
};

// A child element of a master sentence row equals the number.
QString childEquals(const QString& name, int value) {
    return name + u'=' + platform::xml::xpathLiteral(QString::number(value));
}

}  // namespace

// Copies every row of the table, renaming columns by position and adding the fixed fields to each
// row. False means that the insert failed; a source without rows gives true and leaves the
// destination alone.
bool CopyMasterRows(XmlTableCursor& source, XmlTableCursor& destination, const QString& table,
                    const std::vector<CopiedMasterField>& fields,
                    const std::vector<std::pair<QString, QString>>& fixedFields) {
    if (!source.Select(table, {}, true)) {
        return true;
    }
    bool any = false;
    for (; source.HasRow(); source.MoveNext()) {
        for (const CopiedMasterField& field : fields) {
            const QString value = source.GetStringAt(field.position);
            // An attribute comes in addition to the child element, never instead of it, so the
            // value can be found either way.
            if (field.attribute) {
                destination.AddAttribute(field.name, value);
            }
            destination.AddField(field.name, value);
        }
        for (const auto& [name, value] : fixedFields) {
            destination.AddField(name, value);
        }
        destination.AddRow();
        any = true;
    }
    // Rows have only been collected so far; this writes them together, and is skipped when there
    // are none.
    return !any || destination.InsertRows({}, {}, table);
}

// Expects a cursor on the class document. A master that cannot be opened throws before anything is
// copied; a failed CopyTable or DeleteRows throws after earlier tables have been handled.
void ImportMasterTables(XmlTableCursor& classCursor) {
    XmlTableCursor master;
    if (!classdata::OpenDocument(master, common::GetBaseArchivePath(), documents::kMasterXml)) {
        throw store::CExceptionAppDb{};
    }
    CopyMasterRows(master, classCursor, kTestKindTable, kTestKindFields);
    CopyMasterRows(master, classCursor, settings::kViewpointKindTable, viewpointKindFields());
    if (!classCursor.CopyTable(master, settings::kPeriodTable, {})) {
        throw store::CExceptionAppDb{};
    }
    // Entered as marks; 道徳 has no tests and no units of its own.
    CopyMasterRows(master, classCursor, settings::kSubjectTable, subjectKindFields(),
                   {{settings::kInputFormField, u"0"_qs}});
    // The copy above takes all subjects of the master, so this row can be removed only after it.
    if (!classCursor.DeleteRows(settings::kSubjectTable,
                                platform::xml::attributeCondition(fields::kSubjectCode, kMoralSubject))) {
        throw store::CExceptionAppDb{};
    }
    CopyMasterRows(master, classCursor, kTextbookTable, kTextbookFields);
    if (!classCursor.CopyTable(master, tables::kRecordLevels, {})) {
        throw store::CExceptionAppDb{};
    }
    InitTakeOutState(classCursor);
    CopyMasterRows(master, classCursor, kMoralTextbookCompanyTable, kMoralTextbookCompanyFields);
}

// Builds one XPath condition from the class's tests and lets InsertTermEndSentences copy the
// master sentences that meet it. False when the class archive cannot be opened; true when there is
// nothing to look for.
bool ImportTermEndOpinions(const QString& classArchive, int termDivision, int grade, int evaluationLevels,
                           XmlTableCursor& master) {
    const QString table = evaluationLevels == settings::kFiveLevels ? settings::kTermEndSentenceMaster5
                                                                    : settings::kTermEndSentenceMaster3;
    // Three cursors on the same document, because the loops are nested: selecting a setting's
    // tests on the cursor that walks the settings would lose its place.
    XmlTableCursor classRows;
    XmlTableCursor settingRows;
    XmlTableCursor tests;
    if (!classdata::OpenDocument(classRows, classArchive, documents::kClassXml) ||
        !settingRows.Open(classArchive, documents::kClassXml) || !tests.Open(classArchive, documents::kClassXml)) {
        return false;
    }

    // One clause per test row of every used and registered test; sentences without a test kind serve every kind.
    QStringList clauses;
    if (classRows.Select(settings::kSubjectTable, {}, true) && classRows.HasRow() &&
        settingRows.Select(settings::kTestSettingTable,
                           platform::xml::attributeCondition(settings::kUsedField, u"1"_qs) +
                               platform::xml::attributeCondition(settings::kRegisteredField, u"1"_qs))) {
        settingRows.Sort({settings::kPeriodCodeField});
        for (; settingRows.HasRow(); settingRows.MoveNext()) {
            const int subject = settingRows.GetInt(settings::kSubjectCodeField);
            const int slot = settingRows.GetInt(settings::kPeriodCodeField);
            const QString testCode = settingRows.GetString(settings::kTestCodeField);
            if (!tests.Select(settings::kTestInfoTable,
                              platform::xml::attributeCondition(settings::kTestCodeField, testCode), true)) {
                continue;
            }
            for (; tests.HasRow(); tests.MoveNext()) {
                const int kind = tests.GetIntAt(store::classxml::kTestKindAt);
                // With textbook 2, subject 1 and kind 3 the clause asks for textbook 2 and subject
                // 1 and a period of the slot and (kind 3 or an empty kind). The empty comparison
                // needs the kind element to be present in the sentence row. Clauses are joined
                // with "or", so two tests yielding the same clause do not select a sentence twice.
                clauses << u"(("_qs +
                               childEquals(settings::kTextbookField, tests.GetIntAt(store::classxml::kTestTextbookAt)) +
                               u") and ("_qs + childEquals(settings::kSubjectCodeField, subject) + u") and ("_qs +
                               settings::SentencePeriodsOfSlot(termDivision, slot, table) + u") and ("_qs +
                               childEquals(settings::kTestKindField, kind) + u" or "_qs + settings::kTestKindField +
                               u"=\"\"))"_qs;
            }
        }
    }
    // No used test means no sentences, which is a success. Going on would also put an empty
    // predicate "[]" into the condition, which is not valid XPath.
    if (clauses.isEmpty()) {
        return true;
    }
    const QString condition =
        platform::xml::attributeCondition(settings::kGradeField, grade) + u'[' + clauses.join(u" or "_qs) + u']';
    return settings::InsertTermEndSentences(master, table, condition, classRows);
}

bool ImportUnitOpinions(XmlTableCursor& classCursor, const CDbClassCreate& service, XmlTableCursor& master,
                        int evaluationLevels) {
    // The master's unit code leads to every class unit made from it: a second version of a unit has a code of
    // its own, and its sentences go under that code.
    std::multimap<QString, const SettingsFileUnit*> byBaseCode;
    std::set<QString> baseCodes;
    for (const auto& [code, unit] : service.unitMap()) {
        // Only units with both flags are left out; a self-made unit that is no sub-test still
        // takes part under its base code.
        if (unit.selfMade && unit.subTest) {
            continue;
        }
        // The map keeps pointers to the service's units, so these must stay unchanged until the
        // last row has been collected.
        byBaseCode.emplace(unit.baseUnitCode, &unit);
        baseCodes.insert(unit.baseUnitCode);
    }
    if (baseCodes.empty()) {
        return true;
    }
    const QString table =
        evaluationLevels == settings::kFiveLevels ? settings::kUnitSentenceMaster5 : settings::kUnitSentenceMaster3;
    // The set holds a base code once even when several units share it, which keeps the condition
    // free of repeats.
    const QString units =
        settings::AnyOfCondition(settings::kUnitCodeField, QStringList(baseCodes.begin(), baseCodes.end()));
    if (!master.Select(table, u'/' + table + units, true)) {
        return true;
    }
    for (; master.HasRow(); master.MoveNext()) {
        // The lookup needs an exact key, so the master's code is cut to kUnitCodeLength first. A
        // row whose code matches no unit gives an empty range and adds nothing.
        const auto [first, last] = byBaseCode.equal_range(master.GetStringAt(0).left(kUnitCodeLength));
        for (auto it = first; it != last; ++it) {
            const SettingsFileUnit& unit = *it->second;
            // The unit's own code is written, not the master's: if units A and B both have base
            // code A, one master row for A becomes two rows, one under A and one under B.
            classCursor.AddAttribute(settings::kUnitCodeField, unit.unitCode);
            classCursor.AddField(settings::kUnitCodeField, unit.unitCode);
            const QString keys[] = {settings::kRankField, settings::kViewpointCodeField, settings::kGradeLetterField};
            for (int i = 0; i < 3; ++i) {
                // Master columns 1, 2 and 3 are rank, viewpoint and grade letter, in the order of
                // keys; column 4 is the sentence. Changing the order of keys would store values
                // under the wrong names.
                const QString value = master.GetStringAt(1 + i);
                classCursor.AddAttribute(keys[i], value);
                classCursor.AddField(keys[i], value);
            }
            classCursor.AddField(settings::kSentenceField, master.GetStringAt(4));
            // The subject comes from the class unit, not from the master row, and is written as an
            // attribute only.
            classCursor.AddAttribute(settings::kSubjectCodeField, QString::number(unit.subjectCode));
            classCursor.AddRow();
        }
    }
    return classCursor.InsertRows({}, {}, settings::kUnitSentenceTable);
}

}  // namespace accounts
