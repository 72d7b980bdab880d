
#include "platform/spreadsheet/XmlNumber.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include <locale.h>
#include <stdlib.h>

namespace platform::spreadsheet {

namespace {

// The C library's reading of a number in its own "C" locale, whatever the machine's language.
double readInC(const char* text) {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c ? strtod_l(text, nullptr, c) : std::nan("");
}

}  // namespace

std::optional<double> xmlNumber(const char* text) {
    if (!text) {
        return std::nullopt;
    }
    const char* end = text + std::strlen(text);
    while (text < end && (*text == ' ' || *text == '\t' || *text == '\r' || *text == '\n')) {
        ++text;
    }
    if (text < end && *text == '+') {
        ++text;
    }
    double number = 0;
    const auto [stop, error] = std::from_chars(text, end, number, std::chars_format::general);
    if (error == std::errc::result_out_of_range && stop != text) {
        // Beyond a double: infinite when too large (the readers hold it to their largest), 0 when too small, as the C
        // library reads it.
        return readInC(text);
    }
    if (error != std::errc() || stop == text) {
        return std::nullopt;
    }
    return number;
}

std::string xmlNumberText(double value) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

double xmlNumber(const pugi::xml_attribute& attribute, double fallback) {
    return attribute ? xmlNumber(attribute.value()).value_or(fallback) : fallback;
}

double xmlNumber(const pugi::xml_text& text, double fallback) {
    return text ? xmlNumber(text.get()).value_or(fallback) : fallback;
}

}  // namespace platform::spreadsheet
