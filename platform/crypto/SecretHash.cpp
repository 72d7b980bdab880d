#include "platform/crypto/SecretHash.h"

#include <sodium.h>

#include <array>

namespace platform::crypto {

namespace {

HashCost g_cost = HashCost::Interactive;

bool sodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

using Digest = std::array<unsigned char, crypto_generichash_BYTES>;

Digest digestOf(const QByteArray& bytes) {
    Digest digest{};
    crypto_generichash(digest.data(), digest.size(), reinterpret_cast<const unsigned char*>(bytes.constData()),
                       static_cast<unsigned long long>(bytes.size()), nullptr, 0);
    return digest;
}

}  // namespace

std::optional<QString> hashSecret(const QString& secret) {
    if (secret.isEmpty()) {
        return QString();
    }
    if (!sodiumReady()) {
        return std::nullopt;
    }
    const QByteArray bytes = secret.toUtf8();
    const bool cheapest = g_cost == HashCost::Cheapest;
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                          cheapest ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          cheapest ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        return std::nullopt;
    }
    return QString::fromLatin1(out);
}

void setHashCost(HashCost cost) {
    g_cost = cost;
}

bool isSecretHash(const QString& stored) {
    return stored.startsWith(u"$argon2");
}

SecretMatch verifySecret(const QString& given, const QString& stored) {
    if (!sodiumReady()) {
        return SecretMatch::No;
    }
    if (isSecretHash(stored)) {
        const QByteArray hash = stored.toLatin1();
        const QByteArray bytes = given.toUtf8();
        return crypto_pwhash_str_verify(hash.constData(), bytes.constData(),
                                        static_cast<unsigned long long>(bytes.size())) == 0
                   ? SecretMatch::Yes
                   : SecretMatch::No;
    }
    // Compared through fixed-size digests, so the time taken tells nothing about the stored text.
    const Digest a = digestOf(given.toUtf8());
    const Digest b = digestOf(stored.toUtf8());
    if (sodium_memcmp(a.data(), b.data(), a.size()) != 0) {
        return SecretMatch::No;
    }
    return stored.isEmpty() ? SecretMatch::Yes : SecretMatch::YesStoredInClear;
}

}  // namespace platform::crypto
