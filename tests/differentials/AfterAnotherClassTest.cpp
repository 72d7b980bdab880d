// Class B after class A shows, prints and writes what class B alone does. A run of its own logs into B first (the
// class read afresh by a program that has read nothing before) and reads every screen the registry holds, every
// dialog those open and every file their output buttons write; this run logs into A, visits every screen the same
// way and changes nothing, logs out by the menu's button, logs into B and reads it all again. Both readings are held
// cell by cell, B's second reading taking the pages and their screens the other way round. B was left on its score
// distribution, which both logins into it open first. Two pairs: A alike B in every setting and mark but its pupils and
// scores, and A apart from B in its display marks, level count, term division, 欠席の扱い and 言語. The table goes to
// build/test-output/differentials/after-another-class-<pair>.md.

#include "app/CMainFrame.h"
#include "app/MainMenuIds.h"
#include "app/OtherMenuPages.h"
#include "platform/fs/ProgramFolder.h"
#include "tests/differentials/ClassSessions.h"
#include "tests/differentials/DifferentialClasses.h"
#include "tests/support/FullClass.h"
#include "tests/support/ProgramFrame.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tests::differentials {
namespace {

// The run of its own: the archives to lay into its data folder, the one it logs into and where its reading goes.
constexpr char kAloneClasses[] = "TALLIARD_DIFFERENTIAL_CLASSES";
constexpr char kAloneOpen[] = "TALLIARD_DIFFERENTIAL_OPEN";
constexpr char kAloneReading[] = "TALLIARD_DIFFERENTIAL_READING";

struct ClassPair {
    const char* name;
    bool apart;
};

void PrintTo(const ClassPair& pair, std::ostream* os) {
    *os << pair.name;
}

class AfterAnotherClass : public testing::TestWithParam<ClassPair> {
protected:
    // The run of its own: B read as the first class of a program that has just started.
    void readAlone() {
        FullClassFolder folder;
        ASSERT_TRUE(folder.ok()) << folder.lastError().toStdString();
        QString open;
        for (const QString& archive : qEnvironmentVariable(kAloneClasses).split(u';', Qt::SkipEmptyParts)) {
            const QString copy = folder.dataFolder() + QFileInfo(archive).fileName();
            ASSERT_TRUE(QFile::copy(archive, copy)) << archive.toStdString();
            QFile(copy).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
            if (QFileInfo(archive).fileName() == qEnvironmentVariable(kAloneOpen)) {
                open = copy;
            }
        }
        ASSERT_FALSE(open.isEmpty());
        SetProgramFolderShownAs(platform::fs::programFolder());
        QTemporaryDir files;
        const Reading reading = ReadInAFrameOfItsOwn(open, files.path());
        ASSERT_FALSE(HasFailure());
        ASSERT_TRUE(WriteReading(reading, qEnvironmentVariable(kAloneReading)));
    }
};

TEST_P(AfterAnotherClass, EveryScreenAndFileOfBAreAsBAlone) {
    if (qEnvironmentVariableIsSet(kAloneReading)) {
        readAlone();
        return;
    }
    FullClassFolder folder;
    ASSERT_TRUE(folder.ok()) << folder.lastError().toStdString();
    QString error;
    const ReadClass b = ClassB();
    const ReadClass a = ClassA(GetParam().apart);
    const std::optional<QString> classB = MakeReadClass(folder, b, error);
    ASSERT_TRUE(classB) << error.toStdString();
    const std::optional<QString> classA = MakeReadClass(folder, a, error);
    ASSERT_TRUE(classA) << error.toStdString();
    // B was left on its score distribution, which its next login opens first.
    ASSERT_TRUE(LeaveClassOn(*classB, app::kClassReportPage, app::kDistributionReport));
    // Kept as made: each run lays these into its own data folder.
    QTemporaryDir kept;
    ASSERT_TRUE(kept.isValid());
    QStringList archives;
    for (const QString& archive : {*classA, *classB}) {
        const QString copy = kept.filePath(QFileInfo(archive).fileName());
        ASSERT_TRUE(QFile::copy(archive, copy));
        archives << copy;
    }

    const QString aloneReading = kept.filePath(u"alone.json"_qs);
    ASSERT_TRUE(RunAlone({u"%1=%2"_qs.arg(QString::fromLatin1(kAloneClasses), archives.join(u';')),
                          u"%1=%2"_qs.arg(QString::fromLatin1(kAloneOpen), QFileInfo(*classB).fileName()),
                          u"%1=%2"_qs.arg(QString::fromLatin1(kAloneReading), aloneReading)},
                         error))
        << error.toStdString();
    Reading alone;
    ASSERT_TRUE(ReadReading(aloneReading, alone));
    ASSERT_FALSE(alone.empty());

    SetProgramFolderShownAs(platform::fs::programFolder());
    QTemporaryDir files;
    std::unique_ptr<app::CMainFrame> frame = MakeShownFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(LogInto(*frame, *classA));
    const Reading visited = ReadEveryScreen(*frame, files.path());
    ASSERT_TRUE(LogOut(*frame));
    ASSERT_TRUE(LogInto(*frame, *classB));
    // Read the other way round: a screen that shows what an earlier one left would show it here and not alone.
    ReadingOptions backwards;
    backwards.backwards = true;
    const Reading after = ReadEveryScreen(*frame, files.path(), backwards);
    ASSERT_TRUE(LogOut(*frame));
    frame.reset();
    ForgetProgramFrameServices();

    // A was read as thoroughly as B: every screen of B was visited in A first.
    std::set<int> screensOfA;
    for (const auto& [where, s] : visited) {
        screensOfA.insert(ScreenOf(where));
    }
    const Differences differences = CompareInPlace(alone, after);
    QStringList rows = DifferenceRows(differences, u"after %1"_qs.arg(QString::fromUtf8(GetParam().name)));
    int compared = 0;
    for (const auto& [screen, d] : differences) {
        SCOPED_TRACE(testing::Message() << "screen " << screen);
        EXPECT_TRUE(screensOfA.contains(screen)) << "not visited in A";
        EXPECT_EQ(d.differing, 0) << d.examples.join(u"\n"_qs).toStdString();
        compared += d.compared;
    }
    EXPECT_GT(compared, 0);
    const QString file = u"after-another-class-%1.md"_qs.arg(GetParam().apart ? u"apart"_qs : u"alike"_qs);
    rows << u"| all | | %1 | | | %2 screens |"_qs.arg(compared).arg(differences.size());
    WriteDifferenceTable(file, u"Class B after class A (%1) against B alone"_qs.arg(QString::fromUtf8(GetParam().name)),
                         rows);
    WriteSurfaceList(QString(file).replace(u".md"_qs, u"-surfaces.md"_qs), after);
}

INSTANTIATE_TEST_SUITE_P(Pairs, AfterAnotherClass,
                         testing::Values(ClassPair{"alike", false}, ClassPair{"settings apart", true}),
                         [](const testing::TestParamInfo<ClassPair>& info) {
                             return info.param.apart ? std::string("SettingsApart") : std::string("Alike");
                         });

}  // namespace
}  // namespace tests::differentials
