#pragma once

#include <optional>

namespace platform::spreadsheet {

// The workbook engine answers as version 16.0 of a spreadsheet application: every workbook feature the
// program offers (.xlsx included) is there.
inline constexpr int kEngineMajorVersion = 16;
inline constexpr int kEngineMinorVersion = 0;

// The spreadsheet application that workbooks are built with: its major version number, or nullopt when the
// program has none to drive.
std::optional<int> applicationMajorVersion();

}  // namespace platform::spreadsheet
