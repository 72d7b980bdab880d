#pragma once

#include <QByteArray>
#include <QString>

namespace tests {

// A certificate authority made for one test run, and a server certificate it signed for 127.0.0.1 and localhost.
// Nothing but the test that hands its file to the HTTP layer (HttpRequest::caFile) trusts it.
class TestAuthority {
public:
    // Writes the authority's certificate to `caFile`.
    explicit TestAuthority(const QString& caFile);

    bool isValid() const { return !m_serverCertificate.isEmpty(); }
    const QString& caFile() const { return m_caFile; }
    // PEM texts of the server's certificate and private key.
    const QByteArray& serverCertificate() const { return m_serverCertificate; }
    const QByteArray& serverKey() const { return m_serverKey; }

private:
    QString m_caFile;
    QByteArray m_serverCertificate;
    QByteArray m_serverKey;
};

}  // namespace tests
