/*
 * Reports the engine's constant major version, so the result is never nullopt.
 */
#include "platform/spreadsheet/Capability.h"

namespace platform::spreadsheet {

std::optional<int> applicationMajorVersion() {
    return kEngineMajorVersion;
}

}  // namespace platform::spreadsheet
