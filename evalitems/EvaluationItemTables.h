/*
 * Gives the evaluation item code short names for the tables and fields defined in store::classxml.
 * They are references, so the names are spelled in one place and a change there reaches this code
 * too.
 */
#pragma once

#include "store/ClassXml.h"

namespace evalitems {

// 評価項目: one row per item and subject, its fields in this order.
inline const QString& kEvalItemTable = store::classxml::kEvalItemTable;
// The item code and the subject code are also written as attributes of the row, and conditions
// select rows by them.
inline const QString& kItemCodeField = store::classxml::kItemCodeField;
inline const QString& kItemSubjectField = store::classxml::kSubjectCodeField;
inline const QString& kItemUsedField = store::classxml::kUsedField;
inline const QString& kItemNameField = store::classxml::kItemNameField;
inline const QString& kItemRankField = store::classxml::kRankField;
inline const QString& kInputFormField = store::classxml::kInputFormField;
// The threshold names serve the unit criteria table as well as the item table.
inline const QString& kThresholdAField = store::classxml::kThresholdAField;
inline const QString& kThresholdBField = store::classxml::kThresholdBField;
inline const QString& kThresholdCField = store::classxml::kThresholdCField;
inline const QString& kThresholdDField = store::classxml::kThresholdDField;

inline const QString& kSubjectTable = store::classxml::kSubjectKindsTable;
inline const QString& kViewpointKindTable = store::classxml::kViewpointKindTable;
inline const QString& kViewpointNameField = store::classxml::kViewpointNameField;
// This field links a viewpoint kind to its rows in the unit criteria table.
inline const QString& kViewpointCodeField = store::classxml::kViewpointCodeField;
inline const QString& kUnitCriteriaTable = store::classxml::kCriteriaTable;

}  // namespace evalitems
