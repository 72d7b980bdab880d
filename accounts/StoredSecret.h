#pragma once

#include <QString>

#include <optional>

namespace accounts {

// Where a password or secret answer about to be written comes from.
enum class SecretOrigin {
    Typed,     // what the user typed: always stored as its hash
    Document,  // the stored form read from a document, copied into another
};

// What a document stores for a typed password or secret answer: its hash, whatever the text looks like; an empty
// one stays empty. Nullopt when the hash cannot be made.
std::optional<QString> StoredSecretForm(const QString& typed);

// What a document stores for a value copied from another document: a whole hash is copied as it is, a value an
// older version kept in the clear is hashed now, an empty one stays empty. Nullopt when the hash cannot be made.
std::optional<QString> CopiedSecretForm(const QString& read);

// The stored form of a value of that origin: one of the two above.
std::optional<QString> SecretFormOf(const QString& value, SecretOrigin origin);

// A secret read from a document into a record: a typed value cut to its length, a hash kept whole.
QString CutSecret(const QString& value, int length);

// The secret question code a row stores beside an answer: none (0) without an answer, since a question without an
// answer could only ever be answered by an empty one.
int StoredQuestionCode(int code, const QString& answer);

}  // namespace accounts
