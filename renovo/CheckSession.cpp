/*
 * Carries an update check from the caller's identification to the hand-over to the progress
 * window. Start settles whether the worker may run, Work fetches the version file and leads
 * through the question, and Close tidies up. The fetched file's path and the result of the caller
 * check are kept in members, because Close depends on both. The installation is handed to the
 * update only after the caller has been told to close and its process has ended.
 */
#include "renovo/CheckSession.h"

#include "platform/ini/PrivateProfile.h"
#include "platform/ipc/CloseChannel.h"
#include "platform/ipc/LocalName.h"
#include "platform/ipc/NamedEvent.h"
#include "platform/notices/Notices.h"
#include "renovo/CCommonLogic.h"
#include "renovo/RenovoTexts.h"
#include "renovo/UpdateRecovery.h"
#include "renovo/VersionCheck.h"

#include <QFile>
#include <QFileInfo>

#include <thread>

namespace renovo {

bool IsCallerProgram(qint64 pid, const QString& programPath) {
    if (!platform::ipc::processRunning(pid)) {
        return false;
    }
    const QString running = platform::ipc::processExecutable(pid);
    // canonicalFilePath is empty for a file that does not exist, so an empty executable path is
    // refused first; otherwise two unknown paths would compare as equal.
    return !running.isEmpty() && running == QFileInfo(programPath).canonicalFilePath();
}

CheckSession::CheckSession(Installation installation, RenovoCommandLine commandLine, CCommonLogic& logic, Timing timing)
    : m_installation(std::move(installation)),
      m_commandLine(std::move(commandLine)),
      m_logic(logic),
      m_timing(timing) {}

bool CheckSession::Start() {
    // The caller is looked for first: putting an update cut short back may move another file into the program's
    // place, and the running program would no longer be the file beside the updater.
    const std::optional<QString> program = ProgramPathIn(m_installation.ownFolder, m_commandLine.programFile);
    m_callerFound = program && IsCallerProgram(m_commandLine.callerPid, *program);
    // An installation left half updated is put right before anything else.
    const Recovery recovery = RecoverEarlierRuns(m_installation, m_logic);
    if (!m_callerFound) {
        ReportUpdateError(QString::fromUtf16(texts::kCallerNotFound), m_logic);
        return false;
    }
    if (!platform::ipc::NamedEvent::exists(m_commandLine.eventName)) {
        ReportUpdateError(QString::fromUtf16(texts::kEventOpenFailed), m_logic);
        return false;
    }
    // After a journal that could not be read the installation is not known: no update starts on it this time.
    return recovery != Recovery::Failed && recovery != Recovery::SetAside;
}

void CheckSession::Work(CheckWindow& window) {
    m_versionFile = FetchVersionIni(m_commandLine.versionFileUrl, m_installation, m_logic);
    if (m_versionFile) {
        CompareAndOfferUpdate(window);
    }
}

void CheckSession::CompareAndOfferUpdate(CheckWindow& window) {
    using namespace platform::notices;
    const int installed = ReadVersionNo(m_installation.versionIni());
    const int published = ReadVersionNo(*m_versionFile);
    std::this_thread::sleep_for(m_timing.beforeQuestion);
    window.minimise();
    const OfferDecision decision = DecideOffer(installed, published);
    if (decision.offer == Offer::VersionError) {
        ReportUpdateError(QString::fromUtf16(texts::kVersionError), m_logic);
        return;
    }
    if (decision.offer == Offer::UpToDate) {
        tell(QString::fromUtf16(texts::kUpToDate), QString::fromUtf16(texts::kUpdateCaption), MessageIcon::Information);
        return;
    }
    // Written before the question, so the 0 stays even when the user declines. BuildDownloadList
    // takes its lower bound from this file, not from the decision made here.
    if (decision.resetInstalled &&
        !platform::ini::writeProfileString(m_installation.versionIni(), u"Version"_qs, u"VersionNo"_qs, u"0"_qs)) {
        ReportUpdateError(QString::fromUtf16(texts::kVersionWriteFailed), m_logic);
        return;
    }
    if (tell(QString::fromUtf16(texts::kOfferUpdate), QString::fromUtf16(texts::kUpdateCaption), MessageIcon::Question,
             MessageButtons::OkCancel) != IDOK) {
        return;
    }
    // The caller is released from its wait first and then asked to close; its files are not
    // replaced while it still runs.
    platform::ipc::NamedEvent::set(m_commandLine.eventName);
    platform::ipc::CloseChannel::requestClose(
        platform::ipc::closeChannelName(m_commandLine.title, m_commandLine.callerPid));
    if (!WaitForCallerToEnd()) {
        ReportUpdateError(QString::fromUtf16(texts::kCallerDidNotEnd), m_logic);
        return;
    }
    window.runUpdate(*m_versionFile);
}

bool CheckSession::WaitForCallerToEnd() {
    // Looks once more than it sleeps: with exitWaits at 3 the process is looked at up to four
    // times, with three pauses of exitPoll between.
    for (int waits = 0; platform::ipc::processRunning(m_commandLine.callerPid); ++waits) {
        if (waits >= m_timing.exitWaits) {
            return false;
        }
        std::this_thread::sleep_for(m_timing.exitPoll);
    }
    return true;
}

void CheckSession::Close() {
    if (m_versionFile && !QFile::remove(*m_versionFile) && QFile::exists(*m_versionFile)) {
        ReportUpdateError(QString::fromUtf16(texts::kDeleteFailed), m_logic);
    }
    // A caller that Start did not recognise gets no signal, since the event name comes from the
    // same command line.
    if (m_callerFound) {
        platform::ipc::NamedEvent::set(m_commandLine.eventName);
    }
}

}  // namespace renovo
