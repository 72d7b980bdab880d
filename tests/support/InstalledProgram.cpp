/*
 * Installs the build into a folder with CMake, and runs a program until it accepts a request to
 * close, then checks that it ends. startUntilUpThenClose owns the process it starts, so it can
 * read the output and exit code; closeOnceUp deals with a process started elsewhere, which it
 * finds and watches through /proc. The functions that report return an empty string on success and
 * a description of the failure otherwise.
 */
#include "tests/support/InstalledProgram.h"

#include "platform/ipc/CloseChannel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <csignal>

namespace tests {

namespace {

constexpr int kInstallMs = 120000;
constexpr int kStartMs = 60000;
constexpr int kCloseMs = 30000;

// The process running from the program's file, by the links the system keeps of every process; 0 when none runs.
qint64 runningFrom(const QString& program) {
    // The exe links under /proc hold resolved paths, so a program path that goes through a
    // symbolic link would not match without this.
    const QString target = QFileInfo(program).canonicalFilePath();
    const QStringList processes = QDir(u"/proc"_qs).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : processes) {
        bool number = false;
        const qint64 pid = name.toLongLong(&number);
        // Entries such as "self" are not numbers and are passed over.
        if (number && QFileInfo(u"/proc/"_qs + name + u"/exe"_qs).symLinkTarget() == target) {
            return pid;
        }
    }
    return 0;
}

// Whether the process has ended: gone, or a zombie its new parent has not reaped yet.
bool ended(qint64 pid) {
    QFile stat(u"/proc/%1/stat"_qs.arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return true;
    }
    const QByteArray text = stat.readAll();
    // The state letter follows the name in brackets, which may itself hold spaces or brackets,
    // hence the last one. In "42 (my app) S 1" it is at 10 and the state at 12; with no bracket
    // the sum is 1, which the check below rejects.
    const qsizetype state = text.lastIndexOf(')') + 2;
    return state >= 2 && state < text.size() && (text.at(state) == 'Z' || text.at(state) == 'X');
}

}  // namespace

QString installBuildInto(const QString& folder) {
    QProcess cmake;
    cmake.setProcessChannelMode(QProcess::MergedChannels);
    cmake.start(QStringLiteral(TALLIARD_CMAKE),
                {u"--install"_qs, QStringLiteral(TALLIARD_BUILD_DIR), u"--prefix"_qs, folder});
    // Also false if cmake could not be started, so that case is reported here too.
    if (!cmake.waitForFinished(kInstallMs)) {
        cmake.kill();
        cmake.waitForFinished(kCloseMs);
        return u"the installation did not end: "_qs + QString::fromLocal8Bit(cmake.readAll());
    }
    if (cmake.exitStatus() != QProcess::NormalExit || cmake.exitCode() != 0) {
        return u"the installation failed: "_qs + QString::fromLocal8Bit(cmake.readAll());
    }
    return {};
}

QString startUntilUpThenClose(const QString& program, const QProcessEnvironment& environment,
                              const QString& workingFolder) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(workingFolder);
    process.start(program, {});
    if (!process.waitForStarted()) {
        return u"it could not be started: "_qs + process.errorString();
    }
    // The channel's name is built from the process id, which exists only once the process has
    // started.
    const QString channel = platform::ipc::closeChannelName(u"Talliard2019"_qs, process.processId());
    // The request is repeated until the program takes it, which is the sign that it is up. An
    // early end also stops the wait, so a crash at start does not cost the full minute; the state
    // checked next tells the two apart.
    const bool asked = QTest::qWaitFor(
        [&] { return process.state() != QProcess::Running || platform::ipc::CloseChannel::requestClose(channel); },
        kStartMs);
    if (!asked || process.state() != QProcess::Running) {
        process.kill();
        process.waitForFinished(kCloseMs);
        return u"it did not come up (exit %1): "_qs.arg(process.exitCode()) + QString::fromLocal8Bit(process.readAll());
    }
    if (!process.waitForFinished(kCloseMs)) {
        process.kill();
        process.waitForFinished(kCloseMs);
        return u"it did not close when asked"_qs;
    }
    // Closing in time is not enough: a crash or a nonzero exit code on the way out is a failure
    // too.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        return u"it ended with exit %1: "_qs.arg(process.exitCode()) + QString::fromLocal8Bit(process.readAll());
    }
    return {};
}

QString closeOnceUp(const QString& program) {
    qint64 pid = 0;
    const bool asked = QTest::qWaitFor(
        [&] {
            // Looked up afresh in each round, as the program may not be running yet. The last
            // value also tells "did not start" from "did not come up" after the wait.
            pid = runningFrom(program);
            return pid != 0 &&
                   platform::ipc::CloseChannel::requestClose(platform::ipc::closeChannelName(u"Talliard2019"_qs, pid));
        },
        kStartMs);
    if (pid == 0) {
        return u"it did not start"_qs;
    }
    if (!asked) {
        // The test started it: it does not outlive the test.
        ::kill(static_cast<pid_t>(pid), SIGKILL);
        return u"it did not come up"_qs;
    }
    // There is no QProcess to ask here, so the end is read from /proc, where a zombie already
    // counts as ended.
    return QTest::qWaitFor([&] { return ended(pid); }, kCloseMs) ? QString() : u"it did not close when asked"_qs;
}

}  // namespace tests
