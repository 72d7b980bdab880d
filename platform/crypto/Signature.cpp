/*
 * Makes Ed25519 keys, signs and verifies through libsodium, and converts raw bytes to base64 text
 * and back. Lengths are checked before the library is called, because it takes bare pointers and
 * cannot see how long the arrays are.
 */
#include "platform/crypto/Signature.h"

#include <sodium.h>

namespace platform::crypto {

namespace {

bool signingReady() {
    // Runs sodium_init once, even across threads; it gives 1 when the library was already started
    // elsewhere, hence >= 0.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

const unsigned char* bytesOf(const QByteArray& data) {
    return reinterpret_cast<const unsigned char*>(data.constData());
}

}  // namespace

// Buffers below are sized from these constants, so a mismatch with what libsodium writes must stop
// the build.
static_assert(kPublicKeyBytes == crypto_sign_PUBLICKEYBYTES);
static_assert(kSecretKeyBytes == crypto_sign_SECRETKEYBYTES);
static_assert(kSignatureBytes == crypto_sign_BYTES);

std::optional<SigningKeys> makeSigningKeys() {
    if (!signingReady()) {
        return std::nullopt;
    }
    SigningKeys keys{QByteArray(kPublicKeyBytes, '\0'), QByteArray(kSecretKeyBytes, '\0')};
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(keys.publicKey.data()),
                        reinterpret_cast<unsigned char*>(keys.secretKey.data()));
    return keys;
}

std::optional<QByteArray> signDetached(const QByteArray& message, const QByteArray& secretKey) {
    if (!signingReady() || secretKey.size() != kSecretKeyBytes) {
        return std::nullopt;
    }
    QByteArray signature(kSignatureBytes, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr, bytesOf(message),
                         static_cast<unsigned long long>(message.size()), bytesOf(secretKey));
    return signature;
}

bool verifyDetached(const QByteArray& message, const QByteArray& signature, const QByteArray& publicKey) {
    if (!signingReady() || signature.size() != kSignatureBytes || publicKey.size() != kPublicKeyBytes) {
        return false;
    }
    return crypto_sign_verify_detached(bytesOf(signature), bytesOf(message),
                                       static_cast<unsigned long long>(message.size()), bytesOf(publicKey)) == 0;
}

QByteArray toKeyText(const QByteArray& raw) {
    return raw.toBase64() + '\n';
}

std::optional<QByteArray> fromKeyText(const QByteArray& text, qsizetype bytes) {
    const QByteArray trimmed = text.trimmed();
    const auto decoded = QByteArray::fromBase64Encoding(trimmed, QByteArray::AbortOnBase64DecodingErrors);
    // A newline left after trimming lies inside the text, so several lines are refused. With bytes
    // at 32, a 44-character key passes, while 88 characters decode to 64 bytes and give nullopt.
    if (!decoded || decoded.decoded.size() != bytes || trimmed.contains('\n')) {
        return std::nullopt;
    }
    return decoded.decoded;
}

}  // namespace platform::crypto
