// A class's own settings: クラス設定 read into its image and written item by item, the class teacher's row of the
// class list kept in step, and the two path helpers.

#include "accounts/AccountNames.h"
#include "accounts/ClassSettingAccess.h"
#include "classdata/DocumentAccess.h"
#include "classdata/SecretChecks.h"
#include "common/RunMode.h"
#include "platform/crypto/SecretHash.h"
#include "store/StoreState.h"
#include "store/XmlTableCursor.h"
#include "tests/accounts/AccountsFixture.h"
#include "tests/support/FailingWrites.h"
#include "tests/support/NoticeRecorder.h"

using namespace accounts;

namespace {

// Each test works on its own freshly made class with the default options: grade 3, class 1,
// password "pass1" and secret question 2. Tests that expect old values rely on these.
class ClassSettingTest : public tests::AccountsTest {
protected:
    void SetUp() override {
        AccountsTest::SetUp();
        m_class = makeClass();
    }
    // A field of the class teacher's row of the class list, as the archive holds it.
    QString classListField(const QString& field) {
        // Dropping the store's state first makes the cursor read the archive again, so a value
        // that was changed in memory but not saved would not pass.
        store::resetStoreState();
        store::XmlTableCursor cursor;
        EXPECT_TRUE(classdata::OpenDocument(cursor, m_class, u"mini_class.xml"_qs));
        EXPECT_TRUE(cursor.Select(u"クラス情報"_qs, u"[@ID=\"0\"]"_qs));
        return cursor.GetString(field);
    }
    // Unlike classListField, this does not reset the store. A test that wants the saved value has
    // to call resetStoreState() itself first.
    QString settingField(const QString& field) {
        store::XmlTableCursor cursor;
        EXPECT_TRUE(classdata::OpenDocument(cursor, m_class, u"class.xml"_qs));
        EXPECT_TRUE(cursor.Select(u"クラス設定"_qs));
        return cursor.GetString(field);
    }

