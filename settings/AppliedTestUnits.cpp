/*
 * Carries the units of a class's applied tests from the master documents into the class document:
 * unit rows, viewpoints, unit sentences and term-end sentences. CopyUnitsFromMaster has to run
 * before the viewpoint and sentence copies, because those look up the class's units of the tests
 * and write rows for them. It also passes units the class already has to RefreshKeptUnits, which
 * deletes their viewpoints and sentences for the copies to write again. The functions share one
 * master cursor: each step moves it to the document it needs, and a copy that completes leaves it
 * on the base document. Failures surface as exceptions, so a caller must not take a partly run
 * sequence as applied.
 */
#include "settings/AppliedTestUnits.h"

#include "classdata/WriteRefused.h"
#include "platform/text/WholeCharacters.h"
#include "platform/xml/XPathText.h"
#include "settings/MasterDocuments.h"
#include "settings/TestDataNames.h"
#include "settings/UnitTables.h"
#include "store/CExceptionAppDb.h"
#include "store/ClassValues.h"
#include "store/XmlTableCursor.h"

#include <algorithm>
#include <map>
#include <set>

namespace settings {

using store::XmlTableCursor;

namespace {

using store::classxml::kUnitCodeLength;
// Term-end sentence texts are cut to this many characters before they go into the class document.
constexpr int kTermEndSentenceLength = 255;

// Children of a 観点種類 row of "BaseXML.xml".
constexpr int kKindCodeChild = 0;
constexpr int kKindSubjectChild = 2;
constexpr int kKindColorChild = 10;

// Thresholds of the attitude viewpoint a unit gets with its tests: three levels, then five.
const std::array<QString, 4> kAttitudeThresholds3 = {u"80"_qs, u"60"_qs, u"0"_qs, u"0"_qs};
const std::array<QString, 4> kAttitudeThresholds5 = {u"90"_qs, u"80"_qs, u"60"_qs, u"40"_qs};

// Copies the first count children of the current row, so the result can be indexed with the same
// child positions as the cursor and stays usable after the cursor moves on.
std::vector<QString> rowTexts(XmlTableCursor& cursor, int count) {
    std::vector<QString> texts;
    texts.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        texts.push_back(cursor.GetStringAt(i));
    }
    return texts;
}

// Keeps the first occurrence of each value in its original order; the set only remembers what was
// seen. For example A, B, A gives A, B. RefreshKeptUnits compares the length of such a list with a
// set's size, so a duplicate left in would make its check fail.
QStringList uniqueList(const std::vector<QString>& values) {
    QStringList list;
    std::set<QString> seen;
    for (const QString& value : values) {
        if (seen.insert(value).second) {
            list << value;
        }
    }
    return list;
}

// The master's per-test rows of the records' tests.
QString testRowsCondition(const TestRecords& records) {
    // Records that share a test code contribute it once. The callers return early on empty
    // records, so the list built here has at least one code.
    std::vector<QString> codes;
    for (const _stTestInfo& record : records) {
        codes.push_back(record.testCode);
    }
    return AnyOfCondition(kTestCodeField, uniqueList(codes));
}

// The class's units by BaseDB単元コード, in document order.
std::multimap<QString, size_t> unitsByBaseCode(const ClassUnitsOfTests& units) {
    // The value is an index into the parallel vectors of units. Several class units may have the
    // same base code, hence a multimap; equal keys stay in insertion order, which is what keeps
    // the document order within one code.
    std::multimap<QString, size_t> index;
    for (size_t i = 0; i < units.baseCodes.size(); ++i) {
        index.emplace(units.baseCodes[i], i);
    }
    return index;
}

// The master unit codes that the records' slots take: the units whose viewpoints and sentences an apply writes.
QStringList masterUnitCodesOfSlots(XmlTableCursor& master, const TestRecords& own, int grade) {
    // The master cursor is left on the unit document, so a caller has to move it again before
    // reading anything else. If the select returns false, the result is an empty list and no
    // exception.
    MoveMasterTo(master, UnitMasterName(grade));
    std::vector<QString> codes;
    if (master.Select(kUnitTable, testRowsCondition(own) + u'/' + kUnitTable + BuildUnitCondition(own, true), true)) {
        for (; master.HasRow(); master.MoveNext()) {
            codes.push_back(platform::text::cutCharacters(master.GetStringAt(kMUnitCode), kUnitCodeLength));
        }
    }
    return uniqueList(codes);
}

// Builds the class row of a master unit from the texts of its master row. m must hold all
// kMasterUnitChildren texts, since it is indexed by the master's child positions without a check.
// Values that are not assigned here keep their default.
UnitRowValues newUnitRow(const std::vector<QString>& m, bool fiveLevels, bool subTest, int filedPublisher) {
    UnitRowValues v;
    v[store::classxml::kUnitCodeAt] = platform::text::cutCharacters(m[kMUnitCode], kUnitCodeLength);
    // A new unit is its own base unit. The viewpoint and sentence copies find class units by base
    // code, so without this value the new unit would get neither.
    v[store::classxml::kUnitBaseCodeAt] = v[store::classxml::kUnitCodeAt];
    v[store::classxml::kUnitNameAt] = platform::text::cutCharacters(m[kMName], kUnitNameLength);
    v[store::classxml::kUnitSubjectAt] = m[kMSubject];
    v[store::classxml::kUnitSubTestAt] = m[kMSubTest];
    v[store::classxml::kUnitPrintAt] = m[kMPrint];
    v[store::classxml::kUnitTestCodeAt] = m[kMTestCode];
    v[store::classxml::kUnitThreeTermAt] = m[kMThreeTerm];
    v[store::classxml::kUnitTwoTermAt] = m[kMTwoTerm];
    v[store::classxml::kUnitCountAt] = platform::text::cutCharacters(m[kMCount], kUnitCountLength);
    v[store::classxml::kUnitOrderAt] = m[kMOrder];
    v[store::classxml::kUnitImageCommonAt] = m[kMImageCommon];
    // Three-level classes have pictures A-C and thresholds A, B; C, D and the rest stay empty.
    const int images = fiveLevels ? 5 : 3;
    const int thresholds = fiveLevels ? 4 : 2;
    for (int i = 0; i < images; ++i) {
        v[store::classxml::kUnitImageAAt + i] = m[(fiveLevels ? kMImage5A : kMImage3A) + i];
    }
    v[store::classxml::kUnitWeightAt] = m[kMWeight];
    for (int i = 0; i < thresholds; ++i) {
        v[store::classxml::kUnitThresholdAAt + i] = m[(fiveLevels ? kMThreshold5A : kMThreshold3A) + i];
    }
    // Two independent choices set the flags. The publisher decides self-made and the points lock:
    // a maker's test has the lock set and self-made clear, any other the reverse. The sub-test
    // mark decides used and tallied: both are set for a main unit and clear for a sub-test unit.
    // The remaining locks and entered flags start clear.
    const bool maker = filedPublisher == kMakerPublisher;
    v[store::classxml::kUnitUsedAt] = flagText(!subTest);
    v[store::classxml::kUnitSelfMadeAt] = flagText(!maker);
    v[store::classxml::kUnitScoreLockAt] = flagText(false);
    v[store::classxml::kUnitAttitudeLockAt] = flagText(false);
    v[store::classxml::kUnitScoresEnteredAt] = flagText(false);
    v[store::classxml::kUnitAttitudeEnteredAt] = flagText(false);
    v[store::classxml::kUnitTalliedAt] = flagText(!subTest);
    v[store::classxml::kUnitPointsLockAt] = flagText(maker);
    return v;
}

// The first own record that takes a master unit: same subject, yearly or the unit's term or half.
const _stTestInfo* recordOfUnit(const TestRecords& own, int subject, int threeTerm, int twoTerm) {
    // The order of own matters when several records fit, because the first one's publisher then
    // decides the new row's flags. For example, a unit with three-term code 1 and two-term code 4
    // is taken by a record of its subject whose slot is 1, 4 or yearly. The pointer refers into
    // own and is valid only while own is unchanged.
    const auto found = std::find_if(own.begin(), own.end(), [&](const _stTestInfo& r) {
        return r.subjectCode == subject &&
               (r.slotCode == kYearlySlot || r.slotCode == threeTerm || r.slotCode == twoTerm);
    });
    return found == own.end() ? nullptr : &*found;
}

// The fields a kept unit takes from the master again: its position in a three-level and a five-level class,
// -1 for an empty text.
struct RefreshedField {
    // Held by address, so the table can be initialised without reading the string, whatever the
    // order in which the constants are constructed.
    const QString* field;
    int threeLevels;
    int fiveLevels;
};
// Fields missing from this table, such as the used flag, the locks and the order, keep the class's
// values through a refresh. A three-level class has no picture D or E and no threshold C or D, so
// these are written empty there. A new master field that kept units should follow needs an entry
// here as well as in newUnitRow.
const RefreshedField kRefreshedFields[] = {
    {&kUnitNameField, kMName, kMName},
    {&kSubTestField, kMSubTest, kMSubTest},
    {&kPrintField, kMPrint, kMPrint},
    {&kTestCodeField, kMTestCode, kMTestCode},
    {&kCountField, kMCount, kMCount},
    {&kImageCommonField, kMImageCommon, kMImageCommon},
    {&kImageAField, kMImage3A, kMImage5A},
    {&kImageBField, kMImage3A + 1, kMImage5A + 1},
    {&kImageCField, kMImage3A + 2, kMImage5A + 2},
    {&kImageDField, -1, kMImage5A + 3},
    {&kImageEField, -1, kMImage5A + 4},
    {&kWeightField, kMWeight, kMWeight},
    {&kThresholdAField, kMThreshold3A, kMThreshold5A},
    {&kThresholdBField, kMThreshold3A + 1, kMThreshold5A + 1},
    {&kThresholdCField, -1, kMThreshold5A + 2},
    {&kThresholdDField, -1, kMThreshold5A + 3},
};

// The tables of the pupils' data of a unit.
const QStringList kPupilUnitTables = {kPupilUnitSentence1Table, kPupilUnitSentence2Table, kUnitAbsenceTable,
                                      kUnitScoreTable};

}  // namespace

