#pragma once

#include "store/OpenDocumentTable.h"

#include <QString>

#include <optional>

namespace store {

// The text of a document as the archive holds it now, read into a folder of its own beside the open documents' (an
// extract folder of the archive may hold a document's kept file of the same name); nullopt when it cannot be read.
std::optional<QString> ArchivedDocumentText(const QString& archive, const QString& xml);

// Whether the archive's entry holds what the document's last save wrote when the entry time that save wrote could not
// be read back (false for a document whose save time was read); nullopt when the entry cannot be read.
std::optional<bool> HoldsOwnUnstampedWrite(const OpenDocumentEntry& entry, const QString& archive);

}  // namespace store
