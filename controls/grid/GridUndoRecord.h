#pragma once

#include <QString>

#include <any>
#include <cstdint>
#include <memory>
#include <vector>

namespace controls {

enum class GridUndoKind { Text = 0, Flags = 1, BackColor = 2, TabStop = 3, CustomFlag = 4, CustomPayload = 5 };

// One change the grid can take back: a cell's text, flags, background or tab stop, or a change of the screen's
// own data (a flag or a payload) that the screen takes back itself when the grid tells it.
struct GridUndoRecord {
    GridUndoKind kind = GridUndoKind::Text;
    QString column;  // the cell's column; for the custom kinds an identifier of the screen's choice
    int row = -1;
    QString oldText;  // GridUndoKind::Text
    QString newText;
    std::int64_t oldValue = 0;  // flags, colour, or a flag 0/1
    std::int64_t newValue = 0;
    int customId = 0;  // GridUndoKind::CustomPayload
    std::any oldPayload;
    std::any newPayload;
};

using GridUndoRecordPtr = std::shared_ptr<GridUndoRecord>;
// The records of one user action, applied in order.
using GridUndoList = std::vector<GridUndoRecordPtr>;

// Each maker answers null when there is nothing to record.
GridUndoRecordPtr MakeTextUndoRecord(const QString& oldText, const QString& newText, const QString& column, int row,
                                     bool always = false);
// kind Flags or BackColor.
GridUndoRecordPtr MakeValueUndoRecord(GridUndoKind kind, std::int64_t oldValue, std::int64_t newValue,
                                      const QString& column, int row);
// kind TabStop or CustomFlag.
GridUndoRecordPtr MakeFlagUndoRecord(GridUndoKind kind, bool oldValue, bool newValue, const QString& column, int row);
GridUndoRecordPtr MakeCustomUndoRecord(std::any oldPayload, std::any newPayload, int customId);

}  // namespace controls