ClassUnitsOfTests CollectClassUnitsOfTests(XmlTableCursor& classCursor, const TestRecords& records) {
    ClassUnitsOfTests units;
    if (records.empty()) {
        return units;
    }
    // A second cursor on the same document leaves the selection and position of the caller's class
    // cursor alone.
    XmlTableCursor reader;
    reader.Open(classCursor.GetArchivePath(), classCursor.GetXmlName());
    if (reader.Select(kUnitTable, testRowsCondition(records), true)) {
        for (; reader.HasRow(); reader.MoveNext()) {
            // Each row adds one entry to each of the three vectors, so one index addresses the
            // same unit in all of them. unitsByBaseCode depends on this.
            units.unitCodes.push_back(
                platform::text::cutCharacters(reader.GetStringAt(store::classxml::kUnitCodeAt), kUnitCodeLength));
            units.baseCodes.push_back(
                platform::text::cutCharacters(reader.GetStringAt(store::classxml::kUnitBaseCodeAt), kUnitCodeLength));
            units.subjectCodes.push_back(reader.GetIntAt(store::classxml::kUnitSubjectAt));
        }
    }
    return units;
}

// Splits the master units of the records' slots in two: those whose code the class already has are
// collected and refreshed, the others become new rows. With no records it returns before touching
// either cursor.
void CopyUnitsFromMaster(XmlTableCursor& classCursor, XmlTableCursor& master, const TestRecords& own,
                         int evaluationLevels, int grade) {
    if (own.empty()) {
        return;
    }
    const ClassUnitsOfTests existing = CollectClassUnitsOfTests(classCursor, own);
    // Matching goes by the class unit's own code; a class unit that merely has the master unit's
    // code as its base code does not make it a kept one.
    const std::set<QString> existingCodes(existing.unitCodes.begin(), existing.unitCodes.end());

    MoveMasterTo(master, UnitMasterName(grade));
    if (!master.Select(kUnitTable, testRowsCondition(own) + u'/' + kUnitTable + BuildUnitCondition(own, true), true)) {
        throw store::CExceptionAppDb{};
    }
    std::vector<QString> kept;
    for (; master.HasRow(); master.MoveNext()) {
        const std::vector<QString> m = rowTexts(master, kMasterUnitChildren);
        const QString code = platform::text::cutCharacters(m[kMUnitCode], kUnitCodeLength);
        if (existingCodes.contains(code)) {
            kept.push_back(code);
            continue;
        }
        const _stTestInfo* record =
            recordOfUnit(own, master.GetIntAt(kMSubject), master.GetIntAt(kMThreeTerm), master.GetIntAt(kMTwoTerm));
        // A master unit that fits no record by subject and slot gets no row.
        if (!record) {
            continue;
        }
        const bool subTest = m[kMSubTest] == u"1"_qs;
        // Sub-test units come only with the maker's own tests.
        if (record->filedPublisher == kMakerPublisher || !subTest) {
            AddUnitRow(classCursor, newUnitRow(m, evaluationLevels == kFiveLevels, subTest, record->filedPublisher));
        }
    }
    // Writes the rows queued in the loop. This comes before RefreshKeptUnits, which uses the same
    // class cursor for its own select and updates.
    classdata::RequireWritten(classCursor.InsertRows({}, {}, kUnitTable));
    // RefreshKeptUnits returns without moving the cursor when no unit was kept, so the cursor is
    // put back on the base document here too.
    MoveMasterTo(master, kBaseXmlName);
    RefreshKeptUnits(kept, master, classCursor, evaluationLevels, grade);
}

