// What the archiver lets come out of an archive: each entry and the whole held to their bounds, counted as the
// inflater gives them, and one rule for which entry a name means.

#include "platform/archive/ArchiveCommands.h"
#include "platform/archive/ArchiverApi.h"
#include "tests/support/CraftedZips.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ZipRecords.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace platform::archive;

namespace archive_bounds {

const QString kPassword = u"pass word_1"_qs;
const QString kClass = u"class.xml"_qs;
constexpr quint32 kMiB = 1024 * 1024;
constexpr quint32 kGiB = 1024 * kMiB;
// Taken from the archiver's own constants, so the cases below move with the bounds. The cast
// narrows without a word: a bound of 4 GiB or more would wrap here and the cases would test some
// other size.
constexpr auto kEntryBound = static_cast<quint32>(kMaxEntryBytes);
constexpr auto kArchiveBound = static_cast<quint32>(kMaxArchiveBytes);

class ArchiveBoundsTest : public testing::Test {
protected:
    // Each call writes the same c.zip, so a path returned earlier names the newest archive from
    // then on. A test must finish with one archive before it writes the next.
    QString write(const std::vector<tests::CraftedEntry>& entries) {
        return m_dir.write(u"c.zip"_qs, tests::craftZip(entries));
    }
    // The entry as extracted into a folder of its own, or nullopt when the extraction failed; a failed one must
    // leave the folder empty.
    std::optional<QByteArray> extract(const QString& archive, const QString& name) {
        // The folder is emptied and made anew before each run, so a file found in it afterwards
        // can't be left over from an earlier extraction.
        const QString out = m_dir.file(u"out"_qs);
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        if (RunArchiver(name, false, archive, out, std::nullopt, kPassword)) {
            return m_dir.read(u"out/"_qs + name);
        }
        // Hidden and System are listed too, so that a partial file under a dotted name counts as a
        // leftover as well. It is an EXPECT because gtest's ASSERT macros return void and can't
        // stand in a method that returns a value.
        EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
        return std::nullopt;
    }
    // Runs the same extraction as extract but answers with the file's size on disk, so that an
    // entry as large as the bound isn't read into memory to be compared.
    std::optional<qint64> extractedSize(const QString& archive, const QString& name) {
        const QString out = m_dir.file(u"out"_qs);
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        if (!RunArchiver(name, false, archive, out, std::nullopt, kPassword)) {
            EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
            return std::nullopt;
        }
        return QFileInfo(out + u'/' + name).size();
    }

