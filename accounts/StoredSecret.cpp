/*
 * Brings passwords and secret answers into the form a document stores. Typed text is hashed even
 * when it looks like a hash; a value from a document is hashed only if it is not one yet.
 */
#include "accounts/StoredSecret.h"

#include "platform/crypto/SecretHash.h"

namespace accounts {

std::optional<QString> StoredSecretForm(const QString& typed) {
    return platform::crypto::hashSecret(typed);
}

std::optional<QString> CopiedSecretForm(const QString& read) {
    if (platform::crypto::isSecretHash(read)) {
        return read;
    }
    return platform::crypto::hashSecret(read);
}

std::optional<QString> SecretFormOf(const QString& value, SecretOrigin origin) {
    return origin == SecretOrigin::Typed ? StoredSecretForm(value) : CopiedSecretForm(value);
}

QString CutSecret(const QString& value, int length) {
    // A shortened hash could no longer be checked against its secret.
    return platform::crypto::isSecretHash(value) ? value : value.left(length);
}

int StoredQuestionCode(int code, const QString& answer) {
    return answer.isEmpty() ? 0 : code;
}

}  // namespace accounts
