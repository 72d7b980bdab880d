// The maker's signing tool: the keys it makes, the signature it writes and checks, the sizes and digests it prints.

#include "platform/crypto/Signature.h"
#include "renovo/sign/RenovoSign.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempFolder.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Runs the tool in this process and returns its exit code. Its error text is dropped, and its
// output is handed over only when the caller passes a pointer.
int sign(const QStringList& arguments, QString* output = nullptr) {
    QString out;
    QString errors;
    const int result = renovo::RunRenovoSign(arguments, out, errors);
    if (output) {
        *output = out;
    }
    return result;
}

TEST(RenovoSign, MakesKeysSignsAndVerifiesAVersionFile) {
    tests::TempFolder folder;
    const QString secret = folder.file(u"maker.key"_qs);
    const QString publicKey = folder.file(u"update.pub"_qs);
    ASSERT_EQ(sign({u"keys"_qs, secret, publicKey}), 0);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(secret).constData(), &st), 0);
    // Only the nine permission bits are compared; st_mode also holds the file type.
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the secret key is the maker's alone";
    const QByteArray keyBefore = folder.read(u"maker.key"_qs);
    // Names the existing secret key but a new public key file, so the secret key alone is what has
    // to stop the run.
    EXPECT_EQ(sign({u"keys"_qs, secret, folder.file(u"other.pub"_qs)}), 1);
    EXPECT_EQ(folder.read(u"maker.key"_qs), keyBefore) << "a key file is never overwritten";

    const QByteArray versionFile = "[Version]\r\nVersionNo=6\r\n";
    const QString version = folder.write(u"version_tk.ini"_qs, versionFile);
    ASSERT_EQ(sign({u"sign"_qs, secret, version}), 0);
    // Both decoders are told how many bytes to expect and return a value that may be missing,
    // hence the assertion before either is dereferenced.
    const auto key = platform::crypto::fromKeyText(folder.read(u"update.pub"_qs), platform::crypto::kPublicKeyBytes);
    const auto signature =
        platform::crypto::fromKeyText(folder.read(u"version_tk.ini.sig"_qs), platform::crypto::kSignatureBytes);
    ASSERT_TRUE(key && signature);
    // Checks the signature with the crypto layer over the bytes in memory, so the result does not
    // rest on the tool's own "verify". It also shows that the signature covers the file exactly,
    // CRLF line ends included.
    EXPECT_TRUE(platform::crypto::verifyDetached(versionFile, *signature, *key));
    QString output;
    EXPECT_EQ(sign({u"verify"_qs, publicKey, version}, &output), 0);

    // The .sig file stays as it was, so it now belongs to the shorter text.
    folder.write(u"version_tk.ini"_qs, versionFile + "[VersionNo6]\r\n");
    EXPECT_EQ(sign({u"verify"_qs, publicKey, version}), 1) << "a file changed after signing";
    EXPECT_EQ(sign({u"sign"_qs, folder.file(u"missing.key"_qs), version}), 1);
    // The version file argument is left out: a call that is incomplete returns 2, while an
    // operation that fails returns 1.
    EXPECT_EQ(sign({u"sign"_qs, secret}), 2);
}

TEST(RenovoSign, DescribesFilesAsTheListKeysThem) {
    tests::TempFolder folder;
    const QString file = folder.write(u"talliard"_qs, "abc");
    QString output;
    ASSERT_EQ(sign({u"describe"_qs, file}, &output), 0);
    // The digest is the well-known SHA-256 of "abc". The path is printed just as it was passed in.
    EXPECT_EQ(output, file + u"\nsize=3\nsha256=ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad\n"_qs);
    EXPECT_EQ(sign({u"describe"_qs, folder.file(u"missing"_qs)}), 1);
}

}  // namespace
