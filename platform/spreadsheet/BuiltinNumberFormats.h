#pragma once

#include <QString>

#include <optional>

namespace platform::spreadsheet {

// The workbook's own number formats are numbered from here on; those below are built in and named by number only.
inline constexpr int kFirstCustomNumberFormat = 164;

// The code of a built-in number format the model knows by its code; "#builtin:<id>" for one it knows by its number
// only (a currency or locale format whose code depends on the reader's settings).
QString builtinNumberFormat(int id);

// The number of the built-in format a code stands for (one of the codes above or "#builtin:<id>"); nothing for a
// code the workbook must list as its own.
std::optional<int> builtinNumberFormatId(const QString& code);

}  // namespace platform::spreadsheet