// Brings units the class already has up to the master while keeping the teacher's settings. The
// order of steps matters: the viewpoints are compared first, because the class's rows are deleted
// further down, and the deletes come after the check that every unit was found. On return the
// units have no viewpoints or sentences until CopyUnitViewpoints and CopyUnitSentences have run.
void RefreshKeptUnits(const std::vector<QString>& unitCodes, XmlTableCursor& master, XmlTableCursor& classCursor,
                      int evaluationLevels, int grade) {
    const QStringList codes = uniqueList(unitCodes);
    if (codes.isEmpty()) {
        return;
    }
    const QString unitsCondition = AnyOfCondition(kUnitCodeField, codes);

    // The master's and the class's viewpoints of the kept units, read once.
    MoveMasterTo(master, UnitViewpointMasterName(grade));
    std::map<QString, std::vector<classcontext::_stUnitPointEval>> masterViewpoints;
    // The condition starts with a child step because the master nests these rows below its test
    // rows, and leaving out the test condition searches below all of them. The class document
    // holds the rows directly in the table, so its selects take the bare condition.
    if (master.Select(kUnitViewpointTable, u'/' + kUnitViewpointTable + unitsCondition, true)) {
        for (; master.HasRow(); master.MoveNext()) {
            classcontext::_stUnitPointEval row;
            row.viewpointCode = master.GetIntAt(kMVCode);
            row.back = master.GetBoolAt(kMVBack);
            row.rank = master.GetIntAt(kMVRank);
            row.fullMarks = master.GetIntAt(kMVFullMarks);
            masterViewpoints[master.GetStringAt(kMVUnitCode)].push_back(row);
        }
    }
    std::map<QString, std::vector<classcontext::_stUnitPointEval>> classViewpoints;
    XmlTableCursor reader;
    reader.Open(classCursor.GetArchivePath(), classCursor.GetXmlName());
    if (reader.Select(kUnitViewpointTable, unitsCondition, true)) {
        for (; reader.HasRow(); reader.MoveNext()) {
            classcontext::_stUnitPointEval row;
            row.viewpointCode = reader.GetIntAt(store::classxml::kCriteriaViewpointAt);
            row.back = reader.GetBoolAt(store::classxml::kCriteriaBackAt);
            row.rank = reader.GetIntAt(store::classxml::kCriteriaRankAt);
            row.fullMarks = reader.GetIntAt(store::classxml::kCriteriaFullMarksAt);
            // Name and subject are filled for the class's rows only; in the master rows built
            // above both keep their defaults.
            row.viewpointName = reader.GetStringAt(store::classxml::kCriteriaNameAt);
            row.subjectCode = reader.GetIntAt(store::classxml::kCriteriaSubjectAt);
            classViewpoints[reader.GetStringAt(store::classxml::kCriteriaUnitAt)].push_back(row);
        }
    }
    // The class's attitude viewpoint is no master viewpoint; the rest must be the master's, in order.
    QStringList changed;
    for (const QString& code : codes) {
        // A unit without viewpoint rows on one side is compared with an empty list, since
        // operator[] creates the missing entry.
        if (!ScoresStillFit(classViewpoints[code], masterViewpoints[code])) {
            changed << code;
        }
    }

    // Each kept unit is found in the master by its code, whichever test's row holds it.
    MoveMasterTo(master, UnitMasterName(grade));
    std::map<QString, std::vector<QString>> masterUnits;
    if (master.Select(kUnitTable, u'/' + kUnitTable + unitsCondition, true)) {
        for (; master.HasRow(); master.MoveNext()) {
            // The same unit may stand under more than one test row; the first one read supplies
            // the values.
            masterUnits.try_emplace(platform::text::cutCharacters(master.GetStringAt(kMUnitCode), kUnitCodeLength),
                                    rowTexts(master, kMasterUnitChildren));
        }
    }
    const bool fiveLevels = evaluationLevels == kFiveLevels;
    std::set<QString> refreshed;
    if (classCursor.Select(kUnitTable, unitsCondition, true)) {
        for (; classCursor.HasRow(); classCursor.MoveNext()) {
            const QString code = classCursor.GetStringAt(store::classxml::kUnitCodeAt);
            const auto found = masterUnits.find(code);
            // A kept unit that the master does not have stops the refresh before any row is
            // deleted.
            if (found == masterUnits.end()) {
                throw store::CExceptionAppDb{};
            }
            for (const RefreshedField& f : kRefreshedFields) {
                // For example, picture D comes from kMImage5A + 3 in a five-level class, while in
                // a three-level class the position is -1 and the field is cleared.
                const int position = fiveLevels ? f.fiveLevels : f.threeLevels;
                classdata::RequireWritten(classCursor.Update(
                    *f.field, position < 0 ? QString() : found->second[static_cast<size_t>(position)]));
            }
            // The scores of such a unit are deleted below, so it must no longer count as having
            // scores entered.
            if (changed.contains(code)) {
                classdata::RequireWritten(classCursor.Update(kScoreEnteredField, flagText(false)));
            }
            refreshed.insert(code);
        }
    }
    // Every requested code must have been met in the class document. With three codes and two rows
    // found this throws, as it does when the select returned false and nothing was refreshed.
    if (refreshed.size() != static_cast<size_t>(codes.size())) {
        throw store::CExceptionAppDb{};
    }

    // Their viewpoints and sentences are written again by the copies; the pupils' data only go when the
    // viewpoints no longer fit.
    classdata::RequireWritten(classCursor.DeleteRows(kUnitViewpointTable, unitsCondition));
    classdata::RequireWritten(classCursor.DeleteRows(kUnitSentenceTable, unitsCondition));
    // With no changed unit, no condition is built from an empty list and the pupils' tables are
    // not touched.
    if (!changed.isEmpty()) {
        const QString changedCondition = AnyOfCondition(kUnitCodeField, changed);
        for (const QString& table : kPupilUnitTables) {
            classdata::RequireWritten(classCursor.DeleteRows(table, changedCondition));
        }
    }
    MoveMasterTo(master, kBaseXmlName);
}

