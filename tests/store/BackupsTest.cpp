/*
 * Checks how backups of a class archive are rotated, deleted and named, and how a file's size is
 * read. Most tests fill a backup folder with files holding "old", run one store call on an archive
 * holding "archive", and then compare the names and contents left in the folder. Names carry a
 * 14-digit time stamp, which decides both whose backup a file is and how old it is. A rotation
 * returns 0 on success and -2 when the archive cannot be copied, and in that case must leave the
 * folder as it was.
 */
#include "store/Backups.h"
#include "tests/store/StoreFixture.h"
#include "tests/support/NoticeRecorder.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

using namespace store;

namespace {

class BackupsTest : public tests::StoreTest {
protected:
    QString folder() const { return m_program.file(u"AutoBackUp"_qs); }
    // Puts files with these names into the backup folder. Their content differs from the
    // archive's, so a test can tell an old backup from a new copy.
    void existing(const QStringList& names) {
        for (const QString& n : names) {
            m_program.write(u"AutoBackUp/"_qs + n, "old");
        }
    }
    // Sorted by name, which for stamps of equal length is also their order in time.
    QStringList files() const { return QDir(folder()).entryList(QDir::Files, QDir::Name); }
    QString m_archive = m_program.write(u"class1_1.zip"_qs, "archive");
};

TEST_F(BackupsTest, RotationKeepsTheGenerationCountOfItsOwnBackups) {
    // Near misses that must survive: another class number, an extra part before the stamp, a stamp
    // of only four digits, and a prefix before the underscore.
    const QStringList others = {u"_class1_10_20190101000000.zip"_qs, u"_class1_1_A_20190101000000.zip"_qs,
                                u"_class1_1_2019.zip"_qs, u"x_class1_1_20190101000000.zip"_qs};
    existing(others);
    // Written out of order, so age has to be taken from the stamp and not from the order of
    // writing.
    existing({u"_class1_1_20190101000005.zip"_qs, u"_class1_1_20190101000001.zip"_qs,
              u"_class1_1_20190101000004.zip"_qs, u"_class1_1_20190101000002.zip"_qs,
              u"_class1_1_20190101000003.zip"_qs});
    // Three generations include the new copy, so of the five old backups only the two youngest, 04
    // and 05, remain.
    EXPECT_EQ(RotateBackups(m_archive, folder(), u"class1_1"_qs, 3), 0);
    const QRegularExpression own(uR"(^_class1_1_\d{14}\.zip$)"_qs);
    QStringList kept;
    for (const QString& f : files()) {
        if (own.match(f).hasMatch()) {
            kept << f;
        }
    }
    ASSERT_EQ(kept.size(), 3);
    EXPECT_EQ(kept[0], u"_class1_1_20190101000004.zip"_qs);
    EXPECT_EQ(kept[1], u"_class1_1_20190101000005.zip"_qs);
    // The new copy carries the current time and sorts after the 2019 stamps, so it is the last of
    // the three.
    EXPECT_EQ(m_program.read(u"AutoBackUp/"_qs + kept[2]), QByteArray("archive"));
    for (const QString& o : others) {
        EXPECT_TRUE(files().contains(o)) << o.toStdString();
    }
}

// Backups stamped later than the clock (made while the clock was ahead) sort after the new copy: the rotation still
// leaves exactly the generations set, the new copy among them, the oldest stamps going first.
TEST_F(BackupsTest, RotationLeavesExactlyTheGenerationsSetCountingTheNewCopy) {
    const QString ahead1 = u"_class1_1_20990101000001.zip"_qs;
    const QString ahead2 = u"_class1_1_20990101000002.zip"_qs;
    const QString ahead3 = u"_class1_1_20990101000003.zip"_qs;
    const QString old1 = u"_class1_1_20190101000001.zip"_qs;
    const QString old2 = u"_class1_1_20190101000002.zip"_qs;
    // oldKept lists the old backups that should remain, in name order as files() returns them. At
    // most generations - 1 can stay: with 3 set and four present, ahead2 and ahead3 do, and with 1
    // set none does.
    const struct {
        int generations;
        QStringList before;
        QStringList oldKept;
    } cases[] = {
        {3, {ahead1, ahead2, ahead3}, {ahead2, ahead3}},
        {3, {old1, ahead1, ahead2, ahead3}, {ahead2, ahead3}},
        {2, {old1, old2, ahead1}, {ahead1}},
        {1, {ahead1, ahead2}, {}},
        {3, {old1, old2}, {old1, old2}},
        {3, {old1}, {old1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.generations << " generations, " << c.before.join(u' ').toStdString());
        // Without this, the copy made in the previous case would count as a generation in the
        // next.
        QDir(folder()).removeRecursively();
        existing(c.before);
        ASSERT_EQ(RotateBackups(m_archive, folder(), u"class1_1"_qs, c.generations), 0);
        QStringList oldKept;
        QStringList made;
        // The new copy's stamp is not known beforehand, so whatever was not there before counts as
        // made.
        for (const QString& f : files()) {
            (c.before.contains(f) ? oldKept : made) << f;
        }
        EXPECT_EQ(oldKept, c.oldKept);
        ASSERT_EQ(made.size(), 1) << "the new copy";
        EXPECT_EQ(m_program.read(u"AutoBackUp/"_qs + made[0]), QByteArray("archive"));
    }
}

TEST_F(BackupsTest, ZeroGenerationsCountAsOne) {
    existing({u"_class1_1_20190101000000.zip"_qs});
    // A count of 0 still leaves the new copy and removes the old one. The folder is given with a
    // trailing slash here, which must work as well.
    EXPECT_EQ(RotateBackups(m_archive, folder() + u'/', u"class1_1"_qs, 0), 0);
    ASSERT_EQ(files().size(), 1);
    EXPECT_NE(files()[0], u"_class1_1_20190101000000.zip"_qs);
    EXPECT_EQ(RotateBackups(m_program.file(u"missing.zip"_qs), folder(), u"class1_1"_qs, 5), -2);
}

TEST_F(BackupsTest, AFailedCopyLeavesTheOldBackups) {
    // The archive cannot be copied (gone, or the disk full): the backups the class has are all it has left.
    const QStringList old = {u"_class1_1_20190101000001.zip"_qs, u"_class1_1_20190101000002.zip"_qs};
    existing(old);
    // One generation is the hardest case: a rotation that deleted before copying would leave
    // nothing.
    for (const int generations : {1, 2, 3}) {
        EXPECT_EQ(RotateBackups(m_program.file(u"missing.zip"_qs), folder(), u"class1_1"_qs, generations), -2);
        EXPECT_EQ(files(), old) << generations;
    }
    // With the archive there again, the same folder rotates normally and both old backups give way
    // to the copy.
    EXPECT_EQ(RotateBackups(m_archive, folder(), u"class1_1"_qs, 1), 0);
    ASSERT_EQ(files().size(), 1);
    EXPECT_EQ(m_program.read(u"AutoBackUp/"_qs + files()[0]), QByteArray("archive"));
}

// A missing backup folder is made, but not for an archive that is away: its data folder, which may hold the backup
// folder, may be away for a moment and must not find one made in its place.
TEST_F(BackupsTest, AMissingBackupFolderIsMadeUnlessTheArchiveIsAway) {
    const QString fresh = m_program.file(u"Data/AutoBackUp"_qs);
    EXPECT_EQ(RotateBackups(m_archive, fresh, u"ConfigXML"_qs, 10), 0);
    EXPECT_EQ(QDir(fresh).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(RotateBackups(m_program.file(u"Away/ConfigXML.zip"_qs), m_program.file(u"Away/AutoBackUp"_qs),
                            u"ConfigXML"_qs, 10),
              -2);
    // Not even the parent folder may appear after the failed call.
    EXPECT_FALSE(QFileInfo::exists(m_program.file(u"Away"_qs)));
}

// Only names with the stamp directly after the class name belong to class1; class1_1 and class1_A
// are other classes, though their names start the same. The class is given by its archive name,
// with .zip.
TEST_F(BackupsTest, DeletingAClassDeletesOnlyItsBackups) {
    existing({u"_class1_20190101000000.zip"_qs, u"_class1_20190202000000.zip"_qs, u"_class1_1_20190101000000.zip"_qs,
              u"_class1_A_20190101000000.zip"_qs});
    EXPECT_TRUE(DeleteBackups(folder(), u"class1.zip"_qs));
    EXPECT_EQ(files(), (QStringList{u"_class1_1_20190101000000.zip"_qs, u"_class1_A_20190101000000.zip"_qs}));
    // Only the ending .zip is cut off; the zip inside the name stays.
    EXPECT_EQ(BackupBaseName(u"class1zip.zip"_qs), u"class1zip"_qs);
}

TEST_F(BackupsTest, FileSize) {
    // The content "archive" is seven bytes long.
    EXPECT_EQ(GetFileSizeChecked(m_archive), 7);
    // Recording starts here, so the list holds only what the missing file causes: a result of -1
    // and exactly one notice.
    tests::NoticeRecorder notices;
    EXPECT_EQ(GetFileSizeChecked(m_program.file(u"missing.zip"_qs)), -1);
    EXPECT_EQ(notices.texts(), QStringList{u"ファイルを開けませんでした。"_qs});
}

}  // namespace
