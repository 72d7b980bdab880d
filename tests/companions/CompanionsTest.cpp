// The launcher Master, the take-out copy's launcher and the shortcut maker Linkforge: what they start and write, and
// how they tell a missing program.

#include "companions/linkforge/Linkforge.h"
#include "companions/master/Master.h"
#include "companions/outside/Outside.h"
#include "platform/fs/ProgramFiles.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

constexpr int kProgramMs = 20000;

// Puts the stand-in program at a path, executable.
void placeProgram(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    ASSERT_TRUE(QFile::copy(QStringLiteral(FAKE_PROGRAM), path));
}

unsigned modeOf(const QString& path) {
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

// Runs a built program from a folder of the test, without a display, so it tells on its error output only.
struct Finished {
    int exitCode = -1;
    QByteArray errorOutput;
};
Finished runProgram(const QString& program, const QString& record) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& name : {u"DISPLAY"_qs, u"WAYLAND_DISPLAY"_qs, u"QT_QPA_PLATFORM"_qs}) {
        environment.remove(name);
    }
    environment.insert(u"FAKE_PROGRAM_RECORD"_qs, record);
    process.setProcessEnvironment(environment);
    process.start(program, {});
    if (!process.waitForFinished(kProgramMs)) {
        process.kill();
        return {};
    }
    return {process.exitCode(), process.readAllStandardError()};
}

TEST(Master, StartsTheProgramInItsFolderBelowAndTellsWhenItIsMissing) {
    tests::TempFolder apps;
    tests::TempFolder outside;
    const QString master = apps.file(u"master"_qs);
    ASSERT_TRUE(QFile::copy(QStringLiteral(MASTER_PROGRAM), master));
    const QString record = outside.file(u"record.txt"_qs);

    const Finished missing = runProgram(master, record);
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(QString::fromLocal8Bit(missing.errorOutput).trimmed(), QString::fromUtf16(companions::kMasterMissing));
    EXPECT_FALSE(QFile::exists(record));

    placeProgram(apps.file(u"Talliard2019/talliard"_qs));
    const Finished started = runProgram(master, record);
    EXPECT_EQ(started.exitCode, 0);
    // The record is there once its line is whole: the program may have made the file and not yet written it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return outside.read(u"record.txt"_qs).endsWith('\n'); }, kProgramMs));
    EXPECT_EQ(outside.read(u"record.txt"_qs), "started " + QFile::encodeName(apps.file(u"Talliard2019"_qs)) + "\n");
}

// An update cut short left its journal beside the program, whose file may be the new one without the libraries it
// needs: Master starts the updater there to put the installation back (which starts the program itself).
TEST(Master, StartsTheUpdaterInsteadWhenAnUpdateWasCutShort) {
    tests::TempFolder apps;
    tests::TempFolder outside;
    const QString master = apps.file(u"master"_qs);
    ASSERT_TRUE(QFile::copy(QStringLiteral(MASTER_PROGRAM), master));
    placeProgram(apps.file(u"Talliard2019/talliard"_qs));
    apps.write(u"Talliard2019/RenovoJournal.json"_qs, R"({"phase": "replacing"})");
    const QString record = outside.file(u"record.txt"_qs);
    const QString told = outside.file(u"told.txt"_qs);
    qputenv("FAKE_UPDATER_RECORD", QFile::encodeName(told));

    const Finished missing = runProgram(master, record);
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(QString::fromLocal8Bit(missing.errorOutput).trimmed(),
              QString::fromUtf16(companions::kMasterRecoveryFailed));

    ASSERT_TRUE(QFile::copy(QStringLiteral(FAKE_UPDATER), apps.file(u"Talliard2019/renovo"_qs)));
    const Finished started = runProgram(master, record);
    EXPECT_EQ(started.exitCode, 0);
    const QStringList expected{apps.file(u"Talliard2019"_qs), u"--recover"_qs, u"Talliard2019"_qs, u"/talliard"_qs};
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return QString::fromUtf8(outside.read(u"told.txt"_qs)).split(u'\n') == expected; }, kProgramMs))
        << outside.read(u"told.txt"_qs).toStdString();
    EXPECT_FALSE(QFile::exists(record)) << "the program itself is not started";
    qunsetenv("FAKE_UPDATER_RECORD");
}

