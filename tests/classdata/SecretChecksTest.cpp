/*
 * Tests the checks of class, administrator and special teacher passwords and secret answers, which
 * may be stored in the clear or as a salted hash. A right entry against a clear value makes the
 * check replace it by its hash and save the document, so a check can also write. The tests
 * therefore look at the stored form before and after, at what happens when that save fails, and at
 * how missing rows and documents are answered. The last test compares the passwords of two
 * classes, where two different hashes can be settled only by asking for the password.
 */
#include "classcontext/CClassContext.h"
#include "classdata/DocumentAccess.h"
#include "classdata/SecretChecks.h"
#include "platform/crypto/SecretHash.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreState.h"
#include "tests/classdata/SecretsConfigFixture.h"
#include "tests/support/CapturedWarnings.h"
#include "tests/support/ScriptedPrompter.h"

#include <QDir>
#include <QFile>

using namespace store;
using namespace classdata;

namespace {

class SecretChecksTest : public tests::SecretsConfigFixture {
protected:
    // Reads the saved archive entry rather than the loaded document, so a new hash shows up here
    // only once it has been saved. The first section call takes what follows the opening tag, the
    // second cuts it at the closing one.
    QString storedClassPassword() {
        return readEntry(classArchive, u"class.xml"_qs)
            .section(u"<パスワード>"_qs, 1, 1)
            .section(u"</パスワード>"_qs, 0, 0);
    }
};

}  // namespace

TEST_F(SecretChecksTest, APasswordKeptInTheClearIsReplacedByItsHashAtTheFirstGoodLogin) {
    EXPECT_FALSE(CheckClassPassword(classArchive, u"wrong"_qs));
    EXPECT_EQ(storedClassPassword(), u"pass1"_qs) << "a wrong password changes nothing";
    // The password is compared with its case.
    EXPECT_FALSE(CheckClassPassword(classArchive, u"PASS1"_qs));

    EXPECT_TRUE(CheckClassPassword(classArchive, u"pass1"_qs));
    const QString stored = storedClassPassword();
    EXPECT_TRUE(platform::crypto::isSecretHash(stored)) << stored.toStdString();
    EXPECT_FALSE(stored.contains(u"pass1"_qs));

    EXPECT_TRUE(CheckClassPassword(classArchive, u"pass1"_qs)) << "the hash checks it from now on";
    EXPECT_FALSE(CheckClassPassword(classArchive, u"pass2"_qs));
    EXPECT_EQ(storedClassPassword(), stored) << "a hash is not made again";
    EXPECT_TRUE(ReadClassPassword(classArchive)->startsWith(u"$argon2"_qs)) << "what is read is the stored form";
}

TEST_F(SecretChecksTest, AHashThatCannotBeSavedIsLoggedAndTheValueReplacedAtTheNextLogin) {
    // The document is loaded while the archive is still in place, so the check can read the
    // password from the store after the file has been moved away.
    ASSERT_TRUE(store::MyXmlRWApp::LoadXML(classArchive, u"class.xml"_qs));
    // The archive cannot be replaced while its place is taken by a folder.
    const QString aside = classArchive + u".aside"_qs;
    ASSERT_TRUE(QFile::rename(classArchive, aside));
    // The folder gets a child so that it is not empty, and a file cannot simply be renamed over
    // it.
    ASSERT_TRUE(QDir().mkpath(classArchive + u"/in-the-way"_qs));
    tests::ScriptedPrompter prompts;
    // The failed save shows one message, which needs an answer here.
    prompts.answerMessage();
    QStringList warnings;
    {
        const tests::CapturedWarnings captured(warnings);
        // The result depends on the password alone: a login is not refused because the hash could
        // not be saved.
        EXPECT_TRUE(CheckClassPassword(classArchive, u"pass1"_qs)) << "the password was right";
    }
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_TRUE(prompts.messageTexts()[0].startsWith(u"データの保存が、正常に完了できませんでした。"_qs))
        << "the save says it failed";
    ASSERT_EQ(warnings.size(), 1) << warnings.join(u'\n').toStdString();
    EXPECT_TRUE(warnings[0].contains(u"could not be replaced by its hash"_qs)) << warnings[0].toStdString();
    EXPECT_TRUE(warnings[0].contains(classArchive)) << warnings[0].toStdString();

    // Drops the loaded document left from the failed save, so that the next check reads the
    // restored archive.
    store::resetStoreState();
    // The folder has to go first, because QFile::rename does not replace something already at the
    // target.
    ASSERT_TRUE(QDir(classArchive).removeRecursively());
    ASSERT_TRUE(QFile::rename(aside, classArchive));
    EXPECT_EQ(storedClassPassword(), u"pass1"_qs) << "still in the clear";
    EXPECT_TRUE(CheckClassPassword(classArchive, u"pass1"_qs));
    EXPECT_TRUE(platform::crypto::isSecretHash(storedClassPassword()));
}

