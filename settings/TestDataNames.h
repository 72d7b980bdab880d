/*
 * Gives the settings code short names for the tables and fields it reads and writes, while the
 * spelling itself stays in the store layer. The names are references to the store's constants, so
 * a change there reaches the settings queries without an edit here. Several names taken from the
 * class document also serve for the master: the test settings loader selects the period, subject
 * and test tables of the base document with them. The one piece of logic is the choice of the
 * attitude viewpoint's name by subject.
 */
#pragma once
#include "store/BaseXml.h"
#include "store/ClassValues.h"
#include "store/ClassXml.h"

#include <QString>

namespace settings {

// Tables and fields of the class documents and the masters that the test settings read and write.

// ---- documents
inline const QString& kClassXmlName = store::classxml::kDocument;
// The base master, from which the loader reads periods, subjects and tests; the class's own
// choices come from kClassXmlName instead.
inline const QString& kBaseXmlName = store::basexml::kDocument;
inline const QString& kTermEndMasterName = store::basexml::kTermEndDocument;

// ---- tables
inline const QString& kPeriodTable = store::classxml::kTermKindsTable;
// The loader reads this table from the master and sorts it by kRankField before it builds the
// subjects.
inline const QString& kSubjectTable = store::classxml::kSubjectKindsTable;
// Present in both the master and the class document. The loader reads its columns by position in
// both (0 test code, 3 kind, 4 textbook), so a change in the order of the columns breaks it
// without any name failing.
inline const QString& kTestInfoTable = store::classxml::kTestInfoTable;
// A row is matched to a slot by subject code and period code together; rows that match no loaded
// slot are passed over.
inline const QString& kTestSettingTable = store::classxml::kTestSettingTable;
inline const QString& kTermEndViewpointTable = store::classxml::kTermViewpointTable;
inline const QString& kTermEndSubjectTable = store::classxml::kTermSubjectTable;
inline const QString& kEvaluationViewpointTable = store::classxml::kEvaluationViewpointTable;
inline const QString& kEvaluationItemTable = store::classxml::kEvalItemTable;
inline const QString& kViewpointKindTable = store::classxml::kViewpointKindTable;
inline const QString& kUnitTable = store::classxml::kUnitTable;
// The store calls this table the criteria table; search for kCriteriaTable there to find its
// definition.
inline const QString& kUnitViewpointTable = store::classxml::kCriteriaTable;
inline const QString& kUnitSentenceTable = store::classxml::kUnitSentenceTable;
inline const QString& kTermEndSentenceTable = store::classxml::kTermSentenceTable;
// The unit and term-end sentence masters come in a 3 and a 5 variant, held in separate tables, so
// code that uses them has to pick one of the pair.
inline const QString& kUnitSentenceMaster3 = store::basexml::kUnitSentence3Table;
inline const QString& kUnitSentenceMaster5 = store::basexml::kUnitSentence5Table;
inline const QString& kTermEndSentenceMaster3 = store::basexml::kTermSentence3Table;
inline const QString& kTermEndSentenceMaster5 = store::basexml::kTermSentence5Table;
// Pupils' data
inline const QString& kUnitScoreTable = store::classxml::kUnitScoreTable;
inline const QString& kUnitAbsenceTable = store::classxml::kUnitAbsenceTable;
inline const QString& kUnitAttitudeTable = store::classxml::kAttitudeItemTable;
inline const QString& kUnitAttitudeTotalTable = store::classxml::kAttitudeOverallTable;
inline const QString& kPupilUnitSentence1Table = store::classxml::kPupilUnitSentence1Table;
inline const QString& kPupilUnitSentence2Table = store::classxml::kPupilUnitSentence2Table;
inline const QString& kPupilTermEndSentence1Table = store::classxml::kPupilTermSentence1Table;
inline const QString& kPupilTermEndSentence2Table = store::classxml::kPupilTermSentence2Table;
inline const QString& kRecordLockTable = store::classxml::kRecordLockTable;
inline const QString& kRecordEvaluationTable = store::classxml::kRecordEvaluationTable;

// ---- fields
inline const QString& kSubjectCodeField = store::classxml::kSubjectCodeField;
inline const QString& kSubjectNameField = store::classxml::kSubjectNameField;
// Period here is the store's term code. In a テスト設定 row it holds the slot code, so it can be 1 to 3
// for the terms or 4 and 5 for the volumes.
inline const QString& kPeriodCodeField = store::classxml::kTermCodeField;
inline const QString& kGradeField = store::classxml::kGradeField;
inline const QString& kRankField = store::classxml::kRankField;
// Links a テスト設定 row to the class's テスト情報 row. The loader cuts both sides to the same length before
// comparing, and an empty code matches no test.
inline const QString& kTestCodeField = store::classxml::kTestCodeField;
inline const QString& kTestKindField = store::classxml::kTestKindField;
inline const QString& kTestKindNameField = store::classxml::kTestKindNameField;
inline const QString& kTextbookField = store::classxml::kTextbookField;
inline const QString& kTextbookNameField = store::classxml::kTextbookNameField;
inline const QString& kTestMakerField = store::classxml::kTestMakerField;
inline const QString& kSubTestField = store::classxml::kSubTestField;
inline const QString& kSubTestNameField = store::classxml::kSubTestNameField;
inline const QString& kSelfMadeTemplateField = store::classxml::kSelfMadeTemplateField;
// One row with this set is enough to mark the whole subject as used, and the row's slot then
// decides the subject's mode.
inline const QString& kUsedField = store::classxml::kUsedField;
// While this is false the loader ignores the row's test code and maker flag and leaves the slot on
// its default publisher.
inline const QString& kRegisteredField = store::classxml::kRegisteredField;
// Chooses between two publishers only: true is the maker's tests, false the self-made ones. It
// counts only in a registered row.
inline const QString& kMakerChosenField = store::classxml::kMakerChosenField;
inline const QString& kInputFormField = store::classxml::kInputFormField;
inline const QString& kViewpointCodeField = store::classxml::kViewpointCodeField;
inline const QString& kViewpointNameField = store::classxml::kViewpointNameField;
inline const QString& kViewpointTextField = store::classxml::kViewpointTextField;
inline const QString& kItemCodeField = store::classxml::kItemCodeField;
inline const QString& kItemNameField = store::classxml::kItemNameField;
inline const QString& kThresholdAField = store::classxml::kThresholdAField;
inline const QString& kThresholdBField = store::classxml::kThresholdBField;
inline const QString& kThresholdCField = store::classxml::kThresholdCField;
inline const QString& kThresholdDField = store::classxml::kThresholdDField;
inline const QString& kUnitCodeField = store::classxml::kUnitCodeField;
inline const QString& kBaseUnitCodeField = store::classxml::kBaseUnitCodeField;
inline const QString& kUnitNameField = store::classxml::kUnitNameField;
inline const QString& kPrintField = store::classxml::kPrintField;
inline const QString& kThreeTermField = store::classxml::kThreeTermField;
inline const QString& kTwoTermField = store::classxml::kTwoTermField;
inline const QString& kCountField = store::classxml::kCountField;
// Bound to the store's unit order field, despite the general name; the order of subjects is
// kRankField.
inline const QString& kOrderField = store::classxml::kUnitOrderField;
inline const QString& kImageCommonField = store::classxml::kImageCommonField;
inline const QString& kImageAField = store::classxml::kImageAField;
inline const QString& kImageBField = store::classxml::kImageBField;
inline const QString& kImageCField = store::classxml::kImageCField;
inline const QString& kImageDField = store::classxml::kImageDField;
inline const QString& kImageEField = store::classxml::kImageEField;
inline const QString& kWeightField = store::classxml::kWeightField;
inline const QString& kSelfMadeField = store::classxml::kSelfMadeField;
inline const QString& kScoreLockField = store::classxml::kScoreLockField;
inline const QString& kAttitudeLockField = store::classxml::kAttitudeLockField;
inline const QString& kScoreEnteredField = store::classxml::kScoresEnteredField;
inline const QString& kAttitudeEnteredField = store::classxml::kAttitudeEnteredField;
inline const QString& kTalliedField = store::classxml::kTalliedField;
inline const QString& kPointsLockField = store::classxml::kPointsLockField;
inline const QString& kBackField = store::classxml::kBackField;
inline const QString& kFullMarksField = store::classxml::kFullMarksField;
inline const QString& kExpectedScoreField = store::classxml::kExpectedScoreField;
inline const QString& kBackColorField = store::classxml::kBackColorField;
inline const QString& kGradeLetterField = store::classxml::kGradeLetterField;
inline const QString& kSentenceField = store::classxml::kSentenceField;
inline const QString& kTermEndSentenceCodeField = store::classxml::kTermSentenceCodeField;

// The attitude viewpoint of a unit: "態度" in 英語, "関意態" elsewhere; the review prints (15, 35) have none.
inline const QString& kAttitudeName = store::classxml::kAttitudeViewpointName;
inline const QString& kEnglishAttitudeName = store::classxml::kEnglishAttitudeViewpointName;
// Compared with the subject code as stored in kSubjectCodeField, not with a position in a list.
inline constexpr int kEnglishSubject = 50;
// Subject 50 gives "態度" and any other code gives "関意態". That includes 15 and 35, for which a name
// is returned although they have no such viewpoint, so a caller must rule those subjects out
// itself.
inline QString AttitudeNameOf(int subjectCode) {
    return subjectCode == kEnglishSubject ? kEnglishAttitudeName : kAttitudeName;
}

using store::classxml::GradeUsageField;

}  // namespace settings
