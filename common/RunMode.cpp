#include "common/RunMode.h"

namespace app {

RunMode& runMode() {
    static RunMode mode;
    return mode;
}

}  // namespace app
