#pragma once

#include <QByteArray>

#include <optional>

namespace platform::crypto {

// Detached Ed25519 signatures: the maker signs a file with a secret key kept off every machine that runs the
// program; the program checks the file against the public key it ships with.
inline constexpr qsizetype kPublicKeyBytes = 32;
inline constexpr qsizetype kSecretKeyBytes = 64;
inline constexpr qsizetype kSignatureBytes = 64;

struct SigningKeys {
    QByteArray publicKey;
    QByteArray secretKey;
};

// A new key pair; nullopt when the library cannot start.
std::optional<SigningKeys> makeSigningKeys();

// The signature of a message; nullopt for a secret key of the wrong length.
std::optional<QByteArray> signDetached(const QByteArray& message, const QByteArray& secretKey);

// True only when the signature was made over exactly these bytes with the secret key of this public key.
bool verifyDetached(const QByteArray& message, const QByteArray& signature, const QByteArray& publicKey);

// Keys and signatures travel as one line of base64; reading one accepts surrounding blanks and line ends and
// gives nullopt unless it decodes to exactly `bytes` bytes.
QByteArray toKeyText(const QByteArray& raw);
std::optional<QByteArray> fromKeyText(const QByteArray& text, qsizetype bytes);

}  // namespace platform::crypto
