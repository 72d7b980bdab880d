#include "platform/crypto/SecretHash.h"
#include "tests/support/QtPrinters.h"

#include <QRegularExpression>

#include <sodium.h>

#include <gtest/gtest.h>

using namespace platform::crypto;

TEST(SecretHash, HashesAreSaltedSelfDescribingAndVerify) {
    const auto first = hashSecret(u"abc123"_qs);
    const auto second = hashSecret(u"abc123"_qs);
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(isSecretHash(*first));
    EXPECT_TRUE(first->startsWith(u"$argon2id$")) << first->toStdString();
    EXPECT_NE(*first, *second) << "each hash has its own salt";
    EXPECT_FALSE(first->contains(u"abc123"));

    EXPECT_EQ(verifySecret(u"abc123"_qs, *first), SecretMatch::Yes);
    EXPECT_EQ(verifySecret(u"abc124"_qs, *first), SecretMatch::No);
    EXPECT_EQ(verifySecret(u"ABC123"_qs, *first), SecretMatch::No) << "case matters";
    EXPECT_EQ(verifySecret(u"たまねぎ"_qs, *hashSecret(u"たまねぎ"_qs)), SecretMatch::Yes);
}

TEST(SecretHash, ValuesKeptInTheClearMatchOnceForUpgrade) {
    const struct {
        const char16_t* given;
        const char16_t* stored;
        SecretMatch expected;
    } cases[] = {
        {u"pass", u"pass", SecretMatch::YesStoredInClear},
        {u"pass", u"Pass", SecretMatch::No},
        {u"pas", u"pass", SecretMatch::No},
        {u"", u"", SecretMatch::Yes},  // no password set: nothing to upgrade
        {u"x", u"", SecretMatch::No},
        {u"", u"x", SecretMatch::No},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(verifySecret(QString::fromUtf16(c.given), QString::fromUtf16(c.stored)), c.expected)
            << QString::fromUtf16(c.given).toStdString() << " vs " << QString::fromUtf16(c.stored).toStdString();
    }
    EXPECT_EQ(hashSecret({}), QString()) << "an empty secret stays empty";
    EXPECT_FALSE(isSecretHash(u"plain"_qs));
}

TEST(SecretHash, TheProgramHashesAtTheInteractiveCostTestsAtTheCheapest) {
    // The cost is written into the hash as memory in KiB (m=) and passes (t=).
    setHashCost(HashCost::Interactive);
    const auto real = hashSecret(u"abc123"_qs);
    setHashCost(HashCost::Cheapest);
    const auto cheap = hashSecret(u"abc123"_qs);
    ASSERT_TRUE(real && cheap);
    EXPECT_TRUE(real->contains(u"$m=65536,t=2,"_qs)) << real->toStdString();
    EXPECT_TRUE(cheap->contains(u"$m=8,t=1,"_qs)) << cheap->toStdString();
    EXPECT_EQ(verifySecret(u"abc123"_qs, *real), SecretMatch::Yes) << "whatever the current cost";
    EXPECT_EQ(verifySecret(u"abc123"_qs, *cheap), SecretMatch::Yes);
}

TEST(SecretHash, OnlyAWholeHashOfOurFormCountsAsAHash) {
    const QString hash = *hashSecret(u"abc123"_qs);
    const struct {
        const char* name;
        QString text;
        bool isHash;
    } cases[] = {
        {"a hash as made", hash, true},
        {"the prefix alone", u"$argon2"_qs, false},
        {"another variant's prefix", u"$argon2x"_qs, false},
        {"the form's head only", u"$argon2id$"_qs, false},
        {"cut short", hash.left(hash.size() - 4), false},
        {"something after it", hash + u"x"_qs, false},
        {"a blank after it", hash + u" "_qs, false},
        {"a NUL inside", hash.left(20) + QChar(0) + hash.mid(21), false},
        {"a character outside ASCII", hash.left(hash.size() - 1) + u"Ａ"_qs, false},
        {"the older argon2i form", QString(hash).replace(u"$argon2id$"_qs, u"$argon2i$"_qs), false},
        {"no hash at all", u"plain"_qs, false},
        {"empty", QString(), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isSecretHash(c.text), c.isHash) << c.name;
    }
}

TEST(SecretHash, AValueKeptInTheClearThatLooksLikeAHashStillMatchesOnlyItself) {
    for (const QString& stored : {u"$argon2x"_qs, u"$argon2id$"_qs}) {
        EXPECT_EQ(verifySecret(stored, stored), SecretMatch::YesStoredInClear) << stored.toStdString();
        EXPECT_EQ(verifySecret(u"other"_qs, stored), SecretMatch::No) << stored.toStdString();
    }
}

// A stored password is read from files that come from elsewhere (a take-out copy, a backup, another data folder).
// Its text names the costs of its own check: a crafted one names a gigabyte of memory and days of passes. Only the
// costs this program hashes at are ever worked through; a text naming more is a broken password, which matches
// nothing, not even the password it was made of.
TEST(SecretHash, AHashNamingCostsAboveTheProgramsOwnIsABrokenPasswordNeverChecked) {
    const QByteArray password = "abc123";
    // Made by the library for this password at the costs given (memory in bytes): a real hash, which a check at those
    // costs would accept.
    const auto madeAt = [&](unsigned long long passes, size_t memory) {
        char out[crypto_pwhash_STRBYTES];
        EXPECT_EQ(crypto_pwhash_str(out, password.constData(), static_cast<unsigned long long>(password.size()), passes,
                                    memory),
                  0);
        return QString::fromLatin1(out);
    };
    const QString cheap = madeAt(crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN);
    const QString own =
        madeAt(crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE, crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE);
    const QString morePasses = madeAt(crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE + 1, crypto_pwhash_MEMLIMIT_MIN);
    const QString moreMemory = madeAt(crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE + 1024);
    const auto named = [&](const char* costs) {
        QString text = cheap;
        return text.replace(QRegularExpression(u"m=[0-9]+,t=[0-9]+,p=[0-9]+"_qs), QString::fromLatin1(costs));
    };
    const struct {
        const char* name;
        QString stored;
        SecretMatch match;
    } cases[] = {
        {"the cheapest costs", cheap, SecretMatch::Yes},
        {"the program's own costs", own, SecretMatch::Yes},
        {"one pass more than the program's", morePasses, SecretMatch::No},
        {"a KiB more memory than the program's", moreMemory, SecretMatch::No},
        // Texts only: their check would take a gigabyte, days of passes or lanes the program never uses.
        {"a GiB and 64 passes", named("m=1048576,t=64,p=1"), SecretMatch::No},
        {"four billion passes", named("m=8,t=4294967295,p=1"), SecretMatch::No},
        {"the most the form can name", named("m=9999999999,t=9999999999,p=999"), SecretMatch::No},
        {"two lanes", named("m=8,t=1,p=2"), SecretMatch::No},
    };
    for (const auto& c : cases) {
        const bool ours = c.match == SecretMatch::Yes;
        EXPECT_EQ(verifySecret(QString::fromLatin1(password), c.stored), c.match) << c.name;
        EXPECT_EQ(isSecretHash(c.stored), ours) << c.name;
        EXPECT_EQ(isBrokenSecret(c.stored), !ours) << c.name;
        // Never taken for a password kept in the clear either: not even its own text opens it.
        EXPECT_EQ(verifySecret(c.stored, c.stored), SecretMatch::No) << c.name;
    }
    EXPECT_FALSE(isBrokenSecret(u"plain"_qs));
    EXPECT_FALSE(isBrokenSecret(u"$argon2id$"_qs)) << "a password kept in the clear that starts like a hash";
}
