#pragma once

#include <QString>

#include <optional>

namespace platform::spreadsheet {

// The number format under which the number a text becomes shows as the text reads, where the General format would
// show it otherwise: its decimals ("95.0": "0.0"), its leading zeros ("007": "000"), a plus sign, all the digits
// of a long number. Nothing when General shows the text as it reads, or when the text is no plain decimal number.
std::optional<QString> numberFormatShowing(const QString& text);

// Whether a number format code leaves a number to General (a cell without a format of its own).
bool isGeneralFormat(const QString& code);

}  // namespace platform::spreadsheet