// Writes viewpoint rows in two passes: the master's viewpoints of each unit, then one attitude
// viewpoint per unit, made up from the subject's kind row and fixed thresholds. It only adds rows,
// so earlier viewpoints of these units must be gone already; RefreshKeptUnits removes them for
// kept units.
void CopyUnitViewpoints(XmlTableCursor& master, const TestRecords& own, XmlTableCursor& classCursor,
                        int evaluationLevels, int grade) {
    if (own.empty()) {
        return;
    }
    const ClassUnitsOfTests units = CollectClassUnitsOfTests(classCursor, own);
    const std::multimap<QString, size_t> byBase = unitsByBaseCode(units);
    // Computed before the cursor moves to the viewpoint document, because this call itself moves
    // it to the unit document.
    const QString slotUnits = AnyOfCondition(kUnitCodeField, masterUnitCodesOfSlots(master, own, grade));
    const bool fiveLevels = evaluationLevels == kFiveLevels;

    MoveMasterTo(master, UnitViewpointMasterName(grade));
    if (!master.Select(kUnitViewpointTable, testRowsCondition(own) + u'/' + kUnitViewpointTable + slotUnits, true)) {
        throw store::CExceptionAppDb{};
    }
    for (; master.HasRow(); master.MoveNext()) {
        // One master row is written once for each class unit with that base code, under the unit's
        // own code: two such units give two rows. Without a match the range is empty and the
        // master row is skipped.
        const auto [first, last] = byBase.equal_range(master.GetStringAt(kMVUnitCode));
        for (auto it = first; it != last; ++it) {
            UnitViewpointRowValues v;
            v[store::classxml::kCriteriaUnitAt] = units.unitCodes[it->second];
            v[store::classxml::kCriteriaViewpointAt] = master.GetStringAt(kMVCode);
            v[store::classxml::kCriteriaBackAt] = master.GetStringAt(kMVBack);
            v[store::classxml::kCriteriaRankAt] = master.GetStringAt(kMVRank);
            // In a three-level class thresholds C and D stay unset here.
            const int thresholds = fiveLevels ? 4 : 2;
            for (int i = 0; i < thresholds; ++i) {
                v[store::classxml::kCriteriaThresholdAAt + i] =
                    master.GetStringAt((fiveLevels ? kMVThreshold5A : kMVThreshold3A) + i);
            }
            v[store::classxml::kCriteriaFullMarksAt] = master.GetStringAt(kMVFullMarks);
            v[store::classxml::kCriteriaExpectedAt] = master.GetStringAt(kMVExpected);
            v[store::classxml::kCriteriaSubjectAt] = master.GetStringAt(kMVSubject);
            v[store::classxml::kCriteriaNameAt] = master.GetStringAt(kMVName);
            v[store::classxml::kCriteriaColourAt] = master.GetStringAt(kMVColor);
            AddUnitViewpointRow(classCursor, v);
        }
    }
    classdata::RequireWritten(classCursor.InsertRows({}, {}, kUnitViewpointTable));

    // The attitude viewpoint of each subject, from 観点種類.
    MoveMasterTo(master, kBaseXmlName);
    std::map<int, std::pair<QString, QString>> attitudeOfSubject;  // code, background colour
    if (master.Select(kViewpointKindTable, AnyOfCondition(kViewpointNameField, {kAttitudeName, kEnglishAttitudeName}),
                      true)) {
        for (; master.HasRow(); master.MoveNext()) {
            // The first kind row of a subject wins; try_emplace ignores later ones.
            attitudeOfSubject.try_emplace(master.GetIntAt(kKindSubjectChild), master.GetStringAt(kKindCodeChild),
                                          master.GetStringAt(kKindColorChild));
        }
    }
    // Only the units whose viewpoints were just written get one: the class's other units of the same tests have
    // theirs already.
    MoveMasterTo(master, UnitMasterName(grade));
    if (!master.Select(kUnitTable, testRowsCondition(own) + u'/' + kUnitTable + slotUnits, true)) {
        throw store::CExceptionAppDb{};
    }
    const std::array<QString, 4>& thresholds = fiveLevels ? kAttitudeThresholds5 : kAttitudeThresholds3;
    for (; master.HasRow(); master.MoveNext()) {
        const int subject = master.GetIntAt(kMSubject);
        const auto attitude = attitudeOfSubject.find(subject);
        // Units of a subject without an attitude kind row get no attitude viewpoint.
        if (attitude == attitudeOfSubject.end()) {
            continue;
        }
        const auto [first, last] = byBase.equal_range(master.GetStringAt(kMUnitCode));
        for (auto it = first; it != last; ++it) {
            UnitViewpointRowValues v;
            v[store::classxml::kCriteriaUnitAt] = units.unitCodes[it->second];
            v[store::classxml::kCriteriaViewpointAt] = attitude->second.first;
            v[store::classxml::kCriteriaBackAt] = flagText(false);
            v[store::classxml::kCriteriaRankAt] = u"0"_qs;
            // All four thresholds are written at either level count, unlike the master viewpoints
            // above: 80, 60, 0, 0 for three levels and 90, 80, 60, 40 for five.
            for (int i = 0; i < 4; ++i) {
                v[store::classxml::kCriteriaThresholdAAt + i] = thresholds[static_cast<size_t>(i)];
            }
            v[store::classxml::kCriteriaFullMarksAt] = u"0"_qs;
            v[store::classxml::kCriteriaSubjectAt] = QString::number(subject);
            v[store::classxml::kCriteriaNameAt] = AttitudeNameOf(subject);
            v[store::classxml::kCriteriaColourAt] = attitude->second.second;
            AddUnitViewpointRow(classCursor, v);
        }
    }
    classdata::RequireWritten(classCursor.InsertRows({}, {}, kUnitViewpointTable));
    MoveMasterTo(master, kBaseXmlName);
}

