#pragma once

#include "classcontext/ClassRecords.h"
#include "classdata/EvaluationMarks.h"
#include "evaluation/AttitudeRecords.h"

#include <QString>

#include <optional>
#include <vector>

namespace evalscreens {

// The rules by which a pupil's attitude row follows what is entered: the derived value of a mark or number whose
// counterpart the user did not enter, the overall evaluation computed from the items, and the re-derivation of a
// whole row. They touch no window; the entry screen calls them and shows the result.

// The subject's used items, item column i showing item i.
using UsedItems = std::vector<const classcontext::_stEvalItem*>;

// What the screen knows of the unit while it applies the rules.
struct AttitudeRuleSet {
    classdata::EvaluationSteps steps = classdata::EvaluationSteps::Five;
    // The overall evaluation is entered as a number (the subject's input form is not 0).
    bool numericOverall = false;
    // The A to D of the unit's attitude criteria row; none when the unit has no such row.
    std::optional<classdata::EvaluationThresholds> criteria;
};

bool IsNumericItem(const classcontext::_stEvalItem& item);

// A cell text of item column i into the row's value of that item (a mark for a mark item, a number for a numeric
// item; empty clears the value), the counterpart derived unless the user entered it.
void ApplyItemText(evaluation::_stAttitudeItemValue& value, const classcontext::_stEvalItem& item, const QString& text,
                   classdata::EvaluationSteps steps);
// A 総評価 text into the row. False (and nothing changed) for a non-empty text when the unit has no criteria row.
bool ApplyOverallText(evaluation::_stUnitAttitudeEval& row, const QString& text, const AttitudeRuleSet& rules);

// The overall evaluation of the items: the mean of their numbers (a mark's number by the item's thresholds),
// values of -1 left out, cut towards zero; its mark by the criteria. {-1, ""} when no item has a value.
struct OverallResult {
    int number = -1;
    QString mark;
    friend bool operator==(const OverallResult&, const OverallResult&) = default;
};
OverallResult ComputeOverall(const evaluation::_stUnitAttitudeEval& row, const UsedItems& items,
                             const classdata::EvaluationThresholds& criteria, classdata::EvaluationSteps steps);

// The value of item i of the row (the item values follow the used items by position); null beyond them.
evaluation::_stAttitudeItemValue* ItemValueAt(evaluation::_stUnitAttitudeEval& row, int index);

// 全記号／数値連動 for one row: every item's counterpart derived from what it shows, and (unless the pupil's overall
// evaluation is locked, or the unit has no criteria row) the overall evaluation's counterpart likewise.
void LinkRowValues(evaluation::_stUnitAttitudeEval& row, const UsedItems& items, const AttitudeRuleSet& rules,
                   bool overallLocked);

// The next mark of a click: empty, A, B, C (then D and E with five steps), empty again; a text that is no mark
// gives A.
QString NextMark(const QString& mark, classdata::EvaluationSteps steps);
// The mark of a mark index (0 A to 4 E, 5 クリア: empty); nullopt for a mark the class does not have.
std::optional<QString> MarkOfIndex(int index, classdata::EvaluationSteps steps);

// The row's values only (the overall evaluation and the item values): what an undo record keeps.
evaluation::_stUnitAttitudeEval ValuesImage(const evaluation::_stUnitAttitudeEval& row);
// Puts an image's values back into the row: the overall values and flags, and item by item the item values.
void RestoreValues(evaluation::_stUnitAttitudeEval& row, const evaluation::_stUnitAttitudeEval& image);

}  // namespace evalscreens
