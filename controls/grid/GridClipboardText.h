#pragma once

#include <QString>

#include <vector>

namespace controls {

struct GridCell;

// The clipboard text of the grid: cells of a row separated by tabs, every row ended by CR LF (the last one too);
// a text with a line feed goes in double quotes with its quotes doubled. A line break at the end of the text ends
// the last row and starts none, so a block pasted where it was copied from gives back every cell, blank ones too.

// One selected cell as it goes to the clipboard.
struct CopyItem {
    int row = 0;
    int column = 0;
    QString field;
};

// A cell's clipboard field: a text or list cell its text (quoted when it holds a line feed), a check box "○" or
// a full-width space, a button nothing.
QString CopyField(const GridCell& cell);

// Rows in order, each cell after as many tabs as it stands right of the previous cell of its row (the first cell
// of a row: right of the leftmost selected column). The text has no size limit.
QString BuildCopyText(std::vector<CopyItem> items);

// One value read from clipboard text, at its row and column offset from the first; quoted when it stood in double
// quotes, as a spreadsheet writes a cell that holds a line break; cut when it was longer than a field is read, its
// value then only the start.
struct PasteField {
    int row = 0;
    int column = 0;
    QString value;
    bool quoted = false;
    bool cut = false;
};

// Reads the values of clipboard text up to its first zero character.
std::vector<PasteField> ParsePasteText(const QString& text);

// Whether the fields read are lines of one text rather than cells: more than one line, no tab between cells and no
// cell in quotes. A cell of free text takes such a text as one when it alone is chosen.
bool IsOneTextOfLines(const std::vector<PasteField>& fields);

// The text as a cell that keeps several lines stores it, as its editor would: up to its first zero character, every
// line break CR LF; the line breaks that end the copied text start no line of it and are dropped.
QString WholePastedText(const QString& text);

}  // namespace controls
