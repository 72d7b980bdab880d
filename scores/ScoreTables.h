#pragma once

#include "store/ClassValues.h"
#include "store/ClassXml.h"

#include <QString>

namespace scores {

// The tables of "class.xml" the score services read and write, with the fields they use, named as the store names
// them. Readers address the children of a row by position, so writers keep the child order given here.

// 単元別得点: one row per pupil, unit and viewpoint column. 教科コード is an attribute only.
inline const QString& kScoreTable = store::classxml::kUnitScoreTable;
inline const QString& kPupilIdField = store::classxml::kPupilIdField;
inline const QString& kUnitCodeField = store::classxml::kUnitCodeField;
inline const QString& kViewpointField = store::classxml::kViewpointCodeField;
inline const QString& kRankField = store::classxml::kRankField;
inline const QString& kScoreField = store::classxml::kScoreField;
inline const QString& kSubjectCodeField = store::classxml::kSubjectCodeField;
inline constexpr int kScorePupilAt = 0;
inline constexpr int kScoreUnitAt = store::classxml::kPupilRowUnitCodeAt;
inline constexpr int kScoreViewpointAt = 2;
inline constexpr int kScoreRankAt = 3;
inline constexpr int kScoreAt = 4;

// 単元別出欠: one row per absent pupil and unit.
inline const QString& kAbsenceTable = store::classxml::kUnitAbsenceTable;
inline const QString& kAbsentField = store::classxml::kAbsentField;
inline constexpr int kAbsencePupilAt = 0;
inline constexpr int kAbsenceUnitAt = store::classxml::kPupilRowUnitCodeAt;
inline constexpr int kAbsentAt = 2;
// Only this text marks a pupil absent.
inline constexpr char16_t kAbsentText[] = u"1";

// 単元情報: the fields of a unit the score services read and write.
inline const QString& kUnitTable = store::classxml::kUnitTable;
inline const QString& kUnitUsedField = store::classxml::kUsedField;
inline const QString& kUnitOrderField = store::classxml::kUnitOrderField;
inline const QString& kThreeTermField = store::classxml::kThreeTermField;
inline const QString& kTwoTermField = store::classxml::kTwoTermField;
inline const QString& kSubTestField = store::classxml::kSubTestField;
inline const QString& kScoresEnteredField = store::classxml::kScoresEnteredField;
inline const QString& kScoreLockField = store::classxml::kScoreLockField;
inline constexpr int kUnitCodeAt = store::classxml::kUnitCodeAt;
inline constexpr int kUnitOrderAt = store::classxml::kUnitOrderAt;

// 名簿: the pupils that count for 得点入力フラグ have an entry order and are not transferred out.
inline const QString& kRosterTable = store::classxml::kRosterTable;
inline const QString& kEntryOrderField = store::classxml::kEntryOrderField;
inline const QString& kTransferredField = store::classxml::kTransferredField;
inline constexpr int kRosterPupilAt = 0;

// 単元観点評価: a unit's viewpoint columns.
inline const QString& kCriteriaTable = store::classxml::kCriteriaTable;
inline const QString& kViewpointNameField = store::classxml::kViewpointNameField;
inline constexpr int kCriteriaUnitAt = store::classxml::kCriteriaUnitAt;
inline constexpr int kCriteriaViewpointAt = store::classxml::kCriteriaViewpointAt;
inline constexpr int kCriteriaBackAt = store::classxml::kCriteriaBackAt;
inline constexpr int kCriteriaRankAt = store::classxml::kCriteriaRankAt;

// The attitude viewpoint has no score column: "態度" in 英語, "関意態" in every other subject.
inline const QString& kAttitudeName = store::classxml::kAttitudeViewpointName;
inline const QString& kEnglishAttitudeName = store::classxml::kEnglishAttitudeViewpointName;
inline constexpr int kEnglishSubject = 50;

// 国語: the viewpoint 言語 is the sum of its two parts 漢字 and 言葉, one or two ランク after it.
inline constexpr int kJapaneseSubject = 10;
using store::classxml::kKanjiViewpoint;
using store::classxml::kLanguageViewpoint;
using store::classxml::kWordsViewpoint;

inline constexpr int kNoScore = -1;

}  // namespace scores
