#include "platform/spreadsheet/Capability.h"

namespace platform::spreadsheet {

std::optional<int> applicationMajorVersion() {
    // The in-process spreadsheet application is not part of the program yet.
    return std::nullopt;
}

}  // namespace platform::spreadsheet
