#pragma once

#include <QString>

#include <optional>

namespace accounts {

// What a document stores for a password or secret answer: its hash. A value that is a hash already (copied from
// another document) is stored as it is, and an empty one stays empty. Nullopt when the hash cannot be made.
std::optional<QString> StoredSecretForm(const QString& secret);

// A secret read from a document into a record: a typed value cut to its length, a hash kept whole.
QString CutSecret(const QString& value, int length);

}  // namespace accounts
