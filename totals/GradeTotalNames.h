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

// The DB code of a grade-total class archive (an ordinary class archive has 11).
inline constexpr int kGradeTotalDbCode = 13;
// 組 and the archive path as the table keeps them.
using store::classxml::kClassNameLength;
inline constexpr int kArchivePathLength = 260;

}  // namespace totals::names
