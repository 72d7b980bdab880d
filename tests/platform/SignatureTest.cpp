// The maker's signatures and the file digests the updater checks downloads with.

#include "platform/crypto/Sha256.h"
#include "platform/crypto/Signature.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using namespace platform::crypto;

TEST(Signature, OnlyTheSignedBytesWithTheMatchingKeyVerify) {
    const auto keys = makeSigningKeys();
    const auto other = makeSigningKeys();
    ASSERT_TRUE(keys && other);
    const QByteArray file = "[Version]\r\nVersionNo=12\r\n";
    // One signature serves the checks below; each refusal changes just one thing about the call at
    // line start: the bytes, the signature or the key.
    const auto signature = signDetached(file, keys->secretKey);
    ASSERT_TRUE(signature);
    EXPECT_TRUE(verifyDetached(file, *signature, keys->publicKey));
    // The text keeps its length and differs in one digit, so a check of the size alone would not
    // tell the two apart.
    EXPECT_FALSE(verifyDetached("[Version]\r\nVersionNo=13\r\n", *signature, keys->publicKey));
    EXPECT_FALSE(verifyDetached(file + ' ', *signature, keys->publicKey));
    EXPECT_FALSE(verifyDetached(file, *signature, other->publicKey));
    QByteArray flipped = *signature;
    // XOR with 1 turns over the lowest bit of byte 10 and leaves the signature's length as it was.
    flipped[10] = static_cast<char>(flipped[10] ^ 1);
    EXPECT_FALSE(verifyDetached(file, flipped, keys->publicKey));
    EXPECT_FALSE(verifyDetached(file, signature->left(63), keys->publicKey));
    EXPECT_FALSE(verifyDetached(file, *signature, QByteArray()));
    // A key of the wrong kind makes signing yield no signature instead of one that fails later.
    EXPECT_FALSE(signDetached(file, keys->publicKey));
}

TEST(Signature, KeysTravelAsOneLineOfBase64) {
    const auto keys = makeSigningKeys();
    ASSERT_TRUE(keys);
    const QByteArray text = toKeyText(keys->publicKey);
    EXPECT_TRUE(text.endsWith('\n'));
    EXPECT_EQ(fromKeyText(text, kPublicKeyBytes), keys->publicKey);
    EXPECT_EQ(fromKeyText("  " + text.trimmed() + "\r\n", kPublicKeyBytes), keys->publicKey);
    // The caller names the length it wants, so a public key's text is refused where a secret key
    // is asked for.
    EXPECT_FALSE(fromKeyText(text, kSecretKeyBytes));
    EXPECT_FALSE(fromKeyText("not base64 at all!", kPublicKeyBytes));
    EXPECT_FALSE(fromKeyText(text + text, kPublicKeyBytes));
}

TEST(Sha256, KnownDigestsWholeOrInPiecesAndOfFiles) {
    Sha256 sha;
    sha.add("abc");
    EXPECT_EQ(sha.hexDigest(), QByteArray("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    sha.add("a");
    sha.add("bc");
    // Reading the digest ends the message and starts an empty one: "a" and "bc" hash as "abc"
    // alone, and the next reading is the digest of no bytes.
    EXPECT_EQ(sha.hexDigest(), QByteArray("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    EXPECT_EQ(sha.hexDigest(), QByteArray("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));

    tests::TempFolder dir;
    const QByteArray big(300000, 'x');
    Sha256 whole;
    whole.add(big);
    EXPECT_EQ(Sha256::hexDigestOfFile(dir.write("big", big)), whole.hexDigest());
    // A file that cannot be read gives no digest, not the digest of an empty file.
    EXPECT_FALSE(Sha256::hexDigestOfFile(dir.file("missing")));
}
