/*
 * Fills the lists of the class context from the class's documents, one loader per list. A loader
 * empties its list before it opens a document, so a failed open cannot leave rows of the class
 * loaded before. A document that opens but lacks the table counts as success with an empty list;
 * only a failed open is reported, by false or, for the units, by an exception. The class setting
 * must already be in the context for the terms and the default evaluation items, and the assigned
 * subjects for the units.
 */
#include "accounts/ContextLoaders.h"

#include "accounts/AccountNames.h"
#include "accounts/SubjectTeachers.h"
#include "classcontext/CClassContext.h"
#include "classdata/CDbNameList.h"
#include "classdata/ClassRows.h"
#include "classdata/DocumentAccess.h"
#include "common/CConfig.h"
#include "common/ConfigPaths.h"
#include "platform/notices/Notices.h"
#include "platform/text/WholeCharacters.h"
#include "platform/xml/XPathText.h"
#include "store/CExceptionAppDb.h"
#include "store/ClassValues.h"
#include "store/ClassXml.h"
#include "store/XmlTableCursor.h"

#include <QFileInfo>

#include <algorithm>
#include <set>
#include <tuple>

namespace accounts {

namespace {

using platform::xml::attributeCondition;

using store::classxml::kThreeLevels;
using store::classxml::kThreeTerms;

// The length of 持出し日時.
constexpr int kTakenOutAtLength = 39;

// The default items' thresholds at three and at five levels.
constexpr int kDefaultThresholds3[] = {80, 66, 0, 0};
// Holds four entries like the three-level table, because the loader copies indexes 0 to 3 from
// whichever one it picks.
constexpr int kDefaultThresholds5[] = {90, 80, 60, 40};

bool openClassXml(store::XmlTableCursor& cursor, const classcontext::CClassContext& context) {
    return classdata::OpenDocument(cursor, context.archivePath(), documents::kClassXml);
}

// Returns false so that a loader can show its message and fail in a single return statement.
bool tellLogout(const char16_t* message) {
    platform::notices::tell(QString::fromUtf16(message));
    return false;
}

}  // namespace

bool LoadClassSubjects(classcontext::CClassContext& context) {
    auto& subjects = context.screen().classSubjects;
    subjects.clear();
    store::XmlTableCursor kinds;
    store::XmlTableCursor settings;
    // Two cursors on the same document: one walks the subjects while the other answers the
    // lookups, so a lookup cannot disturb the walk.
    if (!openClassXml(kinds, context) || !openClassXml(settings, context)) {
        return false;
    }
    if (!kinds.Select(tables::kSubjectKinds)) {
        return true;
    }
    kinds.Sort({fields::kRank});
    const QString usedSetting = attributeCondition(fields::kUsed, 1);
    for (; kinds.HasRow(); kinds.MoveNext()) {
        const int code = kinds.GetInt(fields::kSubjectCode);
        // The joined conditions must both hold, so a subject whose test settings are all unused is
        // left out.
        if (!settings.Exists(tables::kTestSettings, usedSetting + attributeCondition(fields::kSubjectCode, code))) {
            continue;
        }
        classcontext::SubjectInfo subject;
        subject.largestTestKind = 0;
        subject.subjectCode = code;
        subject.subjectName =
            platform::text::cutCharacters(kinds.GetString(fields::kSubjectName), store::classxml::kSubjectNameLength);
        subjects.push_back(std::move(subject));
    }
    return true;
}

bool LoadRosterIntoContext(classcontext::CClassContext& context, bool keep) {
    classcontext::CClassRoster& roster = context.roster();
    roster.Clear();
    classdata::CDbNameList names(&context);
    // Only a negative result is a failure; zero goes on, and the roster then holds whatever pupils
    // the name list has.
    if (names.Load() < 0) {
        return tellLogout(store::kDatabaseMissingLogoutMessage);
    }
    for (const classcontext::_stPupilInfo& pupil : names.pupils()) {
        roster.AddPupil(pupil);
    }
    // With the keep flag the stored value is left as it is, not switched off.
    if (!keep) {
        context.screen().values.SetFlag(classcontext::kRowEnlargeEntryFields, true);
    }
    return true;
}

bool LoadClassTerms(classcontext::CClassContext& context) {
    auto& terms = context.screen().fullTerms;
    terms.clear();
    store::XmlTableCursor cursor;
    if (!openClassXml(cursor, context)) {
        return false;
    }
    const QString& code = fields::kTermCode;
    // Any term division other than the three-term one takes the second condition. Code 0 passes in
    // both cases, code 2 only for three terms and code 5 only for two.
    const QString condition = context.screen().classSetting.termDivision == kThreeTerms
                                  ? u"[@"_qs + code + u"<=3]"_qs
                                  : u"[@"_qs + code + u"=0 or @"_qs + code + u">3]"_qs;
    if (cursor.Select(tables::kTermKinds, condition)) {
        for (; cursor.HasRow(); cursor.MoveNext()) {
            terms.push_back(
                {cursor.GetInt(fields::kTermCode),
                 platform::text::cutCharacters(cursor.GetString(fields::kTermName), classcontext::kTermNameLength)});
        }
    }
    return true;
}

// The list is already empty when the exception leaves, so a caller that catches it finds no units.
void LoadClassUnits(classcontext::CClassContext& context) {
    classcontext::CUnitList& units = context.units();
    units.Clear();
    store::XmlTableCursor cursor;
    if (!openClassXml(cursor, context)) {
        throw store::CExceptionAppDb{};
    }
    if (cursor.Select(tables::kUnits, {}, true)) {
        for (; cursor.HasRow(); cursor.MoveNext()) {
            // The assigned subjects are handed to each row as it is read, so they have to be set
            // before this loader runs.
            units.Add(classdata::ReadUnitRow(cursor, context.assignedSubjects()));
        }
    }
    units.Sort();
}

// The flag chooses both the source and the target: the class's own items and the defaults are
// separate lists, and filling one does not clear the other.
bool LoadEvaluationItems(classcontext::CClassContext& context, bool defaults) {
    classcontext::CEvalItemList& items = context.evalItems();
    store::XmlTableCursor cursor;
    bool readable = true;
    if (!defaults) {
        items.ClearItems();
        readable = openClassXml(cursor, context);
        if (readable && cursor.Select(tables::kEvalItems, {}, true)) {
            for (; cursor.HasRow(); cursor.MoveNext()) {
                items.AddItem(classdata::ReadEvalItemRow(cursor));
            }
        }
    } else {
        items.ClearDefaults();
        readable = classdata::OpenDocument(cursor, common::GetBaseArchivePath(), documents::kMasterXml);
        // Any level count other than three takes the five-level table. Each default item then gets
        // the same four values, 80, 66, 0, 0 or 90, 80, 60, 40, whatever its master row says.
        const int* thresholds =
            context.screen().classSetting.evaluationLevels == kThreeLevels ? kDefaultThresholds3 : kDefaultThresholds5;
        if (readable && cursor.Select(tables::kEvalItems, {}, true)) {
            for (; cursor.HasRow(); cursor.MoveNext()) {
                classcontext::_stEvalItem item = classdata::ReadEvalItemRow(cursor);
                item.inputFormat = 0;
                item.thresholdA = thresholds[0];
                item.thresholdB = thresholds[1];
                item.thresholdC = thresholds[2];
                item.thresholdD = thresholds[3];
                items.AddDefault(std::move(item));
            }
        }
    }
    items.SortDefaults();
    return readable;
}

bool LoadUnitViewpointCriteria(classcontext::CClassContext& context) {
    auto& rows = context.criteria();
    rows.clear();
    store::XmlTableCursor cursor;
    if (!openClassXml(cursor, context)) {
        return tellLogout(store::kXmlMissingLogoutMessage);
    }
    // A part (unit, 観点コード, ランク) stored twice is one part, its first row, as every figure reads it: the entry
    // screens show it as one column, and the unit settings, which write back what they read, write it once.
    std::set<std::tuple<QString, int, int>> parts;
    if (cursor.Select(tables::kCriteria, {}, true)) {
        for (; cursor.HasRow(); cursor.MoveNext()) {
            classcontext::_stUnitPointEval row = classdata::ReadCriteriaRow(cursor);
            // The set copies the key before the row is moved into the list; the other way round,
            // the unit code could already be gone from the row.
            if (parts.emplace(row.unitCode, row.viewpointCode, row.rank).second) {
                rows.push_back(std::move(row));
            }
        }
    }
    // The sort is stable, so rows equal in subject and rank keep their document order. Subject and
    // rank pairs (2,1), (1,3), (1,1) come out as (1,1), (1,3), (2,1).
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return a.subjectCode != b.subjectCode ? a.subjectCode < b.subjectCode : a.rank < b.rank;
    });
    return true;
}

