#include "classdata/MasterVersionRow.h"

#include "classdata/DocumentAccess.h"
#include "store/BaseXml.h"
#include "store/StoredText.h"
#include "store/XmlTableCursor.h"

namespace classdata {

std::optional<MasterVersionRow> ReadLastVersionRow(const QString& archive) {
    // Rows by their elements: the rows carry no attributes, and a selection keyed by attributes reads them all as
    // the first.
    store::XmlTableCursor cursor;
    if (!OpenDocument(cursor, archive, store::basexml::kDocument) ||
        !cursor.Select(store::basexml::kVersionTable, {}, true)) {
        return std::nullopt;
    }
    MasterVersionRow row{{}, {}, store::ZeroDate()};
    for (; cursor.HasRow(); cursor.MoveNext()) {
        const QString date = cursor.GetStringByTag(store::basexml::kLastUpdateField);
        row = {cursor.GetStringByTag(store::basexml::kVersionNumberField), date, store::ParseStoredDate(date)};
    }
    return row;
}

}  // namespace classdata
