#pragma once

#include <QString>

#include <optional>

namespace store {

// The text of a document as the archive holds it now, read into a folder of its own beside the open documents' (an
// extract folder of the archive may hold a document's kept file of the same name); nullopt when it cannot be read.
std::optional<QString> ArchivedDocumentText(const QString& archive, const QString& xml);

}  // namespace store
