#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>
#include <optional>

namespace platform::crypto {

// SHA-256 of bytes that arrive in pieces, such as a download as it is written.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void add(QByteArrayView bytes);
    // The digest in lower-case hex (64 characters); the object starts over afterwards.
    QByteArray hexDigest();

    // The digest of a file's bytes; nullopt when it cannot be read.
    static std::optional<QByteArray> hexDigestOfFile(const QString& path);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace platform::crypto