// Joins tests and slots by test code with two cursors, walking all used slots once per test. A
// test named by slots of terms 1 and 4 is added twice, first with term code 1 and then with 4.
bool LoadClassTestInfo(classcontext::CClassContext& context) {
    classcontext::ClassTestList& tests = context.tests();
    tests.Clear();
    store::XmlTableCursor info;
    store::XmlTableCursor usedSlots;
    if (!openClassXml(info, context) || !openClassXml(usedSlots, context)) {
        return tellLogout(store::kXmlMissingLogoutMessage);
    }
    const bool haveTests = info.Select(tables::kTestInfo, {}, true);
    const bool haveUsedSlots = usedSlots.Select(
        tables::kTestSettings, attributeCondition(fields::kUsed, 1) + attributeCondition(fields::kRegistered, 1), true);
    for (; haveTests && info.HasRow(); info.MoveNext()) {
        classcontext::_stClassTestInfo test = classdata::ReadTestRow(info);
        bool named = false;
        if (haveUsedSlots) {
            // Each test needs its own rewind, since the walk for the test before it left this
            // cursor past the last slot.
            for (usedSlots.MoveFirst(); usedSlots.HasRow(); usedSlots.MoveNext()) {
                // The codes are compared as text, so they match only when written alike: "1" and
                // "01" would be different tests.
                if (usedSlots.GetStringAt(store::classxml::kSettingTestCodeAt) ==
                    info.GetStringAt(store::classxml::kTestCodeAt)) {
                    test.termCode = usedSlots.GetIntAt(store::classxml::kSettingTermAt);
                    tests.AddTest(test);
                    named = true;
                }
            }
        }
        // Keeps a test that no used slot names in the list; -1 marks it as belonging to no term.
        if (!named) {
            test.termCode = -1;
            tests.AddTest(test);
        }
    }
    // The slots are stored even when the class has no tests, and the cursor is rewound because the
    // join may have run it to the end.
    if (haveUsedSlots) {
        for (usedSlots.MoveFirst(); usedSlots.HasRow(); usedSlots.MoveNext()) {
            tests.AddSlot(classdata::ReadTestSlotRow(usedSlots));
        }
    }
    return true;
}