TEST_F(SecretChecksTest, EmptyPasswordsAnswersAndQuestions) {
    tests::FixtureClassOptions options;
    options.password = QString();
    writeFixtureClass(options);
    EXPECT_TRUE(CheckClassPassword(classArchive, QString())) << "a class without a password";
    EXPECT_FALSE(CheckClassPassword(classArchive, u"x"_qs));
    EXPECT_EQ(storedClassPassword(), QString()) << "no password is no hash";

    EXPECT_FALSE(CheckClassSecretAnswer(classArchive, u"ねこ"_qs));
    EXPECT_TRUE(CheckClassSecretAnswer(classArchive, u"たま"_qs));
    // Secret answers are treated like passwords: the right one, given in the line above, has
    // turned the clear value into a hash.
    EXPECT_TRUE(platform::crypto::isSecretHash(*ReadClassSecretAnswer(classArchive)));
    EXPECT_EQ(ReadClassSecretQuestion(classArchive), 2);
    EXPECT_EQ(ReadClassSecretQuestion(archive(u"none.zip"_qs)), -1) << "no document";
    // Even an empty password is refused here, because a missing document is not the same as a
    // class without a password.
    EXPECT_FALSE(CheckClassPassword(archive(u"none.zip"_qs), QString()));
}

TEST_F(SecretChecksTest, AccountsOfTheConfigurationWithNamesHoldingQuotes) {
    const classcontext::CClassContext context;
    // The administrator's password is stored as a hash from the start, so checking it gives no
    // reason to write the configuration.
    const QString config = writeConfig(*platform::crypto::hashSecret(u"adm-9"_qs));
    EXPECT_TRUE(CheckAdminPassword(config, u"adm-9"_qs));
    EXPECT_FALSE(CheckAdminPassword(config, u"adm-8"_qs));
    EXPECT_TRUE(CheckStoredValue(config, u"admin"_qs, u"ConfigXML.xml"_qs, u"管理者情報"_qs, u"氏名"_qs))
        << "an ID is compared as it is";
    EXPECT_FALSE(CheckStoredValue(config, u"Admin"_qs, u"ConfigXML.xml"_qs, u"管理者情報"_qs, u"氏名"_qs));
    EXPECT_EQ(ReadXmlValue(u"管理者情報"_qs, u"氏名"_qs, {}, config, u"ConfigXML.xml"_qs), u"admin"_qs)
        << "an ID is never replaced by a hash";

    // This must come before the teacher's check, which saves a hash and turns the same flag on.
    EXPECT_FALSE(context.configSaved()) << "a hash already stored needs no save";
    EXPECT_TRUE(CheckSpecialTeacherPassword(u"音楽 \"花子\""_qs, config, u"m-1"_qs));
    EXPECT_TRUE(context.configSaved()) << "the hash was saved into the configuration, and the context knows";
    EXPECT_TRUE(readEntry(config, u"ConfigXML.xml"_qs).contains(u"$argon2id$"_qs));
    EXPECT_FALSE(CheckSpecialTeacherPassword(u"音楽 \"花子\""_qs, config, u"o-2"_qs)) << "each teacher's own row";
    EXPECT_TRUE(CheckSpecialTeacherPassword(u"O'Neil"_qs, config, u"o-2"_qs));
    // Here and in the next line no row matches and the password offered is empty. The lookup must
    // fail on the missing row, since reading it as an empty stored password would let the empty
    // entry match.
    EXPECT_FALSE(CheckSpecialTeacherPassword(u"\"] | //*[\""_qs, config, QString())) << "a name is only a name";
    EXPECT_FALSE(CheckSpecialTeacherPassword(u"いない先生"_qs, config, QString())) << "no row: no empty password";
    EXPECT_EQ(ReadSpecialTeacherSecretQuestion(u"O'Neil"_qs, config), 3);
    EXPECT_TRUE(CheckSpecialTeacherSecretAnswer(u"O'Neil"_qs, config, u"ねこ"_qs));
    EXPECT_EQ(ReadAdminSecretQuestion(config), 1);
    EXPECT_TRUE(CheckAdminSecretAnswer(config, u"いぬ"_qs));

    const auto questions = LoadSecretQuestions();
    ASSERT_EQ(questions.size(), 3u);
    EXPECT_EQ(questions[1], (std::pair<int, QString>{4, u"好きな本は？"_qs}));
    EXPECT_EQ(FindSecretQuestionCode(u"好きな色は？"_qs), 6) << "the later of two rows";
    EXPECT_EQ(FindSecretQuestionCode(u"ない質問"_qs), -1);
}

