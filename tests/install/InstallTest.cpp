// The program folder that `make run` and `make install` fill: what the program needs beside it, laid over an older
// installation without touching the user's settings and classes, and a program that starts from there.

#include "platform/fs/ProgramFiles.h"
#include "tests/support/InstalledProgram.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <map>

namespace {

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file below the folder with its bytes, by its path below the folder.
std::map<QString, QByteArray> contentsOf(const QString& folder) {
    std::map<QString, QByteArray> contents;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        contents[QDir(folder).relativeFilePath(path)] = bytesOf(path);
    }
    return contents;
}

class InstallTest : public testing::Test {
protected:
    // Installs this build into the test's program folder.
    void install() { ASSERT_EQ(tests::installBuildInto(m_program.path()), QString()); }
    QString installed(const QString& name) const { return m_program.file(name); }
    static QString built(const QString& name) { return QStringLiteral(TALLIARD_BUILD_DIR "/bin/") + name; }

    tests::TempFolder m_program;
};

TEST_F(InstallTest, PutsWhatTheProgramNeedsBesideIt) {
    install();
    for (const QString& program : {u"talliard"_qs, u"renovo"_qs, u"linkforge"_qs}) {
        EXPECT_TRUE(QFileInfo(installed(program)).isExecutable()) << program.toStdString();
    }
    EXPECT_EQ(bytesOf(installed(u"update.pub"_qs)),
              bytesOf(QStringLiteral(TALLIARD_SOURCE_DIR "/resources/update.pub")));
    EXPECT_FALSE(bytesOf(installed(u"talliard.png"_qs)).isEmpty());
    EXPECT_EQ(bytesOf(installed(u"libtalliard-archiver.so"_qs)), bytesOf(built(u"libtalliard-archiver.so"_qs)));
    // Every file of the manifest the take-out copies to run the program elsewhere, and the copy's launcher.
    const QStringList manifest = platform::fs::programFiles();
    ASSERT_FALSE(manifest.isEmpty());
    for (const QString& name : manifest) {
        EXPECT_TRUE(QFileInfo(installed(name)).isFile()) << name.toStdString();
    }
    EXPECT_TRUE(QFileInfo(installed(platform::fs::takeOutLauncherFileName())).isExecutable());
    for (const QString& archive : {u"ConfigXML.zip"_qs, u"BaseXML.zip"_qs, u"ClassXMLTemp.zip"_qs}) {
        const QByteArray shipped = bytesOf(built(u"shipped/"_qs + archive));
        ASSERT_FALSE(shipped.isEmpty()) << archive.toStdString();
        EXPECT_EQ(bytesOf(installed(u"shipped/"_qs + archive)), shipped) << archive.toStdString();
    }
    EXPECT_EQ(bytesOf(installed(u"config.ini"_qs)), bytesOf(QStringLiteral(TALLIARD_CONFIG_INI)));
    EXPECT_FALSE(QFileInfo::exists(installed(u"Data_Talliard2019"_qs))) << "the program makes its data folder";
}

TEST_F(InstallTest, KeepsTheUsersSettingsAndDataFolderByteForByte) {
    install();
    // What a teacher's use has left there: settings of their own, classes, backups and a leftover work folder.
    m_program.write(u"config.ini"_qs, "[FILE_PATH]\nNORMAL_FLG=0\n[ARCHIVE]\nPASSWORD=the school's\n");
    m_program.write(u"Data_Talliard2019/ConfigXML.zip"_qs, "the accounts");
    m_program.write(u"Data_Talliard2019/class3_1.zip"_qs, "3年1組");
    m_program.write(u"Data_Talliard2019/AutoBackUp/class3_1_20250401.zip"_qs, "a backup");
    m_program.write(u"Data_Talliard2019/Temp_abcdef/class.xml"_qs, "work");
    const QByteArray settings = bytesOf(installed(u"config.ini"_qs));
    const auto data = contentsOf(installed(u"Data_Talliard2019"_qs));

    install();
    EXPECT_EQ(bytesOf(installed(u"config.ini"_qs)), settings);
    EXPECT_EQ(contentsOf(installed(u"Data_Talliard2019"_qs)), data);
}

