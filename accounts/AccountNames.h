/*
 * Gives the accounts code short names for the documents, tables and fields that the store headers
 * define, grouped by kind. The strings are references to the store's own, so a spelling is changed
 * there and not here. Below them stand column positions in a class list row and a few fixed IDs
 * and subject codes, which are plain numbers and must be kept in step with the data by hand.
 */
#pragma once
#include "store/BaseXml.h"
#include "store/ClassXml.h"
#include "store/ConfigXml.h"
#include "store/MiniClassXml.h"
#include "store/StoreNames.h"

#include <QString>

// The documents, tables and fields the class list, the class settings, the context loaders and the accounts read
// and write.
namespace accounts {

namespace documents {
inline const QString& kClassXml = store::classxml::kDocument;
inline const QString& kMiniClassXml = store::miniclass::kDocument;
inline const QString& kConfigXml = store::configxml::kDocument;
// The store calls this one the base document; only the name used here differs.
inline const QString& kMasterXml = store::basexml::kDocument;
// An archive, unlike the documents around it, which are entries inside one.
inline const QString& kClassTemplateArchive = store::kClassTemplateArchive;
// The teacher's own file in a class archive: the prefix, the teacher's ID in the class, the suffix.
inline const QString& kSpecialXmlPrefix = store::classxml::kSpecialPrefix;
inline const QString& kXmlSuffix = store::classxml::kSuffix;
inline const QString& kClassRoot = store::classxml::kRoot;
}  // namespace documents

namespace tables {
// The one table here taken from the small class list; it holds the teacher rows that
// AccountData.cpp keeps equal to the accounts.
inline const QString& kClassInfo = store::miniclass::kClassInfoTable;
inline const QString& kClassSetting = store::classxml::kClassSettingTable;
inline const QString& kApplicationState = store::classxml::kApplicationStateTable;
inline const QString& kScreenSettings = store::classxml::kScreenSettingsTable;
inline const QString& kMoralTextbook = store::classxml::kMoralTextbookTable;
// This table and the next two belong to the configuration, so they need a cursor opened on that
// document and not on a class.
inline const QString& kAdmin = store::configxml::kAdminTable;
inline const QString& kSpecialTeacher = store::configxml::kSpecialTeacherTable;
inline const QString& kEnvironment = store::configxml::kEnvironmentTable;
inline const QString& kSubjectKinds = store::classxml::kSubjectKindsTable;
inline const QString& kTestSettings = store::classxml::kTestSettingTable;
inline const QString& kTestInfo = store::classxml::kTestInfoTable;
inline const QString& kTermKinds = store::classxml::kTermKindsTable;
inline const QString& kUnits = store::classxml::kUnitTable;
inline const QString& kEvalItems = store::classxml::kEvalItemTable;
inline const QString& kCriteria = store::classxml::kCriteriaTable;
inline const QString& kTakeOut = store::classxml::kTakeOutTable;
inline const QString& kRecordLevels = store::classxml::kRecordLevelsTable;
}  // namespace tables

namespace fields {
inline const QString& kId = store::classxml::kIdField;
inline const QString& kGrade = store::classxml::kGradeField;
inline const QString& kClassName = store::classxml::kClassNameField;
// The teacher's name in a class row. The account row uses kSpecialTeacherName instead, so a rename
// has to write both fields.
inline const QString& kTeacherName = store::classxml::kTeacherNameField;
// This field and the two after it are defined for the class document but are also written to the
// configuration's account rows. AccountData.cpp relies on that when it uses one value list for
// both; separate names would need separate lists.
inline const QString& kPassword = store::classxml::kPasswordField;
inline const QString& kSecretQuestionCode = store::classxml::kSecretQuestionCodeField;
inline const QString& kSecretAnswer = store::classxml::kSecretAnswerField;
inline const QString& kClassDbPath = store::configxml::kClassDbPathField;
inline const QString& kAssignedSubject = store::miniclass::kAssignedSubjectField;
inline const QString& kTermDivision = store::classxml::kTermDivisionField;
inline const QString& kEvaluationLevels = store::classxml::kEvaluationLevelsField;
inline const QString& kDefaultSave = store::configxml::kDefaultSaveField;
inline const QString& kAutoBackup = store::classxml::kAutoBackupField;
// The backup fields come from two documents: kAutoBackup from the class, the folder from the
// configuration.
inline const QString& kAutoBackupFolder = store::configxml::kAutoBackupFolderField;
inline const QString& kExternalClassFolder = store::configxml::kExternalClassFolderField;
inline const QString& kAdminName = store::configxml::kAdminNameField;
// Used both as an attribute and as a field of the account row: the attribute is the search key,
// the field is what gets read back.
inline const QString& kSpecialTeacherName = store::configxml::kSpecialTeacherNameField;
inline const QString& kExternalWork = store::configxml::kExternalWorkField;
inline const QString& kSubjectCode = store::classxml::kSubjectCodeField;
inline const QString& kSubjectName = store::classxml::kSubjectNameField;
inline const QString& kRank = store::classxml::kRankField;
inline const QString& kUsed = store::classxml::kUsedField;
inline const QString& kRegistered = store::classxml::kRegisteredField;
inline const QString& kTermCode = store::classxml::kTermCodeField;
inline const QString& kTermName = store::classxml::kTermNameField;
inline const QString& kOutside = store::classxml::kOutsideField;
inline const QString& kTakenOutAt = store::classxml::kTakenOutAtField;
inline const QString& kDestination = store::classxml::kDestinationField;
inline const QString& kSettingValue = store::classxml::kSettingValueField;
inline const QString& kFirstLogin = store::classxml::kFirstLoginField;
}  // namespace fields

// In a row of クラス情報 (the ID and the first subject code: store/StoreNames.h).
inline constexpr int kClassInfoGradePosition = 0;
inline constexpr int kClassInfoClassNamePosition = 1;
// Positions count from 0 and must match the column order of the stored row.
// RestoreSpecialTeacherAccounts reads 2, 3, 4 and 5 as name, password, question code and answer; a
// column put in before them would shift every value without an error.
inline constexpr int kClassInfoTeacherPosition = 2;
inline constexpr int kClassInfoPasswordPosition = 3;
// Read as a number, unlike its neighbours, which are read as text.
inline constexpr int kClassInfoQuestionPosition = 4;
inline constexpr int kClassInfoAnswerPosition = 5;

// The class teacher's row of クラス情報; special-subject teachers have 1 and up.
inline constexpr int kClassTeacherId = 0;

// The companion subjects that follow 国語 and 算数 (学習の整理) wherever those go.
inline constexpr int kJapanese = 10;
// Each companion code lies 5 above its subject, 10 to 15 and 30 to 35, but both are written out,
// so changing a subject code does not move its companion.
inline constexpr int kJapaneseReview = 15;
inline constexpr int kArithmetic = 30;
inline constexpr int kArithmeticReview = 35;

// The moral-education rows carry this subject code.
inline constexpr int kMoralSubject = 99;

}  // namespace accounts
