#pragma once

#include "controls/grid/GridConstants.h"
#include "controls/grid/GridInputLimit.h"

#include <QFont>
#include <QString>

#include <optional>

class QWidget;

namespace controls {

struct GridColumn;
struct GridCell;

// Vertical merging: the cells of an area point at its first cell, the master.
struct GridMerge {
    static constexpr int kMergedAbove = 0x1;
    static constexpr int kMergedBelow = 0x2;

    int edges = 0;
    int columnSpan = 0;
    int rowSpan = 0;
    GridCell* master = nullptr;
    bool isMaster = false;
};

struct GridCell {
    QString text;     // at most kMaxCellText
    QString reading;  // text cells: the reading in full-width hiragana; list cells: the items separated by ";"
    int flags = 0;
    GridCellType type = GridCellType::Text;
    std::optional<QFont> font;
    int state = 0;
    QWidget* control = nullptr;  // the child that serves the cell while it is edited or shown
    int height = 0;
    GridColumn* column = nullptr;
    int lineCount = 0;
    ColorRef backColor = kDefaultColor;
    ColorRef textColor = kDefaultColor;
    GridLimits limits{0, 0, kMaxCellText, 0, kDefaultCellMaxValue};
    int maxBytes = 0;
    int counterLimit = -1;  // -1: none
    bool tabStop = true;
    QString allowedValues;  // ";"-separated, at most kMaxAllowedValues
    int row = -1;           // numbered by RecalcExtent
    int columnIndex = 0;
    int topInset = 0;
    int bottomInset = 0;
    std::optional<ColorRef> buttonColor;  // none: the system's light 3D colour
    GridMerge merge;

    bool hasFlag(int flag) const { return (flags & flag) != 0; }
    bool hasLimit(int kind) const { return (limits.flags & kind) != 0; }
    bool isLockedOrDisabled() const { return hasFlag(kCellLocked) || hasFlag(kCellDisabled); }
    // An inner cell of a merged area stands for its master in moves and clicks.
    bool isMergedInner() const { return merge.master && merge.master != this; }
    GridCell* areaMaster() { return merge.master ? merge.master : this; }
    // Check boxes: "11" and "01" toggle, anything else is fixed.
    bool isCheckActive() const { return text.size() >= 2 && text[1] == u'1'; }
    bool isChecked() const { return !text.isEmpty() && text[0] == u'1'; }
};

// Where a cell stands: its column record and its row; {nullptr, -1} for none.
struct GridCellRef {
    GridColumn* column = nullptr;
    int row = -1;

    friend bool operator==(const GridCellRef&, const GridCellRef&) = default;
};

// The cell's row, -1 for none.
int GetCellRow(const GridCell* cell);

// Cuts a text to at most n characters, never parting one (platform/text/WholeCharacters.h).
QString cutText(const QString& text, int n);

}  // namespace controls
