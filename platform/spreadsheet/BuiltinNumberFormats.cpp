/*
 * Translates between built-in number format ids and their codes by searching one table in both
 * directions. An id outside the table becomes a placeholder that carries the number, so it
 * survives the way there and back: 5 gives "#builtin:5", which gives 5 again.
 */
#include "platform/spreadsheet/BuiltinNumberFormats.h"

#include <utility>

namespace platform::spreadsheet {

namespace {

constexpr std::pair<int, const char*> kBuiltinNumberFormats[] = {
    {0, "General"},
    {1, "0"},
    {2, "0.00"},
    {3, "#,##0"},
    {4, "#,##0.00"},
    {9, "0%"},
    {10, "0.00%"},
    {11, "0.00E+00"},
    {12, "# ?/?"},
    {13,
     "# ?"
     "?/?"
     "?"},
    {14, "mm-dd-yy"},
    {15, "d-mmm-yy"},
    {16, "d-mmm"},
    {17, "mmm-yy"},
    {18, "h:mm AM/PM"},
    {19, "h:mm:ss AM/PM"},
    {20, "h:mm"},
    {21, "h:mm:ss"},
    {22, "m/d/yy h:mm"},
    {45, "mm:ss"},
    {46, "[h]:mm:ss"},
    {47, "mmss.0"},
    {48, "##0.0E+0"},
    {49, "@"},
};

const QString kByNumberStem = QStringLiteral("#builtin:");

}  // namespace

QString builtinNumberFormat(int id) {
    for (const auto& [entry, code] : kBuiltinNumberFormats) {
        if (entry == id) {
            return QString::fromLatin1(code);
        }
    }
    return kByNumberStem + QString::number(id);
}

std::optional<int> builtinNumberFormatId(const QString& code) {
    if (code.startsWith(kByNumberStem)) {
        return code.mid(kByNumberStem.size()).toInt();
    }
    // The match is exact, so a code that differs only in case or spacing is not found.
    for (const auto& [entry, text] : kBuiltinNumberFormats) {
        if (code == QLatin1String(text)) {
            return entry;
        }
    }
    return std::nullopt;
}

}  // namespace platform::spreadsheet
