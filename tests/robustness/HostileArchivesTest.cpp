// Archives a teacher brings, damaged and crafted: an output format loaded into the Format folder and listed as the
// format dialog does it, the class archive at login, and a class restored from a backup on the file settings page.
// Each case runs in a child process with bounded memory and time; it must be refused or read, with at most one
// message to the teacher. A refused case leaves nothing behind (no format in the folder, the class archive as it
// was), and a read one is whole (the loaded format is listed, the class holds the backup's document). A case that
// breaks one of these rules throws in its child, and is told as "threw".

#include "accounts/ClassArchiveCheck.h"
#include "accounts/ClassSettingAccess.h"
#include "accounts/classpages/ClassBackupRestore.h"
#include "classdata/SecretChecks.h"
#include "common/CConfig.h"
#include "platform/archive/ArchiveCommands.h"
#include "platform/xml/Dom.h"
#include "store/StoreState.h"
#include "support/FormatArchives.h"
#include "tests/classdata/FixtureClass.h"
#include "tests/robustness/ChildRun.h"
#include "tests/robustness/Mutations.h"
#include "tests/support/CraftedZips.h"
#include "tests/support/NoticeRecorder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <iostream>
#include <map>
#include <set>
#include <stdexcept>

namespace hostile_archives {

const QString kClass = u"class.xml"_qs;
const QString kClassList = u"mini_class.xml"_qs;
const QString kCommon = u"CommonXML.xml"_qs;
const QString kFormatDocument = u"BaseReportXML.xml"_qs;
const QString kClassCode = u"<共通><T_DBコード><R_DBコード><コード>11</コード></R_DBコード></T_DBコード></共通>"_qs;
const QString kFormatCode = u"<共通><T_DBコード><R_DBコード><コード>15</コード></R_DBコード></T_DBコード></共通>"_qs;
// A board's format: the sheet row the list names it by, two cells and their borders.
const QString kFormat =
    uR"(<帳票>
<T_帳票情報><R_帳票情報 学年="5" シート番号="1"><学年>5</学年><シート番号>1</シート番号><帳票名>配布の書式</帳票名><最大列数>3</最大列数><最大行数>4</最大行数></R_帳票情報></T_帳票情報>
<T_セル情報><R_セル情報 学年="5" シート番号="1" 行="1" 列="1"><学年>5</学年><行>1</行><列>1</列><文字列>$タイトル$</文字列></R_セル情報><R_セル情報 学年="5" シート番号="1" 行="2" 列="1"><学年>5</学年><行>2</行><列>1</列><文字列>$氏名$</文字列></R_セル情報></T_セル情報>
<T_罫線情報><R_罫線情報 学年="5" シート番号="1" 行="1" 列="1" 罫線位置="1"><スタイル>1</スタイル><罫線幅>2</罫線幅><罫線色>0</罫線色></R_罫線情報></T_罫線情報>
</帳票>)"_qs;
const QString kPassword = u"pass1"_qs;

constexpr int kMutatedCases = 150;
// An entry of a few MB that inflates to 3 GiB: far past every bound and every memory a child may take.
constexpr quint32 kInflated = 3U * 1024 * 1024 * 1024;

// A rule a case broke; its child reports it as a throw.
struct Broken : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void require(bool kept, const char* rule) {
    if (!kept) {
        throw Broken(rule);
    }
}

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size(),
            "the case's file could not be written");
}

// The document of that name as an extraction takes it, parsed and written out again; empty when there is none.
QString documentOf(const QString& archive, const QString& name) {
    const QTemporaryDir folder;
    if (!platform::archive::RunArchiver(name, false, archive, folder.path(), std::nullopt,
                                        common::GetConfig().archivePassword())) {
        return {};
    }
    auto document = platform::xml::Document::create();
    const QString text = tests::fromUtf16Document(bytesOf(folder.filePath(name)));
    return document->loadXml(text) ? tests::fromUtf16Document(document->toUtf16()) : QString();
}

struct HostileCopies {
    std::vector<QByteArray> copies;
    // The copies with an entry of 3 GiB, which no reader can take.
    std::set<size_t> inflating;
};

