/*
 * Stores one input limit in a column, a cell or both. SetInputLimit either resets the flags or
 * joins the kind's bits to them and hands the masked kind to storeLimit, which picks the field. A
 * null column or cell is left out.
 */
#include "controls/grid/GridInputLimit.h"

#include "controls/grid/GridCell.h"
#include "controls/grid/GridColumn.h"

#include <algorithm>

namespace controls {

namespace {

int clampCount(int value) {
    // With the upper bound of 512, a value of 600 becomes 512 and -3 becomes 0.
    return std::clamp(value, 0, kMaxCellText);
}

// Stores the value of the count and value kinds; false for the other kinds.
bool storeLimit(GridLimits& limits, int kind, int value) {
    switch (kind) {
        case kLimitMinChars:
            limits.minChars = clampCount(value);
            return true;
        case kLimitMaxChars:
            limits.maxChars = clampCount(value);
            return true;
        case kLimitMinValue:
            // Value limits are kept as given, so a bound may be negative.
            limits.minValue = value;
            return true;
        case kLimitMaxValue:
            limits.maxValue = value;
            return true;
        default:
            return false;
    }
}

}  // namespace

void SetInputLimit(const QString* allowedValues, int kind, int value, GridColumn* column, GridCell* cell) {
    if (kind == kLimitNone) {
        if (column) {
            // Only the flags are reset; the stored numbers stay as they were.
            column->limits.flags = 0;
        }
        if (cell) {
            cell->limits.flags = 0;
        }
        return;
    }
    const int selected = kind & kLimitKindMask;
    if (column) {
        // The unmasked kind goes in, so limits set by earlier calls stay in force beside the new
        // one.
        column->limits.flags |= kind;
        storeLimit(column->limits, selected, value);
    }
    if (cell) {
        cell->limits.flags |= kind;
        // storeLimit turns the byte kind down, so the cell stores that count itself.
        if (!storeLimit(cell->limits, selected, value) && selected == kLimitMaxBytes) {
            cell->maxBytes = clampCount(value);
        }
        if (allowedValues) {
            cell->allowedValues = cutText(*allowedValues, kMaxAllowedValues);
        }
    }
}

}  // namespace controls
