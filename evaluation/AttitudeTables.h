/*
 * Gives the evaluation code its own names for the attitude and unit tables of the class document.
 * The names are bound to those of store::classxml, so a table, field or position is changed there
 * and not here. Field names serve the writers and the row conditions, while the positions serve
 * the readers that address children by number.
 */
#pragma once

#include "store/ClassXml.h"

namespace evaluation {

// The tables of "class.xml" that hold the attitude evaluations. Readers address the children of a row by
// position, so writers keep this order.

// 単元別関意態: one row per pupil, unit and evaluation item.
inline const QString& kItemValueTable = store::classxml::kAttitudeItemTable;
// The pupil, unit and item codes are written twice in an item row, as fields and as attributes of
// the same name; row conditions look at the attributes.
inline const QString& kMarkField = store::classxml::kMarkField;
inline const QString& kPupilIdField = store::classxml::kPupilIdField;
inline const QString& kUnitCodeField = store::classxml::kUnitCodeField;
inline const QString& kItemCodeField = store::classxml::kItemCodeField;
inline const QString& kNumberField = store::classxml::kNumberField;
inline const QString& kMarkEnteredField = store::classxml::kMarkEnteredField;
inline const QString& kNumberEnteredField = store::classxml::kNumberEnteredField;
// Saved with the item and overall rows as an attribute alone, so it has no position below.
inline const QString& kSubjectCodeField = store::classxml::kSubjectCodeField;
// These must agree with the order in which SaveUnitAttitude adds the fields of an item row, which
// starts with the mark.
inline constexpr int kItemMarkAt = store::classxml::kAttitudeItemMarkAt;
inline constexpr int kItemPupilIdAt = store::classxml::kAttitudeItemPupilAt;
inline constexpr int kItemUnitCodeAt = store::classxml::kAttitudeItemUnitAt;
inline constexpr int kItemCodeAt = store::classxml::kAttitudeItemCodeAt;
inline constexpr int kItemNumberAt = store::classxml::kAttitudeItemNumberAt;
inline constexpr int kItemMarkEnteredAt = store::classxml::kAttitudeItemMarkEnteredAt;
inline constexpr int kItemNumberEnteredAt = store::classxml::kAttitudeItemNumberEnteredAt;

// 単元別関意態総評価: one row per pupil and unit.
inline const QString& kOverallTable = store::classxml::kAttitudeOverallTable;
// Also written as an attribute, so that rows with a mark can be selected by a condition.
inline const QString& kOverallMarkField = store::classxml::kOverallMarkField;
inline const QString& kOverallNumberField = store::classxml::kOverallNumberField;
inline const QString& kOverallMarkEnteredField = store::classxml::kOverallMarkEnteredField;
inline const QString& kOverallNumberEnteredField = store::classxml::kOverallNumberEnteredField;
inline const QString& kLockField = store::classxml::kLockField;
inline const QString& kAbsentField = store::classxml::kAbsentField;
// Overall rows start with the pupil and not the mark, so the two sets of positions cannot be
// exchanged.
inline constexpr int kOverallPupilIdAt = store::classxml::kAttitudeOverallPupilAt;
inline constexpr int kOverallUnitCodeAt = store::classxml::kAttitudeOverallUnitAt;
inline constexpr int kOverallMarkAt = store::classxml::kAttitudeOverallMarkAt;
inline constexpr int kOverallNumberAt = store::classxml::kAttitudeOverallNumberAt;
inline constexpr int kOverallMarkEnteredAt = store::classxml::kAttitudeOverallMarkEnteredAt;
inline constexpr int kOverallNumberEnteredAt = store::classxml::kAttitudeOverallNumberEnteredAt;
inline constexpr int kOverallLockAt = store::classxml::kAttitudeOverallLockAt;
inline constexpr int kOverallAbsentAt = store::classxml::kAttitudeOverallAbsentAt;

// 単元情報: the fields of a unit this subsystem reads and writes.
inline const QString& kUnitTable = store::classxml::kUnitTable;
// Unit rows are read by field name, so they need no positions here.
inline const QString& kUnitUsedField = store::classxml::kUsedField;
inline const QString& kUnitNameField = store::classxml::kUnitNameField;
inline const QString& kUnitOrderField = store::classxml::kUnitOrderField;
inline const QString& kScoreLockField = store::classxml::kScoreLockField;
inline const QString& kAttitudeLockField = store::classxml::kAttitudeLockField;
inline const QString& kAttitudeEnteredField = store::classxml::kAttitudeEnteredField;

}  // namespace evaluation
