#pragma once

#include <QString>

#include <optional>

namespace platform::crypto {

// Passwords and secret answers are kept as salted, deliberately slow hashes in a self-describing text form
// ("$argon2id$…"), never in the clear. An empty secret (no password set) stays empty.

// The stored form of a secret; nullopt when it could not be made (no memory for the hash).
std::optional<QString> hashSecret(const QString& secret);

// The work and memory a new hash costs. The program keeps the interactive cost; test programs install the
// cheapest the form allows, as hashing would otherwise take most of their time. A hash records its own cost, so
// verifying works whatever the current setting.
enum class HashCost { Interactive, Cheapest };
void setHashCost(HashCost cost);

// True only for a whole hash in the form hashSecret makes ("$argon2id$v=19$m=…,t=…,p=…$salt$hash") at no more than the
// costs this program hashes at, as opposed to a secret stored in the clear by an older version (which may start like
// one). A text naming higher costs came from elsewhere: its check would take the memory and time it names.
bool isSecretHash(const QString& stored);

// A text of the hash's whole form that is no hash of this program's (its costs above the program's own, or not
// parsed as a whole): a broken password, which no secret matches and which is never checked.
bool isBrokenSecret(const QString& stored);

enum class SecretMatch {
    No,
    Yes,
    // The secret matched a value kept in the clear: the caller should store its hash in its place.
    YesStoredInClear,
};

// Compares a typed secret with the stored form, in time that does not depend on where they differ; a broken one
// matches nothing, at once.
SecretMatch verifySecret(const QString& given, const QString& stored);

}  // namespace platform::crypto