// A take-out copy and its class hold the same password however each stored it: each write salts anew, and each
// document hashes a password kept in the clear at its own first check. The password itself is asked for only when
// the two stored forms cannot tell, and it must open both.
TEST_F(SecretChecksTest, TwoClassesHoldTheSamePasswordWhateverFormEachKeepsItIn) {
    const QString hashOfPass1 = *platform::crypto::hashSecret(u"pass1"_qs);
    const QString otherHashOfPass1 = *platform::crypto::hashSecret(u"pass1"_qs);
    const QString hashOfPass2 = *platform::crypto::hashSecret(u"pass2"_qs);
    // The cases below that ask for the password rest on two hashes of one password being different
    // texts.
    ASSERT_NE(hashOfPass1, otherHashOfPass1);
    // The password is asked for only where both forms are hashes and differ. If one side is in the
    // clear, it can be checked against the other directly, and an empty form on one side settles
    // the matter as not the same. With hashes of two different passwords, whichever one is typed
    // opens one class and not the other, so the result is false.
    const struct {
        const char* name;
        QString mine;
        QString copy;
        std::optional<QString> typed;  // what the teacher types when asked
        bool asked;
        bool same;
    } cases[] = {
        {"one stored form", hashOfPass1, hashOfPass1, {}, false, true},
        {"both in the clear", u"pass1"_qs, u"pass1"_qs, {}, false, true},
        {"in the clear at home, hashed in the copy", u"pass1"_qs, hashOfPass1, {}, false, true},
        {"hashed at home, in the clear in the copy", hashOfPass1, u"pass1"_qs, {}, false, true},
        {"two hashes of it, the password typed", hashOfPass1, otherHashOfPass1, u"pass1"_qs, true, true},
        {"two hashes of it, the question cancelled", hashOfPass1, otherHashOfPass1, std::nullopt, true, false},
        {"two hashes of it, another password typed", hashOfPass1, otherHashOfPass1, u"pass2"_qs, true, false},
        {"different passwords, the home one typed", hashOfPass1, hashOfPass2, u"pass1"_qs, true, false},
        {"different passwords, the copy's typed", hashOfPass1, hashOfPass2, u"pass2"_qs, true, false},
        {"different passwords in the clear", u"pass1"_qs, u"pass2"_qs, {}, false, false},
        {"in the clear at home, another hashed in the copy", u"pass1"_qs, hashOfPass2, {}, false, false},
        {"a password at home, none in the copy", hashOfPass1, QString(), {}, false, false},
    };
    const QString copy = archive(u"copy.zip"_qs);
    // The class password as a document stores it, written over the fixture's.
    const auto storePassword = [](const QString& archive, const QString& form) {
        XmlTableCursor cursor;
        ASSERT_TRUE(OpenDocument(cursor, archive, u"class.xml"_qs));
        ASSERT_TRUE(cursor.Update(kPasswordField, form, kClassSettingTable));
        ASSERT_TRUE(cursor.Save());
        MyXmlRWApp::ReleaseXML(archive, u"class.xml"_qs);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new class, so nothing stored in the one before carries over.
        writeFixtureClass();
        // The copy's form is written into the class first, the file is then copied, and the class
        // gets its own form last. The two archives thus differ only in how the password is stored.
        storePassword(classArchive, c.copy);
        // QFile::copy does not overwrite, so the copy of the previous case is removed.
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(classArchive, copy));
        storePassword(classArchive, c.mine);

        // Counts the calls of the callback, which shows both that the question is left out when it
        // is not needed and that it is not put twice.
        int questions = 0;
        const bool same = SameClassPassword(classArchive, copy, [&] {
            ++questions;
            return c.typed;
        });
        EXPECT_EQ(same, c.same);
        EXPECT_EQ(questions, c.asked ? 1 : 0);
    }
    // The class still holds the hash of the last case and the callback would supply the matching
    // password, so the false result comes from the missing copy alone.
    EXPECT_FALSE(SameClassPassword(classArchive, archive(u"none.zip"_qs), [] { return u"pass1"_qs; }))
        << "a copy that cannot be read holds no password";
}
