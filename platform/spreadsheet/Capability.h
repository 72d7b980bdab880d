#pragma once

#include <optional>

namespace platform::spreadsheet {

// The spreadsheet application that workbooks are built with: its major version number, or nullopt when the
// program has none to drive.
std::optional<int> applicationMajorVersion();

}  // namespace platform::spreadsheet
