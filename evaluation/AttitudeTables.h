#pragma once

namespace evaluation {

// The tables of "class.xml" that hold the attitude evaluations. Readers address the children of a row by
// position, so writers keep this order.

// 単元別関意態: one row per pupil, unit and evaluation item.
inline constexpr char16_t kItemValueTable[] = u"単元別関意態";
inline constexpr char16_t kMarkField[] = u"評価";
inline constexpr char16_t kPupilIdField[] = u"児童管理番号";
inline constexpr char16_t kUnitCodeField[] = u"単元コード";
inline constexpr char16_t kItemCodeField[] = u"評価項目コード";
inline constexpr char16_t kNumberField[] = u"数値評価";
inline constexpr char16_t kMarkEnteredField[] = u"評価入力有無フラグ";
inline constexpr char16_t kNumberEnteredField[] = u"数値評価入力有無フラグ";
inline constexpr char16_t kSubjectCodeField[] = u"教科コード";
inline constexpr int kItemMarkAt = 0;
inline constexpr int kItemPupilIdAt = 1;
inline constexpr int kItemUnitCodeAt = 2;
inline constexpr int kItemCodeAt = 3;
inline constexpr int kItemNumberAt = 4;
inline constexpr int kItemMarkEnteredAt = 5;
inline constexpr int kItemNumberEnteredAt = 6;

// 単元別関意態総評価: one row per pupil and unit.
inline constexpr char16_t kOverallTable[] = u"単元別関意態総評価";
inline constexpr char16_t kOverallMarkField[] = u"総評価";
inline constexpr char16_t kOverallNumberField[] = u"数値総評価";
inline constexpr char16_t kOverallMarkEnteredField[] = u"総評価入力有無フラグ";
inline constexpr char16_t kOverallNumberEnteredField[] = u"数値総評価入力有無フラグ";
inline constexpr char16_t kLockField[] = u"ロックフラグ";
inline constexpr char16_t kAbsentField[] = u"欠席フラグ";
inline constexpr int kOverallPupilIdAt = 0;
inline constexpr int kOverallUnitCodeAt = 1;
inline constexpr int kOverallMarkAt = 2;
inline constexpr int kOverallNumberAt = 3;
inline constexpr int kOverallMarkEnteredAt = 4;
inline constexpr int kOverallNumberEnteredAt = 5;
inline constexpr int kOverallLockAt = 6;
inline constexpr int kOverallAbsentAt = 7;

// 単元情報: the fields of a unit this subsystem reads and writes.
inline constexpr char16_t kUnitTable[] = u"単元情報";
inline constexpr char16_t kUnitUsedField[] = u"使用フラグ";
inline constexpr char16_t kUnitNameField[] = u"単元名";
inline constexpr char16_t kUnitOrderField[] = u"実施順";
inline constexpr char16_t kScoreLockField[] = u"得点ロックフラグ";
inline constexpr char16_t kAttitudeLockField[] = u"関意態ロックフラグ";
inline constexpr char16_t kAttitudeEnteredField[] = u"関意態入力フラグ";

}  // namespace evaluation
