#include "store/MyXmlRWApp.h"
#include "store/StoreState.h"
#include "store/TempFolders.h"
#include "tests/store/StoreFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/stat.h>

using namespace store;

namespace {

void setWriteTime(const QString& path, const QDateTime& time) {
    const struct timespec times[2] = {{time.toSecsSinceEpoch(), 0}, {time.toSecsSinceEpoch(), 0}};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
}

class TempFolderTest : public tests::StoreTest {};

TEST_F(TempFolderTest, PrivateFolderWithAnUnguessableNameInTheDataFolder) {
    ASSERT_TRUE(EnsureTempFolder());
    const QString folder = TempFolder();
    EXPECT_TRUE(QRegularExpression(QRegularExpression::escape(dataFolder()) + uR"(/Temp_[a-z]{10}$)"_qs)
                    .match(folder)
                    .hasMatch())
        << folder.toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // Names are drawn anew for every folder.
    const auto second = CreateTempFolder(dataFolder() + u"/Temp_"_qs);
    ASSERT_TRUE(second);
    EXPECT_NE(*second, folder);
}

TEST_F(TempFolderTest, WithLocalCopiesTheFolderIsInTheUsersApplicationData) {
    configure(true);
    ASSERT_TRUE(EnsureTempFolder());
    EXPECT_TRUE(TempFolder().startsWith(appDataFolder() + u"/Velmora/Talliard/Temp_"_qs)) << TempFolder().toStdString();
}

TEST_F(TempFolderTest, MakesParentAndGrandparentButNoMore) {
    const QString base = m_program.file(u"x"_qs);
    EXPECT_TRUE(CreateTempFolder(base + u"/a/Temp_"_qs));
    EXPECT_TRUE(CreateTempFolder(base + u"/b/c/Temp_"_qs));
    EXPECT_FALSE(CreateTempFolder(base + u"/d/e/f/Temp_"_qs));
}

TEST_F(TempFolderTest, CleaningKeepsArchivesAndTheTwoKeptDocumentsByExactName) {
    const QString folder = m_program.file(u"t"_qs);
    const QStringList kept = {u"class.zip"_qs, u"CommonXML.xml"_qs, u"mini_class.xml"_qs, u"sub/CommonXML.xml"_qs,
                              u"sub/deep/a.zip"_qs};
    const QStringList deleted = {u"x.ZIP"_qs,     u"commonxml.xml"_qs, u"Mini_class.xml"_qs,
                                 u"class.xml"_qs, u"sub/class.xml"_qs, u".hidden"_qs};
    for (const QString& f : kept + deleted) {
        m_program.write(u"t/"_qs + f, "x");
    }
    m_program.write(u"outside/keep.txt"_qs, "x");
    ASSERT_EQ(::symlink(QFile::encodeName(m_program.file(u"outside"_qs)).constData(),
                        QFile::encodeName(folder + u"/link"_qs).constData()),
              0);

    ASSERT_TRUE(CleanTempFolder(folder, false));
    for (const QString& f : kept) {
        EXPECT_TRUE(QFileInfo::exists(folder + u'/' + f)) << f.toStdString();
    }
    for (const QString& f : deleted) {
        EXPECT_FALSE(QFileInfo::exists(folder + u'/' + f)) << f.toStdString();
    }
    EXPECT_TRUE(QFileInfo(folder + u"/sub/deep"_qs).isDir());

    ASSERT_TRUE(CleanTempFolder(folder, true));
    EXPECT_FALSE(QFileInfo::exists(folder));
    // A link is removed, never followed.
    EXPECT_TRUE(QFileInfo::exists(m_program.file(u"outside/keep.txt"_qs)));
    EXPECT_FALSE(CleanTempFolder(folder, true));
    EXPECT_FALSE(CleanTempFolder({}, false));
}

TEST_F(TempFolderTest, PurgeRemovesTempFoldersThirtyOneDaysOld) {
    const QString parent = m_program.file(u"p"_qs);
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime threshold = now.addDays(-31);
    const struct {
        const char16_t* name;
        bool folder;
        QDateTime written;
        bool removed;
    } cases[] = {
        {u"Temp_atthreshold", true, threshold, true},
        {u"Temp_mucholder", true, threshold.addDays(-100), true},
        {u"Temp_secondlater", true, threshold.addSecs(1), false},
        {u"temp_lowercase", true, threshold.addDays(-1), false},
        {u"Other", true, threshold.addDays(-1), false},
        {u"Temp_afile", false, threshold.addDays(-1), false},
    };
    for (const auto& c : cases) {
        const QString path = parent + u'/' + QString::fromUtf16(c.name);
        if (c.folder) {
            m_program.write(u"p/"_qs + QString::fromUtf16(c.name) + u"/inner/doc.xml"_qs, "x");
        } else {
            m_program.write(u"p/"_qs + QString::fromUtf16(c.name), "x");
        }
        setWriteTime(path, c.written);
    }
    ASSERT_TRUE(PurgeOldTempFolders(parent, now));
    for (const auto& c : cases) {
        EXPECT_EQ(QFileInfo::exists(parent + u'/' + QString::fromUtf16(c.name)), !c.removed)
            << QString::fromUtf16(c.name).toStdString();
    }
    EXPECT_FALSE(PurgeOldTempFolders(m_program.file(u"missing"_qs), now));
}

TEST_F(TempFolderTest, ChangeTempPathDropsTheDocumentsAndLoadsThemAgainLater) {
    const QString classArchive = writeClassArchive();
    bool found = false;
    ASSERT_TRUE(MyXmlRWApp::Exists(classArchive, u"mini_class.xml"_qs, u"//T_クラス情報"_qs, found));
    const QString old = TempFolder();
    ASSERT_TRUE(MyXmlRWApp::ChangeTempPath());
    EXPECT_FALSE(QFileInfo::exists(old));
    EXPECT_NE(TempFolder(), old);
    EXPECT_TRUE(QFileInfo(TempFolder()).isDir());
    EXPECT_EQ(storeState().table.size(), 0);
    ASSERT_TRUE(MyXmlRWApp::Exists(classArchive, u"mini_class.xml"_qs, u"//T_クラス情報"_qs, found));
    EXPECT_TRUE(found);
    EXPECT_TRUE(QFileInfo::exists(TempFolder() + u"/class3_1/mini_class.xml"_qs));
}

}  // namespace