    tests::TempFolder m_dir;
};

TEST_F(ArchiveBoundsTest, AnEntryIsHeldToTheBoundByWhatItInflatesTo) {
    struct Case {
        const char* what;
        tests::CraftedEntry entry;
        std::optional<qint64> extracted;
        ArchiveCheck check;
    };
    // The third argument of inflatingEntry is the size the entry declares. The 5000 is far below
    // the bound, so an archiver that believed it would let these entries through; the last two
    // cases stand on either side of the bound, one byte apart.
    const std::vector<Case> cases = {
        {"a GB that says so", tests::inflatingEntry(kClass, kGiB), std::nullopt, ArchiveCheck::TooLarge},
        {"a GB that declares 5 KB", tests::inflatingEntry(kClass, kGiB, 5000), std::nullopt, ArchiveCheck::TooLarge},
        {"a byte past the bound that declares 5 KB", tests::inflatingEntry(kClass, kEntryBound + 1, 5000), std::nullopt,
         ArchiveCheck::TooLarge},
        {"exactly the bound", tests::inflatingEntry(kClass, kEntryBound), kEntryBound, ArchiveCheck::Sound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString archive = write({c.entry});
        // Deflate packs at most about 1032 to 1, which brings a GiB down to about 1 MiB. With the
        // file this small, a refusal can't come from the size of the archive itself.
        EXPECT_LT(QFileInfo(archive).size(), 2 * kMiB) << "the archive itself is small";
        EXPECT_EQ(extractedSize(archive, kClass), c.extracted);
        EXPECT_EQ(CheckArchive(archive, kPassword), c.check);
    }
}

TEST_F(ArchiveBoundsTest, TheWholeArchiveIsHeldToItsBound) {
    // A third of the bound plus 1 MiB: two parts come to two thirds plus 2 MiB and fit, while
    // three exceed the bound by about 3 MiB. The division drops at most 2 bytes in all, which the
    // added MiB covers.
    const quint32 part = kArchiveBound / 3 + kMiB;
    // Were a part larger than the entry bound, the TooLarge below would come from that bound and
    // say nothing about the total.
    ASSERT_LT(part, kEntryBound);
    const auto entries = [&](int count) {
        std::vector<tests::CraftedEntry> out;
        for (int n = 0; n < count; ++n) {
            out.push_back(tests::inflatingEntry(u"part%1.xml"_qs.arg(n), part));
        }
        return out;
    };
    const QString two = write(entries(2));
    EXPECT_EQ(CheckArchive(two, kPassword), ArchiveCheck::Sound);
    // Overwrites the archive of two parts, which is why that one is checked first.
    const QString three = write(entries(3));
    EXPECT_EQ(CheckArchive(three, kPassword), ArchiveCheck::TooLarge);
    // One entry of them is within every bound.
    EXPECT_EQ(extractedSize(three, u"part2.xml"_qs), part);
}

TEST_F(ArchiveBoundsTest, ACheckReadsEveryEntryAndWritesNothing) {
    const QString sound = write({tests::deflatedEntry(kClass, "<クラス/>"), tests::deflatedEntry(u"a.xml"_qs, "a")});
    EXPECT_EQ(CheckArchive(sound, kPassword), ArchiveCheck::Sound);
    // The listing must hold the archive and nothing else, dotted files included, so an entry
    // unpacked beside the archive during the check would show up here.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"c.zip"_qs});

    // A damaged entry other than the one a load would take.
    tests::CraftedEntry damaged = tests::deflatedEntry(u"a.xml"_qs, QByteArray(4000, 'a'));
    // One flipped bit in the recorded checksum leaves the packed data intact: it still inflates to
    // its 4000 bytes, and the damage shows when their checksum is compared at the end.
    damaged.crc ^= 1;
    EXPECT_EQ(CheckArchive(write({tests::deflatedEntry(kClass, "<クラス/>"), damaged}), kPassword),
              ArchiveCheck::Unreadable);
    m_dir.write(u"c.zip"_qs, "no zip file");
    EXPECT_EQ(CheckArchive(m_dir.file(u"c.zip"_qs), kPassword), ArchiveCheck::Unreadable);
    EXPECT_EQ(CheckArchive(m_dir.file(u"missing.zip"_qs), kPassword), ArchiveCheck::Unreadable);
}

// A damaged entry ends the reading of that entry, not the check: one past the bounds behind it is found all the
// same, and the whole archive's bound counts what the damaged ones gave before they failed.
TEST_F(ArchiveBoundsTest, AnEntryPastTheBoundsIsFoundWhereverADamagedOneStands) {
    tests::CraftedEntry damaged = tests::deflatedEntry(u"a.xml"_qs, QByteArray(4000, 'a'));
    damaged.crc ^= 1;
    // This part gives its full size before its checksum fails. If its bytes weren't counted, the
    // other two parts would come to about two thirds of the bound and the last case would end as
    // Unreadable.
    tests::CraftedEntry damagedPart = tests::inflatingEntry(u"b.xml"_qs, kArchiveBound / 3 + kMiB);
    damagedPart.crc ^= 1;
    const tests::CraftedEntry sound = tests::deflatedEntry(kClass, "<クラス/>");
    const tests::CraftedEntry bomb = tests::inflatingEntry(u"c.xml"_qs, kGiB);
    struct Case {
        const char* what;
        std::vector<tests::CraftedEntry> entries;
        ArchiveCheck check;
    };
    // TooLarge outranks Unreadable in whichever order the entries stand; Unreadable is the answer
    // when the damage is all there is to find.
    const std::vector<Case> cases = {
        {"damaged, then a GB", {sound, damaged, bomb}, ArchiveCheck::TooLarge},
        {"a GB, then damaged", {sound, bomb, damaged}, ArchiveCheck::TooLarge},
        {"damaged twice, then a GB", {damaged, damaged, bomb}, ArchiveCheck::TooLarge},
        {"damaged, then sound", {damaged, sound}, ArchiveCheck::Unreadable},
        {"three parts, one damaged",
         {damagedPart, tests::inflatingEntry(u"d.xml"_qs, kArchiveBound / 3 + kMiB),
          tests::inflatingEntry(u"e.xml"_qs, kArchiveBound / 3 + kMiB)},
         ArchiveCheck::TooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CheckArchive(write(c.entries), kPassword), c.check);
    }
    // The sound entry of such an archive is extracted as before.
    EXPECT_EQ(extract(write({damaged, sound}), kClass), QByteArray("<クラス/>"));
}

TEST_F(ArchiveBoundsTest, ANameMeansTheFirstEntryOfExactlyThatName) {
    const auto entry = [](const QString& name, const QByteArray& text, quint16 time) {
        tests::CraftedEntry e = tests::deflatedEntry(name, text);
        // A DOS time holds the hour from bit 11, the minute from bit 5 and half the seconds below:
        // 0x6000 is 12:00:00, 0x6020 is 12:01:00 and 0x6040 is 12:02:00.
        e.dosTime = time;
        return e;
    };
    struct Case {
        const char* what;
        std::vector<tests::CraftedEntry> entries;
        std::optional<QByteArray> extracted;
    };
    // The first three cases hold nothing but near misses, so both lookups must come back empty.
    // The last puts two near misses ahead of two exact matches, and the text tells which entry was
    // taken. It has to stay last, as the time check below picks it with back().
    const std::vector<Case> cases = {
        {"in a folder", {entry(u"sub/class.xml"_qs, "nested", 0x6000)}, std::nullopt},
        {"behind a climb", {entry(u"../../class.xml"_qs, "climb", 0x6000)}, std::nullopt},
        {"another case", {entry(u"CLASS.XML"_qs, "upper", 0x6000)}, std::nullopt},
        {"twice, after the others",
         {entry(u"sub/class.xml"_qs, "nested", 0x6000), entry(u"../class.xml"_qs, "climb", 0x6000),
          entry(kClass, "first", 0x6020), entry(kClass, "second", 0x6040)},
         QByteArray("first")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString archive = write(c.entries);
        EXPECT_EQ(extract(archive, kClass), c.extracted);
        // Extraction and the time lookup must agree on whether the name is there; which entry the
        // time belongs to is settled after the loop.
        EXPECT_EQ(GetArchiveEntryTime(kClass, archive, kPassword).has_value(), c.extracted.has_value());
    }
    // The time of an entry is the time of the entry a load takes: 12:01:00 against the second's 12:02:00.
    const QString twice = write(cases.back().entries);
    const auto first = GetArchiveEntryTime(kClass, twice, kPassword);
    ASSERT_TRUE(first);
    // Writes over the archive that the first time was read from, so the two lookups can't change
    // places with the writes.
    const auto second = GetArchiveEntryTime(kClass, write({entry(kClass, "second", 0x6040)}), kPassword);
    ASSERT_TRUE(second);
    // File times count steps of 100 ns, so one minute is 600,000,000 of them. Comparing the
    // difference spares the test an expected absolute time.
    EXPECT_EQ(*second - *first, 60ULL * 10'000'000ULL);
}

TEST_F(ArchiveBoundsTest, AnAddReplacesEveryEntryOfItsName) {
    // The other entry's name ends in the name being added, so a replacement that matched by suffix
    // would remove it too.
    const QString archive =
        write({tests::deflatedEntry(kClass, "first"), tests::deflatedEntry(u"mini_class.xml"_qs, "mini"),
               tests::deflatedEntry(kClass, "second")});
    m_dir.write(u"src/class.xml"_qs, "saved");
    ASSERT_TRUE(RunArchiver(kClass, true, archive, m_dir.file(u"src"_qs), std::nullopt, kPassword));
    QStringList names;
    for (const tests::ZipRecord& record : tests::readZipRecords(m_dir.read(u"c.zip"_qs))) {
        names << record.name;
    }
    // Sorted because the order of the entries isn't part of what is tested. Duplicates stay in the
    // list, so an old class.xml left behind would make it three names long.
    names.sort();
    EXPECT_EQ(names, (QStringList{kClass, u"mini_class.xml"_qs}));
    EXPECT_EQ(extract(archive, kClass), QByteArray("saved"));
    EXPECT_EQ(extract(archive, u"mini_class.xml"_qs), QByteArray("mini"));
}

}  // namespace archive_bounds