// Works like the viewpoint copy: the level count picks the master table, and each sentence is
// repeated for every class unit with its base code. It too only adds rows, so the old sentences of
// kept units must have been deleted first.
void CopyUnitSentences(XmlTableCursor& classCursor, XmlTableCursor& master, const TestRecords& own, int grade,
                       int evaluationLevels) {
    if (own.empty()) {
        return;
    }
    const QString table = evaluationLevels == kFiveLevels ? kUnitSentenceMaster5 : kUnitSentenceMaster3;
    const ClassUnitsOfTests units = CollectClassUnitsOfTests(classCursor, own);
    const std::multimap<QString, size_t> byBase = unitsByBaseCode(units);
    const QString slotUnits = AnyOfCondition(kUnitCodeField, masterUnitCodesOfSlots(master, own, grade));

    MoveMasterTo(master, UnitSentenceMasterName(grade));
    if (!master.Select(table, testRowsCondition(own) + u'/' + table + slotUnits, true)) {
        throw store::CExceptionAppDb{};
    }
    for (; master.HasRow(); master.MoveNext()) {
        const auto [first, last] = byBase.equal_range(master.GetStringAt(0));
        for (auto it = first; it != last; ++it) {
            const QString& unit = units.unitCodes[it->second];
            // The values that identify a sentence are written as attributes and as child fields.
            // The subject goes in as an attribute only and the text as a field only.
            classCursor.AddAttribute(kUnitCodeField, unit);
            classCursor.AddAttribute(kSubjectCodeField, QString::number(units.subjectCodes[it->second]));
            classCursor.AddField(kUnitCodeField, unit);
            const QString fields[] = {kRankField, kViewpointCodeField, kGradeLetterField};
            for (int i = 0; i < 3; ++i) {
                // The master row holds the unit code at child 0, then rank, viewpoint code and
                // grade letter at 1 to 3 in the order of fields, and the text at 4. Reordering
                // fields would swap the values.
                const QString value = master.GetStringAt(1 + i);
                classCursor.AddAttribute(fields[i], value);
                classCursor.AddField(fields[i], value);
            }
            classCursor.AddField(kSentenceField, master.GetStringAt(4));
            classCursor.AddRow();
        }
    }
    if (!classCursor.InsertRows({}, {}, kUnitSentenceTable)) {
        throw store::CExceptionAppDb{};
    }
    MoveMasterTo(master, kBaseXmlName);
}

