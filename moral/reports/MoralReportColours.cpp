/*
 * Turns a portfolio mark into its drawing colour through one switch, so callers may pass an unset
 * mark unchecked.
 */
#include "moral/reports/MoralReportColours.h"

namespace moral {

platform::paint::ColorRef MoralMarkColour(int mark) {
    switch (mark) {
        case 4:
            return kMoralRed;
        case 3:
            return MoralRgb(0, 128, 0);
        case 2:
        case 1:
            return MoralRgb(0, 0, 139);
        default:
            return kMoralBlack;
    }
}

}  // namespace moral
