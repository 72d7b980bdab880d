#include "tests/support/InstalledProgram.h"

#include "platform/ipc/CloseChannel.h"

#include <QProcess>
#include <QTest>

namespace tests {

namespace {

constexpr int kInstallMs = 120000;
constexpr int kStartMs = 60000;
constexpr int kCloseMs = 30000;

}  // namespace

QString installBuildInto(const QString& folder) {
    QProcess cmake;
    cmake.setProcessChannelMode(QProcess::MergedChannels);
    cmake.start(QStringLiteral(TALLIARD_CMAKE),
                {u"--install"_qs, QStringLiteral(TALLIARD_BUILD_DIR), u"--prefix"_qs, folder});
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
    const QString channel = platform::ipc::closeChannelName(u"Talliard2019"_qs, process.processId());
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
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        return u"it ended with exit %1: "_qs.arg(process.exitCode()) + QString::fromLocal8Bit(process.readAll());
    }
    return {};
}

}  // namespace tests
