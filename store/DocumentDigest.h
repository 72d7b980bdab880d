#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace store {

// A document's text in short: a save tells by it the entry it wrote from one another copy wrote.
QByteArray DocumentDigest(const QString& text);

// The digest of a document file as it was written; nullopt when it cannot be read.
std::optional<QByteArray> WrittenDocumentDigest(const QString& file);

}  // namespace store
