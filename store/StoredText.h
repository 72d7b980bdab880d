#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>

namespace store {

// How the store reads the texts of its documents as numbers and dates.

// The leading decimal integer (blanks, a sign, digits); 0 when there is none.
int LeadingInt(const QString& text);
// The leading real number; 0.0 when there is none.
double LeadingDouble(const QString& text);
// A stored colour (背景色) as an unsigned decimal number; 0 when the text holds none.
inline std::uint32_t UnsignedField(const QString& text) {
    bool ok = false;
    const qulonglong value = text.trimmed().toULongLong(&ok);
    return ok ? static_cast<std::uint32_t>(value) : 0u;
}
// True when the whole text is a decimal integer, or empty: such attribute values stand unquoted in row keys.
bool IsWholeDecimal(const QString& text);

// The zero date, 1899-12-30 00:00, which stands for a missing date.
QDateTime ZeroDate();
// A date as the program writes them ("2019/04/01", "2019/04/01 12:30:05", also with "-"), or a time alone on
// the zero date; the zero date for an empty text; an invalid date for anything else.
QDateTime ParseStoredDate(const QString& text);

}  // namespace store
