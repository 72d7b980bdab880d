// End to end: the program, installed as `cmake --install` lays it out, hands the update over to the updater beside
// it from its version dialog; the updater checks the maker's signed list on the test's HTTPS server, the program
// closes, its files are replaced, and it starts again.

#include "renovo/RenovoTexts.h"
#include "renovo/UpdateJournal.h"
#include "tests/renovo/KilledRun.h"
#include "tests/renovo/RenovoTree.h"
#include "tests/renovo/VersionSix.h"
#include "tests/support/InstalledProgram.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr int kUpdateMs = 180000;

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void replaceWith(const QString& target, const QString& program) {
    QFile::remove(target);
    ASSERT_TRUE(QFile::copy(program, target)) << target.toStdString();
}

TEST(EndToEnd, TheVersionDialogHandsOverTheProgramIsUpdatedAndStartsAgain) {
    tests::RenovoTree tree;
    const QByteArray testKey = tree.read(u"update.pub"_qs);
    QDir(tree.file(u"Data_Talliard2019"_qs)).removeRecursively();
    QFile::remove(tree.file(u"config.ini"_qs));
    ASSERT_EQ(tests::installBuildInto(tree.path()), QString());
    // The program and the updater as a teacher uses them, the maker being the test.
    replaceWith(tree.file(u"talliard"_qs), QStringLiteral(TALLIARD_DRIVER));
    replaceWith(tree.file(u"renovo"_qs), QStringLiteral(SCRIPTED_RENOVO));
    tree.write(u"update.pub"_qs, testKey);
    tree.write(u"config.ini"_qs, "[UPDATE]\nVERSION_URL=" + tree.versionUrl().toUtf8() +
                                     "\nCA_FILE=" + QFile::encodeName(tree.caFile()) + "\n" +
                                     bytesOf(QStringLiteral(TALLIARD_CONFIG_INI)));
    tree.setInstalled(5);
    const QByteArray driver = bytesOf(QStringLiteral(TALLIARD_DRIVER));
    tree.publish(tree.versionFile(6, {{6,
                                       {{u"./talliard"_qs, driver, u"0755"_qs},
                                        {u"./manual.txt"_qs, "the new manual"},
                                        {u"[Data]/Format/format_Temp.zip"_qs, "an output format's template"}}}}));

    tests::TempFolder home;
    tests::TempFolder records;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& name : {u"HOME"_qs, u"XDG_DATA_HOME"_qs, u"XDG_CONFIG_HOME"_qs, u"XDG_CACHE_HOME"_qs}) {
        environment.insert(name, home.path());
    }
    environment.insert(u"E2E_RECORD"_qs, records.file(u"program.txt"_qs));
    environment.insert(u"E2E_RENOVO_RECORD"_qs, records.file(u"renovo.txt"_qs));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.setWorkingDirectory(home.path());
    program.start(tree.file(u"talliard"_qs), {});
    ASSERT_TRUE(program.waitForStarted());

    const auto lines = [&](const QString& name) {
        return QString::fromUtf8(records.read(name)).split(u'\n', Qt::SkipEmptyParts);
    };
    const bool done = QTest::qWaitFor(
        [&] { return lines(u"program.txt"_qs).filter(QRegularExpression(u"^ended"_qs)).size() == 2; }, kUpdateMs);
    if (program.state() != QProcess::NotRunning) {
        program.kill();
        program.waitForFinished();
    }
    ASSERT_TRUE(done) << lines(u"program.txt"_qs).join(u" | "_qs).toStdString() << " / "
                      << lines(u"renovo.txt"_qs).join(u" | "_qs).toStdString() << " / "
                      << program.readAll().toStdString();
    EXPECT_EQ(program.exitCode(), 0);
    const QStringList programLines = lines(u"program.txt"_qs);
    EXPECT_EQ(programLines.first(), u"started"_qs);
    EXPECT_EQ(programLines.filter(u"started"_qs).size(), 2) << "started again by the updater";
    const auto escaped = [](const char16_t* text) { return QString::fromUtf16(text).replace(u"\n"_qs, u"\\n"_qs); };
    EXPECT_EQ(lines(u"renovo.txt"_qs),
              (QStringList{escaped(renovo::texts::kOfferUpdate), escaped(renovo::texts::kFinished)}));
    EXPECT_EQ(tree.installed(), 6);
    EXPECT_EQ(tree.read(u"manual.txt"_qs), QByteArray("the new manual"));
    EXPECT_EQ(tree.read(u"Data_Talliard2019/Format/format_Temp.zip"_qs), QByteArray("an output format's template"));
    EXPECT_EQ(tree.read(u"talliard"_qs), driver);
    EXPECT_EQ(QDir(tree.path())
                  .entryList({u"tmpDL*"_qs, u"BackUp*"_qs, u"new_version*"_qs, u"RenovoLog*"_qs,
                              QString::fromUtf16(renovo::kJournalFile)}),
              QStringList());
}

// The program as the teacher starts it after an update was killed halfway: it is itself already the new file, while
// other files of the new version are still missing. Before it reads anything it hands the installation to the
// updater beside it, which puts it back as it was, says so, and starts the (old) program again.
TEST(EndToEnd, AProgramStartAfterAKilledUpdatePutsTheInstallationBackFirst) {
    tests::RenovoTree tree;
    tests::prepareForVersionSix(tree);
    replaceWith(tree.file(u"renovo"_qs), QStringLiteral(SCRIPTED_RENOVO));
    const auto before = tree.snapshot();
    // The program the killed update put in place is the real one, whose start comes first.
    tests::KillWhileReplacing(tree, tree.startProgram(), bytesOf(QStringLiteral(TALLIARD_DRIVER)));
    ASSERT_FALSE(QFile::exists(tree.file(u"tools.txt"_qs)));
    ASSERT_EQ(tree.read(u"talliard"_qs), bytesOf(QStringLiteral(TALLIARD_DRIVER)));

    tests::TempFolder home;
    tests::TempFolder records;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& name :
         {u"HOME"_qs, u"XDG_DATA_HOME"_qs, u"XDG_CONFIG_HOME"_qs, u"XDG_CACHE_HOME"_qs, u"XDG_RUNTIME_DIR"_qs}) {
        environment.insert(name, home.path());
    }
    environment.insert(u"E2E_RECORD"_qs, records.file(u"program.txt"_qs));
    environment.insert(u"E2E_RENOVO_RECORD"_qs, records.file(u"renovo.txt"_qs));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.setWorkingDirectory(home.path());
    program.start(tree.file(u"talliard"_qs), {});
    ASSERT_TRUE(program.waitForStarted());
    ASSERT_TRUE(program.waitForFinished(kUpdateMs));

    const auto lines = [&](const QString& name) {
        return QString::fromUtf8(records.read(name)).split(u'\n', Qt::SkipEmptyParts);
    };
    // The stand-in program the restore put back is what the updater starts again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return tree.programRecord().filter(u"started"_qs).size() == 2; }, kUpdateMs))
        << lines(u"renovo.txt"_qs).join(u" | "_qs).toStdString();
    EXPECT_EQ(lines(u"program.txt"_qs), (QStringList{u"started"_qs, u"ended without starting"_qs}));
    EXPECT_EQ(lines(u"renovo.txt"_qs),
              QStringList{QString::fromUtf16(renovo::texts::kInterruptedRestored).replace(u"\n"_qs, u"\\n"_qs)});
    EXPECT_EQ(tree.snapshot(), before);
    EXPECT_EQ(tree.installed(), 5);
}

}  // namespace
