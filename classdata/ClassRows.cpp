/*
 * Turns the cursor's current row of a "class.xml" table into the matching record of the class
 * context. The functions neither move the cursor nor test that there is a row, so the caller
 * selects, checks and advances. Many names and codes are shortened to fixed lengths on the way, so
 * a record can hold less than the document does. ReadUnitRow also takes in the login's assigned
 * subjects, which can make its locks differ from the stored ones.
 */
#include "classdata/ClassRows.h"

#include "platform/text/WholeCharacters.h"
#include "store/ClassValues.h"
#include "store/ClassXml.h"
#include "store/XmlTableCursor.h"

namespace classdata {

using namespace store::classxml;
// The lengths count characters as the teacher sees them, as the settings that stored the texts did: a name stored
// whole is read whole, and no cut keeps half of 𠮷 or takes a selector from its base.
using platform::text::cutCharacters;

namespace {

// Text lengths of the records.
using store::classxml::kUnitNameLength;
constexpr int kTestCodeLength = 10;
constexpr int kCountLength = 10;
// An upper limit, not a required length: a name of 9 characters is read as its first 7, and one of
// 4 stays whole.
constexpr int kItemNameLength = 7;
using store::classxml::kViewpointNameLength;
constexpr int kSubTestNameLength = 8;
constexpr int kTestKindNameLength = 19;
constexpr int kTextbookNameLength = 10;

}  // namespace

StoredUnitLocks ReadStoredUnitLocks(store::XmlTableCursor& c) {
    return {c.GetBoolAt(kUnitScoreLockAt), c.GetBoolAt(kUnitAttitudeLockAt)};
}

classcontext::_stClassUnit ReadUnitRow(store::XmlTableCursor& c, const std::set<int>& assignedSubjects) {
    classcontext::_stClassUnit u;
    u.unitCode = cutCharacters(c.GetStringAt(kUnitCodeAt), store::classxml::kUnitCodeLength);
    u.baseUnitCode = cutCharacters(c.GetStringAt(kUnitBaseCodeAt), store::classxml::kUnitCodeLength);
    u.unitName = cutCharacters(c.GetStringAt(kUnitNameAt), kUnitNameLength);
    u.subjectCode = c.GetIntAt(kUnitSubjectAt);
    u.subTest = c.GetBoolAt(kUnitSubTestAt);
    u.print = c.GetBoolAt(kUnitPrintAt);
    u.testCode = cutCharacters(c.GetStringAt(kUnitTestCodeAt), kTestCodeLength);
    u.threeTermPeriod = c.GetIntAt(kUnitThreeTermAt);
    u.twoTermPeriod = c.GetIntAt(kUnitTwoTermAt);
    u.count = cutCharacters(c.GetStringAt(kUnitCountAt), kCountLength);
    u.order = c.GetIntAt(kUnitOrderAt);
    u.imageFile = c.GetStringAt(kUnitImageCommonAt);
    u.imageA = c.GetStringAt(kUnitImageAAt);
    u.imageB = c.GetStringAt(kUnitImageBAt);
    u.imageC = c.GetStringAt(kUnitImageCAt);
    u.imageD = c.GetStringAt(kUnitImageDAt);
    u.imageE = c.GetStringAt(kUnitImageEAt);
    u.weight = store::classxml::StoredUnitWeight(c.GetIntAt(kUnitWeightAt));
    u.thresholdA = c.GetIntAt(kUnitThresholdAAt);
    u.thresholdB = c.GetIntAt(kUnitThresholdBAt);
    u.thresholdC = c.GetIntAt(kUnitThresholdCAt);
    u.thresholdD = c.GetIntAt(kUnitThresholdDAt);
    u.used = c.GetBoolAt(kUnitUsedAt);
    u.selfMade = c.GetBoolAt(kUnitSelfMadeAt);
    const bool mine = assignedSubjects.contains(u.subjectCode);
    const StoredUnitLocks stored = ReadStoredUnitLocks(c);
    // The subject check can add a lock but not lift one. With subjects 1 and 2 assigned, a unit of
    // subject 3 gets both locks whatever is stored, while a unit of subject 1 stored with the
    // score lock alone keeps just that one. An empty set of assigned subjects locks the units of
    // all subjects.
    u.scoreLocked = !mine || stored.score;
    u.attitudeLocked = !mine || stored.attitude;
    u.scoresEntered = c.GetBoolAt(kUnitScoresEnteredAt);
    u.attitudeEntered = c.GetBoolAt(kUnitAttitudeEnteredAt);
    u.tallied = c.GetBoolAt(kUnitTalliedAt);
    // This lock is taken as stored; the assigned subjects do not affect it.
    u.pointsLocked = c.GetBoolAt(kUnitPointsLockAt);
    return u;
}

// The braces fill the record by position, so the order here must follow the order of the record's
// fields. Many neighbours are integers: two of them swapped would still compile and put a
// threshold or rank in the wrong field.
classcontext::_stEvalItem ReadEvalItemRow(store::XmlTableCursor& c) {
    return {c.GetIntAt(kItemCodeAt),       c.GetIntAt(kItemSubjectAt),
            c.GetBoolAt(kItemUsedAt),      cutCharacters(c.GetStringAt(kItemNameAt), kItemNameLength),
            c.GetIntAt(kItemRankAt),       c.GetIntAt(kItemInputFormAt),
            c.GetIntAt(kItemThresholdAAt), c.GetIntAt(kItemThresholdBAt),
            c.GetIntAt(kItemThresholdCAt), c.GetIntAt(kItemThresholdDAt)};
}

// The expected score is looked at as text first, so that a stored "0" stays a score of 0 while an
// empty field becomes -1.
classcontext::_stUnitPointEval ReadCriteriaRow(store::XmlTableCursor& c) {
    classcontext::_stUnitPointEval r;
    r.unitCode = cutCharacters(c.GetStringAt(kCriteriaUnitAt), store::classxml::kUnitCodeLength);
    r.viewpointCode = c.GetIntAt(kCriteriaViewpointAt);
    r.back = c.GetBoolAt(kCriteriaBackAt);
    r.rank = c.GetIntAt(kCriteriaRankAt);
    r.thresholdA = c.GetIntAt(kCriteriaThresholdAAt);
    r.thresholdB = c.GetIntAt(kCriteriaThresholdBAt);
    r.thresholdC = c.GetIntAt(kCriteriaThresholdCAt);
    r.thresholdD = c.GetIntAt(kCriteriaThresholdDAt);
    r.fullMarks = c.GetIntAt(kCriteriaFullMarksAt);
    // An empty expected score is none, as the unit settings write it.
    r.expectedScore = c.GetStringAt(kCriteriaExpectedAt).isEmpty() ? -1 : c.GetIntAt(kCriteriaExpectedAt);
    r.subjectCode = c.GetIntAt(kCriteriaSubjectAt);
    r.viewpointName = cutCharacters(c.GetStringAt(kCriteriaNameAt), kViewpointNameLength);
    // Parsed from text as unsigned, since a value above 2147483647 would not fit a 32-bit int;
    // empty or non-numeric text gives 0.
    r.backColor = c.GetStringAt(kCriteriaColourAt).toUInt();
    return r;
}

classcontext::_stClassTestInfo ReadTestRow(store::XmlTableCursor& c) {
    classcontext::_stClassTestInfo t;
    t.testCode = cutCharacters(c.GetStringAt(kTestCodeAt), kTestCodeLength);
    t.grade = c.GetIntAt(kTestGradeAt);
    t.testKind = c.GetIntAt(kTestKindAt);
    t.textbook = c.GetIntAt(kTestTextbookAt);
    t.subjectCode = c.GetIntAt(kTestSubjectAt);
    t.maker = c.GetIntAt(kTestMakerAt);
    t.subTest = c.GetBoolAt(kTestSubTestAt);
    t.subTestName = cutCharacters(c.GetStringAt(kTestSubTestNameAt), kSubTestNameLength);
    t.selfMadeTemplate = c.GetBoolAt(kTestSelfMadeTemplateAt);
    t.testKindName = cutCharacters(c.GetStringAt(kTestKindNameAt), kTestKindNameLength);
    t.textbookName = cutCharacters(c.GetStringAt(kTestTextbookNameAt), kTextbookNameLength);
    return t;
}

classcontext::_stClassTestSlot ReadTestSlotRow(store::XmlTableCursor& c) {
    // Filled by position as in ReadEvalItemRow. The test code is passed on uncut, while
    // ReadTestRow limits its code to 10 characters.
    return {c.GetIntAt(kSettingSubjectAt), c.GetIntAt(kSettingTermAt), c.GetBoolAt(kSettingMakerAt),
            c.GetStringAt(kSettingTestCodeAt)};
}

}  // namespace classdata
