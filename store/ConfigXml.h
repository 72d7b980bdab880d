#pragma once

#include "store/ClassXml.h"

#include <QString>

// "ConfigXML.xml": the data folder's configuration: the administrator, the special-subject teachers, the
// environment and the list of the folder's classes.
namespace store::configxml {

inline const QString kDocument = u"ConfigXML.xml"_qs;

// ---- tables
inline const QString kAdminTable = u"管理者情報"_qs;
inline const QString kSpecialTeacherTable = u"専科情報"_qs;
inline const QString kEnvironmentTable = u"環境情報"_qs;
inline const QString kClassInfoTable = u"クラス情報"_qs;
// The date of the last update of the masters the folder took.
inline const QString kUpdateTable = u"更新"_qs;

// ---- fields
using classxml::kClassNameField;
using classxml::kGradeField;
using classxml::kIdField;
using classxml::kPasswordField;
using classxml::kSecretAnswerField;
using classxml::kSecretQuestionCodeField;
inline const QString kAdminNameField = u"氏名"_qs;
inline const QString kSpecialTeacherNameField = u"先生氏名"_qs;
inline const QString kClassDbPathField = u"クラスDBパス"_qs;
inline const QString kExternalWorkField = u"外部作業フラグ"_qs;
inline const QString kDefaultSaveField = u"デフォルトセーブフラグ"_qs;
inline const QString kAutoBackupFolderField = u"自動バックアップフォルダパス"_qs;
inline const QString kExternalClassFolderField = u"外部クラスDB保存フォルダパス"_qs;
inline const QString kUpdatedField = u"更新日"_qs;

}  // namespace store::configxml