// Hostile copies of an archive of the documents (UTF-16 texts by name): seeded damage to the archive's bytes (two
// cases of three) or to one document's text, packed again (one of three); then for each document an entry that
// inflates to 3 GiB declaring so and declaring its own small size, the document only in a folder or behind a climb,
// and the document twice: before a 3 GiB twin, after one, and after a damaged one; and the document inflating to
// 3 GiB behind a damaged entry of another name.
HostileCopies hostileCopies(const QByteArray& archive, const std::map<QString, QString>& documents, quint64 seed) {
    const auto entries = [&](const QString& replaced, std::vector<tests::CraftedEntry> instead) {
        std::vector<tests::CraftedEntry> out;
        for (const auto& [name, text] : documents) {
            if (name != replaced) {
                out.push_back(tests::deflatedEntry(name, tests::utf16Document(text)));
            } else {
                out.insert(out.end(), instead.begin(), instead.end());
            }
        }
        return tests::craftZip(out);
    };
    HostileCopies out;
    std::vector<QByteArray>& copies = out.copies;
    const auto inflatingCopy = [&](const QByteArray& copy) {
        out.inflating.insert(copies.size());
        copies.push_back(copy);
    };
    tests::Mutations mutations(seed);
    for (int i = 0; i < kMutatedCases; ++i) {
        if (i % 3 != 2) {
            copies.push_back(mutations.next(archive));
            continue;
        }
        auto chosen = documents.begin();
        std::advance(chosen, (i / 3) % static_cast<int>(documents.size()));
        copies.push_back(entries(
            chosen->first,
            {tests::deflatedEntry(chosen->first, tests::utf16Document(mutations.nextDocument(chosen->second)))}));
    }
    for (const auto& [name, text] : documents) {
        const tests::CraftedEntry good = tests::deflatedEntry(name, tests::utf16Document(text));
        tests::CraftedEntry damaged = good;
        damaged.crc ^= 1;
        const tests::CraftedEntry inflating = tests::inflatingEntry(name, kInflated);
        inflatingCopy(entries(name, {inflating}));
        inflatingCopy(entries(name, {tests::inflatingEntry(name, kInflated, good.declaredSize)}));
        for (const QString& folder : {u"sub/"_qs, u"../../"_qs}) {
            tests::CraftedEntry nested = good;
            nested.name = folder + name;
            copies.push_back(entries(name, {nested}));
        }
        inflatingCopy(entries(name, {good, inflating}));
        inflatingCopy(entries(name, {inflating, good}));
        copies.push_back(entries(name, {damaged, good}));
        tests::CraftedEntry damagedOther = tests::deflatedEntry(u"控え.xml"_qs, tests::utf16Document(text));
        damagedOther.crc ^= 1;
        inflatingCopy(entries(name, {damagedOther, inflating}));
    }
    return out;
}

class HostileArchivesTest : public tests::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        m_classDocuments = {
            {kClass, tests::FixtureClassXml()}, {kClassList, tests::FixtureMiniClassXml()}, {kCommon, kClassCode}};
        m_classArchive = archive(u"class3_1.zip"_qs);
        writeArchive(m_classArchive, m_classDocuments);
        m_classBytes = readFile(m_classArchive);
        m_formatFolder = common::GetConfig().dataPaths().formatFolder;
        m_chosen = m_program.file(u"desktop/受け取った.zip"_qs);
        QDir().mkpath(m_program.file(u"desktop"_qs));
    }

    // Reads each input in a child and tells what the cases of one reader came to: each refused or read, both
    // outcomes met (the damage reaches past the first check, and not every copy is taken), and the time.
    // Reads each copy in a child and tells what the cases of one reader came to: each refused or read, every
    // inflating one refused, both outcomes met (the damage reaches past the first check, and not every copy is
    // taken), and the time.
    void expectRefusedOrRead(const char* reader, const HostileCopies& inputs,
                             const std::function<bool(const QByteArray&)>& read) {
        QElapsedTimer clock;
        clock.start();
        const std::vector<tests::ChildEnd> ends = tests::readEachInChild(inputs.copies, read);
        std::map<tests::ChildEnd, int> counts;
        for (size_t i = 0; i < ends.size(); ++i) {
            ++counts[ends[i]];
            if (inputs.inflating.contains(i)) {
                EXPECT_EQ(ends[i], tests::ChildEnd::Refused)
                    << reader << " inflating case " << i << ": " << tests::describe(ends[i]);
            } else {
                EXPECT_TRUE(ends[i] == tests::ChildEnd::Refused || ends[i] == tests::ChildEnd::Read)
                    << reader << " case " << i << ": " << tests::describe(ends[i]);
            }
        }
        EXPECT_GT(counts[tests::ChildEnd::Read], 0) << reader;
        EXPECT_GT(counts[tests::ChildEnd::Refused], 0) << reader;
        std::cout << reader << ": " << ends.size() << " cases (" << inputs.inflating.size() << " inflating), "
                  << counts[tests::ChildEnd::Read] << " read, " << counts[tests::ChildEnd::Refused] << " refused, "
                  << clock.elapsed() << " ms\n";
    }

    QStringList formatsInFolder() const { return QDir(m_formatFolder).entryList({u"format_0*.zip"_qs}, QDir::Files); }

    std::map<QString, QString> m_classDocuments;
    QString m_classArchive;
    QByteArray m_classBytes;
    QString m_formatFolder;
    QString m_chosen;
};

