#pragma once

#include <QString>

// The documents, tables and fields the class list, the class settings, the context loaders and the accounts read
// and write.
namespace accounts {

namespace documents {
inline const QString kClassXml = u"class.xml"_qs;
inline const QString kMiniClassXml = u"mini_class.xml"_qs;
inline const QString kConfigXml = u"ConfigXML.xml"_qs;
inline const QString kMasterXml = u"BaseXML.xml"_qs;
inline const QString kClassTemplateArchive = u"ClassXMLTemp.zip"_qs;
// The teacher's own file in a class archive: the prefix, the teacher's ID in the class, the suffix.
inline const QString kSpecialXmlPrefix = u"class_s_"_qs;
inline const QString kXmlSuffix = u".xml"_qs;
inline const QString kClassRoot = u"クラス"_qs;
// The folder name every data folder has.
inline const QString kDataFolderName = u"Data_Talliard2019"_qs;
}  // namespace documents

namespace tables {
inline const QString kClassInfo = u"クラス情報"_qs;
inline const QString kClassSetting = u"クラス設定"_qs;
inline const QString kApplicationState = u"アプリケーション状態"_qs;
inline const QString kScreenSettings = u"画面設定値"_qs;
inline const QString kMoralTextbook = u"道徳教科書選択設定値"_qs;
inline const QString kAdmin = u"管理者情報"_qs;
inline const QString kSpecialTeacher = u"専科情報"_qs;
inline const QString kEnvironment = u"環境情報"_qs;
inline const QString kSubjectKinds = u"教科種類"_qs;
inline const QString kTestSettings = u"テスト設定"_qs;
inline const QString kTestInfo = u"テスト情報"_qs;
inline const QString kTermKinds = u"期種類"_qs;
inline const QString kUnits = u"単元情報"_qs;
inline const QString kEvalItems = u"評価項目"_qs;
inline const QString kCriteria = u"単元観点評価"_qs;
inline const QString kTakeOut = u"持出し状態"_qs;
inline const QString kRecordLevels = u"指導要録評価段階"_qs;
}  // namespace tables

namespace fields {
inline const QString kId = u"ID"_qs;
inline const QString kGrade = u"学年"_qs;
inline const QString kClassName = u"組"_qs;
inline const QString kTeacherName = u"担任氏名"_qs;
inline const QString kPassword = u"パスワード"_qs;
inline const QString kSecretQuestionCode = u"秘密の質問コード"_qs;
inline const QString kSecretAnswer = u"秘密の答え"_qs;
inline const QString kClassDbPath = u"クラスDBパス"_qs;
inline const QString kAssignedSubject = u"担当教科コード"_qs;
inline const QString kTermDivision = u"期区分"_qs;
inline const QString kEvaluationLevels = u"評価段階"_qs;
inline const QString kDefaultSave = u"デフォルトセーブフラグ"_qs;
inline const QString kAutoBackup = u"自動バックアップフラグ"_qs;
inline const QString kAutoBackupFolder = u"自動バックアップフォルダパス"_qs;
inline const QString kExternalClassFolder = u"外部クラスDB保存フォルダパス"_qs;
inline const QString kAdminName = u"氏名"_qs;
inline const QString kSpecialTeacherName = u"先生氏名"_qs;
inline const QString kExternalWork = u"外部作業フラグ"_qs;
inline const QString kSubjectCode = u"教科コード"_qs;
inline const QString kSubjectName = u"教科名"_qs;
inline const QString kRank = u"ランク"_qs;
inline const QString kUsed = u"使用フラグ"_qs;
inline const QString kRegistered = u"登録フラグ"_qs;
inline const QString kTermCode = u"期コード"_qs;
inline const QString kTermName = u"期名"_qs;
inline const QString kOutside = u"外部作業状態"_qs;
inline const QString kTakenOutAt = u"持出し日時"_qs;
inline const QString kDestination = u"持出し先パス"_qs;
inline const QString kSettingValue = u"設定値"_qs;
inline const QString kFirstLogin = u"初回ログイン"_qs;
}  // namespace fields

// In a row of クラス情報 (the ID and the first subject code: store/StoreNames.h).
inline constexpr int kClassInfoGradePosition = 0;
inline constexpr int kClassInfoClassNamePosition = 1;
inline constexpr int kClassInfoTeacherPosition = 2;
inline constexpr int kClassInfoPasswordPosition = 3;
inline constexpr int kClassInfoQuestionPosition = 4;
inline constexpr int kClassInfoAnswerPosition = 5;

// The class teacher's row of クラス情報; special-subject teachers have 1 and up.
inline constexpr int kClassTeacherId = 0;

// The companion subjects that follow 国語 and 算数 (学習の整理) wherever those go.
inline constexpr int kJapanese = 10;
inline constexpr int kJapaneseReview = 15;
inline constexpr int kArithmetic = 30;
inline constexpr int kArithmeticReview = 35;

// The moral-education rows carry this subject code.
inline constexpr int kMoralSubject = 99;

}  // namespace accounts
