/*
 * Runs the archiver's commands on real archives in a temporary folder and looks at what they leave
 * there. Most tests go through the fixture's add and extract, which keep sources under src and
 * results under out and share one password. Where the stored form matters, the raw zip records are
 * compared before and after, or a separate command-line tool writes the archive to be read and
 * reads the one that was written. The library can be overridden for a test, and the teardown
 * clears that again.
 */
#include "platform/archive/ArchiveCommands.h"
#include "platform/archive/ArchiverApi.h"
#include "platform/archive/ArchiverLibrary.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ZipRecords.h"
#include "tests/support/ZipTool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <array>

#include <gtest/gtest.h>

using namespace platform::archive;

namespace {

// The space means the password has to be quoted on a command line; left bare it would be split in
// two.
const QString kPassword = u"pass word_1"_qs;

// The file time of a file's last write, with its full resolution.
FileTime fileTimeOf(const QString& path) {
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    // Moves the start from 1970 to 1601, 11644473600 seconds earlier, and counts in steps of 100
    // ns. A write 1 s and 250 ns after the start of 1970 gives 116444736010000000 + 2; the last 50
    // ns are dropped.
    return (static_cast<FileTime>(st.st_mtim.tv_sec) + 11644473600ULL) * 10000000ULL + st.st_mtim.tv_nsec / 100;
}

class ArchiveTest : public testing::Test {
protected:
    // Runs after a failed ASSERT too, so a library set by one test doesn't carry over into the
    // next.
    void TearDown() override { overrideArchiverLibrary({}); }

    // Adds a file of that content from the source folder to the archive.
    bool add(const QString& archive, const QString& name, const QByteArray& content,
             const std::optional<QString>& rollBack = std::nullopt) {
        // The source file is written before the archiver runs and stays in src afterwards, so a
        // test can read its write time or add it again.
        m_dir.write(u"src/"_qs + name, content);
        return RunArchiver(name, true, archive, m_dir.file(u"src"_qs), rollBack, kPassword);
    }
    QByteArray extract(const QString& archive, const QString& name) {
        QDir().mkpath(m_dir.file(u"out"_qs));
        // Without this, a file from an earlier extraction could be read back as the result of this
        // one.
        QFile::remove(m_dir.file(u"out/"_qs + name));
        if (!RunArchiver(name, false, archive, m_dir.file(u"out"_qs), std::nullopt, kPassword)) {
            // A marker in place of an optional, so that callers compare one value; no test may use
            // this text as the content of an entry.
            return "<failed>";
        }
        return m_dir.read(u"out/"_qs + name);
    }
    void SetUp() override { QDir().mkpath(m_dir.file(u"src"_qs)); }

