#pragma once

namespace store {

// 評価項目: one row per item and subject, its fields in this order.
inline constexpr char16_t kEvalItemTable[] = u"評価項目";
inline constexpr char16_t kItemCodeField[] = u"評価項目コード";
inline constexpr char16_t kItemSubjectField[] = u"教科コード";
inline constexpr char16_t kItemUsedField[] = u"使用フラグ";
inline constexpr char16_t kItemNameField[] = u"評価項目";
inline constexpr char16_t kItemRankField[] = u"ランク";
inline constexpr char16_t kInputFormField[] = u"入力形式フラグ";
inline constexpr char16_t kThresholdAField[] = u"A評価";
inline constexpr char16_t kThresholdBField[] = u"B評価";
inline constexpr char16_t kThresholdCField[] = u"C評価";
inline constexpr char16_t kThresholdDField[] = u"D評価";

inline constexpr char16_t kSubjectTable[] = u"教科種類";
inline constexpr char16_t kViewpointKindTable[] = u"観点種類";
inline constexpr char16_t kViewpointNameField[] = u"観点名";
inline constexpr char16_t kViewpointCodeField[] = u"観点コード";
inline constexpr char16_t kUnitCriteriaTable[] = u"単元観点評価";

}  // namespace store
