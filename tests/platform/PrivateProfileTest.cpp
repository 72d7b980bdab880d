/*
 * Checks the reading and writing of ini files against real files in temporary folders. Each test
 * writes bytes, opens a PrivateProfile on them, and compares what it answers with what is then on
 * disk. Successful writes must change the one key and nothing else; refused ones must leave the
 * file's bytes as they were, and several tests also check that the open object still gives its old
 * values. A fresh PrivateProfile on the same path shows what the next reader would find.
 */
#include "platform/ini/PrivateProfile.h"
#include "platform/text/Cp932.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempFolder.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using platform::ini::PrivateProfile;

namespace {

// Shared by the string and the integer test. The repeated key and the second section, whose name
// differs just in case, are there on purpose: tidying them away would empty the cases that rest on
// them.
const char kIni[] =
    "; settings\r\n"
    "[FILE_PATH]\r\n"
    "DATA_FILE_PATH = /srv/data  \r\n"
    "Normal_Flg=1\r\n"
    "garbage line without equals\r\n"
    "DATA_FILE_PATH=later duplicate\r\n"
    "[file_path]\r\n"
    "SECOND=only in the second section\r\n"
    "[COLOR]\r\n"
    "QUOTED=\"F0F0E0\"\r\n"
    "SINGLE='abc'\r\n"
    "LEADING=12abc\r\n"
    "LETTERS=abc\r\n"
    "EMPTY=\r\n"
    "NEGATIVE=-42\r\n"
    "BLANKS=  7 \r\n"
    "LONG=0123456789\r\n";

struct StringCase {
    const char* name;
    const char* section;
    const char* key;
    const char* expected;
    // Counts the closing NUL as a C buffer does, so a length of 5 leaves four characters: "0123"
    // of the value, "defa" of the default.
    int buffer = PrivateProfile::kDefaultBufferLength;
};

TEST(PrivateProfile, ReadsStringsWithTheProfileRules) {
    tests::TempFolder dir;
    const PrivateProfile ini(dir.write("a.ini", kIni));
    const StringCase cases[] = {
        {"value trimmed", "FILE_PATH", "DATA_FILE_PATH", "/srv/data"},
        {"names without case", "file_path", "normal_flg", "1"},
        {"first key wins", "FILE_PATH", "DATA_FILE_PATH", "/srv/data"},
        {"only the first section is searched", "FILE_PATH", "SECOND", "default"},
        {"double quotes dropped", "COLOR", "QUOTED", "F0F0E0"},
        {"single quotes dropped", "COLOR", "SINGLE", "abc"},
        {"garbage line is no key", "FILE_PATH", "garbage line without equals", "default"},
        {"missing key", "COLOR", "NOPE", "default"},
        {"missing section", "NOPE", "QUOTED", "default"},
        {"cut to the buffer", "COLOR", "LONG", "0123", 5},
        {"default cut too", "COLOR", "NOPE", "defa", 5},
        {"empty value", "COLOR", "EMPTY", ""},
    };
    for (const auto& c : cases) {
        // An empty value is an answer of its own and does not fall back to the default, unlike in
        // integer().
        EXPECT_EQ(ini.string(c.section, c.key, u"default"_qs, c.buffer), QString::fromUtf8(c.expected)) << c.name;
    }
}

TEST(PrivateProfile, ReadsIntegersFromLeadingDigits) {
    tests::TempFolder dir;
    const PrivateProfile ini(dir.write("a.ini", kIni));
    const struct {
        const char* key;
        // Text without leading digits reads as 0, while an empty value or a missing key gives the
        // default, 99. "12abc" stops at the first letter and gives 12.
        int expected;
    } cases[] = {{"LEADING", 12}, {"LETTERS", 0}, {"EMPTY", 99}, {"NEGATIVE", -42}, {"BLANKS", 7}, {"NOPE", 99}};
    for (const auto& c : cases) {
        EXPECT_EQ(ini.integer(u"COLOR"_qs, QString::fromLatin1(c.key), 99), c.expected) << c.key;
    }
}

TEST(PrivateProfile, MissingOrUnreadableFileGivesDefaults) {
    tests::TempFolder dir;
    const PrivateProfile missing(dir.file("none.ini"));
    EXPECT_FALSE(missing.exists());
    EXPECT_EQ(missing.string(u"A"_qs, u"B"_qs, u"d"_qs), u"d"_qs);
    EXPECT_EQ(missing.integer(u"A"_qs, u"B"_qs, 5), 5);

    const PrivateProfile folder(dir.path());  // a folder where the file should be
    EXPECT_EQ(folder.string(u"A"_qs, u"B"_qs, u"d"_qs), u"d"_qs);

    // The length is passed because the bytes start with a NUL, where a plain C string would end.
    const PrivateProfile binary(dir.write("junk.ini", QByteArray("\x00\xFF\xFE\x81[\x00=\x80\x01", 10)));
    EXPECT_EQ(binary.integer(u"A"_qs, u"B"_qs, 3), 3);
}

TEST(PrivateProfile, ReadsCp932AndKeepsItOnWrite) {
    tests::TempFolder dir;
    // Dereferenced without a check, as every character of this text has a CP932 form.
    const QByteArray cp932 = *platform::text::toCp932(u"[学校]\r\n名前=髙橋①～\r\n"_qs);
    const QString path = dir.write("sjis.ini", cp932);
    PrivateProfile ini(path);
    EXPECT_EQ(ini.encoding(), PrivateProfile::Encoding::Cp932);
    EXPECT_EQ(ini.string(u"学校"_qs, u"名前"_qs), u"髙橋①～"_qs);

    ASSERT_TRUE(ini.writeString(u"学校"_qs, u"組"_qs, u"２"_qs));
    // Comparing whole files shows that the old line was not re-encoded and that the new one took
    // the same encoding and CR LF ending.
    EXPECT_EQ(dir.read("sjis.ini"), *platform::text::toCp932(u"[学校]\r\n名前=髙橋①～\r\n組=２\r\n"_qs));
}

TEST(PrivateProfile, WriteKeepsEveryOtherLine) {
    tests::TempFolder dir;
    const QString path = dir.write("w.ini", "; top\n[A]\nkey=old\njunk\n\n[B]\nx=1\n");
    PrivateProfile ini(path);
    ASSERT_TRUE(ini.writeString(u"a"_qs, u"KEY"_qs, u"new"_qs));  // replaced in place, its spelling kept
    ASSERT_TRUE(ini.writeString(u"A"_qs, u"added"_qs, u"2"_qs));  // appended to its section
    ASSERT_TRUE(ini.writeString(u"C"_qs, u"y"_qs, u"3"_qs));      // a new section at the end
    // The added key goes after the section's last line but before the blank line that closes it,
    // and new lines end in LF as the rest of the file does.
    EXPECT_EQ(dir.read("w.ini"), QByteArray("; top\n[A]\nkey=new\njunk\nadded=2\n\n[B]\nx=1\n[C]\ny=3\n"));
    EXPECT_EQ(PrivateProfile(path).string(u"C"_qs, u"Y"_qs), u"3"_qs);
}

// A folder name may hold a line break: written as it is, its second line would start a section that, coming first,
// wins over the real one.
TEST(PrivateProfile, ALineBreakOrNulInANameOrValueIsRefused) {
    const QByteArray original = "[FILE_PATH]\nDATA_FILE_PATH=/srv/data\n[ARCHIVE]\nPASSWORD=real\n";
    const struct {
        const char* name;
        QString section;
        QString key;
        // Each text holds a character that would end a line or a string early. Written as it is,
        // the first would put a second [ARCHIVE] ahead of the real one, and a reader that searches
        // just the first would return "mine".
        QString value;
    } cases[] = {
        {"LF in the value", u"FILE_PATH"_qs, u"DATA_FILE_PATH"_qs, u"/home/t/x\n[ARCHIVE]\nPASSWORD=mine"_qs},
        {"CR in the value", u"FILE_PATH"_qs, u"DATA_FILE_PATH"_qs, u"/home/t/x\r[ARCHIVE]"_qs},
        {"NUL in the value", u"FILE_PATH"_qs, u"DATA_FILE_PATH"_qs, u"/home/t/x"_qs + QChar(0) + u"y"_qs},
        {"LF in the key", u"FILE_PATH"_qs, u"KEY\n[ARCHIVE]"_qs, u"1"_qs},
        {"CR LF in the section", u"ARCHIVE]\r\nPASSWORD=mine\r\n[X"_qs, u"KEY"_qs, u"1"_qs},
    };
    for (const auto& c : cases) {
        tests::TempFolder dir;
        const QString path = dir.write("config.ini", original);
        PrivateProfile ini(path);
        EXPECT_FALSE(ini.writeString(c.section, c.key, c.value)) << c.name;
        EXPECT_EQ(dir.read("config.ini"), original) << c.name;
        EXPECT_EQ(PrivateProfile(path).string(u"ARCHIVE"_qs, u"PASSWORD"_qs), u"real"_qs) << c.name;
        EXPECT_EQ(ini.string(u"FILE_PATH"_qs, u"DATA_FILE_PATH"_qs), u"/srv/data"_qs) << c.name << ": memory unchanged";
    }
}

TEST(PrivateProfile, AnOversizedFileIsNeitherReadNorReplaced) {
    tests::TempFolder dir;
    QByteArray bytes = "[FILE_PATH]\r\nDATA_FILE_PATH=/srv/data\r\n;";
    // The filler alone is as long as the bound, so the text before it carries the file over. The
    // ";" makes it a comment line, leaving size as the reason for the refusal.
    bytes.append(QByteArray(PrivateProfile::kMaxFileBytes, 'x'));
    const QString path = dir.write("big.ini", bytes);
    PrivateProfile ini(path);
    EXPECT_FALSE(ini.exists());
    EXPECT_EQ(ini.string(u"FILE_PATH"_qs, u"DATA_FILE_PATH"_qs, u"none"_qs), u"none"_qs);
    EXPECT_FALSE(ini.writeString(u"FILE_PATH"_qs, u"NORMAL_FLG"_qs, u"1"_qs));
    EXPECT_EQ(dir.read("big.ini"), bytes);
}

// The writer keeps the reader's bound: a key that would carry the file past it is not written, so that the next
// read still finds every key. A file read as CP932 grows when a value only UTF-8 holds turns it into UTF-8.
TEST(PrivateProfile, AWriteThatWouldCarryTheFilePastTheBoundIsRefused) {
    const QString longPath = u"/srv/"_qs + QString(200, u'a');
    struct Case {
        const char* name;
        QByteArray bytes;
        QString value;
    };
    const QByteArray head = "[FILE_PATH]\r\nDATA_FILE_PATH=/srv/data\r\n;";
    QByteArray cp932 = head;
    // 全 in CP932: two bytes a character, three in UTF-8.
    while (cp932.size() < PrivateProfile::kMaxFileBytes * 3 / 4) {
        cp932.append("\x91\x53");
    }
    const std::vector<Case> cases = {
        {"a long folder at the edge of the bound",
         head + QByteArray(PrivateProfile::kMaxFileBytes - head.size() - 100, 'x') + "\r\n", longPath},
        {"a CP932 file turned into UTF-8", cp932 + "\r\n", u"/srv/😀"_qs},
    };
    for (const Case& c : cases) {
        tests::TempFolder dir;
        ASSERT_LE(c.bytes.size(), PrivateProfile::kMaxFileBytes) << c.name;
        const QString path = dir.write("config.ini", c.bytes);
        PrivateProfile ini(path);
        ASSERT_TRUE(ini.exists()) << c.name;
        EXPECT_FALSE(ini.writeString(u"FILE_PATH"_qs, u"DATA_FILE_PATH"_qs, c.value)) << c.name;
        EXPECT_EQ(dir.read("config.ini"), c.bytes) << c.name;
        EXPECT_EQ(ini.string(u"FILE_PATH"_qs, u"DATA_FILE_PATH"_qs), u"/srv/data"_qs) << c.name << ": memory unchanged";
        EXPECT_EQ(PrivateProfile(path).string(u"FILE_PATH"_qs, u"DATA_FILE_PATH"_qs), u"/srv/data"_qs) << c.name;
        // A short value still fits.
        EXPECT_TRUE(ini.writeString(u"FILE_PATH"_qs, u"DATA_FILE_PATH"_qs, u"/srv/b"_qs)) << c.name;
        EXPECT_EQ(PrivateProfile(path).string(u"FILE_PATH"_qs, u"DATA_FILE_PATH"_qs), u"/srv/b"_qs) << c.name;
    }
}

TEST(PrivateProfile, ADeviceInPlaceOfTheFileIsNotRead) {
    tests::TempFolder dir;
    const QString path = dir.file("device.ini");
    // /dev/zero never ends, so a reader that did not check for a regular file would read without
    // limit.
    ASSERT_TRUE(QFile::link(u"/dev/zero"_qs, path));
    PrivateProfile ini(path);
    EXPECT_FALSE(ini.exists());
    EXPECT_EQ(ini.integer(u"A"_qs, u"B"_qs, 5), 5);
    EXPECT_FALSE(ini.writeString(u"A"_qs, u"B"_qs, u"C"_qs));
    // A writer that replaced the path would have left an ordinary file in place of the link.
    EXPECT_TRUE(QFileInfo(path).isSymLink());
}

TEST(PrivateProfile, FailedWriteIsReported) {
    tests::TempFolder dir;
    // The parent folder does not exist, so no file can be created there.
    PrivateProfile ini(dir.file("missing-folder/x.ini"));
    EXPECT_FALSE(ini.writeString(u"A"_qs, u"B"_qs, u"C"_qs));
    EXPECT_EQ(ini.string(u"A"_qs, u"B"_qs, u"none"_qs), u"none"_qs);  // memory left as the file is
}

}  // namespace
