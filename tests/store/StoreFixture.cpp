/*
 * Builds the surroundings in which the store tests run: a program folder with its own settings, a
 * data folder and sample documents packed into archives. Setting up redirects the process-wide
 * paths and settings to that folder, and tearing down undoes the redirection before the folder
 * goes away. Archives are written and read back through the archiver and not through the store, so
 * a test sees what lies on disk whatever the store holds open.
 */
#include "tests/store/StoreFixture.h"

#include "common/CConfig.h"
#include "common/RunMode.h"
#include "platform/archive/ArchiveCommands.h"
#include "platform/fs/ProgramFolder.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreState.h"

#include <QDir>
#include <QFile>

namespace tests {

// Key values stand both in attributes and in child elements, so change them together. Row 3 of the
// roster has an empty 得点入力順 and a name with both kinds of quote, which no single XPath 1.0 string
// literal can hold.
const QString kClassXml =
    uR"(<?xml version="1.0" encoding="UTF-16"?>
<クラス>
<T_名簿>
<R_名簿 児童管理番号="1" 得点入力順="1" 転出フラグ="0"><児童管理番号>1</児童管理番号><出席番号>1</出席番号><得点入力順>1</得点入力順><氏名>青木 一郎</氏名><転出フラグ>0</転出フラグ></R_名簿>
<R_名簿 児童管理番号="2" 得点入力順="2" 転出フラグ="1"><児童管理番号>2</児童管理番号><出席番号>2</出席番号><得点入力順>2</得点入力順><氏名>石田 花子</氏名><転出フラグ>1</転出フラグ></R_名簿>
<R_名簿 児童管理番号="3" 得点入力順="" 転出フラグ="0"><児童管理番号>3</児童管理番号><出席番号>3</出席番号><得点入力順></得点入力順><氏名>O'Neil "Jr"</氏名><転出フラグ>0</転出フラグ></R_名簿>
</T_名簿>
<T_テスト設定>
<R_テスト設定 テストコード="A1" 教科コード="10"><テストコード>A1</テストコード><教科コード>10</教科コード><満点>100</満点></R_テスト設定>
<R_テスト設定 テストコード="B1" 教科コード="60"><テストコード>B1</テストコード><教科コード>60</教科コード><満点>50</満点></R_テスト設定>
<R_テスト設定 テストコード="C1" 教科コード="-1"><テストコード>C1</テストコード><教科コード>-1</教科コード><満点>10</満点></R_テスト設定>
</T_テスト設定>
<T_画面設定値>
<R_画面設定値 ID="0"><ID>0</ID><設定値>class</設定値></R_画面設定値>
</T_画面設定値>
<T_クラス設定>
<R_クラス設定><学年>3</学年><組>1</組><担任氏名>担任 太郎</担任氏名></R_クラス設定>
</T_クラス設定>
</クラス>)"_qs;

// The first row repeats 担当教科コード, with 10 and 20, so readers of this field must cope with more than
// one element.
const QString kMiniClassXml =
    uR"(<クラス>
<T_クラス情報>
<R_クラス情報 ID="0" 担任氏名="担任 太郎"><学年>3</学年><組>1</組><担任氏名>担任 太郎</担任氏名><パスワード/><秘密の質問コード/><秘密の答え/><クラスDBパス/><ID>0</ID><担当教科コード>10</担当教科コード><担当教科コード>20</担当教科コード></R_クラス情報>
<R_クラス情報 ID="3" 担任氏名="音楽 花子"><学年>3</学年><組>1</組><担任氏名>音楽 花子</担任氏名><パスワード/><秘密の質問コード/><秘密の答え/><クラスDBパス/><ID>3</ID><担当教科コード>60</担当教科コード></R_クラス情報>
</T_クラス情報>
</クラス>)"_qs;

// Uses the codes 60 and -1 like the class document but with other values, 20 and 5 instead of 50
// and 10, so a test can tell which file a value came from.
const QString kSpecialClassXml =
    uR"(<クラス>