bool LoadTakeOutState(classcontext::CClassContext& context) {
    auto& records = context.takeOutStates();
    records.clear();
    store::XmlTableCursor cursor;
    if (!openClassXml(cursor, context)) {
        return tellLogout(store::kXmlMissingLogoutMessage);
    }
    if (cursor.Select(tables::kTakeOut)) {
        for (; cursor.HasRow(); cursor.MoveNext()) {
            records.push_back({cursor.GetInt(fields::kSubjectCode), cursor.GetBool(fields::kOutside),
                               cursor.GetString(fields::kTakenOutAt).left(kTakenOutAtLength),
                               cursor.GetString(fields::kDestination)});
        }
    }
    return true;
}

// An empty set can mean the administrator or a failed read, so a caller that must tell them apart
// has to look at the login mode as well.
std::set<int> LoadAssignedSubjects(const QString& classArchive) {
    const common::CConfig& config = common::GetConfig();
    if (config.adminMode()) {
        return {};
    }
    const QString rows = config.specialTeacherMode() ? SpecialTeacherRows(config.specialTeacherName())
                                                     : attributeCondition(fields::kId, kClassTeacherId);
    store::XmlTableCursor cursor;
    // The order matters: the selection needs the opened document, and the row test needs the
    // selection.
    if (!classdata::OpenDocument(cursor, classArchive, documents::kMiniClassXml) ||
        !cursor.Select(tables::kClassInfo, rows, true) || !cursor.HasRow()) {
        return {};
    }
    // Only the first matching row is read. Building a set from the codes drops duplicates and puts
    // them in ascending order.
    const std::vector<int> codes = ReadSubjectCodesOfRow(cursor, true);
    return {codes.begin(), codes.end()};
}

bool IsExternalWork() {
    const QString configArchive = common::GetConfigArchivePath();
    // Without a configuration archive the answer is no, and nothing is opened.
    if (!QFileInfo(configArchive).isFile()) {
        return false;
    }
    store::XmlTableCursor cursor;
    // The flag is compared as text, so only exactly "1" counts; an empty or any other value means
    // no.
    return classdata::OpenDocument(cursor, configArchive, documents::kConfigXml) &&
           cursor.Select(tables::kEnvironment) && cursor.GetString(fields::kExternalWork) == u"1";
}

// Does nothing, and reports nothing, when there is no open class context.
void SetOpenClassArchivePath(const QString& path) {
    if (classcontext::CClassContext* context = classdata::OpenClassContext()) {
        context->SetArchivePath(path);
    }
}

}  // namespace accounts
