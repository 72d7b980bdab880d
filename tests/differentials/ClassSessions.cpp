/*
 * Drives the program's frame through class sessions for the differentials: it makes and shows the
 * frame, logs into an archive, has the screens read and logs out. LogInto and LogOut work on a
 * frame that MakeShownFrame returned, and ReadInAFrameOfItsOwn chains the three. RunAlone stands
 * apart and repeats the current test in a child process.
 */
#include "tests/differentials/ClassSessions.h"

#include "app/CMainBase.h"
#include "app/CMainFrame.h"
#include "app/CShellState.h"
#include "app/ClientArea.h"
#include "app/MainMenuIds.h"
#include "program/ProgramScreens.h"
#include "tests/support/ProgramFrame.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace tests::differentials {

namespace {

// 280 seconds for the child; one still running after that is killed and counted as failed.
constexpr int kAloneRunMs = 280000;

}  // namespace

std::unique_ptr<app::CMainFrame> MakeShownFrame() {
    program::RegisterProgramScreens();
    std::unique_ptr<app::CMainFrame> frame = MakeProgramFrame();
    if (frame) {
        frame->resize(app::kClientWidth, app::kClientHeight + 24);
        frame->show();
        SettleEvents();
    }
    return frame;
}

bool LogInto(app::CMainFrame& frame, const QString& archive) {
    if (!OpenClassInFrame(frame, archive)) {
        return false;
    }
    SetupMenuAfterLogin(frame);
    SettleEvents();
    return frame.IsClassOpen();
}

bool LogOut(app::CMainFrame& frame) {
    app::CMainBase* menu = frame.ShellState().mainMenu();
    if (!menu || !PressButton(*menu, app::kLogoutButton)) {
        return false;
    }
    SettleEvents();
    return !frame.IsClassOpen();
}

Reading ReadInAFrameOfItsOwn(const QString& archive, const QString& files, const ReadingOptions& options) {
    Reading reading;
    std::unique_ptr<app::CMainFrame> frame = MakeShownFrame();
    if (!frame) {
        ADD_FAILURE() << "the program's frame was not made";
        return reading;
    }
    if (LogInto(*frame, archive)) {
        reading = ReadEveryScreen(*frame, files, options);
        EXPECT_TRUE(LogOut(*frame)) << "the logout from " << archive.toStdString();
    } else {
        ADD_FAILURE() << "the class did not open: " << archive.toStdString();
    }
    // Done on both paths, also when the class did not open, and in this order: the frame is
    // destroyed before its services are forgotten.
    frame.reset();
    ForgetProgramFrameServices();
    return reading;
}

// Call it only from within a running test, since the filter is built from current_test_info(),
// which is null elsewhere. The child enters the same test, so the test has to tell from
// `environment` that it is the child, or it would start another one.
bool RunAlone(const QStringList& environment, QString& error) {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& pair : environment) {
        // Splits at the first equals sign only: "NAME=a=b" sets NAME to "a=b".
        env.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
    }
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(
        QCoreApplication::applicationFilePath(),
        {u"--gtest_filter=%1.%2"_qs.arg(QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name()))});
    const bool ended = run.waitForFinished(kAloneRunMs);
    // The exit code means something only after a normal exit, so a crash is tested for before it.
    // A child that never started also lands here, as waitForFinished then returns false.
    if (!ended || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0) {
        if (!ended) {
            run.kill();
            run.waitForFinished();
        }
        error = QString::fromUtf8(run.readAll().right(4000));
        return false;
    }
    return true;
}

}  // namespace tests::differentials
