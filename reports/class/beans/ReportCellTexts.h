#pragma once

#include "common/HundredthsText.h"

#include <QString>

namespace reports {

// How the class reports' beans write numbers into cells.
inline QString CellNumber(int value) {
    return QString::number(value);
}

// A weighted figure held in hundredths (points or full marks times a unit's 重み), exact: with its decimals when it has
// any, so that the parts printed beside a total add up to it.
inline QString CellHundredths(long long value) {
    return common::HundredthsText(value);
}

// A rate or a mean, shown as its integer part; nothing for a negative one, which is no figure (a rate of no full
// marks).
inline QString CellWholePart(double value) {
    return value < 0.0 ? QString() : CellNumber(static_cast<int>(value));
}

}  // namespace reports
