// The one check of a typed password or secret answer against what is stored, on the empty values older versions,
// restored backups and other data folders may hold.
#include "classdata/SecretChecks.h"
#include "platform/crypto/SecretHash.h"
#include "tests/classdata/SecretsConfigFixture.h"

using namespace classdata;

namespace {

class StoredSecretsTest : public tests::SecretsConfigFixture {};

}  // namespace

// What is stored empty opens nothing, save a class its teacher left without a password; a question stored without
// its answer (as an older class page stored it, and as restored backups and other folders may hold it) is no
// question, so no empty answer can reach the password.
TEST_F(StoredSecretsTest, AnEmptyStoredSecretMatchesNothingButAClassWithoutAPassword) {
    const QString hashed = *platform::crypto::hashSecret(u"adm-9"_qs);
    const QString config = writeConfig(QString());
    enum Owner { Class, Admin, Music, Nobody };
    const struct {
        const char* name;
        const char16_t* classPassword;  // null: the hash of another password
        const char16_t* classAnswer;
        Owner owner;
        SecretField field;
        const char16_t* typed;
        bool opens;
    } cases[] = {
        {"a class without a password, nothing typed", u"", u"たま", Class, SecretField::Password, u"", true},
        {"a class without a password, something typed", u"", u"たま", Class, SecretField::Password, u"x", false},
        {"a class with a password, nothing typed", nullptr, u"たま", Class, SecretField::Password, u"", false},
        {"a class's empty answer, nothing typed", nullptr, u"", Class, SecretField::Answer, u"", false},
        {"a class's empty answer, a blank typed", nullptr, u"", Class, SecretField::Answer, u" ", false},
        {"the administrator's empty password, nothing typed", nullptr, u"たま", Admin, SecretField::Password, u"",
         false},
        {"a teacher without a row, nothing typed", nullptr, u"たま", Nobody, SecretField::Answer, u"", false},
        {"a teacher's answer, typed right", nullptr, u"たま", Music, SecretField::Answer, u"ねこ", true},
    };
    const auto ownerOf = [&](Owner owner) {
        switch (owner) {
            case Admin:
                return SecretOwner::Admin(config);
            case Music:
                return SecretOwner::SpecialTeacher(u"音楽 \"花子\""_qs, config);
            case Nobody:
                return SecretOwner::SpecialTeacher(u"いない先生"_qs, config);
            case Class:
                break;
        }
        return SecretOwner::OfClass(classArchive);
    };
    tests::FixtureClassOptions options;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        options.password = c.classPassword ? QString::fromUtf16(c.classPassword) : hashed;
        options.secretAnswer = QString::fromUtf16(c.classAnswer);
        writeFixtureClass(options);
        EXPECT_EQ(CheckSecret(ownerOf(c.owner), c.field, QString::fromUtf16(c.typed)), c.opens);
    }

    options.password = u"pass1"_qs;
    options.secretAnswer = QString();
    writeFixtureClass(options);
    const SecretOwner cls = ownerOf(Class);
    ASSERT_EQ(ReadClassSecretQuestion(classArchive), 2) << "the question is stored, its answer is not";
    EXPECT_EQ(OfferedSecretQuestion(cls), 0);
    EXPECT_EQ(CheckSecretQuestion(cls, 2, QString()), std::optional<bool>(false));
    EXPECT_FALSE(CheckClassSecretAnswer(classArchive, QString()));
    const SecretOwner missing = SecretOwner::OfClass(archive(u"none.zip"_qs));
    EXPECT_EQ(OfferedSecretQuestion(missing), -1) << "no document";
    EXPECT_EQ(CheckSecretQuestion(missing, 2, u"たま"_qs), std::nullopt);

    options.secretAnswer = u"たま"_qs;
    writeFixtureClass(options);
    EXPECT_EQ(OfferedSecretQuestion(cls), 2);
    EXPECT_EQ(CheckSecretQuestion(cls, 2, u"たま"_qs), std::optional<bool>(true));
    EXPECT_EQ(CheckSecretQuestion(cls, 3, u"たま"_qs), std::optional<bool>(false))
        << "the right answer to another question";
    EXPECT_EQ(OfferedSecretQuestion(ownerOf(Music)), 3);
    EXPECT_EQ(OfferedSecretQuestion(ownerOf(Admin)), 1);
}
