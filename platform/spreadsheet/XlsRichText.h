#pragma once

#include "platform/spreadsheet/CellStyle.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace platform::spreadsheet::xls {

// A cell's formatted runs as a read .xlsx kept them: the whole text and, per run, where it starts and its font
// (the cell's own font for a run that names none).
struct RichText {
    QString text;
    std::vector<std::pair<int, Font>> runs;
};

std::optional<RichText> parseRichText(const QByteArray& runs, const Font& cellFont);

}  // namespace platform::spreadsheet::xls
