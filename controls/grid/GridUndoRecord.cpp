/*
 * Builds the undo records for text, number, flag and custom payload changes. Each maker fills the
 * fields its kind uses and leaves the others at their defaults. A null result means there is no
 * record, so callers must test it before use.
 */
#include "controls/grid/GridUndoRecord.h"

namespace controls {

GridUndoRecordPtr MakeTextUndoRecord(const QString& oldText, const QString& newText, const QString& column, int row,
                                     bool always) {
    // With always set, an equal pair of texts still gives a record.
    if (oldText == newText && !always) {
        return nullptr;
    }
    auto record = std::make_shared<GridUndoRecord>();
    record->kind = GridUndoKind::Text;
    record->column = column;
    record->row = row;
    record->oldText = oldText;
    record->newText = newText;
    return record;
}

GridUndoRecordPtr MakeValueUndoRecord(GridUndoKind kind, std::int64_t oldValue, std::int64_t newValue,
                                      const QString& column, int row) {
    if (oldValue == newValue) {
        return nullptr;
    }
    auto record = std::make_shared<GridUndoRecord>();
    record->kind = kind;
    record->column = column;
    record->row = row;
    record->oldValue = oldValue;
    record->newValue = newValue;
    return record;
}

GridUndoRecordPtr MakeFlagUndoRecord(GridUndoKind kind, bool oldValue, bool newValue, const QString& column, int row) {
    // Flags travel as 0 or 1 through the number maker, which also drops an unchanged flag.
    return MakeValueUndoRecord(kind, oldValue ? 1 : 0, newValue ? 1 : 0, column, row);
}

GridUndoRecordPtr MakeCustomUndoRecord(std::any oldPayload, std::any newPayload, int customId) {
    // One empty payload is enough to refuse the record; std::any offers no comparison, so equal
    // payloads are still recorded.
    if (!oldPayload.has_value() || !newPayload.has_value()) {
        return nullptr;
    }
    auto record = std::make_shared<GridUndoRecord>();
    record->kind = GridUndoKind::CustomPayload;
    // The record belongs to no cell: the row is -1 and the column stays empty.
    record->row = -1;
    record->customId = customId;
    record->oldPayload = std::move(oldPayload);
    record->newPayload = std::move(newPayload);
    return record;
}

}  // namespace controls
