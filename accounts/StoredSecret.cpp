#include "accounts/StoredSecret.h"

#include "platform/crypto/SecretHash.h"

namespace accounts {

std::optional<QString> StoredSecretForm(const QString& secret) {
    if (secret.isEmpty() || platform::crypto::isSecretHash(secret)) {
        return secret;
    }
    return platform::crypto::hashSecret(secret);
}

QString CutSecret(const QString& value, int length) {
    return platform::crypto::isSecretHash(value) ? value : value.left(length);
}

}  // namespace accounts
