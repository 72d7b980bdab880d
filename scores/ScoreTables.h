#pragma once

namespace scores {

// The tables of "class.xml" the score services read and write, with the fields they use. Readers address the
// children of a row by position, so writers keep the child order given here.

// 単元別得点: one row per pupil, unit and viewpoint column. 教科コード is an attribute only.
inline constexpr char16_t kScoreTable[] = u"単元別得点";
inline constexpr char16_t kPupilIdField[] = u"児童管理番号";
inline constexpr char16_t kUnitCodeField[] = u"単元コード";
inline constexpr char16_t kViewpointField[] = u"観点コード";
inline constexpr char16_t kRankField[] = u"ランク";
inline constexpr char16_t kScoreField[] = u"得点";
inline constexpr char16_t kSubjectCodeField[] = u"教科コード";
inline constexpr int kScorePupilAt = 0;
inline constexpr int kScoreUnitAt = 1;
inline constexpr int kScoreViewpointAt = 2;
inline constexpr int kScoreRankAt = 3;
inline constexpr int kScoreAt = 4;

// 単元別出欠: one row per absent pupil and unit.
inline constexpr char16_t kAbsenceTable[] = u"単元別出欠";
inline constexpr char16_t kAbsentField[] = u"欠席フラグ";
inline constexpr int kAbsencePupilAt = 0;
inline constexpr int kAbsenceUnitAt = 1;
inline constexpr int kAbsentAt = 2;
// Only this text marks a pupil absent.
inline constexpr char16_t kAbsentText[] = u"1";

// 単元情報: the fields of a unit the score services read and write.
inline constexpr char16_t kUnitTable[] = u"単元情報";
inline constexpr char16_t kUnitUsedField[] = u"使用フラグ";
inline constexpr char16_t kUnitOrderField[] = u"実施順";
inline constexpr char16_t kThreeTermField[] = u"実施時期三学期制";
inline constexpr char16_t kTwoTermField[] = u"実施時期前後期制";
inline constexpr char16_t kSubTestField[] = u"サブテスト";
inline constexpr char16_t kScoresEnteredField[] = u"得点入力フラグ";
inline constexpr char16_t kScoreLockField[] = u"得点ロックフラグ";
inline constexpr int kUnitCodeAt = 0;
inline constexpr int kUnitOrderAt = 10;

// 名簿: the pupils that count for 得点入力フラグ have an entry order and are not transferred out.
inline constexpr char16_t kRosterTable[] = u"名簿";
inline constexpr char16_t kEntryOrderField[] = u"得点入力順";
inline constexpr char16_t kTransferredField[] = u"転出フラグ";
inline constexpr int kRosterPupilAt = 0;

// 単元観点評価: a unit's viewpoint columns.
inline constexpr char16_t kCriteriaTable[] = u"単元観点評価";
inline constexpr char16_t kViewpointNameField[] = u"観点名";
inline constexpr int kCriteriaUnitAt = 0;
inline constexpr int kCriteriaViewpointAt = 1;
inline constexpr int kCriteriaBackAt = 2;
inline constexpr int kCriteriaRankAt = 3;

// The attitude viewpoint has no score column: "態度" in 英語, "関意態" in every other subject.
inline constexpr char16_t kAttitudeName[] = u"関意態";
inline constexpr char16_t kEnglishAttitudeName[] = u"態度";
inline constexpr int kEnglishSubject = 50;

// 国語: the viewpoint 言語 is the sum of its two parts 漢字 and 言葉, one or two ランク after it.
inline constexpr int kJapaneseSubject = 10;
inline constexpr int kLanguageViewpoint = 105;
inline constexpr int kKanjiViewpoint = 151;
inline constexpr int kWordsViewpoint = 152;

inline constexpr int kNoScore = -1;

}  // namespace scores
