#pragma once

#include "controls/grid/GridConstants.h"

#include <QString>

namespace controls {

struct GridColumn;
struct GridCell;

// The input limits a column hands to its new cells; a cell adds the allowed values and the byte limit.
struct GridLimits {
    int flags = 0;
    int minChars = 0;
    int maxChars = 0;
    int minValue = 0;
    int maxValue = 0;
};

// Kind kLimitNone clears the limit flags of the column and of the cell; any other kind joins its bits to the
// flags and stores the value (character and byte counts held to 0..512). A column stores values of the count and
// value kinds only; the allowed values go into the cell when given.
void SetInputLimit(const QString* allowedValues, int kind, int value, GridColumn* column, GridCell* cell);

}  // namespace controls
