#pragma once

#include "store/ClassValues.h"
#include "store/ClassXml.h"

#include <QString>

// The names of 学年集計設定 and of what the grade totals read of "class.xml", bound to the document's header.
namespace totals::names {

inline const QString& kDocument = store::classxml::kDocument;
inline const QString& kGradeTotalTable = store::classxml::kGradeTotalTable;
inline const QString& kClassNameField = store::classxml::kClassNameField;
inline const QString& kUsedField = store::classxml::kUsedField;
inline const QString& kRankField = store::classxml::kRankField;
inline const QString& kOwnClassField = store::classxml::kOwnClassField;
inline const QString& kSamePcField = store::classxml::kSamePcField;
inline const QString& kOtherArchiveField = store::classxml::kOtherArchiveField;
inline const QString& kSubjectKindsTable = store::classxml::kSubjectKindsTable;
inline const QString& kTestSettingTable = store::classxml::kTestSettingTable;
inline const QString& kSubjectCodeField = store::classxml::kSubjectCodeField;
inline const QString& kSubjectNameField = store::classxml::kSubjectNameField;

// The tables a grade-total class archive leaves empty: what another installation needs not and should not see.
inline const QString* const kExportEmptiedTables[] = {
    &store::classxml::kEvalItemTable,
    &store::classxml::kEvaluationViewpointTable,
    &store::classxml::kUnitSentenceTable,
    &store::classxml::kTermSentenceTable,
    &store::classxml::kAttitudeOverallTable,
    &store::classxml::kAttitudeItemTable,
    &store::classxml::kTakeOutTable,
    &store::classxml::kPupilUnitSentence2Table,
    &store::classxml::kPupilUnitSentence1Table,
    &store::classxml::kPupilTermSentence2Table,
    &store::classxml::kPupilTermSentence1Table,
    &store::classxml::kTermSubjectTable,
    &store::classxml::kTermViewpointTable,
    &store::classxml::kGradeTotalTable,
    &store::classxml::kRecordEvaluationTable,
    &store::classxml::kRecordLockTable,
    &store::classxml::kTestSettingTable,
    &store::classxml::kTestInfoTable,
    &store::classxml::kApplicationStateTable,
    &store::classxml::kTextbookPublisherTable,
    &store::classxml::kTestKindTable,
};

// The DB code of a grade-total class archive (an ordinary class archive has 11).
inline constexpr int kGradeTotalDbCode = 13;
// 組 and the archive path as the table keeps them.
using store::classxml::kClassNameLength;
inline constexpr int kArchivePathLength = 260;

}  // namespace totals::names
