#pragma once

#include <pugixml.hpp>

#include <optional>
#include <string>

namespace platform::spreadsheet {

// A number of a workbook's XML as a writer puts it there: blanks and a leading "+" allowed before it, read as far as it
// is a number ("12pt" 12), "inf" and "nan" and a number beyond a double (infinite, or 0 when too small) as the C
// library reads them. The reading is the same whatever the machine's language: the C library's, on which the XML
// library's own rests, takes "11.25" as 11 where the language writes a decimal comma. None when the text holds no
// number.
std::optional<double> xmlNumber(const char* text);

// The number of an attribute or a text node; `fallback` when it holds none.
double xmlNumber(const pugi::xml_attribute& attribute, double fallback = 0);
double xmlNumber(const pugi::xml_text& text, double fallback = 0);

// A number as a workbook's XML holds it: the shortest decimal that reads back as the same double, with a point on every
// machine (the XML library's own writing of a double follows the machine's language and writes "10,5").
std::string xmlNumberText(double value);

}  // namespace platform::spreadsheet
