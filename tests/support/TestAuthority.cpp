/*
 * Makes a small certificate chain in memory with OpenSSL: a self-signed authority and one server
 * certificate that it signs, each on its own P-256 key. The constructor runs the steps in order
 * and returns at the first failure, leaving the PEM members still to come empty. The authority's
 * certificate goes to a file, while its private key is dropped when the constructor ends, so
 * nothing more can be signed by it. The server's certificate and key are kept as PEM bytes.
 */
#include "tests/support/TestAuthority.h"

#include <QFile>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <functional>
#include <memory>

namespace tests {

namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Certificate = std::unique_ptr<X509, decltype(&X509_free)>;

constexpr long kHour = 3600;
// 30 * 24 * 3600 = 2,592,000 seconds, counted from the moment of making.
constexpr long kValidity = 30L * 24 * kHour;

bool addExtension(X509* issuer, X509* subject, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx(&context, issuer, subject, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension) {
        return false;
    }
    // X509_add_ext stores a copy, so the extension made here is still ours to free, whether or not
    // adding it worked.
    const bool added = X509_add_ext(subject, extension, -1) == 1;
    X509_EXTENSION_free(extension);
    return added;
}

// A certificate for the key with the common name, signed by the issuer (itself when none).
Certificate makeCertificate(EVP_PKEY* key, const char* commonName, long serial, X509* issuer, EVP_PKEY* issuerKey,
                            bool authority) {
    Certificate certificate(X509_new(), &X509_free);
    X509* c = certificate.get();
    // The version field counts from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(c, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(c), serial);
    X509_gmtime_adj(X509_getm_notBefore(c), -kHour);
    X509_gmtime_adj(X509_getm_notAfter(c), kValidity);
    // The key must be set before the extensions, because the "hash" subject key identifier is
    // computed from it.
    X509_set_pubkey(c, key);
    X509_NAME* name = X509_get_subject_name(c);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(commonName), -1, -1,
                               0);
    // Without an issuer the certificate names itself as issuer and is signed with its own key.
    X509* signer = issuer ? issuer : c;
    X509_set_issuer_name(c, X509_get_subject_name(signer));
    bool ok = addExtension(signer, c, NID_subject_key_identifier, "hash");
    if (authority) {
        ok = ok && addExtension(signer, c, NID_basic_constraints, "critical,CA:TRUE") &&
             addExtension(signer, c, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        ok = ok && addExtension(signer, c, NID_basic_constraints, "critical,CA:FALSE") &&
             addExtension(signer, c, NID_authority_key_identifier, "keyid") &&
             addExtension(signer, c, NID_key_usage, "critical,digitalSignature") &&
             addExtension(signer, c, NID_ext_key_usage, "serverAuth") &&
             addExtension(signer, c, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    }
    // Signing comes last since the signature covers every field set above. X509_sign returns the
    // signature's size, so 0 is failure; the caller then gets a null certificate.
    if (!ok || X509_sign(c, issuerKey ? issuerKey : key, EVP_sha256()) == 0) {
        certificate.reset();
    }
    return certificate;
}

QByteArray pemOf(const std::function<int(BIO*)>& write) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
    if (!bio || write(bio.get()) != 1) {
        return {};
    }
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    // The bytes belong to the BIO, which is freed on return, so the array takes a copy.
    return QByteArray(data, static_cast<qsizetype>(size));
}

}  // namespace

TestAuthority::TestAuthority(const QString& caFile) : m_caFile(caFile) {
    Key authorityKey(EVP_EC_gen("P-256"), &EVP_PKEY_free);
    Key serverKey(EVP_EC_gen("P-256"), &EVP_PKEY_free);
    if (!authorityKey || !serverKey) {
        return;
    }
    const Certificate authority =
        makeCertificate(authorityKey.get(), "Talliard test authority", 1, nullptr, nullptr, true);
    if (!authority) {
        return;
    }
    const Certificate server =
        makeCertificate(serverKey.get(), "127.0.0.1", 2, authority.get(), authorityKey.get(), false);
    if (!server) {
        return;
    }
    QFile file(caFile);
    const QByteArray authorityPem = pemOf([&](BIO* bio) { return PEM_write_bio_X509(bio, authority.get()); });
    if (authorityPem.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(authorityPem) != authorityPem.size()) {
        return;
    }
    m_serverKey = pemOf([&](BIO* bio) {
        return PEM_write_bio_PrivateKey(bio, serverKey.get(), nullptr, nullptr, 0, nullptr, nullptr);
    });
    // The server certificate is filled last, and isValid() looks only at it, so a valid object
    // also has its authority file written and its key present.
    if (!m_serverKey.isEmpty()) {
        m_serverCertificate = pemOf([&](BIO* bio) { return PEM_write_bio_X509(bio, server.get()); });
    }
}

}  // namespace tests
