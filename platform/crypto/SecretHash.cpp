#include "platform/crypto/SecretHash.h"

#include <QRegularExpression>

#include <sodium.h>

#include <array>
#include <optional>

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

namespace {

// The whole text form hashSecret makes (16 bytes of salt, 32 of hash); nullopt for any other text.
struct HashForm {
    quint64 memoryKiB = 0;
    quint64 passes = 0;
    quint64 lanes = 0;
};

std::optional<HashForm> hashForm(const QString& stored) {
    static const QRegularExpression form(QStringLiteral(
        R"(\A\$argon2id\$v=19\$m=([0-9]{1,10}),t=([0-9]{1,10}),p=([0-9]{1,3})\$[A-Za-z0-9+/]{22}\$[A-Za-z0-9+/]{43}\z)"));
    const QRegularExpressionMatch match = form.match(stored);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return HashForm{match.captured(1).toULongLong(), match.captured(2).toULongLong(), match.captured(3).toULongLong()};
}

// A hash costs what its text names: only the costs this program hashes at (the interactive ones) are ever worked
// through. A text naming more (a gigabyte and days of passes) is no hash of ours, whoever wrote it.
bool withinOwnCosts(const HashForm& form) {
    return form.memoryKiB <= crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE / 1024 &&
           form.passes <= crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE && form.lanes == 1;
}

}  // namespace

bool isSecretHash(const QString& stored) {
    const std::optional<HashForm> form = hashForm(stored);
    if (!form || !withinOwnCosts(*form) || !sodiumReady()) {
        return false;
    }
    // Only what the library parses as a whole.
    const QByteArray text = stored.toLatin1();
    return crypto_pwhash_argon2id_str_needs_rehash(text.constData(), crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE,
                                                   crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE) >= 0;
}

bool isBrokenSecret(const QString& stored) {
    return hashForm(stored) && !isSecretHash(stored);
}

SecretMatch verifySecret(const QString& given, const QString& stored) {
    if (!sodiumReady()) {
        return SecretMatch::No;
    }
    // A text of the hash's whole form is never a password kept in the clear (those are a few characters long): one
    // this program would not have written matches nothing, before any work is done on it.
    if (isBrokenSecret(stored)) {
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
