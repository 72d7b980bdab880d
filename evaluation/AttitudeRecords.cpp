/*
 * Copies one pupil's attitude values from one row into another.
 */
#include "evaluation/AttitudeRecords.h"

namespace evaluation {

void _stUnitAttitudeEval::ApplyValues(const _stUnitAttitudeEval& source) {
    for (const _stAttitudeItemValue& value : source.items) {
        // Items pair by code, not position: with 1, 2, 3 here and 2, 5 in the source, 2 is
        // replaced and 5 is dropped.
        for (_stAttitudeItemValue& mine : items) {
            if (mine.itemCode == value.itemCode) {
                mine = value;
                break;
            }
        }
    }
    overallMark = source.overallMark;
    overallNumber = source.overallNumber;
    locked = source.locked;
    overallMarkEntered = source.overallMarkEntered;
    overallNumberEntered = source.overallNumberEntered;
    absent = source.absent;
}

}  // namespace evaluation
