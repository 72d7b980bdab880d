#pragma once

#include "platform/spreadsheet/CellStyle.h"

#include <QString>

#include <optional>
#include <utility>

// The spreadsheet program's numbers for line styles, weights, alignments, orientations and underlines, and its
// font style names, turned into the engine's formats and back.
namespace gridloom::codes {

std::optional<platform::spreadsheet::BorderLine> borderLine(int style, int weight);
// Line style and weight of a border line.
std::pair<int, int> borderCodes(platform::spreadsheet::BorderLine line);

std::optional<platform::spreadsheet::HorizontalAlignment> horizontal(int code);
int horizontalCode(platform::spreadsheet::HorizontalAlignment alignment);
std::optional<platform::spreadsheet::VerticalAlignment> vertical(int code);
int verticalCode(platform::spreadsheet::VerticalAlignment alignment);

// The file's text rotation of an orientation (a constant, or degrees from -90 to 90), and back.
std::optional<int> rotation(int orientation);
int orientationCode(int rotation);

std::optional<platform::spreadsheet::Underline> underline(int code);
int underlineCode(platform::spreadsheet::Underline underline);

struct FontStyle {
    bool bold = false;
    bool italic = false;
};
std::optional<FontStyle> fontStyle(const QString& name);
QString fontStyleName(bool bold, bool italic);

}  // namespace gridloom::codes
