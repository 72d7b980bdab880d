/*
 * Keeps the one RunMode object that callers share by reference.
 */
#include "common/RunMode.h"

namespace common {

RunMode& runMode() {
    static RunMode mode;
    return mode;
}

}  // namespace common