    QString m_class;
};

TEST_F(ClassSettingTest, ReadsTheRowWithItsFoldersResolved) {
    classcontext::_stClassSetting setting;
    ASSERT_EQ(ReadClassSetting(m_class, setting), RowRead::Read);
    EXPECT_EQ(setting.id, 7);
    EXPECT_EQ(setting.grade, 3);
    EXPECT_EQ(setting.className, u"1"_qs);
    EXPECT_EQ(setting.teacherName, u"担任 太郎"_qs);
    EXPECT_EQ(setting.secretQuestionCode, 2);
    EXPECT_EQ(setting.termDivision, 3);
    EXPECT_EQ(setting.evaluationLevels, 3);
    EXPECT_FALSE(setting.defaultSave);
    EXPECT_TRUE(setting.autoBackup);
    // Both folders are expected below the data folder and with a trailing slash.
    EXPECT_EQ(setting.autoBackupFolder, dataFolder() + u"AutoBackUp/"_qs);
    EXPECT_EQ(setting.externalClassFolder, dataFolder() + u"Outside/"_qs);

    // From a removable drive the backups go beside the data, whatever the class says.
    classcontext::_stClassSetting folder;
    // The item picks the field to write, so the rest of the setting may stay empty. The ID has to
    // be right, because a row with another ID is not written.
    folder.id = setting.id;
    folder.autoBackupFolder = u"/srv/backups"_qs;
    ASSERT_EQ(WriteClassSetting(m_class, folder, {}, kItemAutoBackupFolder), 1);
    ASSERT_EQ(ReadClassSetting(m_class, setting), RowRead::Read);
    EXPECT_EQ(setting.autoBackupFolder, u"/srv/backups"_qs);
    // Nothing is written between the two reads, so the class still stores /srv/backups and the run
    // mode alone changes the result. This path has no trailing slash, unlike the resolved one
    // above.
    common::runMode().removableMedia = true;
    ASSERT_EQ(ReadClassSetting(m_class, setting), RowRead::Read);
    EXPECT_EQ(setting.autoBackupFolder, dataFolder() + u"AutoBackUp"_qs);
}

TEST_F(ClassSettingTest, WritesItemByItemAndReadsThemBack) {
    classcontext::_stClassSetting setting;
    ASSERT_EQ(ReadClassSetting(m_class, setting), RowRead::Read);
    setting.teacherName = u"新しい 先生"_qs;
    setting.secretQuestionCode = 5;
    setting.autoBackup = false;
    setting.defaultSave = true;
    // The text argument carries the secret in the clear, for the answer and the password. The
    // other items take their value from the setting and pass an empty text. The secret question
    // needs both: the code from the setting and the answer from the text.
    const struct {
        int item;
        QString text;
    } writes[] = {{kItemTeacherName, {}},          {kItemArchivePath, {}}, {kItemSecretQuestion, u"さくら"_qs},
                  {kItemPassword, u"new#pass"_qs}, {kItemAutoBackup, {}},  {kItemDefaultSave, {}}};
    for (const auto& w : writes) {
        EXPECT_EQ(WriteClassSetting(m_class, setting, w.text, w.item), 1) << w.item;
    }
    // Without this the values could come from the document still held in memory, and the test
    // would not show that they reached the archive.
    store::resetStoreState();

    classcontext::_stClassSetting read;
    ASSERT_EQ(ReadClassSetting(m_class, read), RowRead::Read);
    EXPECT_EQ(read.teacherName, u"新しい 先生"_qs);
    EXPECT_EQ(read.secretQuestionCode, 5);
    EXPECT_FALSE(read.autoBackup);
    EXPECT_TRUE(read.defaultSave);
    // Secrets are kept as hashes and still check.
    EXPECT_TRUE(platform::crypto::isSecretHash(settingField(u"パスワード"_qs)));
    EXPECT_TRUE(platform::crypto::isSecretHash(settingField(u"秘密の答え"_qs)));
    EXPECT_TRUE(classdata::CheckClassPassword(m_class, u"new#pass"_qs));
    // The password the class was made with must no longer open it.
    EXPECT_FALSE(classdata::CheckClassPassword(m_class, u"pass1"_qs));
    EXPECT_TRUE(classdata::CheckClassSecretAnswer(m_class, u"さくら"_qs));

    // A row of another ID is not written, but the document is still saved.
    classcontext::_stClassSetting other = setting;
    other.id = 99;
    other.teacherName = u"他人"_qs;
    // The 1 tells that the document was saved, not that a row was changed. A caller cannot learn
    // from it whether the ID matched.
    EXPECT_EQ(WriteClassSetting(m_class, other, {}, kItemTeacherName), 1);
    ASSERT_EQ(ReadClassSetting(m_class, read), RowRead::Read);
    EXPECT_EQ(read.teacherName, u"新しい 先生"_qs);
}

// Each item is written by a call of its own, and the class list must be released after each one,
// so that later readers get the saved document.
TEST_F(ClassSettingTest, TheClassTeachersRowFollows) {
    _stClassInfo record;
    record.teacherName = u"新しい 先生"_qs;
    record.archivePath = u"/mnt/stick/Data_Talliard2019/class3_1.zip"_qs;
    record.secretQuestionCode = 4;
    record.secretAnswer = u"みけ"_qs;
    record.password = u"p@ss"_qs;
    for (const int item : {kItemTeacherName, kItemArchivePath, kItemSecretQuestion, kItemPassword}) {
        EXPECT_EQ(UpdateMiniClassItem(m_class, record, item), 1) << item;
        EXPECT_FALSE(store::storeState().table.find(m_class, u"mini_class.xml"_qs)) << "released after the save";
    }
    EXPECT_EQ(classListField(u"担任氏名"_qs), u"新しい 先生"_qs);
    // The path is stored with backslashes, so /mnt/stick becomes \mnt\stick. Code that reads the
    // field back has to expect that form.
    EXPECT_EQ(classListField(u"クラスDBパス"_qs), u"\\mnt\\stick\\Data_Talliard2019\\class3_1.zip"_qs);
    EXPECT_EQ(classListField(u"秘密の質問コード"_qs), u"4"_qs);
    EXPECT_TRUE(platform::crypto::isSecretHash(classListField(u"パスワード"_qs)));
    EXPECT_EQ(platform::crypto::verifySecret(u"みけ"_qs, classListField(u"秘密の答え"_qs)),
              platform::crypto::SecretMatch::Yes);
    store::XmlTableCursor cursor;
    ASSERT_TRUE(classdata::OpenDocument(cursor, m_class, u"mini_class.xml"_qs));
    // The teacher's name is stored twice, as a field and as an attribute of the row. If just the
    // field were updated, a lookup by name would miss the row.
    EXPECT_TRUE(cursor.Exists(u"クラス情報"_qs, u"[@担任氏名=\"新しい 先生\"]"_qs)) << "the key attribute too";

    // An archive that does not exist gives 0, in contrast to the saves above.
    EXPECT_EQ(UpdateMiniClassItem(dataFolder() + u"class9_9.zip"_qs, record, kItemTeacherName), 0);
}

// A typed password is hashed whatever it looks like, and the same text logs in again.
TEST_F(ClassSettingTest, ATypedPasswordThatLooksLikeAHashIsHashedAndAcceptedAgain) {
    // The hardest case of the table below: a complete, valid hash typed as a password. If it were
    // stored unchanged, the password "other" would open the class.
    const QString hashOfAnother = *platform::crypto::hashSecret(u"other"_qs);
    classcontext::_stClassSetting setting;
    ASSERT_EQ(ReadClassSetting(m_class, setting), RowRead::Read);
    for (const QString& typed : {u"$argon2x"_qs, u"$argon2id$"_qs, u"$argon2"_qs, hashOfAnother}) {
        ASSERT_EQ(WriteClassSetting(m_class, setting, typed, kItemPassword), 1) << typed.toStdString();
        _stClassInfo record;
        record.password = typed;
        // Called without a SecretOrigin, which means the text counts as typed and is hashed
        // whatever it looks like.
        ASSERT_EQ(UpdateMiniClassItem(m_class, record, kItemPassword), 1) << typed.toStdString();
        // Both fields are then read from the archive, not from what the two writes left in memory.
        store::resetStoreState();
        EXPECT_NE(settingField(u"パスワード"_qs), typed) << "stored as its hash";
        EXPECT_NE(classListField(u"パスワード"_qs), typed) << "stored as its hash";
        EXPECT_TRUE(classdata::CheckClassPassword(m_class, typed)) << typed.toStdString();
        EXPECT_EQ(platform::crypto::verifySecret(typed, classListField(u"パスワード"_qs)),
                  platform::crypto::SecretMatch::Yes)
            << typed.toStdString();
        EXPECT_FALSE(classdata::CheckClassPassword(m_class, u"other"_qs)) << "a pasted hash is no way in";
    }
}

// A value read from a document is copied: a whole hash as it is, a value kept in the clear as its hash.
TEST_F(ClassSettingTest, ACopiedSecretKeepsAWholeHashAndHashesAClearValue) {
    // Hashing this hash once more would lock out its owner, since "copy#1" would no longer match
    // what is stored.
    const QString hash = *platform::crypto::hashSecret(u"copy#1"_qs);
    // "read" is the value as found in the document, "keptAsItIs" tells whether it must be stored
    // unchanged, and "opens" is the text that must match afterwards. "$argon2x" shows that the
    // beginning alone does not make a value a hash.
    const struct {
        const char* name;
        QString read;
        bool keptAsItIs;
        QString opens;
    } cases[] = {
        {"a whole hash", hash, true, u"copy#1"_qs},
        {"kept in the clear by an older version", u"clear#2"_qs, false, u"clear#2"_qs},
        {"a clear value that starts like a hash", u"$argon2x"_qs, false, u"$argon2x"_qs},
    };
    for (const auto& c : cases) {
        _stClassInfo record;
        record.password = c.read;
        // SecretOrigin::Document is what lets a whole hash through unchanged; the default origin
        // would hash it again.
        ASSERT_EQ(UpdateMiniClassItem(m_class, record, kItemPassword, SecretOrigin::Document), 1) << c.name;
        const QString stored = classListField(u"パスワード"_qs);
        EXPECT_EQ(stored == c.read, c.keptAsItIs) << c.name;
        EXPECT_TRUE(platform::crypto::isSecretHash(stored)) << c.name;
        EXPECT_EQ(platform::crypto::verifySecret(c.opens, stored), platform::crypto::SecretMatch::Yes) << c.name;
    }
}

TEST_F(ClassSettingTest, AnItemTheStoreCannotWriteIsNotReportedWritten) {
    classcontext::_stClassSetting setting;
    ASSERT_EQ(ReadClassSetting(m_class, setting), RowRead::Read);
    setting.teacherName = u"新しい 先生"_qs;
    setting.autoBackupFolder = u"/srv/backups"_qs;
    _stClassInfo record;
    record.teacherName = setting.teacherName;
    record.archivePath = u"/mnt/stick/class3_1.zip"_qs;
    record.secretAnswer = u"みけ"_qs;
    record.password = u"p@ss"_qs;
    // One line for each field that an item writes. The secret question appears twice because it
    // writes a code and an answer, and either may fail. The flags tell which document holds the
    // field: the archive path is in the class list alone, the backup and save options in the
    // settings alone.
    const struct {
        int item;
        const QString& field;
        bool inSettings;
        bool inClassList;
    } cases[] = {
        {kItemTeacherName, fields::kTeacherName, true, true},
        {kItemArchivePath, fields::kClassDbPath, false, true},
        {kItemSecretQuestion, fields::kSecretQuestionCode, true, true},
        {kItemSecretQuestion, fields::kSecretAnswer, true, true},
        {kItemPassword, fields::kPassword, true, true},
        {kItemAutoBackup, fields::kAutoBackup, true, false},
        {kItemAutoBackupFolder, fields::kAutoBackupFolder, true, false},
        {kItemDefaultSave, fields::kDefaultSave, true, false},
    };
    // Taken before the first fault. After each failed write the entry must still equal this copy,
    // so a partly written item would show up.
    const QString settings = readEntry(m_class, u"class.xml"_qs);
    const QString classList = readEntry(m_class, u"mini_class.xml"_qs);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field.toStdString());
        if (c.inSettings) {
            // The fault lasts until the end of this block, so the class list's write below meets
            // just its own.
            const store::ScopedStoreFault fault(
                tests::Failing({store::StoreWrite::Update, m_class, u"class.xml"_qs, c.field}));
            EXPECT_EQ(WriteClassSetting(m_class, setting, u"さくら"_qs, c.item), 0);
            // Drops what the failed call may have left in memory, such as a question code written
            // before its answer failed, so that it cannot leak into the next case.
            store::resetStoreState();
            EXPECT_EQ(readEntry(m_class, u"class.xml"_qs), settings);
        }
        if (c.inClassList) {
            const store::ScopedStoreFault fault(
                tests::Failing({store::StoreWrite::Update, m_class, u"mini_class.xml"_qs, c.field}));
            EXPECT_EQ(UpdateMiniClassItem(m_class, record, c.item), 0);
            EXPECT_EQ(readEntry(m_class, u"mini_class.xml"_qs), classList);
        }
    }
}

