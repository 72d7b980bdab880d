#pragma once
#include "store/ClassValues.h"
#include "store/ClassXml.h"

#include <QString>

namespace reports {

// The tables and fields of a class's "class.xml" that the achievement loaders read, and the positions of the
// fields in a row that they read by position (every writer of these rows keeps these orders).
namespace classxml {

inline const QString& kDocument = store::classxml::kDocument;

// ---- tables
inline const QString& kViewpointKindTable = store::classxml::kViewpointKindTable;
inline const QString& kUnitTable = store::classxml::kUnitTable;
inline const QString& kUnitViewpointTable = store::classxml::kCriteriaTable;
inline const QString& kTermViewpointTable = store::classxml::kTermViewpointTable;
inline const QString& kTermSubjectTable = store::classxml::kTermSubjectTable;
inline const QString& kClassSettingTable = store::classxml::kClassSettingTable;
inline const QString& kUnitScoreTable = store::classxml::kUnitScoreTable;
inline const QString& kRosterTable = store::classxml::kRosterTable;
inline const QString& kUnitAbsenceTable = store::classxml::kUnitAbsenceTable;
inline const QString& kUnitOverallTable = store::classxml::kAttitudeOverallTable;
inline const QString& kGradeTotalTable = store::classxml::kGradeTotalTable;

// ---- fields read by name or by tag
inline const QString& kClassNameField = store::classxml::kClassNameField;
inline const QString& kPupilIdField = store::classxml::kPupilIdField;
inline const QString& kAttendanceField = store::classxml::kAttendanceField;
inline const QString& kViewpointCodeField = store::classxml::kViewpointCodeField;
inline const QString& kScoreField = store::classxml::kScoreField;
inline const QString& kRankField = store::classxml::kRankField;
inline const QString& kOverallNumberField = store::classxml::kOverallNumberField;
inline const QString& kOwnClassField = store::classxml::kOwnClassField;
inline const QString& kOtherArchiveField = store::classxml::kOtherArchiveField;

// ---- fixed row conditions (on the rows' key attributes)
inline const QString kUsedUnits = u"[@使用フラグ=\"1\"]"_qs;
inline const QString kListedPupils = u"[@得点入力順!=\"\"][@転出フラグ=\"0\"]"_qs;
inline const QString kAbsentRows = u"[@欠席フラグ=\"1\"]"_qs;
inline const QString kMarkedOverall = u"[@総評価!=\"\"]"_qs;
inline const QString kTakingPart = u"[@使用フラグ=\"1\"]"_qs;

// The names of the attitude viewpoint in 観点種類.
inline const QString& kAttitudeName = store::classxml::kAttitudeViewpointName;
inline const QString& kEnglishAttitudeName = store::classxml::kEnglishAttitudeViewpointName;

// ---- positions in a row
// 観点種類: 観点コード, 観点名, 教科コード, 使用区分1年 to 使用区分6年, ランク, 背景色
inline constexpr int kKindCode = 0;
inline constexpr int kKindName = 1;
inline constexpr int kKindFirstGradeUsage = 3;  // 使用区分N年 at kKindFirstGradeUsage + N - 1

// 単元情報: 単元コード, BaseDB単元コード, 単元名, 教科コード, サブテスト, プリント, テストコード, 実施時期三学期制,
// 実施時期前後期制, 回数, 実施順, 画像保存先ファイル名共通, 画像保存先ファイル名A to E, 重み, A評価 to D評価,
// 使用フラグ, 自作フラグ, 得点ロックフラグ, 関意態ロックフラグ, 得点入力フラグ, 関意態入力フラグ, 集計使用フラグ,
// 配点ロックフラグ
inline constexpr int kUnitCode = 0;
inline constexpr int kUnitName = 2;
inline constexpr int kUnitSubject = 3;
inline constexpr int kUnitThreeTermPeriod = 7;
inline constexpr int kUnitTwoTermPeriod = 8;
inline constexpr int kUnitCount = 9;
inline constexpr int kUnitOrder = 10;
inline constexpr int kUnitWeight = 17;
inline constexpr int kUnitThresholdA = 18;
inline constexpr int kUnitUsed = 22;
inline constexpr int kUnitScoreEntered = 26;
inline constexpr int kUnitAttitudeEntered = 27;
inline constexpr int kUnitCounted = 28;

// 単元観点評価: 単元コード, 観点コード, 裏フラグ, ランク, A評価 to D評価, 満点, 期待得点, 教科コード, 観点名, 背景色
inline constexpr int kAllotUnit = 0;
inline constexpr int kAllotViewpoint = 1;
inline constexpr int kAllotRank = 3;
inline constexpr int kAllotThresholdA = 4;
inline constexpr int kAllotFullMarks = 8;
inline constexpr int kAllotExpected = 9;
inline constexpr int kAllotSubject = 10;

// 期末観点評価: 学年, 期コード, 教科コード, 観点コード, A評価 to D評価
inline constexpr int kTermViewpointGrade = 0;
inline constexpr int kTermViewpointTerm = 1;
inline constexpr int kTermViewpointSubject = 2;
inline constexpr int kTermViewpointCode = 3;
inline constexpr int kTermViewpointThresholdA = 4;

// 期末教科評価: 学年, 期コード, 教科コード, A評価 to D評価
inline constexpr int kTermSubjectTerm = 1;
inline constexpr int kTermSubjectSubject = 2;
inline constexpr int kTermSubjectThresholdA = 3;

// 名簿: 児童管理番号, 出席番号, 得点入力順, 氏名, ふりがな, 性別コード, 転出フラグ, 生徒管理番号
inline constexpr int kPupilName = 3;
inline constexpr int kPupilSchoolNumber = 7;

// 単元別得点: 児童管理番号, 単元コード, 観点コード, ランク, 得点, 教科コード
inline constexpr int kScoreUnit = 1;

// 単元別出欠: 児童管理番号, 単元コード, 欠席フラグ, 教科コード
inline constexpr int kAbsencePupil = 0;
inline constexpr int kAbsenceUnit = 1;

// 単元別関意態総評価: 児童管理番号, 単元コード, 総評価, ...
inline constexpr int kOverallUnit = 1;
inline constexpr int kOverallMark = 2;

// The lengths the loaders keep of texts (characters as the teacher sees them, platform/text/WholeCharacters.h).
using store::classxml::kClassNameLength;
using store::classxml::kPupilNameLength;
using store::classxml::kUnitCodeLength;
using store::classxml::kUnitNameLength;
using store::classxml::kViewpointNameLength;
inline constexpr int kUnitCountLength = 10;
inline constexpr int kArchivePathLength = 260;
inline constexpr int kSchoolNumberLength = 80;
inline constexpr int kMarkLength = 1;

}  // namespace classxml

}  // namespace reports