// Turns the records into one condition, an alternative per record joined by "or", and lets
// InsertTermEndSentences do the reading and writing.
void CopyTermEndSentences(XmlTableCursor& master, const TestRecords& own, XmlTableCursor& classCursor, int termDivision,
                          int grade, int evaluationLevels) {
    const QString table = evaluationLevels == kFiveLevels ? kTermEndSentenceMaster5 : kTermEndSentenceMaster3;
    QStringList pieces;
    const _stTestInfo* last = nullptr;
    for (const _stTestInfo& record : own) {
        // A yearly record already covers the subject's periods, so records of the same subject
        // directly after it are skipped. This needs own to be grouped by subject with the yearly
        // record first. For example, subject 1 yearly, subject 1 with a term slot and subject 2
        // with a term slot give two pieces, from the first and third records.
        if (last && last->slotCode == kYearlySlot && last->subjectCode == record.subjectCode) {
            continue;
        }
        last = &record;
        const QString period = SentencePeriodsOfSlot(termDivision, record.slotCode, table);
        // Sentences without a test kind serve every kind.
        pieces << u"(("_qs + platform::xml::attributeEquals(kTextbookField, record.textbook) + u") and ("_qs +
                      platform::xml::attributeEquals(kSubjectCodeField, record.subjectCode) + u") and ("_qs + period +
                      u") and ("_qs + kTestKindField + u'=' +
                      platform::xml::xpathLiteral(QString::number(record.testKind)) + u" or "_qs +
                      platform::xml::attributeEquals(kTestKindField, QString()) + u"))"_qs;
    }
    // Reached with empty own; an empty predicate would not be valid XPath. The master cursor has
    // not been moved yet.
    if (pieces.isEmpty()) {
        return;
    }
    // The grade applies to all pieces, so it stands in front as its own predicate. Each piece has
    // outer brackets, which keeps the joining "or" apart from the "and" terms inside.
    const QString condition =
        platform::xml::attributeCondition(kGradeField, grade) + u'[' + pieces.join(u" or "_qs) + u']';
    MoveMasterTo(master, kTermEndMasterName);
    if (!InsertTermEndSentences(master, table, condition, classCursor)) {
        throw store::CExceptionAppDb{};
    }
    MoveMasterTo(master, kBaseXmlName);
}