TEST_F(HostileArchivesTest, AFormatArchiveIsLoadedAndListedWholeOrNotAtAll) {
    const std::map<QString, QString> documents = {{kCommon, kFormatCode}, {kFormatDocument, kFormat}};
    const QString sound = archive(u"format_source.zip"_qs);
    writeArchive(sound, documents);
    ASSERT_EQ(support::LoadFormat(m_formatFolder, sound), support::LoadFormatResult::Loaded);
    ASSERT_EQ(support::ListFormats(m_formatFolder),
              (std::vector<support::FormatEntry>{{u"配布の書式"_qs, u"format_0001.zip"_qs}}));
    QFile::remove(m_formatFolder + u"format_0001.zip"_qs);

    expectRefusedOrRead("format archive", hostileCopies(readFile(sound), documents, 2019),
                        [&](const QByteArray& bytes) {
                            for (const QString& file : formatsInFolder()) {
                                QFile::remove(m_formatFolder + file);
                            }
                            store::resetStoreState();
                            writeBytes(m_chosen, bytes);
                            const tests::NoticeRecorder notices;
                            const support::LoadFormatResult result = support::LoadFormat(m_formatFolder, m_chosen);
                            const std::vector<support::FormatEntry> listed = support::ListFormats(m_formatFolder);
                            const bool loaded = result == support::LoadFormatResult::Loaded;
                            // The dialog tells every result but a load in a box of its own.
                            require(notices.notices().size() + (loaded ? 0 : 1) <= 1, "more than one message");
                            const QStringList inFolder = formatsInFolder();
                            if (loaded) {
                                require(inFolder.size() == 1 && listed.size() == 1 && listed[0].file == inFolder[0],
                                        "a loaded format is not listed");
                            } else {
                                require(inFolder.isEmpty() && listed.empty(), "a refused format entered the folder");
                            }
                            return loaded;
                        });
}

TEST_F(HostileArchivesTest, AClassArchiveAtLoginIsOpenedOrRefusedUntouched) {
    ASSERT_EQ(accounts::CheckClassArchive(m_classArchive), accounts::ClassArchiveCheck::Readable);
    ASSERT_TRUE(classdata::CheckClassPassword(m_classArchive, kPassword));

    expectRefusedOrRead("class archive at login", hostileCopies(m_classBytes, m_classDocuments, 401),
                        [&](const QByteArray& bytes) {
                            store::resetStoreState();
                            writeBytes(m_classArchive, bytes);
                            const tests::NoticeRecorder notices;
                            // As the login screen: the archive's check, then the class password.
                            const accounts::ClassArchiveCheck check = accounts::CheckClassArchive(m_classArchive);
                            const bool opened = check == accounts::ClassArchiveCheck::Readable &&
                                                classdata::CheckClassPassword(m_classArchive, kPassword);
                            // A refusal is told in a box of its own, as is a password the class does not take.
                            require(notices.notices().size() + (opened ? 0 : 1) <= 1, "more than one message");
                            if (!opened) {
                                require(readFile(m_classArchive) == bytes, "a refused class was written");
                            }
                            return opened;
                        });
}

TEST_F(HostileArchivesTest, AClassIsRestoredFromABackupWholeOrNotAtAll) {
    std::map<QString, QString> documents = m_classDocuments;
    documents[kClass].replace(u"担任 太郎"_qs, u"控え 花子"_qs);
    const QString sound = archive(u"backup_source.zip"_qs);
    writeArchive(sound, documents);
    accounts::BackupRestoreJob job;
    ASSERT_EQ(accounts::ReadClassSetting(m_classArchive, job.current), accounts::RowRead::Read);
    job.backup = m_program.file(u"desktop/backup.zip"_qs);
    job.classArchive = m_classArchive;
    ASSERT_TRUE(QFile::copy(sound, job.backup));
    const QString before = documentOf(m_classArchive, kClass);
    ASSERT_EQ(accounts::RestoreClassFromBackup(job).result, accounts::BackupRestoreResult::Done);
    ASSERT_EQ(documentOf(m_classArchive, kClass), documentOf(job.backup, kClass));
    ASSERT_NE(documentOf(m_classArchive, kClass), before);

    expectRefusedOrRead("class restored from a backup", hostileCopies(readFile(sound), documents, 1997),
                        [&](const QByteArray& bytes) {
                            store::resetStoreState();
                            writeBytes(m_classArchive, m_classBytes);
                            writeBytes(job.backup, bytes);
                            const tests::NoticeRecorder notices;
                            const accounts::BackupRestoreResult result = accounts::RestoreClassFromBackup(job).result;
                            // The page tells every result in a box of its own.
                            require(notices.notices().empty(), "more than one message");
                            const bool restored = result == accounts::BackupRestoreResult::Done ||
                                                  result == accounts::BackupRestoreResult::ClassListNotUpdated;
                            if (restored) {
                                require(documentOf(m_classArchive, kClass) == documentOf(job.backup, kClass),
                                        "the class holds less than the backup");
                            } else {
                                require(readFile(m_classArchive) == m_classBytes, "a refused backup was written");
                            }
                            return restored;
                        });
}

}  // namespace hostile_archives
