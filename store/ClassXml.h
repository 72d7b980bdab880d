#pragma once

#include <QString>

// "class.xml": the class's own document. Its tables, the fields they hold and, for the tables readers walk in fast
// mode, the order of a row's children (writers keep that order). Tables the masters share with the class have the
// same layout in "BaseXML.xml".
namespace store::classxml {

inline const QString kDocument = u"class.xml"_qs;
inline const QString kRoot = u"クラス"_qs;
// A special-subject teacher's own copy in a class archive: the prefix, the teacher's ID, the suffix.
inline const QString kSpecialPrefix = u"class_s_"_qs;
inline const QString kSuffix = u".xml"_qs;

// ---- tables
inline const QString kClassSettingTable = u"クラス設定"_qs;
inline const QString kApplicationStateTable = u"アプリケーション状態"_qs;
inline const QString kScreenSettingsTable = u"画面設定値"_qs;
inline const QString kMoralTextbookTable = u"道徳教科書選択設定値"_qs;
inline const QString kSubjectKindsTable = u"教科種類"_qs;
inline const QString kTermKindsTable = u"期種類"_qs;
inline const QString kTestInfoTable = u"テスト情報"_qs;
inline const QString kTestSettingTable = u"テスト設定"_qs;
inline const QString kUnitTable = u"単元情報"_qs;
inline const QString kCriteriaTable = u"単元観点評価"_qs;
inline const QString kEvalItemTable = u"評価項目"_qs;
inline const QString kViewpointKindTable = u"観点種類"_qs;
inline const QString kEvaluationViewpointTable = u"評価の観点"_qs;
inline const QString kTermViewpointTable = u"期末観点評価"_qs;
inline const QString kTermSubjectTable = u"期末教科評価"_qs;
inline const QString kUnitSentenceTable = u"標準単元所見文"_qs;
inline const QString kTermSentenceTable = u"標準期末所見文"_qs;
inline const QString kTakeOutTable = u"持出し状態"_qs;
inline const QString kRecordLevelsTable = u"指導要録評価段階"_qs;
inline const QString kRecordLockTable = u"学習の記録ロック"_qs;
inline const QString kRecordEvaluationTable = u"学習の記録評価"_qs;
// The masters' lists the class takes a copy of
inline const QString kTestKindTable = u"テスト種類"_qs;
inline const QString kTextbookPublisherTable = u"教科書出版社"_qs;
inline const QString kMoralPublisherTable = u"道徳教科書会社"_qs;
// Pupils' data
inline const QString kUnitScoreTable = u"単元別得点"_qs;
inline const QString kUnitAbsenceTable = u"単元別出欠"_qs;
inline const QString kAttitudeItemTable = u"単元別関意態"_qs;
inline const QString kAttitudeOverallTable = u"単元別関意態総評価"_qs;
inline const QString kPupilUnitSentence1Table = u"個別単元所見文1例"_qs;
inline const QString kPupilUnitSentence2Table = u"個別単元所見文2例"_qs;
inline const QString kPupilTermSentence1Table = u"個別期末所見文1例"_qs;
inline const QString kPupilTermSentence2Table = u"個別期末所見文2例"_qs;
inline const QString kRosterTable = u"名簿"_qs;
inline const QString kGradeTotalTable = u"学年集計設定"_qs;
inline const QString kClassTotalDisplayTable = u"学級集計得点表示"_qs;
inline const QString kRecordMarksTable = u"指導要録評定"_qs;
inline const QString kMoralUnitsTable = u"道徳単元有り"_qs;
inline const QString kHeartCheckTable = u"ハートチェック出力文字数20文字"_qs;
inline const QString kPortfolioTable = u"ポートフォリオ所見"_qs;
inline const QString kMoralOverallTable = u"道徳総評価"_qs;
inline const QString kSupportSubjectTable = u"校務支援連携教科"_qs;
inline const QString kSupportViewpointTable = u"校務支援連携観点"_qs;
inline const QString kPupilOpinionTable = u"児童所見"_qs;

// ---- fields
inline const QString kIdField = u"ID"_qs;
inline const QString kGradeField = u"学年"_qs;
inline const QString kClassNameField = u"組"_qs;
inline const QString kTeacherNameField = u"担任氏名"_qs;
inline const QString kPasswordField = u"パスワード"_qs;
inline const QString kSecretQuestionCodeField = u"秘密の質問コード"_qs;
inline const QString kSecretAnswerField = u"秘密の答え"_qs;
inline const QString kTermDivisionField = u"期区分"_qs;
inline const QString kEvaluationLevelsField = u"評価段階"_qs;
inline const QString kAutoBackupField = u"自動バックアップフラグ"_qs;
inline const QString kSubjectCodeField = u"教科コード"_qs;
// The 教科コード of a row that belongs to no single subject.
inline constexpr int kNoSingleSubject = -1;
// On a row of no single subject that one document holds as a copy of another's: the ID of the document it came
// from (a special-subject teacher's ID in "class.xml", 0 for the class's own row in a teacher's file). The merge
// takes the copies out again before it copies afresh.
inline const QString kCopiedFromField = u"複写元"_qs;
inline const QString kSubjectNameField = u"教科名"_qs;
inline const QString kRankField = u"ランク"_qs;
inline const QString kShownField = u"表示"_qs;
inline const QString kUsedField = u"使用フラグ"_qs;
inline const QString kRegisteredField = u"登録フラグ"_qs;
inline const QString kTermCodeField = u"期コード"_qs;
inline const QString kTermNameField = u"期名"_qs;
inline const QString kOutsideField = u"外部作業状態"_qs;
inline const QString kTakenOutAtField = u"持出し日時"_qs;
inline const QString kDestinationField = u"持出し先パス"_qs;
// The identity a take-out gave the subject's row in the class and in its copy alike: by it, not by day and
// destination, the class knows the copy it took the subject out to.
inline const QString kTakeOutIdentityField = u"持出し識別子"_qs;
inline const QString kSettingValueField = u"設定値"_qs;
inline const QString kFirstLoginField = u"初回ログイン"_qs;
// アプリケーション状態: the screen and the input mode the class opens on, how its figures count an absence
inline const QString kAbsentHandlingField = u"欠席の扱い"_qs;
inline const QString kCurrentPageField = u"カレントダイアログ"_qs;
inline const QString kCurrentInputModeField = u"カレント入力モード"_qs;
inline const QString kPupilIdField = u"児童管理番号"_qs;
inline const QString kUnitCodeField = u"単元コード"_qs;
inline const QString kItemCodeField = u"評価項目コード"_qs;
inline const QString kItemNameField = u"評価項目"_qs;
inline const QString kInputFormField = u"入力形式フラグ"_qs;
inline const QString kThresholdAField = u"A評価"_qs;
inline const QString kThresholdBField = u"B評価"_qs;
inline const QString kThresholdCField = u"C評価"_qs;
inline const QString kThresholdDField = u"D評価"_qs;
inline const QString kViewpointCodeField = u"観点コード"_qs;
inline const QString kViewpointNameField = u"観点名"_qs;
// 単元別関意態 and 単元別関意態総評価
inline const QString kMarkField = u"評価"_qs;
inline const QString kNumberField = u"数値評価"_qs;
inline const QString kMarkEnteredField = u"評価入力有無フラグ"_qs;
inline const QString kNumberEnteredField = u"数値評価入力有無フラグ"_qs;
inline const QString kOverallMarkField = u"総評価"_qs;
inline const QString kOverallNumberField = u"数値総評価"_qs;
inline const QString kOverallMarkEnteredField = u"総評価入力有無フラグ"_qs;
inline const QString kOverallNumberEnteredField = u"数値総評価入力有無フラグ"_qs;
inline const QString kLockField = u"ロックフラグ"_qs;
inline const QString kAbsentField = u"欠席フラグ"_qs;
// 単元情報
inline const QString kUnitNameField = u"単元名"_qs;
inline const QString kUnitOrderField = u"実施順"_qs;
inline const QString kScoreLockField = u"得点ロックフラグ"_qs;
inline const QString kAttitudeLockField = u"関意態ロックフラグ"_qs;
inline const QString kAttitudeEnteredField = u"関意態入力フラグ"_qs;

// 名簿
inline const QString kAttendanceField = u"出席番号"_qs;
inline const QString kEntryOrderField = u"得点入力順"_qs;
inline const QString kPupilNameField = u"氏名"_qs;
inline const QString kReadingField = u"ふりがな"_qs;
inline const QString kSexField = u"性別コード"_qs;
inline const QString kTransferredField = u"転出フラグ"_qs;
inline const QString kSchoolNoField = u"生徒管理番号"_qs;
// 単元別得点
inline const QString kScoreField = u"得点"_qs;
// 学年集計設定
inline const QString kOwnClassField = u"自クラス"_qs;
inline const QString kOtherArchiveField = u"外部クラスDBファイル名"_qs;
// "1" for a class whose archive lies in this installation's data folder, "0" for an imported class.
inline const QString kSamePcField = u"同PC登録"_qs;
// テスト情報 and テスト設定
inline const QString kTestCodeField = u"テストコード"_qs;
inline const QString kTestKindField = u"テスト種類コード"_qs;
inline const QString kTestKindNameField = u"テスト種類名"_qs;
inline const QString kTextbookField = u"教科書出版社コード"_qs;
inline const QString kTextbookNameField = u"教科書出版社名"_qs;
inline const QString kTestMakerField = u"テスト発行会社コード"_qs;
inline const QString kSubTestField = u"サブテスト"_qs;
inline const QString kSubTestNameField = u"サブテスト名称"_qs;
inline const QString kSelfMadeTemplateField = u"自作テストテンプレート"_qs;
inline const QString kMakerChosenField = u"テスト発行会社"_qs;
// 教科種類: which term-end sentences the subject uses
inline const QString kThreeStepTermSentenceUseField = u"使用区分3段階期末所見文"_qs;
inline const QString kSentenceExampleUseField = u"使用区分所見文例"_qs;
// 道徳教科書会社
inline const QString kPublisherIdField = u"会社管理番号"_qs;
inline const QString kPublisherNameField = u"会社名"_qs;
// 評価の観点
inline const QString kViewpointTextField = u"評価の観点"_qs;
// 単元情報 and 単元観点評価, beside those above
inline const QString kBaseUnitCodeField = u"BaseDB単元コード"_qs;
inline const QString kPrintField = u"プリント"_qs;
inline const QString kThreeTermField = u"実施時期三学期制"_qs;
inline const QString kTwoTermField = u"実施時期前後期制"_qs;
inline const QString kCountField = u"回数"_qs;
inline const QString kImageCommonField = u"画像保存先ファイル名共通"_qs;
inline const QString kImageAField = u"画像保存先ファイル名A"_qs;
inline const QString kImageBField = u"画像保存先ファイル名B"_qs;
inline const QString kImageCField = u"画像保存先ファイル名C"_qs;
inline const QString kImageDField = u"画像保存先ファイル名D"_qs;
inline const QString kImageEField = u"画像保存先ファイル名E"_qs;
inline const QString kWeightField = u"重み"_qs;
inline const QString kSelfMadeField = u"自作フラグ"_qs;
inline const QString kScoresEnteredField = u"得点入力フラグ"_qs;
inline const QString kTalliedField = u"集計使用フラグ"_qs;
inline const QString kPointsLockField = u"配点ロックフラグ"_qs;
inline const QString kBackField = u"裏フラグ"_qs;
inline const QString kFullMarksField = u"満点"_qs;
inline const QString kExpectedScoreField = u"期待得点"_qs;
inline const QString kBackColorField = u"背景色"_qs;
// 期末観点評価, 期末教科評価 and the sentences
inline const QString kGradeLetterField = u"評価区分"_qs;
inline const QString kSentenceField = u"所見"_qs;
inline const QString kTermSentenceCodeField = u"期末所見コード"_qs;
// 指導要録評価段階: the least average of each grade (評定5 to 評定2) and which level count is chosen; 指導要録評定:
// the grade itself
inline const QString kRecordMinimum5Field = u"評定5最小値"_qs;
inline const QString kRecordMinimum4Field = u"評定4最小値"_qs;
inline const QString kRecordMinimum3Field = u"評定3最小値"_qs;
inline const QString kRecordMinimum2Field = u"評定2最小値"_qs;
inline const QString kRecordSelectedField = u"選択フラグ"_qs;
inline const QString kRecordMarkField = u"評定"_qs;

// ---- moral education
// The 教科コード of moral education: its rows carry it, and a user may edit moral data only when it is his.
inline constexpr int kMoralSubjectCode = 99;
// 道徳総評価: per pupil and term the marks A, B, C, the most memorable lesson's material and its mark D, the two
// opinion sentences and their locks.
inline const QString kMoralMarkAField = u"積極性-自発性"_qs;
inline const QString kMoralMarkBField = u"多面的-多面性"_qs;
inline const QString kMoralMarkCField = u"自分との関わり"_qs;
inline const QString kMoralMaterialField = u"心に残った授業"_qs;
inline const QString kMoralMarkDField = u"道徳的価値"_qs;
inline const QString kMoralSentence1Field = u"評価文例1"_qs;
inline const QString kMoralSentence2Field = u"評価文例2"_qs;
inline const QString kMoralLock1Field = u"ロックフラグ1"_qs;
inline const QString kMoralLock2Field = u"ロックフラグ2"_qs;
// ポートフォリオ所見 (the questionnaire's answers): the pupil's name as it was when the row was written, and the
// answer of sub-question m of question n, "問n_m".
inline const QString kAnswerPupilNameField = u"児童氏名"_qs;
inline QString HeartCheckAnswerField(int question, int subQuestion) {
    return u'問' + QString::number(question) + u'_' + QString::number(subQuestion);
}

// The usage flag of a subject or viewpoint for a grade: 使用区分1年 … 使用区分6年.
inline QString GradeUsageField(int grade) {
    return u"使用区分"_qs + QString::number(grade) + u'年';
}

// ---- row layouts: the position of each child in a row

// 単元情報
enum UnitField {
    kUnitCodeAt,
    kUnitBaseCodeAt,
    kUnitNameAt,
    kUnitSubjectAt,
    kUnitSubTestAt,
    kUnitPrintAt,
    kUnitTestCodeAt,
    kUnitThreeTermAt,
    kUnitTwoTermAt,
    kUnitCountAt,
    kUnitOrderAt,
    kUnitImageCommonAt,
    kUnitImageAAt,
    kUnitImageBAt,
    kUnitImageCAt,
    kUnitImageDAt,
    kUnitImageEAt,
    kUnitWeightAt,
    kUnitThresholdAAt,
    kUnitThresholdBAt,
    kUnitThresholdCAt,
    kUnitThresholdDAt,
    kUnitUsedAt,
    kUnitSelfMadeAt,
    kUnitScoreLockAt,
    kUnitAttitudeLockAt,
    kUnitScoresEnteredAt,
    kUnitAttitudeEnteredAt,
    kUnitTalliedAt,
    kUnitPointsLockAt,
    kUnitFieldCount
};

// 単元観点評価
enum CriteriaField {
    kCriteriaUnitAt,
    kCriteriaViewpointAt,
    kCriteriaBackAt,
    kCriteriaRankAt,
    kCriteriaThresholdAAt,
    kCriteriaThresholdBAt,
    kCriteriaThresholdCAt,
    kCriteriaThresholdDAt,
    kCriteriaFullMarksAt,
    kCriteriaExpectedAt,
    kCriteriaSubjectAt,
    kCriteriaNameAt,
    kCriteriaColourAt,
    kCriteriaFieldCount
};

// 評価項目
enum EvalItemField {
    kItemCodeAt,
    kItemSubjectAt,
    kItemUsedAt,
    kItemNameAt,
    kItemRankAt,
    kItemInputFormAt,
    kItemThresholdAAt,
    kItemThresholdBAt,
    kItemThresholdCAt,
    kItemThresholdDAt,
};

// テスト情報
enum TestField {
    kTestCodeAt,
    kTestGradeAt,
    kTestSubjectAt,
    kTestKindAt,
    kTestTextbookAt,
    kTestMakerAt,
    kTestTextbookNameAt,
    kTestSubTestAt,
    kTestSubTestNameAt,
    kTestSelfMadeTemplateAt,
    kTestKindNameAt,
};

// テスト設定
enum TestSettingField {
    kSettingUsedAt,
    kSettingRegisteredAt,
    kSettingMakerAt,
    kSettingTestCodeAt,
    kSettingSubjectAt,
    kSettingTermAt,
    kSettingSubjectNameAt,
    kSettingTestKindAt,
};

// 単元別得点 and 単元別出欠: the pupil, then the unit.
inline constexpr int kPupilRowUnitCodeAt = 1;

// 単元別関意態: one row per pupil, unit and evaluation item.
enum AttitudeItemField {
    kAttitudeItemMarkAt,
    kAttitudeItemPupilAt,
    kAttitudeItemUnitAt,
    kAttitudeItemCodeAt,
    kAttitudeItemNumberAt,
    kAttitudeItemMarkEnteredAt,
    kAttitudeItemNumberEnteredAt,
};

// 単元別関意態総評価: one row per pupil and unit.
enum AttitudeOverallField {
    kAttitudeOverallPupilAt,
    kAttitudeOverallUnitAt,
    kAttitudeOverallMarkAt,
    kAttitudeOverallNumberAt,
    kAttitudeOverallMarkEnteredAt,
    kAttitudeOverallNumberEnteredAt,
    kAttitudeOverallLockAt,
    kAttitudeOverallAbsentAt,
};

// 道徳総評価: every child in this order.
enum MoralOverallField {
    kMoralPupilAt,
    kMoralTermAt,
    kMoralMarkAAt,
    kMoralMarkBAt,
    kMoralMarkCAt,
    kMoralMaterialAt,
    kMoralMarkDAt,
    kMoralSentence1At,
    kMoralSentence2At,
    kMoralLock1At,
    kMoralLock2At,
};

// ポートフォリオ所見 of the class: the pupil, his name, number and lock, then the 60 answers in question order.
enum HeartCheckAnswerRowField {
    kAnswerPupilAt,
    kAnswerNameAt,
    kAnswerAttendanceAt,
    kAnswerLockAt,
    kAnswerFirstAt,
};

// 児童所見: the term, the pupil, the opinion, then the codes of the five sentences pasted into it (0 = none).
inline const QString kOpinionCodeFieldPrefix = u"文例コード"_qs;
inline constexpr int kOpinionCodeFieldCount = 5;
inline QString OpinionCodeField(int slot) {
    return kOpinionCodeFieldPrefix + QString::number(slot + 1);
}
enum PupilOpinionRowField {
    kOpinionTermAt,
    kOpinionPupilAt,
    kOpinionTextAt,
    kOpinionFirstCodeAt,
};

}  // namespace store::classxml
