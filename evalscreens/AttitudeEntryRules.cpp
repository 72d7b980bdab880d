/*
 * Keeps the mark and the number of an attitude value in step while a pupil's row is edited. Flags
 * tell which sides were entered: a new text derives the other side only if that side was not
 * entered, whereas linking a row derives it regardless. ComputeOverall returns its result and
 * leaves storing it to the caller. Item values are matched to the used items by position, so both
 * must keep the same order.
 */
#include "evalscreens/AttitudeEntryRules.h"

#include "evaluation/CDbEvaluationSetting.h"
#include "platform/text/WholeCharacters.h"

namespace evalscreens {

namespace {

using classdata::kNoNumber;

}  // namespace

bool IsNumericItem(const classcontext::_stEvalItem& item) {
    return item.inputFormat != 0;
}

// The entered flags outlast one call. On a mark item, once both flags are set a new mark leaves
// the number alone; emptying the text resets both, and deriving starts again with the next entry.
void ApplyItemText(evaluation::_stAttitudeItemValue& value, const classcontext::_stEvalItem& item, const QString& text,
                   classdata::EvaluationSteps steps) {
    if (text.isEmpty()) {
        value.mark.clear();
        value.number = kNoNumber;
        value.markEntered = false;
        value.numberEntered = false;
        return;
    }
    const classdata::EvaluationThresholds t = classdata::ThresholdsOf(item);
    if (IsNumericItem(item)) {
        // toInt gives 0 for a text that is no number, so such a text is stored as an entered 0.
        value.number = text.toInt();
        value.numberEntered = true;
        if (!value.markEntered) {
            value.mark = evaluation::EvaluationItemMark(value.number, t, steps);
        }
        return;
    }
    value.mark = text;
    value.markEntered = true;
    if (!value.numberEntered) {
        value.number = evaluation::EvaluationItemValue(value.mark, t, steps);
    }
}

bool ApplyOverallText(evaluation::_stUnitAttitudeEval& row, const QString& text, const AttitudeRuleSet& rules) {
    if (text.isEmpty()) {
        row.overallMark.clear();
        row.overallNumber = kNoNumber;
        row.overallMarkEntered = false;
        row.overallNumberEntered = false;
        return true;
    }
    // Tested only after the empty text, so an overall evaluation can be cleared in a unit without
    // criteria.
    if (!rules.criteria) {
        return false;
    }
    if (rules.numericOverall) {
        row.overallNumber = text.toInt();
        row.overallNumberEntered = true;
        if (!row.overallMarkEntered) {
            row.overallMark = evaluation::EvaluationItemMark(row.overallNumber, *rules.criteria, rules.steps);
        }
        return true;
    }
    // Cut before the number is derived, so that the number belongs to the mark as stored.
    row.overallMark = platform::text::cutCharacters(text, evaluation::kOverallMarkLength);
    row.overallMarkEntered = true;
    if (!row.overallNumberEntered) {
        row.overallNumber = evaluation::EvaluationItemValue(row.overallMark, *rules.criteria, rules.steps);
    }
    return true;
}

OverallResult ComputeOverall(const evaluation::_stUnitAttitudeEval& row, const UsedItems& items,
                             const classdata::EvaluationThresholds& criteria, classdata::EvaluationSteps steps) {
    int sum = 0;
    int count = 0;
    for (size_t i = 0; i < items.size() && i < row.items.size(); ++i) {
        const classcontext::_stEvalItem& item = *items[i];
        const evaluation::_stAttitudeItemValue& value = row.items[i];
        // A mark item is graded from its mark here, so a number entered beside the mark has no
        // effect on the average.
        const int number = IsNumericItem(item)
                               ? value.number
                               : evaluation::EvaluationItemValue(value.mark, classdata::ThresholdsOf(item), steps);
        if (number == kNoNumber) {
            continue;
        }
        sum += number;
        ++count;
    }
    if (count == 0) {
        return {};
    }
    // 100, 75 and an empty value give 175 / 2 = 87; the empty one is not counted.
    const int average = sum / count;
    return {average, evaluation::EvaluationItemMark(average, criteria, steps)};
}

evaluation::_stAttitudeItemValue* ItemValueAt(evaluation::_stUnitAttitudeEval& row, int index) {
    return index >= 0 && index < static_cast<int>(row.items.size()) ? &row.items[static_cast<size_t>(index)] : nullptr;
}

void LinkRowValues(evaluation::_stUnitAttitudeEval& row, const UsedItems& items, const AttitudeRuleSet& rules,
                   bool overallLocked) {
    // The items are linked before the lock is looked at: overallLocked protects the overall values
    // and not the items.
    for (size_t i = 0; i < items.size() && i < row.items.size(); ++i) {
        const classcontext::_stEvalItem& item = *items[i];
        const classdata::EvaluationThresholds t = classdata::ThresholdsOf(item);
        evaluation::_stAttitudeItemValue& value = row.items[i];
        if (IsNumericItem(item)) {
            value.mark = evaluation::EvaluationItemMark(value.number, t, rules.steps);
            value.numberEntered = value.number != kNoNumber;
            value.markEntered = false;
        } else if (!value.mark.isEmpty()) {
            value.number = evaluation::EvaluationItemValue(value.mark, t, rules.steps);
            value.markEntered = true;
            value.numberEntered = false;
        } else {
            value.number = kNoNumber;
            value.markEntered = false;
            value.numberEntered = false;
        }
    }
    // Without a criteria row the overall values stay as they are: there is nothing to derive them by.
    if (overallLocked || !rules.criteria) {
        return;
    }
    if (rules.numericOverall) {
        row.overallMark = evaluation::EvaluationItemMark(row.overallNumber, *rules.criteria, rules.steps);
        row.overallNumberEntered = row.overallNumber != kNoNumber;
        row.overallMarkEntered = false;
    } else if (!row.overallMark.isEmpty()) {
        row.overallNumber = evaluation::EvaluationItemValue(row.overallMark, *rules.criteria, rules.steps);
        row.overallMarkEntered = true;
        row.overallNumberEntered = false;
    } else {
        row.overallNumber = kNoNumber;
        row.overallMarkEntered = false;
        row.overallNumberEntered = false;
    }
}

QString NextMark(const QString& mark, classdata::EvaluationSteps steps) {
    if (mark.isEmpty()) {
        return u"A"_qs;
    }
    const int level = classdata::EvaluationMarkLevel(mark, steps);
    if (level == 0) {
        return u"A"_qs;
    }
    // Levels count from 1 for A, and 0 means no mark: B is level 2 and goes on to level 3, C. Past
    // the last level there is no mark, and the empty text closes the cycle.
    return classdata::EvaluationLevelMark(level + 1, steps).value_or(QString());
}

std::optional<QString> MarkOfIndex(int index, classdata::EvaluationSteps steps) {
    // Clearing is answered first, with an empty string that is a valid result. Index 3 asks for
    // level 4, which yields nullopt in a class with three steps.
    if (index == 5) {
        return QString();
    }
    return classdata::EvaluationLevelMark(index + 1, steps);
}

evaluation::_stUnitAttitudeEval ValuesImage(const evaluation::_stUnitAttitudeEval& row) {
    // Fields other than these values keep their defaults, so an image cannot stand in for a whole
    // row; put it back with RestoreValues.
    evaluation::_stUnitAttitudeEval image;
    image.items = row.items;
    image.overallMark = row.overallMark;
    image.overallNumber = row.overallNumber;
    image.overallMarkEntered = row.overallMarkEntered;
    image.overallNumberEntered = row.overallNumberEntered;
    return image;
}

void RestoreValues(evaluation::_stUnitAttitudeEval& row, const evaluation::_stUnitAttitudeEval& image) {
    row.overallMark = image.overallMark;
    row.overallNumber = image.overallNumber;
    row.overallMarkEntered = image.overallMarkEntered;
    row.overallNumberEntered = image.overallNumberEntered;
    // Stops at the shorter list, so the number of items in the row does not change.
    for (size_t i = 0; i < image.items.size() && i < row.items.size(); ++i) {
        row.items[i] = image.items[i];
    }
}

}  // namespace evalscreens
