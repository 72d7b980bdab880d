/*
 * Builds the updater's command lines and starts it, either to put back an interrupted update or to
 * check for a new program. The check is a hand-over: the event is created, the updater started
 * with its name and this process's id, and the wait's outcome turned into a HandOverResult.
 */
#include "version/UpdaterHandOver.h"

#include "common/Product.h"
#include "platform/fs/ProgramFolder.h"
#include "platform/ipc/LocalName.h"
#include "platform/ipc/NamedEvent.h"
#include "platform/shell/StartProgram.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace version {

namespace {

// The wait's results as the messages number them.
constexpr unsigned long kWaitAbandoned = 0x80;
constexpr unsigned long kWaitTimedOut = 0x102;
// The event's error when its name cannot be taken.
constexpr unsigned long kEventNameTaken = 183;
// The updater's first parameter when it is to put an interrupted update back.
constexpr char16_t kRecoverArgument[] = u"--recover";

}  // namespace

// The order is fixed, since the updater gets these by position.
QStringList RenovoCommandLine(const QString& versionFileUrl, qint64 processId) {
    return {common::productTitle(), versionFileUrl, QString::fromUtf16(kProgramFile),
            QString::fromUtf16(kHandOverEvent), QString::number(processId)};
}

bool InterruptedUpdateFound(const QString& programFolder) {
    return QFileInfo::exists(QDir(programFolder).filePath(QString::fromUtf16(kUpdateJournal)));
}

// The switch stands first, where the normal command line has the product title.
QStringList RenovoRecoveryCommandLine() {
    return {QString::fromUtf16(kRecoverArgument), common::productTitle(), QString::fromUtf16(kProgramFile)};
}

bool StartUpdateRecovery(const QString& programFolder) {
    const QString folder = QDir::cleanPath(programFolder);
    const QString updater = QDir(folder).filePath(QString::fromUtf16(kUpdaterProgram));
    return platform::shell::startProgram(updater, RenovoRecoveryCommandLine(), folder).has_value();
}

HandOverResult RunUpdaterHandOver(platform::ipc::NamedEvent& event, const QString& versionFileUrl,
                                  const std::function<void(bool)>& whileWaiting) {
    using Kind = HandOverResult::Kind;
    const QString folder = QDir::cleanPath(platform::fs::programFolder());
    const QString updater = QDir(folder).filePath(QString::fromUtf16(kUpdaterProgram));
    const qint64 pid = QCoreApplication::applicationPid();

    // Created before the updater starts, so that the name on its command line already exists when
    // it looks for it.
    if (!event.create(QString::fromUtf16(kHandOverEvent))) {
        return {Kind::EventFailed, kEventNameTaken};
    }
    const std::optional<qint64> updaterPid =
        platform::shell::startProgram(updater, RenovoCommandLine(versionFileUrl, pid), folder);
    if (!updaterPid) {
        return {Kind::StartFailed};
    }
    if (whileWaiting) {
        whileWaiting(true);
    }
    // The wait also watches the updater's process, so one that dies without setting the event need
    // not hold the caller for the full thirty minutes.
    const auto result = event.wait(kHandOverLimit, [&] { return platform::ipc::processRunning(*updaterPid); });
    if (whileWaiting) {
        whileWaiting(false);
    }
    // Timed out and abandoned both become WaitFailed and differ in the code alone, 0x102 against
    // 0x80.
    switch (result) {
        case platform::ipc::NamedEvent::WaitResult::Signalled:
            return {Kind::Finished};
        case platform::ipc::NamedEvent::WaitResult::TimedOut:
            return {Kind::WaitFailed, kWaitTimedOut};
        case platform::ipc::NamedEvent::WaitResult::Abandoned:
            return {Kind::WaitFailed, kWaitAbandoned};
    }
    return {Kind::WaitFailed};
}

}  // namespace version
