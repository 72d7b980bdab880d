#pragma once

#include <QString>

namespace settings {

// Tables and fields of the class documents and the masters that the test settings read and write.

// ---- documents
inline const QString kClassXmlName = u"class.xml"_qs;
inline const QString kBaseXmlName = u"BaseXML.xml"_qs;
inline const QString kTermEndMasterName = u"BaseXML_kimatsu.xml"_qs;

// ---- tables
inline const QString kPeriodTable = u"期種類"_qs;
inline const QString kSubjectTable = u"教科種類"_qs;
inline const QString kTestInfoTable = u"テスト情報"_qs;
inline const QString kTestSettingTable = u"テスト設定"_qs;
inline const QString kTermEndViewpointTable = u"期末観点評価"_qs;
inline const QString kTermEndSubjectTable = u"期末教科評価"_qs;
inline const QString kEvaluationViewpointTable = u"評価の観点"_qs;
inline const QString kEvaluationItemTable = u"評価項目"_qs;
inline const QString kViewpointKindTable = u"観点種類"_qs;
inline const QString kUnitTable = u"単元情報"_qs;
inline const QString kUnitViewpointTable = u"単元観点評価"_qs;
inline const QString kUnitSentenceTable = u"標準単元所見文"_qs;
inline const QString kTermEndSentenceTable = u"標準期末所見文"_qs;
inline const QString kUnitSentenceMaster3 = u"三段階単元所見文"_qs;
inline const QString kUnitSentenceMaster5 = u"五段階単元所見文"_qs;
inline const QString kTermEndSentenceMaster3 = u"三段階期末所見文"_qs;
inline const QString kTermEndSentenceMaster5 = u"五段階期末所見文"_qs;
// Pupils' data
inline const QString kUnitScoreTable = u"単元別得点"_qs;
inline const QString kUnitAbsenceTable = u"単元別出欠"_qs;
inline const QString kUnitAttitudeTable = u"単元別関意態"_qs;
inline const QString kUnitAttitudeTotalTable = u"単元別関意態総評価"_qs;
inline const QString kPupilUnitSentence1Table = u"個別単元所見文1例"_qs;
inline const QString kPupilUnitSentence2Table = u"個別単元所見文2例"_qs;
inline const QString kPupilTermEndSentence1Table = u"個別期末所見文1例"_qs;
inline const QString kPupilTermEndSentence2Table = u"個別期末所見文2例"_qs;
inline const QString kRecordLockTable = u"学習の記録ロック"_qs;
inline const QString kRecordEvaluationTable = u"学習の記録評価"_qs;

// ---- fields
inline const QString kSubjectCodeField = u"教科コード"_qs;
inline const QString kSubjectNameField = u"教科名"_qs;
inline const QString kPeriodCodeField = u"期コード"_qs;
inline const QString kGradeField = u"学年"_qs;
inline const QString kRankField = u"ランク"_qs;
inline const QString kTestCodeField = u"テストコード"_qs;
inline const QString kTestKindField = u"テスト種類コード"_qs;
inline const QString kTestKindNameField = u"テスト種類名"_qs;
inline const QString kTextbookField = u"教科書出版社コード"_qs;
inline const QString kTextbookNameField = u"教科書出版社名"_qs;
inline const QString kTestMakerField = u"テスト発行会社コード"_qs;
inline const QString kSubTestField = u"サブテスト"_qs;
inline const QString kSubTestNameField = u"サブテスト名称"_qs;
inline const QString kSelfMadeTemplateField = u"自作テストテンプレート"_qs;
inline const QString kUsedField = u"使用フラグ"_qs;
inline const QString kRegisteredField = u"登録フラグ"_qs;
inline const QString kMakerChosenField = u"テスト発行会社"_qs;
inline const QString kInputFormField = u"入力形式フラグ"_qs;
inline const QString kViewpointCodeField = u"観点コード"_qs;
inline const QString kViewpointNameField = u"観点名"_qs;
inline const QString kViewpointTextField = u"評価の観点"_qs;
inline const QString kItemCodeField = u"評価項目コード"_qs;
inline const QString kItemNameField = u"評価項目"_qs;
inline const QString kThresholdAField = u"A評価"_qs;
inline const QString kThresholdBField = u"B評価"_qs;
inline const QString kThresholdCField = u"C評価"_qs;
inline const QString kThresholdDField = u"D評価"_qs;
inline const QString kUnitCodeField = u"単元コード"_qs;
inline const QString kBaseUnitCodeField = u"BaseDB単元コード"_qs;
inline const QString kUnitNameField = u"単元名"_qs;
inline const QString kPrintField = u"プリント"_qs;
inline const QString kThreeTermField = u"実施時期三学期制"_qs;
inline const QString kTwoTermField = u"実施時期前後期制"_qs;
inline const QString kCountField = u"回数"_qs;
inline const QString kOrderField = u"実施順"_qs;
inline const QString kImageCommonField = u"画像保存先ファイル名共通"_qs;
inline const QString kImageAField = u"画像保存先ファイル名A"_qs;
inline const QString kImageBField = u"画像保存先ファイル名B"_qs;
inline const QString kImageCField = u"画像保存先ファイル名C"_qs;
inline const QString kImageDField = u"画像保存先ファイル名D"_qs;
inline const QString kImageEField = u"画像保存先ファイル名E"_qs;
inline const QString kWeightField = u"重み"_qs;
inline const QString kSelfMadeField = u"自作フラグ"_qs;
inline const QString kScoreLockField = u"得点ロックフラグ"_qs;
inline const QString kAttitudeLockField = u"関意態ロックフラグ"_qs;
inline const QString kScoreEnteredField = u"得点入力フラグ"_qs;
inline const QString kAttitudeEnteredField = u"関意態入力フラグ"_qs;
inline const QString kTalliedField = u"集計使用フラグ"_qs;
inline const QString kPointsLockField = u"配点ロックフラグ"_qs;
inline const QString kBackField = u"裏フラグ"_qs;
inline const QString kFullMarksField = u"満点"_qs;
inline const QString kExpectedScoreField = u"期待得点"_qs;
inline const QString kBackColorField = u"背景色"_qs;
inline const QString kGradeLetterField = u"評価区分"_qs;
inline const QString kSentenceField = u"所見"_qs;
inline const QString kTermEndSentenceCodeField = u"期末所見コード"_qs;

// The attitude viewpoint of a unit: "態度" in 英語, "関意態" elsewhere; the review prints (15, 35) have none.
inline const QString kAttitudeName = u"関意態"_qs;
inline const QString kEnglishAttitudeName = u"態度"_qs;
inline constexpr int kEnglishSubject = 50;
inline QString AttitudeNameOf(int subjectCode) {
    return subjectCode == kEnglishSubject ? kEnglishAttitudeName : kAttitudeName;
}

// The usage flag of a subject or viewpoint for a grade: 使用区分1年 … 使用区分6年.
inline QString GradeUsageField(int grade) {
    return u"使用区分"_qs + QString::number(grade) + u'年';
}

}  // namespace settings
