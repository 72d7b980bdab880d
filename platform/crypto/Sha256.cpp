/*
 * Computes SHA-256 with libsodium's streaming calls, keeping the library's state type out of the
 * header.
 */
#include "platform/crypto/Sha256.h"

#include <QFile>

#include <sodium.h>

namespace platform::crypto {

struct Sha256::State {
    crypto_hash_sha256_state hash{};
};

Sha256::Sha256() : m_state(std::make_unique<State>()) {
    crypto_hash_sha256_init(&m_state->hash);
}

Sha256::~Sha256() = default;

void Sha256::add(QByteArrayView bytes) {
    crypto_hash_sha256_update(&m_state->hash, reinterpret_cast<const unsigned char*>(bytes.data()),
                              static_cast<unsigned long long>(bytes.size()));
}

QByteArray Sha256::hexDigest() {
    QByteArray digest(crypto_hash_sha256_BYTES, '\0');
    crypto_hash_sha256_final(&m_state->hash, reinterpret_cast<unsigned char*>(digest.data()));
    // The final call ends the hash, so the state is initialised again before another add can begin
    // a new message.
    crypto_hash_sha256_init(&m_state->hash);
    return digest.toHex();
}

std::optional<QByteArray> Sha256::hexDigestOfFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    Sha256 sha;
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(buffer.data(), buffer.size());
        if (n < 0) {
            return std::nullopt;
        }
        if (n == 0) {
            break;
        }
        // Only the n bytes just read count, as the rest of the buffer is stale or unset: 70000
        // bytes may come as 65536, then 4464.
        sha.add(QByteArrayView(buffer.constData(), n));
    }
    return sha.hexDigest();
}

}  // namespace platform::crypto