TEST_F(ClassSettingTest, AClassThatCannotBeReadIsToldAbout) {
    const QString missing = dataFolder() + u"class9_9.zip"_qs;
    classcontext::_stClassSetting setting;
    // A value that differs from the class default of 3, to show that a failed read leaves the
    // caller's setting as it was.
    setting.grade = 4;
    tests::NoticeRecorder notices;
    EXPECT_EQ(ReadClassSetting(missing, setting), RowRead::Unreadable);
    EXPECT_EQ(setting.grade, 4);
    EXPECT_EQ(WriteClassSetting(missing, setting, {}, kItemTeacherName), 0);
    // Two texts, one from the failed read and one from the failed write.
    EXPECT_EQ(notices.texts(), QStringList(2, u"XMLが存在しなかったためログアウトします。"_qs));
    EXPECT_EQ(m_menu->logouts, 0) << "the caller leaves the class";
}

TEST_F(ClassSettingTest, PathHelpersSplitAtTheLastSeparator) {
    // The flag decides whether the separator is dropped from the name. The folder never keeps it,
    // so "/a/b.zip" gives "/a". A path without a separator is all name and has an empty folder.
    EXPECT_EQ(GetFileNameFromPath(u"/a/b.zip"_qs, false), u"/b.zip"_qs);
    EXPECT_EQ(GetFileNameFromPath(u"/a/b.zip"_qs, true), u"b.zip"_qs);
    EXPECT_EQ(GetFileNameFromPath(u"b.zip"_qs, false), u"b.zip"_qs);
    EXPECT_EQ(GetFolderFromPath(u"/a/b.zip"_qs), u"/a"_qs);
    EXPECT_EQ(GetFolderFromPath(u"b.zip"_qs), QString());
}

}  // namespace
