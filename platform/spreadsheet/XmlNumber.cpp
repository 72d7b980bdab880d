
#include "platform/spreadsheet/XmlNumber.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace platform::spreadsheet {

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
        // Too large for a double: infinite, as the C library reads it, which the readers hold to their largest.
        return *text == '-' ? -HUGE_VAL : HUGE_VAL;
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