// The take-out's launcher, under the name the take-out gives it beside the take-out folder on a stick: it starts the
// copy in that folder, and tells the teacher who moved it away from the folder where it belongs.
TEST(Outside, StartsTheCopyInTheTakeOutFolderBesideItAndTellsWhenItIsMissing) {
    tests::TempFolder stick;
    tests::TempFolder outside;
    const QString launcher = stick.file(u"Talliard2019_外部実行"_qs);
    ASSERT_TRUE(QFile::copy(QStringLiteral(OUTSIDE_PROGRAM), launcher));
    const QString record = outside.file(u"record.txt"_qs);
    const QString copy = u"_Talliard2019_持出し/"_qs + platform::fs::programFileName();

    const Finished missing = runProgram(launcher, record);
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(
        QString::fromLocal8Bit(missing.errorOutput).trimmed(),
        u"%1が見つかりません。\nこのファイルを_Talliard2019_持出しフォルダと同じフォルダに置いてください。"_qs.arg(
            copy));
    EXPECT_FALSE(QFile::exists(record));

    placeProgram(stick.file(copy));
    const Finished started = runProgram(launcher, record);
    EXPECT_EQ(started.exitCode, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return outside.read(u"record.txt"_qs).endsWith('\n'); }, kProgramMs));
    EXPECT_EQ(outside.read(u"record.txt"_qs),
              "started " + QFile::encodeName(stick.file(u"_Talliard2019_持出し"_qs)) + "\n");
}

class LinkforgeTest : public testing::Test {
protected:
    int runLinkforge() {
        return companions::RunLinkforge(m_program.path(), m_folders, [this](const QString& text) { m_told << text; });
    }

    tests::TempFolder m_program;
    tests::TempFolder m_home;
    companions::ShortcutFolders m_folders{m_home.file(u"Desktop"_qs), m_home.file(u".local/share/applications"_qs)};
    QStringList m_told;
};

TEST_F(LinkforgeTest, PutsTheShortcutOnTheDesktopAndInTheMenusAndWritesItAgainTheSame) {
    QDir().mkpath(m_folders.desktop);
    placeProgram(m_program.file(u"talliard"_qs));
    ASSERT_EQ(runLinkforge(), 0);
    EXPECT_TRUE(m_told.isEmpty());
    const QByteArray expected =
        "[Desktop Entry]\nType=Application\nName=Talliard2019\nExec=\"" +
        QFile::encodeName(m_program.file(u"talliard"_qs)) + "\"\nPath=" + QFile::encodeName(m_program.path()) +
        "\nTerminal=false\nIcon=" + QFile::encodeName(m_program.file(u"talliard.png"_qs)) + "\n";
    for (const QString& folder : {m_folders.desktop, m_folders.applications}) {
        const QString shortcut = QDir(folder).filePath(u"Talliard2019.desktop"_qs);
        QFile file(shortcut);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << shortcut.toStdString();
        EXPECT_EQ(file.readAll(), expected);
        EXPECT_EQ(modeOf(shortcut), 0755u);
    }
    ASSERT_EQ(runLinkforge(), 0);
    EXPECT_EQ(QDir(m_folders.desktop).entryList(QDir::Files), QStringList{u"Talliard2019.desktop"_qs});
    EXPECT_EQ(m_home.read(u"Desktop/Talliard2019.desktop"_qs), expected);
}

TEST_F(LinkforgeTest, TellsAMissingProgramOrAShortcutItCouldNotWrite) {
    QDir().mkpath(m_folders.desktop);
    EXPECT_EQ(runLinkforge(), 1);
    EXPECT_EQ(m_told, QStringList{QString::fromUtf16(companions::kLinkforgeMissing)});
    EXPECT_EQ(QDir(m_folders.desktop).entryList(QDir::Files), QStringList());

    m_told.clear();
    placeProgram(m_program.file(u"talliard"_qs));
    QDir(m_folders.desktop).removeRecursively();
    EXPECT_EQ(runLinkforge(), 1);
    EXPECT_EQ(m_told, QStringList{QString::fromUtf16(companions::kShortcutFailedFormat)
                                      .arg(QDir(m_folders.desktop).filePath(u"Talliard2019.desktop"_qs))});
    EXPECT_TRUE(QFile::exists(QDir(m_folders.applications).filePath(u"Talliard2019.desktop"_qs)));
}

}  // namespace