// The program that finds a config.ini it cannot start with tells the teacher to put it back or to install again: an
// installation laid over it puts the shipped settings in its place, the damaged file kept beside whole, and keeps
// the classes. Settings it can start with, in any of the encodings it reads, stay the user's.
TEST_F(InstallTest, InstallingAgainReplacesSettingsTheProgramCannotStartWith) {
    install();
    const QByteArray shipped = bytesOf(QStringLiteral(TALLIARD_CONFIG_INI));
    const QByteArray usable = "[FILE_PATH]\r\nDATA_FILE_PATH=\r\n[archive]\r\n  password = \"the school's\"\r\n";
    QByteArray utf16 = "\xff\xfe";
    for (const QChar c : QString::fromUtf8(usable)) {
        utf16 += static_cast<char>(c.unicode() & 0xff);
        utf16 += static_cast<char>(c.unicode() >> 8);
    }
    const struct {
        const char* name;
        QByteArray bytes;
        bool kept;
    } cases[] = {
        {"cut short before its password", shipped.left(shipped.indexOf("[ARCHIVE]") + 12), false},
        {"empty", QByteArray(), false},
        {"an empty password", "[ARCHIVE]\nPASSWORD=\n[ARCHIVE]\nPASSWORD=second\n", false},
        {"the password in a later section", "[ARCHIVE]\n[UPDATE]\nPASSWORD=x\n", false},
        {"usable, in other letters and quotes", usable, true},
        {"usable, in UTF-16", utf16, true},
    };
    m_program.write(u"Data_Talliard2019/class3_1.zip"_qs, "3年1組");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& old : QDir(m_program.path()).entryList({u"config.ini.*.damaged"_qs}, QDir::Files)) {
            QFile::remove(m_program.file(old));
        }
        m_program.write(u"config.ini"_qs, c.bytes);
        install();
        const QStringList aside =
            QDir(m_program.path()).entryList({u"config.ini.*.damaged"_qs}, QDir::Files | QDir::Hidden);
        if (c.kept) {
            EXPECT_EQ(bytesOf(installed(u"config.ini"_qs)), c.bytes);
            EXPECT_EQ(aside, QStringList());
        } else {
            EXPECT_EQ(bytesOf(installed(u"config.ini"_qs)), shipped);
            ASSERT_EQ(aside.size(), 1);
            EXPECT_EQ(bytesOf(m_program.file(aside[0])), c.bytes);
        }
        EXPECT_EQ(bytesOf(installed(u"Data_Talliard2019/class3_1.zip"_qs)), QByteArray("3年1組"));
    }

    // The way back taken: the program starts with the settings the installation put back.
    QFile::remove(installed(u"Data_Talliard2019/class3_1.zip"_qs));
    m_program.write(u"config.ini"_qs, shipped.left(40));
    install();
    m_program.write(u"config.ini"_qs, "[UPDATE]\nVERSION_URL=\n" + bytesOf(installed(u"config.ini"_qs)));
    tests::TempFolder home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& name : {u"HOME"_qs, u"XDG_DATA_HOME"_qs, u"XDG_CONFIG_HOME"_qs, u"XDG_CACHE_HOME"_qs}) {
        environment.insert(name, home.path());
    }
    EXPECT_EQ(tests::startUntilUpThenClose(installed(u"talliard"_qs), environment, home.path()), QString());
}

TEST_F(InstallTest, TheInstalledProgramStartsFromItsFolder) {
    install();
    // The user's own settings ask no update server (the first section of a name wins).
    m_program.write(u"config.ini"_qs, "[UPDATE]\nVERSION_URL=\n" + bytesOf(installed(u"config.ini"_qs)));
    // The program inherits the test program's offscreen screen and private runtime folder (tests/support/Headless.h),
    // where it takes its single-copy lock and listens for close requests; its home is a folder of its own.
    tests::TempFolder home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& name : {u"HOME"_qs, u"XDG_DATA_HOME"_qs, u"XDG_CONFIG_HOME"_qs, u"XDG_CACHE_HOME"_qs}) {
        environment.insert(name, home.path());
    }
    EXPECT_EQ(tests::startUntilUpThenClose(installed(u"talliard"_qs), environment, home.path()), QString());
    // Its data folder was made beside it from the archives installed with it.
    for (const QString& archive : {u"ConfigXML.zip"_qs, u"BaseXML.zip"_qs, u"ClassXMLTemp.zip"_qs}) {
        EXPECT_EQ(bytesOf(installed(u"Data_Talliard2019/"_qs + archive)), bytesOf(installed(u"shipped/"_qs + archive)))
            << archive.toStdString();
    }
}

}  // namespace