// The caller must have moved the master cursor to the document that holds the table. If the select
// returns false, the result is false with nothing written, and CopyTermEndSentences turns that
// into an exception. Rows are read completely and sorted before the first one is queued.
bool InsertTermEndSentences(XmlTableCursor& master, const QString& table, const QString& condition,
                            XmlTableCursor& classCursor) {
    if (!master.Select(table, condition, true)) {
        return false;
    }
    struct Sentence {
        QString code;
        int subject, grade, textbook, period, testKind, viewpoint;
        QString letter, text;
    };
    std::vector<Sentence> sentences;
    for (; master.HasRow(); master.MoveNext()) {
        // Child 4 is left out, so the positions jump from 3 to 5. The initialisers must follow the
        // member order of Sentence. Code, letter and text are shortened to the lengths stored in
        // the class document.
        sentences.push_back({platform::text::cutCharacters(master.GetStringAt(0), kSentenceCodeLength),
                             master.GetIntAt(1), master.GetIntAt(2), master.GetIntAt(3), master.GetIntAt(5),
                             master.GetIntAt(6), master.GetIntAt(7), master.GetStringAt(8).left(1),
                             platform::text::cutCharacters(master.GetStringAt(9), kTermEndSentenceLength)});
    }
    // Sorts by subject, then period, viewpoint and letter, the numbers by value: subject 1, period
    // 2, viewpoint 5 comes before subject 1, period 3, viewpoint 1. Being stable, it leaves
    // sentences that agree in all four in the master's order.
    std::stable_sort(sentences.begin(), sentences.end(), [](const Sentence& a, const Sentence& b) {
        return std::tie(a.subject, a.period, a.viewpoint, a.letter) <
               std::tie(b.subject, b.period, b.viewpoint, b.letter);
    });
    for (const Sentence& s : sentences) {
        // Writes a value both as attribute and as field. Test kind, textbook, grade and the text
        // go in as fields only.
        const auto key = [&](const QString& field, const QString& value) {
            classCursor.AddAttribute(field, value);
            classCursor.AddField(field, value);
        };
        key(kTermEndSentenceCodeField, s.code);
        classCursor.AddField(kTestKindField, QString::number(s.testKind));
        classCursor.AddField(kTextbookField, QString::number(s.textbook));
        classCursor.AddField(kGradeField, QString::number(s.grade));
        key(kPeriodCodeField, QString::number(s.period));
        key(kSubjectCodeField, QString::number(s.subject));
        key(kViewpointCodeField, QString::number(s.viewpoint));
        key(kGradeLetterField, s.letter);
        classCursor.AddField(kSentenceField, s.text);
        classCursor.AddRow();
    }
    classdata::RequireWritten(classCursor.InsertRows({}, {}, kTermEndSentenceTable));
    return true;
}

}  // namespace settings
