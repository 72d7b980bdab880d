#pragma once

#include <QString>

namespace reports {

// How the class reports' beans write numbers into cells.
inline QString CellNumber(int value) {
    return QString::number(value);
}

// A value held in hundredths, shown as its whole part.
inline QString CellHundredths(int value) {
    return CellNumber(value / 100);
}

// A rate or a mean, shown as its integer part.
inline QString CellWholePart(double value) {
    return CellNumber(static_cast<int>(value));
}

}  // namespace reports