<T_テスト設定>
<R_テスト設定 テストコード="S1" 教科コード="60"><テストコード>S1</テストコード><教科コード>60</教科コード><満点>20</満点></R_テスト設定>
<R_テスト設定 テストコード="S2" 教科コード="-1"><テストコード>S2</テストコード><教科コード>-1</教科コード><満点>5</満点></R_テスト設定>
</T_テスト設定>
<T_画面設定値>
<R_画面設定値 ID="0"><ID>0</ID><設定値>music</設定値></R_画面設定値>
</T_画面設定値>
</クラス>)"_qs;

// Copies the code units as they lie in memory, which matches the mark only on a little-endian
// machine. Two characters give 2 + 4 = 6 bytes.
QByteArray utf16Document(const QString& text) {
    return QByteArray("\xFF\xFE") +
           QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * qsizetype(sizeof(char16_t)));
}

// Text without the mark gives an empty string. An odd last byte is dropped: 7 bytes give (7 - 2) /
// 2 = 2 code units.
QString fromUtf16Document(const QByteArray& bytes) {
    if (!bytes.startsWith("\xFF\xFE")) {
        return {};
    }
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
}

// The paths are redirected before the settings are loaded, and the store is reset last, when
// everything it may read is in place.
void StoreTest::SetUp() {
    qputenv("XDG_DATA_HOME", QFile::encodeName(appDataFolder()));
    platform::fs::overrideProgramFolder(m_program.path());
    common::runMode() = common::RunMode{};
    QDir().mkpath(dataFolder());
    QDir().mkpath(appDataFolder());
    configure(false);
    common::GetConfig().setSpecialTeacherMode(false);
    common::GetConfig().SetSpecialTeacherName({});
    store::resetStoreState();
}

// The program folder override is lifted before the final load, so the settings no longer come from
// the test's folder.
void StoreTest::TearDown() {
    store::resetStoreState();
    common::GetConfig().setSpecialTeacherMode(false);
    common::GetConfig().SetSpecialTeacherName({});
    platform::fs::overrideProgramFolder({});
    common::runMode() = common::RunMode{};
    common::GetConfig().Load();
}

// DATA_FILE_PATH names the parent of dataFolder(), not that folder itself.
void StoreTest::configure(bool localCopies) {
    m_program.write(u"config.ini"_qs, "[FILE_PATH]\nDATA_FILE_PATH=" + m_program.file(u"data"_qs).toUtf8() +
                                          "\nNORMAL_FLG=" + (localCopies ? "1" : "0") +
                                          "\n[ARCHIVE]\nPASSWORD=" + kTestPassword.toUtf8() + "\n");
    common::GetConfig().Load();
}

// Adds one document per archiver call, each staged in the source folder first. It returns void
// because the assertion needs that; a failure ends this function but not its caller.
void StoreTest::writeArchive(const QString& archive, const std::map<QString, QString>& documents) {
    const QString source = m_program.file(u"source"_qs);
    QDir().mkpath(source);
    for (const auto& [name, text] : documents) {
        m_program.write(u"source/"_qs + name, utf16Document(text));
        ASSERT_TRUE(platform::archive::RunArchiver(name, true, archive, source, std::nullopt, kTestPassword))
            << name.toStdString();
    }
}

QString StoreTest::writeClassArchive(const QString& name) {
    const QString path = archive(name);
    writeArchive(path, {{u"class.xml"_qs, kClassXml},
                        {u"mini_class.xml"_qs, kMiniClassXml},
                        {u"class_s_3.xml"_qs, kSpecialClassXml},
                        {u"CommonXML.xml"_qs,
                         u"<共通><T_DBコード><R_DBコード><コード>11</コード></R_DBコード></T_DBコード></共通>"_qs}});
    return path;
}

QString StoreTest::readEntry(const QString& archive, const QString& name) {
    const QString out = m_program.file(u"check"_qs);
    // Emptied first, so that a copy from an earlier call cannot pass for the present entry.
    QDir(out).removeRecursively();
    QDir().mkpath(out);
    if (!platform::archive::RunArchiver(name, false, archive, out, std::nullopt, kTestPassword)) {
        return {};
    }
    return fromUtf16Document(readFile(out + u'/' + name));
}

// A missing file and an empty one both give an empty array.
QByteArray StoreTest::readFile(const QString& path) const {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace tests
