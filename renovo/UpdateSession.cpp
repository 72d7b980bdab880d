/*
 * Takes one update from its start to the end of its worker, with the atomic m_status as the link
 * between the window's thread and the worker. Start has to succeed before Work runs. A cancel is
 * only marked by RequestCancel; CancelAnswered puts the question later and settles the status.
 */
#include "renovo/UpdateSession.h"

#include "platform/notices/Notices.h"
#include "renovo/CCommonLogic.h"
#include "renovo/RenovoTexts.h"
#include "renovo/UpdateJournal.h"

#include <cmath>

namespace renovo {

// Cutting down keeps 100 for the real end: 199 of 200 gives 99.
int ProgressPercent(double done, double total) {
    return total > 0 ? static_cast<int>(std::floor(done / total * 100)) : 0;
}

UpdateSession::UpdateSession(Installation installation, RenovoCommandLine commandLine, QString versionFile,
                             UpdateView& view, CCommonLogic& logic, Timing timing)
    : m_installation(std::move(installation)),
      m_commandLine(std::move(commandLine)),
      m_versionFile(std::move(versionFile)),
      m_view(view),
      m_logic(logic),
      m_timing(timing) {}

bool UpdateSession::Start() {
    // Set first, so that both early returns below leave a failed run.
    m_status = kFailed;
    if (!PrepareUpdate(m_plan, m_installation, m_versionFile, m_logic)) {
        return false;
    }
    if (!WriteJournal(m_installation, JournalPhase::Downloading, m_plan, m_versionFile)) {
        ReportUpdateError(QString::fromUtf16(texts::kJournalFailed), m_logic);
        return false;
    }
    m_status = kRunning;
    return true;
}

void UpdateSession::Work() {
    if (DownloadAll()) {
        ApplyUpdate();
    }
}

void UpdateSession::RequestCancel() {
    int running = kRunning;
    // Only a running update takes the request: a late click cannot overwrite a final status such
    // as kFailed.
    m_status.compare_exchange_strong(running, kCancelAsked);
}

bool UpdateSession::CancelAnswered(int cancelledStatus) {
    if (m_status.load() != kCancelAsked) {
        return false;
    }
    using namespace platform::notices;
    if (tell(QString::fromUtf16(texts::kCancelQuestion), QString::fromUtf16(texts::kUpdateCaption),
             MessageIcon::Question, MessageButtons::YesNo) == IDYES) {
        m_status = cancelledStatus;
        return true;
    }
    // After a No the next click can ask again.
    m_status = kRunning;
    return false;
}

void UpdateSession::addProgress(double amount, bool onlyWhenThePercentageGrows) {
    m_done += amount;
    const int percent = ProgressPercent(m_done, m_total);
    // With a total of 1000, going from 101 to 109 stays at 10 percent and shows nothing; 112 shows
    // 11.
    if (!onlyWhenThePercentageGrows || percent > m_shownPercent) {
        m_shownPercent = percent;
        m_view.showProgress(m_done, m_total);
    }
}

}  // namespace renovo