    tests::TempFolder m_dir;
};

TEST_F(ArchiveTest, CommandsHaveTheirForms) {
    // Extraction takes the folder and the name as separate switches, and -aoa overwrites files
    // that are already there. Paths are quoted whether or not they hold a space, while a password
    // without one stays bare.
    EXPECT_EQ(BuildArchiverCommand(u"/d/c 1.zip"_qs, u"/t/x"_qs, u"class.xml"_qs, false, u"pw"_qs),
              QByteArray("e \"/d/c 1.zip\" -ppw -aoa -hide -o\"/t/x\" -ir!\"class.xml\""));
    // An add joins folder and name into one quoted path: /t/x and class.xml become /t/x/class.xml.
    EXPECT_EQ(BuildArchiverCommand(u"/d/c.zip"_qs, u"/t/x"_qs, u"class.xml"_qs, true, u"pw"_qs),
              QByteArray("a -tzip \"/d/c.zip\" -ppw -hide \"/t/x/class.xml\" -mx=1 -mfb=16"));
    // An empty archive path or folder gives no command at all, rather than one with an empty pair
    // of quotes.
    EXPECT_FALSE(BuildArchiverCommand({}, u"/t"_qs, u"a.xml"_qs, false, u"pw"_qs));
    EXPECT_FALSE(BuildArchiverCommand(u"/d/c.zip"_qs, {}, u"a.xml"_qs, false, u"pw"_qs));
    // A double quote would end the quoted path and let the rest be read as switches.
    EXPECT_FALSE(BuildArchiverCommand(u"/d/c\" -o\"/etc.zip"_qs, u"/t"_qs, u"a.xml"_qs, false, u"pw"_qs));
    // The name of the entry is held to the same rule as the paths, since it ends up inside quotes
    // as well.
    EXPECT_FALSE(BuildArchiverCommand(u"/d/c.zip"_qs, u"/t"_qs, u"a\".xml"_qs, true, u"pw"_qs));
    // The check of a whole archive writes nothing, so it names no folder.
    EXPECT_EQ(BuildArchiverTestCommand(u"/d/c 1.zip"_qs, u"p w"_qs), QByteArray("t \"/d/c 1.zip\" -p\"p w\""));
    EXPECT_FALSE(BuildArchiverTestCommand({}, u"pw"_qs));
    EXPECT_FALSE(BuildArchiverTestCommand(u"/d/c\" -o\"/etc.zip"_qs, u"pw"_qs));
}

TEST_F(ArchiveTest, AddedEntriesComeBackWithTheirWriteTime) {
    const QString archive = m_dir.file(u"data/c 1.zip"_qs);
    QDir().mkpath(m_dir.file(u"data"_qs));
    ASSERT_TRUE(add(archive, u"class.xml"_qs, "first"));
    // Carries the full resolution of 100 ns. A zip's DOS time moves in steps of 2 seconds, so the
    // comparison below fails if that is all the archive keeps.
    const FileTime written = fileTimeOf(m_dir.file(u"src/class.xml"_qs));
    ASSERT_TRUE(add(archive, u"mini_class.xml"_qs, "mini"));
    EXPECT_TRUE(IsZipComplete(archive));

    EXPECT_EQ(extract(archive, u"class.xml"_qs), QByteArray("first"));
    EXPECT_EQ(extract(archive, u"mini_class.xml"_qs), QByteArray("mini"));
    EXPECT_EQ(GetArchiveEntryTime(u"class.xml"_qs, archive, kPassword), written);

    // A second add replaces the entry and stamps the new file's time.
    ASSERT_TRUE(add(archive, u"class.xml"_qs, "second"));
    EXPECT_EQ(extract(archive, u"class.xml"_qs), QByteArray("second"));
    EXPECT_EQ(GetArchiveEntryTime(u"class.xml"_qs, archive, kPassword), fileTimeOf(m_dir.file(u"src/class.xml"_qs)));
    // Two records after three adds show that the second class.xml took the place of the first; an
    // appended duplicate would make it three.
    EXPECT_EQ(tests::readZipRecords(m_dir.read(u"data/c 1.zip"_qs)).size(), 2u);

    // A name that isn't in the archive and an archive that doesn't exist both give an empty
    // result.
    EXPECT_FALSE(GetArchiveEntryTime(u"absent.xml"_qs, archive, kPassword));
    EXPECT_FALSE(GetArchiveEntryTime(u"class.xml"_qs, m_dir.file(u"none.zip"_qs), kPassword));
    EXPECT_EQ(extract(archive, u"absent.xml"_qs), QByteArray("<failed>"));
}

// A document of the class's kind: markup repeated around varied numbers, so that a stronger level packs it
// noticeably smaller.
QByteArray scoreDocument() {
    QString text = u"<クラス><T_単元別得点>"_qs;
    // The numbers follow from the row alone, so each call returns the same bytes. Row 46 gives
    // pupil 46 % 45 + 1 = 2, test 46 / 45 = 1 and score 46 * 7919 % 101 = 68.
    for (int row = 0; row < 4000; ++row) {
        text += QStringLiteral(
                    "<R_単元別得点><児童管理番号>%1</児童管理番号><テストコード>T%2</テストコード>"
                    "<得点>%3</得点></R_単元別得点>")
                    .arg(row % 45 + 1)
                    .arg(row / 45)
                    .arg((row * 7919) % 101);
    }
    text += u"</T_単元別得点></クラス>"_qs;
    // The bytes are UTF-16 in the machine's own order without a byte order mark, two for each code
    // unit. The constructor copies them, so the result outlives the local string.
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

TEST_F(ArchiveTest, EveryAddIsPackedAtTheLevelAskedFor) {
    const auto library = ArchiverLibrary::load();
    ASSERT_TRUE(library);
    // The library is called directly because the command that RunArchiver would send has its level
    // fixed at 1, and this test needs to choose it.
    const auto run = library->entry<ArchiverRunFn>(kRunEntry);
    ASSERT_TRUE(run);
    m_dir.write(u"src/class.xml"_qs, scoreDocument());
    // The packed size of the entry after adding the document at that level.
    const auto addAt = [&](const QString& archive, int level) -> qsizetype {
        const QByteArray command = "a -tzip \"" + QFile::encodeName(archive) + "\" -p\"" + kPassword.toUtf8() + "\"" +
                                   " -hide \"" + QFile::encodeName(m_dir.file(u"src/class.xml"_qs)) +
                                   "\" -mx=" + QByteArray::number(level);
        // Zeroed, so that printing it after a failure stops at a terminator even if the library
        // wrote nothing.
        std::array<char, kOutputBufferSize> output{};
        if (run(nullptr, command.constData(), output.data(), kOutputBufferSize) != 0) {
            ADD_FAILURE() << output.data();
            // Marks a failed add and can't be mistaken for a packed size. ADD_FAILURE records the
            // error and carries on, as an ASSERT can't be used in a lambda that returns a value.
            return -1;
        }
        // Reads by file name alone, which works because the archives of this test lie directly in
        // the temporary folder.
        const auto records = tests::readZipRecords(m_dir.read(QFileInfo(archive).fileName()));
        const tests::ZipRecord* entry = tests::findZipRecord(records, u"class.xml"_qs);
        return entry ? entry->data.size() : -1;
    };
    const qsizetype new1 = addAt(m_dir.file(u"new1.zip"_qs), 1);
    const qsizetype new9 = addAt(m_dir.file(u"new9.zip"_qs), 9);
    // Guards the next comparison: with new9 at -1 the limit would be -1 + 0, and any packed new1
    // would pass.
    ASSERT_GT(new9, 0);
    // Level 1 must come out more than a tenth larger: against 50,000 bytes at level 9 it has to
    // exceed 55,000. A library that ignored the level would give equal sizes and fail here.
    EXPECT_GT(new1, new9 + new9 / 10);
    // A replaced entry is packed anew at the level of its add, whichever level packed it before.
    EXPECT_EQ(addAt(m_dir.file(u"new9.zip"_qs), 1), new1);
    // Exact sizes can be compared although the encryption starts from random bytes: the same input
    // at the same level packs to the same length, and zip's AES encryption adds a fixed number of
    // bytes to it.
    EXPECT_EQ(addAt(m_dir.file(u"new1.zip"_qs), 9), new9);
    EXPECT_EQ(extract(m_dir.file(u"new1.zip"_qs), u"class.xml"_qs), scoreDocument());
}

TEST_F(ArchiveTest, ExtractionRefusesAWrongPassword) {
    const QString archive = m_dir.file(u"c.zip"_qs);
    ASSERT_TRUE(add(archive, u"class.xml"_qs, "secret"));
    QDir().mkpath(m_dir.file(u"out"_qs));
    EXPECT_FALSE(RunArchiver(u"class.xml"_qs, false, archive, m_dir.file(u"out"_qs), std::nullopt, u"other"_qs));
    // A wrong password can show itself after bytes have already been produced, so the test also
    // asks that no file is left under the entry's name.
    EXPECT_FALSE(QFileInfo::exists(m_dir.file(u"out/class.xml"_qs)));
}

TEST_F(ArchiveTest, ReplacingAnEntryKeepsEveryOtherByteForByte) {
    // Without the tool the test fails rather than being skipped, so a machine that lacks it can't
    // report a pass.
    ASSERT_FALSE(tests::zipToolPath().isEmpty());
    // An archive of the old kind: written by the command-line tool with its default (traditional) encryption.
    m_dir.write(u"old/CommonXML.xml"_qs, QByteArray(3000, 'c'));
    m_dir.write(u"old/class.xml"_qs, "old class");
    m_dir.write(u"old/mini_class.xml"_qs, QByteArray(500, 'm'));
    const QString archive = m_dir.file(u"old.zip"_qs);
    // The tool runs inside the old folder and is given bare names, so the entries are stored
    // without a folder part and match the name added later.
    ASSERT_EQ(tests::runZipTool({u"a"_qs, u"-tzip"_qs, u"-p"_qs + kPassword, archive, u"CommonXML.xml"_qs,
                                 u"class.xml"_qs, u"mini_class.xml"_qs},
                                m_dir.file(u"old"_qs))
                  .exitCode,
              0);
    const auto before = tests::readZipRecords(m_dir.read(u"old.zip"_qs));
    ASSERT_EQ(before.size(), 3u);

    ASSERT_TRUE(add(archive, u"class.xml"_qs, "new class"));
    const auto after = tests::readZipRecords(m_dir.read(u"old.zip"_qs));
    ASSERT_EQ(after.size(), 3u);
    for (const QString& name : {u"CommonXML.xml"_qs, u"mini_class.xml"_qs}) {
        const auto* b = tests::findZipRecord(before, name);
        const auto* a = tests::findZipRecord(after, name);
        ASSERT_TRUE(a && b) << name.toStdString();
        // The local record takes in the encrypted data. An entry that was unpacked and encrypted
        // again would start from new random bytes and differ here, even with the same content.
        EXPECT_EQ(a->localRecord, b->localRecord) << name.toStdString();
    }
    EXPECT_EQ(extract(archive, u"mini_class.xml"_qs), QByteArray(500, 'm'));
    EXPECT_EQ(extract(archive, u"class.xml"_qs), QByteArray("new class"));

    // The tool reads the result, with the new entry encrypted with AES-256.
    const tests::ToolResult listing = tests::runZipTool({u"l"_qs, u"-slt"_qs, u"-p"_qs + kPassword, archive});
    EXPECT_EQ(listing.exitCode, 0);
    // The tool's own entries use the traditional encryption, so a mention of AES-256 can come from
    // the replaced entry alone.
    EXPECT_TRUE(listing.output.contains(u"AES-256"_qs)) << listing.output.toStdString();
    EXPECT_EQ(tests::runZipTool({u"t"_qs, u"-p"_qs + kPassword, archive}).exitCode, 0);
}

TEST_F(ArchiveTest, ADamagedEntryIsRefused) {
    const QString archive = m_dir.file(u"c.zip"_qs);
    ASSERT_TRUE(add(archive, u"class.xml"_qs, QByteArray(5000, 'x') + "end"));
    QByteArray bytes = m_dir.read(u"c.zip"_qs);
    const auto records = tests::readZipRecords(bytes);
    ASSERT_EQ(records.size(), 1u);
    // Finds the packed data in the archive and goes to its middle: data of 60 bytes starting at 40
    // gives 70. The headers stay whole, so the entry is still found and the damage shows while its
    // data is read.
    const qsizetype at = bytes.indexOf(records[0].data) + records[0].data.size() / 2;
    bytes[at] = static_cast<char>(bytes[at] ^ 0x01);
    m_dir.write(u"c.zip"_qs, bytes);
    EXPECT_EQ(extract(archive, u"class.xml"_qs), QByteArray("<failed>"));
    EXPECT_FALSE(QFileInfo::exists(m_dir.file(u"out/class.xml"_qs)));
    // Looks at the whole folder, so a partial file under some other name, hidden or not, would be
    // noticed too.
    EXPECT_EQ(QDir(m_dir.file(u"out"_qs)).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(ArchiveTest, AFailedAddPutsTheRollBackCopyBack) {
    const QString archive = m_dir.file(u"c.zip"_qs);
    ASSERT_TRUE(add(archive, u"class.xml"_qs, "kept"));
    const QByteArray before = m_dir.read(u"c.zip"_qs);
    const QString rollBack = m_dir.file(u"recover_c.zip"_qs);

    // The file to add is missing: the archiver fails and the archive is as it was.
    EXPECT_FALSE(RunArchiver(u"missing.xml"_qs, true, archive, m_dir.file(u"src"_qs), rollBack, kPassword));
    // The whole archive is compared byte for byte, which is stronger than extracting the entry
    // again.
    EXPECT_EQ(m_dir.read(u"c.zip"_qs), before);
    // The copy is gone after a failed add just as after a good one, so a later run finds no stale
    // copy.
    EXPECT_FALSE(QFileInfo::exists(rollBack));

    // A roll-back copy that cannot be written stops the add before the archiver runs.
    m_dir.write(u"src/class.xml"_qs, "changed");
    // The source file exists this time, so the folder that can't be written to is the one thing
    // that stops this add.
    EXPECT_FALSE(RunArchiver(u"class.xml"_qs, true, archive, m_dir.file(u"src"_qs),
                             m_dir.file(u"no/such/folder/recover_c.zip"_qs), kPassword));
    EXPECT_EQ(m_dir.read(u"c.zip"_qs), before);

    // A good add consumes the roll-back copy.
    EXPECT_TRUE(RunArchiver(u"class.xml"_qs, true, archive, m_dir.file(u"src"_qs), rollBack, kPassword));
    EXPECT_FALSE(QFileInfo::exists(rollBack));
}

TEST_F(ArchiveTest, CompletenessTest) {
    ASSERT_TRUE(add(m_dir.file(u"good.zip"_qs), u"a.xml"_qs, QByteArray(1000, 'a')));
    const QByteArray good = m_dir.read(u"good.zip"_qs);
    QByteArray withComment = good;
    // The end record closes with a two-byte comment length, low byte first, so setting the byte
    // before the last turns a length of 0 into 3 and matches the text appended next.
    withComment[withComment.size() - 2] = 3;  // comment length 3
    withComment += "abc";
    // Complete here means that the file ends with an end record without a comment. A zip with a
    // proper comment is therefore refused, as is one with a stray byte behind it. The end record
    // takes 22 bytes, so the last 21 of a good file fall one short.
    const struct {
        const char* name;
        QByteArray bytes;
        bool complete;
    } cases[] = {
        {"good", good, true},
        {"with comment", withComment, false},
        {"truncated", good.left(good.size() - 1), false},
        {"trailing bytes", good + "x", false},
        {"shorter than a record", good.right(21), false},
        {"empty", QByteArray(), false},
    };
    for (const auto& c : cases) {
        const QString path = m_dir.write(QString::fromLatin1(c.name) + u".bin"_qs, c.bytes);
        EXPECT_EQ(IsZipComplete(path), c.complete) << c.name;
    }
    EXPECT_FALSE(IsZipComplete(m_dir.file(u"missing.zip"_qs)));
}

TEST_F(ArchiveTest, AMissingLibraryOrEntryPointFailsEveryOperation) {
    const QString archive = m_dir.file(u"c.zip"_qs);
    ASSERT_TRUE(add(archive, u"class.xml"_qs, "x"));
    const QByteArray before = m_dir.read(u"c.zip"_qs);
    // Two ways to fail: the first library doesn't exist, and the second is the system's math
    // library, which loads but has none of the archiver's entry points.
    for (const QString& library : {m_dir.file(u"libnothing.so"_qs), u"libm.so.6"_qs}) {
        overrideArchiverLibrary(library);
        EXPECT_FALSE(add(archive, u"class.xml"_qs, "y")) << library.toStdString();
        EXPECT_FALSE(GetArchiveEntryTime(u"class.xml"_qs, archive, kPassword)) << library.toStdString();
        QDir().mkpath(m_dir.file(u"out"_qs));
        EXPECT_FALSE(RunArchiver(u"class.xml"_qs, false, archive, m_dir.file(u"out"_qs), std::nullopt, kPassword));
    }
    // Compared after both libraries were tried, so a change made by either of the failed adds
    // would show.
    EXPECT_EQ(m_dir.read(u"c.zip"_qs), before);
}

TEST_F(ArchiveTest, ToolArchivesAreReadAndOursAreReadByTheTool) {
    ASSERT_FALSE(tests::zipToolPath().isEmpty());
    m_dir.write(u"tool/class.xml"_qs, "from the tool");
    const QString toolArchive = m_dir.file(u"tool.zip"_qs);
    ASSERT_EQ(tests::runZipTool({u"a"_qs, u"-tzip"_qs, u"-p"_qs + kPassword, toolArchive, u"class.xml"_qs},
                                m_dir.file(u"tool"_qs))
                  .exitCode,
              0);
    EXPECT_EQ(extract(toolArchive, u"class.xml"_qs), QByteArray("from the tool"));
    // The tool keeps the write time in the NTFS field, to the 100 ns.
    EXPECT_EQ(GetArchiveEntryTime(u"class.xml"_qs, toolArchive, kPassword),
              fileTimeOf(m_dir.file(u"tool/class.xml"_qs)));

    // AES entries of the tool too, which leave their CRC empty.
    m_dir.write(u"tool/big.xml"_qs, QByteArray(100000, 'b'));
    // Holds a small and a large entry, so that reading is tested on content of a few bytes as well
    // as on 100,000.
    const QString aes = m_dir.file(u"aes.zip"_qs);
    ASSERT_EQ(tests::runZipTool(
                  {u"a"_qs, u"-tzip"_qs, u"-p"_qs + kPassword, u"-mem=AES256"_qs, aes, u"class.xml"_qs, u"big.xml"_qs},
                  m_dir.file(u"tool"_qs))
                  .exitCode,
              0);
    EXPECT_EQ(extract(aes, u"class.xml"_qs), QByteArray("from the tool"));
    EXPECT_EQ(extract(aes, u"big.xml"_qs), QByteArray(100000, 'b'));

    const QString ours = m_dir.file(u"ours.zip"_qs);
    ASSERT_TRUE(add(ours, u"class.xml"_qs, "from us"));
    QDir().mkpath(m_dir.file(u"x"_qs));
    const tests::ToolResult extracted =
        tests::runZipTool({u"x"_qs, u"-p"_qs + kPassword, u"-o"_qs + m_dir.file(u"x"_qs), ours});
    EXPECT_EQ(extracted.exitCode, 0) << extracted.output.toStdString();
    EXPECT_EQ(m_dir.read(u"x/class.xml"_qs), QByteArray("from us"));
    // The tool must fail with another password; otherwise the good extraction above would also
    // pass for an entry stored without encryption.
    EXPECT_NE(tests::runZipTool({u"t"_qs, u"-pwrong"_qs, ours}).exitCode, 0);
}

}  // namespace
