/*
 * Replaces the stored units of one subject in the class document, and builds units with their
 * viewpoint lists from the master documents of the grade. Saving runs inside one DocumentChange:
 * the subject's old unit and viewpoint rows go first, the new ones are written, and then the rows
 * that hang on removed units are deleted. A failed step does not stop the later ones; the results
 * are joined and handed to the change at the end. Loading reads the used test slots from the
 * class, closes it, and then goes through the unit master and the viewpoint master, writing
 * nothing. In both directions the number of evaluation levels decides which thresholds count.
 */
#include "settings/CDbUnitSetting.h"

#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "classdata/EvaluationMarks.h"
#include "common/ConfigPaths.h"
#include "evalitems/EvaluationItems.h"
#include "platform/text/WholeCharacters.h"
#include "platform/xml/XPathText.h"
#include "settings/MasterDocuments.h"
#include "settings/TestDataConditions.h"
#include "settings/TestDataNames.h"
#include "settings/UnitTables.h"
#include "settings/ViewpointKinds.h"
#include "store/ClassValues.h"
#include "store/DocumentChange.h"

#include <algorithm>
#include <map>
#include <optional>

namespace settings {

using classcontext::_stClassUnit;
using platform::xml::attributeCondition;
using store::XmlTableCursor;

namespace {

using store::classxml::kTwoTerms;
using store::classxml::kViewpointNameLength;

// Reads through a cursor of its own, so the caller's cursor keeps its selection. The list is empty
// when the document does not open or the selection fails.
QStringList subjectUnitCodes(const XmlTableCursor& cursor, int subjectCode) {
    XmlTableCursor units;
    QStringList codes;
    if (units.Open(cursor.GetArchivePath(), cursor.GetXmlName()) &&
        units.Select(kUnitTable, attributeCondition(kSubjectCodeField, subjectCode), true)) {
        for (; units.HasRow(); units.MoveNext()) {
            codes << units.GetStringAt(store::classxml::kUnitCodeAt);
        }
    }
    return codes;
}

// Standard unit sentences belong to their unit: those of a unit the subject no longer holds go, and so do those
// stored under the code of a self-made unit new to the class, which a unit deleted earlier left behind (a new
// self-made unit takes the smallest free serial).
bool deleteStaleUnitSentences(XmlTableCursor& cursor, int subjectCode, const QStringList& before,
                              const std::vector<_stClassUnit>& units) {
    // Example: the subject now has units 101 and 102 and a new self-made unit S1, and sentences
    // are stored for 101 and 103. 101 and 102 are kept, S1 is stale as new, 103 is stale as no
    // longer held, and the sentences of S1 and 103 are deleted.
    QStringList kept;
    QStringList stale;
    for (const _stClassUnit& unit : units) {
        // The empty base code is what marks a unit made by hand: units that masterUnit builds for
        // a slot without the maker's test are flagged self-made too, but carry a base code and
        // keep their sentences.
        if (unit.selfMade && unit.baseUnitCode.isEmpty() && !before.contains(unit.unitCode)) {
            stale << unit.unitCode;
        } else {
            kept << unit.unitCode;
        }
    }
    XmlTableCursor sentences;
    if (sentences.Open(cursor.GetArchivePath(), cursor.GetXmlName()) &&
        sentences.Select(kUnitSentenceTable, attributeCondition(kSubjectCodeField, subjectCode))) {
        for (; sentences.HasRow(); sentences.MoveNext()) {
            const QString code = sentences.GetString(kUnitCodeField);
            // A unit can have several sentences; the second test keeps its code from being listed
            // again for each of them.
            if (!kept.contains(code) && !stale.contains(code)) {
                stale << code;
            }
        }
    }
    return stale.isEmpty() || cursor.DeleteRows(kUnitSentenceTable, AnyOfCondition(kUnitCodeField, stale));
}

// The review prints have no attitude viewpoint.
bool hasAttitude(int subjectCode) {
    return subjectCode != 15 && subjectCode != 35;
}

// A used and registered test slot of the subject.
struct UnitSlotRecord {
    QString testCode;
    bool maker = false;
    // Decides the term field by which LoadMasterUnits filters: 1 to 3 go by the three-term field,
    // other codes by the two-term field. When the code is 0 in all slots there is no filter by
    // term.
    int slotCode = 0;
};

QString number(int value) {
    return QString::number(value);
}

// Places each value at its column position, so the order of the statements does not matter but the
// positions do. Whether scores are entered comes as an argument, because WriteUnitRows may have to
// store false for a unit that says true.
UnitRowValues unitRowValues(const _stClassUnit& u, bool scoresEntered) {
    UnitRowValues v;
    v[store::classxml::kUnitCodeAt] = u.unitCode;
    v[store::classxml::kUnitBaseCodeAt] = u.baseUnitCode;
    v[store::classxml::kUnitNameAt] = u.unitName;
    v[store::classxml::kUnitSubjectAt] = number(u.subjectCode);
    v[store::classxml::kUnitSubTestAt] = flagText(u.subTest);
    v[store::classxml::kUnitPrintAt] = flagText(u.print);
    v[store::classxml::kUnitTestCodeAt] = u.testCode;
    v[store::classxml::kUnitThreeTermAt] = number(u.threeTermPeriod);
    v[store::classxml::kUnitTwoTermAt] = number(u.twoTermPeriod);
    v[store::classxml::kUnitCountAt] = u.count;
    v[store::classxml::kUnitOrderAt] = number(u.order);
    v[store::classxml::kUnitImageCommonAt] = u.imageFile;
    const QString images[] = {u.imageA, u.imageB, u.imageC, u.imageD, u.imageE};
    // Relies on the five image columns lying side by side from A: image E lands four places after
    // image A. The thresholds below depend on the same layout.
    std::copy(std::begin(images), std::end(images), v.begin() + store::classxml::kUnitImageAAt);
    v[store::classxml::kUnitWeightAt] = number(u.weight);
    const int thresholds[] = {u.thresholdA, u.thresholdB, u.thresholdC, u.thresholdD};
    for (int i = 0; i < 4; ++i) {
        v[store::classxml::kUnitThresholdAAt + i] = number(thresholds[i]);
    }
    v[store::classxml::kUnitUsedAt] = flagText(u.used);
    v[store::classxml::kUnitSelfMadeAt] = flagText(u.selfMade);
    v[store::classxml::kUnitScoreLockAt] = flagText(u.scoreLocked);
    v[store::classxml::kUnitAttitudeLockAt] = flagText(u.attitudeLocked);
    v[store::classxml::kUnitScoresEnteredAt] = flagText(scoresEntered);
    v[store::classxml::kUnitAttitudeEnteredAt] = flagText(u.attitudeEntered);
    v[store::classxml::kUnitTalliedAt] = flagText(u.tallied);
    v[store::classxml::kUnitPointsLockAt] = flagText(u.pointsLocked);
    return v;
}

// Makes a class unit from the master's current row. The code, cut to the class document's length,
// becomes both the unit's code and its base code; masterViewpoint cuts in the same way, so that
// the viewpoints can be found by base code.
_stClassUnit masterUnit(XmlTableCursor& m, const UnitSlotRecord& slot, bool fiveLevels) {
    _stClassUnit u;
    u.unitCode = platform::text::cutCharacters(m.GetStringAt(kMUnitCode), store::classxml::kUnitCodeLength);
    u.baseUnitCode = u.unitCode;
    u.subjectCode = m.GetIntAt(kMSubject);
    u.threeTermPeriod = m.GetIntAt(kMThreeTerm);
    u.twoTermPeriod = m.GetIntAt(kMTwoTerm);
    u.subTest = m.GetStringAt(kMSubTest) == u"1"_qs;
    u.unitName = platform::text::cutCharacters(m.GetStringAt(kMName), kUnitNameLength);
    u.print = m.GetStringAt(kMPrint) == u"1"_qs;
    u.count = platform::text::cutCharacters(m.GetStringAt(kMCount), kUnitCountLength);
    u.order = m.GetIntAt(kMOrder);
    u.imageFile = m.GetStringAt(kMImageCommon);
    QString* images[] = {&u.imageA, &u.imageB, &u.imageC, &u.imageD, &u.imageE};
    int* thresholds[] = {&u.thresholdA, &u.thresholdB, &u.thresholdC, &u.thresholdD};
    // Five levels have five images and four thresholds, three levels have three and two, since a
    // threshold lies between two neighbouring levels. The master keeps the two sets in separate
    // columns; with three levels the remaining fields keep their initial values.
    for (int i = 0; i < (fiveLevels ? 5 : 3); ++i) {
        *images[i] = m.GetStringAt((fiveLevels ? kMImage5A : kMImage3A) + i);
    }
    for (int i = 0; i < (fiveLevels ? 4 : 2); ++i) {
        *thresholds[i] = m.GetIntAt((fiveLevels ? kMThreshold5A : kMThreshold3A) + i);
    }
    u.weight = m.GetIntAt(kMWeight);
    u.testCode = slot.testCode;
    // A sub-test unit starts unused and left out of the tally; other units start with both set.
    u.used = u.tallied = !u.subTest;
    // The slot decides both flags in opposite ways: a unit of the maker's test is not self-made
    // and has its points locked, any other is self-made with its points open.
    u.selfMade = !slot.maker;
    u.pointsLocked = slot.maker;
    return u;
}

_stUnitViewpoint masterViewpoint(XmlTableCursor& m, bool fiveLevels) {
    _stUnitViewpoint v;
    v.unitCode = platform::text::cutCharacters(m.GetStringAt(kMVUnitCode), store::classxml::kUnitCodeLength);
    v.viewpointCode = m.GetIntAt(kMVCode);
    v.subjectCode = m.GetIntAt(kMVSubject);
    v.back = m.GetStringAt(kMVBack) == u"1"_qs;
    v.rank = m.GetIntAt(kMVRank);
    int* thresholds[] = {&v.thresholdA, &v.thresholdB, &v.thresholdC, &v.thresholdD};
    for (int i = 0; i < (fiveLevels ? 4 : 2); ++i) {
        *thresholds[i] = m.GetIntAt((fiveLevels ? kMVThreshold5A : kMVThreshold3A) + i);
    }
    v.fullMarks = m.GetIntAt(kMVFullMarks);
    const QString expected = m.GetStringAt(kMVExpected);
    // -1 stands for no expected score, so that a real 0 stays distinct: an empty text gives -1,
    // "0" gives 0 and "80" gives 80.
    v.expectedScore = expected.isEmpty() ? -1 : expected.toInt();
    v.viewpointName = platform::text::cutCharacters(m.GetStringAt(kMVName), kViewpointNameLength);
    v.backColor = m.GetStringAt(kMVColor).toUInt();
    return v;
}

// The used and registered test slots of the subject, by 期コード.
std::vector<UnitSlotRecord> usedSlots(XmlTableCursor& cursor, int subjectCode) {
    // The three conditions must hold together. The order of the slots matters to LoadMasterUnits,
    // which appends the units slot by slot.
    std::vector<UnitSlotRecord> testSlots;
    const QString condition = attributeCondition(kSubjectCodeField, subjectCode) +
                              attributeCondition(kUsedField, u"1"_qs) + attributeCondition(kRegisteredField, u"1"_qs);
    if (cursor.Select(kTestSettingTable, condition)) {
        cursor.Sort({kPeriodCodeField});
        for (; cursor.HasRow(); cursor.MoveNext()) {
            testSlots.push_back({platform::text::cutCharacters(cursor.GetString(kTestCodeField), kTestCodeLength),
                                 cursor.GetString(kMakerChosenField) == u"1"_qs, cursor.GetInt(kPeriodCodeField)});
        }
    }
    return testSlots;
}

}  // namespace

int CDbUnitSetting::grade() const {
    return context() ? context()->screen().classSetting.grade : 0;
}

// Callers compare this with kFiveLevels and treat every other value, also the 0 given without a
// class context, as three levels.
int CDbUnitSetting::evaluationLevels() const {
    return context() ? context()->screen().classSetting.evaluationLevels : 0;
}

int CDbUnitSetting::termDivision() const {
    return context() ? context()->screen().classSetting.termDivision : 0;
}

// Answers false at once if the class document does not open; after that each step runs and only
// the joined result counts. The unit and result rows go through the cursor opened here, the
// viewpoint rows through the service's own.
bool SaveUnitSettings(int subjectCode, const std::vector<UnitViewpointList>& viewpointLists, CDbUnitSetting& service,
                      const std::vector<_stClassUnit>& units, const QStringList& deletedUnitCodes) {
    XmlTableCursor cursor;
    if (!classdata::OpenDocument(cursor, service.archivePath(), kClassXmlName)) {
        return false;
    }
    store::DocumentChange change(cursor.GetArchivePath(), cursor.GetXmlName());
    // Must be read before the rows are deleted. Taken afterwards the list would be empty, each
    // self-made unit without a base code would look new, and its standard sentences would be
    // deleted.
    const QStringList before = subjectUnitCodes(cursor, subjectCode);
    bool written = DeleteSubjectUnitRows(cursor, subjectCode);
    // The call stands left of the && so that it runs even when an earlier step failed; turned
    // round, a failure would skip it. The steps below follow the same form.
    written = WriteUnitRows(cursor, units, subjectCode, deletedUnitCodes) && written;
    // A unit's viewpoints are the first list that starts with its code.
    std::map<QString, const UnitViewpointList*> listOfUnit;
    for (const UnitViewpointList& list : viewpointLists) {
        if (!list.empty()) {
            // The first list for a code stays and later ones are ignored. The map holds pointers
            // into viewpointLists, which must not change while it is in use. A list whose first
            // record still has an empty code is not found for a unit that has one.
            listOfUnit.try_emplace(list.front().unitCode, &list);
        }
    }
    // Goes by the units, not by the lists: a list whose unit is no longer among them is not
    // written, and a unit without a list gets no viewpoint rows.
    for (const _stClassUnit& unit : units) {
        if (const auto found = listOfUnit.find(unit.unitCode); found != listOfUnit.end()) {
            written = WriteUnitViewpointRows(service, *found->second) && written;
        }
    }
    written = DeleteUnitResultRows(cursor, deletedUnitCodes) && written;
    written = DeleteVanishedUnitAttitudeRows(cursor.GetArchivePath()) && written;
    written = deleteStaleUnitSentences(cursor, subjectCode, before, units) && written;
    return change.Save(written);
}

// Viewpoint rows are found by unit code, so the codes are collected while the unit rows still
// exist. Once those are gone, nothing here would tell which viewpoints belonged to the subject.
bool DeleteSubjectUnitRows(XmlTableCursor& cursor, int subjectCode) {
    const QString ofSubject = attributeCondition(kSubjectCodeField, subjectCode);
    XmlTableCursor units;
    units.Open(cursor.GetArchivePath(), cursor.GetXmlName());
    QStringList codes;
    if (units.Select(kUnitTable, ofSubject, true)) {
        for (; units.HasRow(); units.MoveNext()) {
            codes << units.GetStringAt(store::classxml::kUnitCodeAt);
        }
    }
    // The result is kept rather than returned, so the unit rows are deleted even if this fails.
    // Without units there are no codes to build a condition from, and the step counts as done.
    const bool viewpoints =
        codes.isEmpty() || cursor.DeleteRows(kUnitViewpointTable, AnyOfCondition(kUnitCodeField, codes));
    return cursor.DeleteRows(kUnitTable, ofSubject) && viewpoints;
}

bool WriteUnitRows(XmlTableCursor& cursor, const std::vector<_stClassUnit>& units, int subjectCode,
                   const QStringList& deletedUnitCodes) {
    // A unit whose pupils' data go starts again without scores.
    for (const _stClassUnit& unit : units) {
        // Only the stored flag is turned off: a unit with scores entered whose code is in
        // deletedUnitCodes is written as without scores, while the caller's unit keeps its value.
        AddUnitRow(cursor, unitRowValues(unit, unit.scoresEntered && !deletedUnitCodes.contains(unit.unitCode)));
    }
    // The rows gathered above are written in one go. With no units there is nothing to insert,
    // which is a success: the subject simply ends up without units.
    return units.empty() || cursor.InsertRows({}, {}, kUnitTable);
}

// Only adds rows; the unit's old ones must be gone already, as SaveUnitSettings sees to, or they
// would stand beside the new. After that it brings the stored attitude evaluations into line with
// the thresholds just written.
bool WriteUnitViewpointRows(CDbUnitSetting& service, const UnitViewpointList& list) {
    if (!service.OpenClass()) {
        return false;
    }
    XmlTableCursor& cursor = service.Cursor();
    const bool fiveLevels = service.evaluationLevels() == kFiveLevels;
    bool added = false;
    for (const _stUnitViewpoint& v : list) {
        // A record without a viewpoint code is not stored. If the list holds nothing else, added
        // stays false and the insert is left out.
        if (v.viewpointCode == 0) {
            continue;
        }
        UnitViewpointRowValues row;
        row[store::classxml::kCriteriaUnitAt] = v.unitCode;
        row[store::classxml::kCriteriaViewpointAt] = number(v.viewpointCode);
        row[store::classxml::kCriteriaBackAt] = flagText(v.back);
        row[store::classxml::kCriteriaRankAt] = number(v.rank);
        // With three levels C and D are stored as 0, whatever the record still holds from a
        // five-level setting.
        const int thresholds[] = {v.thresholdA, v.thresholdB, fiveLevels ? v.thresholdC : 0,
                                  fiveLevels ? v.thresholdD : 0};
        for (int i = 0; i < 4; ++i) {
            row[store::classxml::kCriteriaThresholdAAt + i] = number(thresholds[i]);
        }
        // The two fields treat -1 differently: missing full marks are stored as 0, a missing
        // expected score as empty text, so an expected score of 0 can still be told apart.
        row[store::classxml::kCriteriaFullMarksAt] = number(v.fullMarks == -1 ? 0 : v.fullMarks);
        row[store::classxml::kCriteriaExpectedAt] = v.expectedScore == -1 ? QString() : number(v.expectedScore);
        row[store::classxml::kCriteriaSubjectAt] = number(v.subjectCode);
        row[store::classxml::kCriteriaNameAt] = v.viewpointName;
        row[store::classxml::kCriteriaColourAt] = QString::number(v.backColor);
        AddUnitViewpointRow(cursor, row);
        added = true;
    }
    const bool inserted = !added || cursor.InsertRows({}, {}, kUnitViewpointTable);

    // The unit's overall attitude evaluations follow changed attitude thresholds.
    const auto attitude = std::find_if(list.begin(), list.end(), [](const _stUnitViewpoint& v) {
        // The attitude viewpoint is known by its name within the subject, not by its code or its
        // place in the list.
        return v.viewpointName == AttitudeNameOf(v.subjectCode);
    });
    const classcontext::CClassContext* context = service.Context();
    // Units without an attitude viewpoint have nothing to regrade, and without a context it cannot
    // be done; the answer is then that of the insert alone.
    if (attitude == list.end() || !context) {
        return inserted;
    }
    // The unit as the regrading knows it: its code and subject (it may not be in the context yet).
    classcontext::_stClassUnit unit;
    unit.unitCode = attitude->unitCode;
    unit.subjectCode = attitude->subjectCode;
    const classdata::EvaluationThresholds t{attitude->thresholdA, attitude->thresholdB,
                                            fiveLevels ? attitude->thresholdC : 0,
                                            fiveLevels ? attitude->thresholdD : 0};
    // Regrading stands first so that it runs even if the insert failed; true needs both.
    return evalitems::RegradeUnitTotals(cursor, unit, classdata::SubjectInputForm(*context, attitude->subjectCode), t,
                                        *context) &&
           inserted;
}

// Removes the pupils' scores, both kinds of unit sentences and the absences of the given units.
// Each table is tried even after one has failed. The early return for an empty list keeps a
// condition without codes from being built.
bool DeleteUnitResultRows(XmlTableCursor& cursor, const QStringList& deletedUnitCodes) {
    if (deletedUnitCodes.isEmpty()) {
        return true;
    }
    const QString ofUnits = AnyOfCondition(kUnitCodeField, deletedUnitCodes);
    bool deleted = true;
    for (const QString& table :
         {kUnitScoreTable, kPupilUnitSentence1Table, kPupilUnitSentence2Table, kUnitAbsenceTable}) {
        deleted = cursor.DeleteRows(table, ofUnits) && deleted;
    }
    return deleted;
}

// Adds to units without clearing it, while viewpointLists is replaced. A false answer can come
// after units have been added, namely when the viewpoint master does not open, so the caller
// should use neither list then.
bool LoadMasterUnits(std::vector<UnitViewpointList>& viewpointLists, CDbUnitSetting& service, int subjectCode,
                     std::vector<_stClassUnit>& units) {
    if (!service.OpenClass()) {
        return false;
    }
    // The slots are copied out of the class document, so it can be closed before the masters are
    // opened.
    const std::vector<UnitSlotRecord> testSlots = usedSlots(service.Cursor(), subjectCode);
    service.CloseClass();

    const std::optional<QString> unitMaster = common::GetUnitMasterFileName(service.grade());
    const std::optional<QString> viewpointMaster = common::GetUnitPointMasterFileName(service.grade());
    const bool fiveLevels = service.evaluationLevels() == kFiveLevels;
    XmlTableCursor master;
    if (!unitMaster || !viewpointMaster ||
        !classdata::OpenDocument(master, common::GetBaseArchivePath(), *unitMaster)) {
        return false;
    }
    // One slot with a period code is enough to filter every slot by its own code. Slots 1, 2 and 3
    // each take the units of their term; a single slot with code 0 takes the units of the whole
    // test.
    const bool byPeriod =
        std::any_of(testSlots.begin(), testSlots.end(), [](const UnitSlotRecord& s) { return s.slotCode != 0; });
    const int timing = service.termDivision() == kTwoTerms ? kMTwoTerm : kMThreeTerm;
    for (const UnitSlotRecord& slot : testSlots) {
        QString elements = u'/' + kUnitTable;
        // Sub-test units come only from the maker's tests.
        if (!slot.maker) {
            elements += attributeCondition(kSubTestField, 0);
        }
        if (byPeriod) {
            elements += attributeCondition(slot.slotCode >= 1 && slot.slotCode <= 3 ? kThreeTermField : kTwoTermField,
                                           slot.slotCode);
        }
        std::vector<std::pair<std::pair<int, int>, _stClassUnit>> made;
        // The test code picks the outer element, and the path after it picks the units inside,
        // which bear the same element name.
        if (master.Select(kUnitTable, attributeCondition(kTestCodeField, slot.testCode) + elements, true)) {
            for (; master.HasRow(); master.MoveNext()) {
                made.emplace_back(std::pair{master.GetIntAt(timing), master.GetIntAt(kMOrder)},
                                  masterUnit(master, slot, fiveLevels));
            }
        }
        // Sorts within one slot by term and then by order: (2,1), (1,2), (1,1) becomes (1,1),
        // (1,2), (2,1). Equal keys keep the master's order, and the slots stay in their own
        // sequence.
        std::stable_sort(made.begin(), made.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [key, unit] : made) {
            units.push_back(std::move(unit));
        }
    }

    viewpointLists.clear();
    master.Close();
    if (!classdata::OpenDocument(master, common::GetBaseArchivePath(), *viewpointMaster)) {
        return false;
    }
    // No test slots is a success with no viewpoint lists; leaving here also avoids building
    // conditions from empty code lists.
    if (testSlots.empty()) {
        return true;
    }
    QStringList testCodes;
    for (const UnitSlotRecord& slot : testSlots) {
        testCodes << slot.testCode;
    }
    QStringList baseCodes;
    for (const _stClassUnit& unit : units) {
        baseCodes << unit.baseUnitCode;
    }
    std::map<QString, UnitViewpointList> ofUnit;
    if (master.Select(kUnitViewpointTable,
                      AnyOfCondition(kTestCodeField, testCodes) + u'/' + kUnitViewpointTable +
                          AnyOfCondition(kUnitCodeField, baseCodes),
                      true)) {
        for (; master.HasRow(); master.MoveNext()) {
            const _stUnitViewpoint v = masterViewpoint(master, fiveLevels);
            // first is true just for the first viewpoint met of a unit, so at most one empty
            // record goes into each list.
            auto [entry, first] = ofUnit.try_emplace(v.unitCode);
            // The screen completes the empty first record as the unit's attitude viewpoint.
            if (first && hasAttitude(v.subjectCode)) {
                _stUnitViewpoint empty;
                // 0 and not -1, which would mean that there is no expected score.
                empty.expectedScore = 0;
                entry->second.push_back(empty);
            }
            entry->second.push_back(v);
        }
    }
    for (auto& [code, list] : ofUnit) {
        std::stable_sort(list.begin(), list.end(), [](const _stUnitViewpoint& a, const _stUnitViewpoint& b) {
            return std::tie(a.subjectCode, a.rank) < std::tie(b.subjectCode, b.rank);
        });
    }
    // The lists follow the units' order, but not index by index: if the second of three units has
    // no viewpoints, the second list belongs to the third unit. Each list is copied, since two
    // units can share a base code.
    for (const _stClassUnit& unit : units) {
        if (const auto found = ofUnit.find(unit.baseUnitCode); found != ofUnit.end()) {
            viewpointLists.push_back(found->second);
        }
    }
    return true;
}

}  // namespace settings
