/*
 * Shows an update session in a modal window and drives it by posted messages: one starts it,
 * others bring progress from the worker, the last ends it. Start and the session's ending run on
 * the window's thread, Work on m_worker. The cancel button and the close box only pass a request
 * to the session, and the window closes once m_closing is set.
 */
#include "renovo/dialogs/CRenovo.h"

#include "platform/ui/AppMessageBox.h"
#include "platform/ui/Notifications.h"
#include "renovo/RenovoTexts.h"
#include "renovo/dialogs/RenovoDialogIds.h"
#include "renovo/dialogs/RenovoWindow.h"

#include <QCloseEvent>
#include <QProgressBar>
#include <QThread>

#include <cmath>

namespace renovo {

using namespace dialog;

namespace {

std::atomic<int> g_progressDots{0};

}  // namespace

// The session only stores the references to this window and to m_logic while it is built. m_logic
// is declared before it, so it exists by then and is destroyed after it.
CRenovo::CRenovo(Installation installation, RenovoCommandLine commandLine, QString versionFile, UpdateErrors& errors,
                 Timing timing, QWidget* parent)
    : Dialog(kProgressTemplate, platform::ui::WindowKind::Dialog, parent),
      m_logic(errors, installation.ownFolder),
      m_session(installation, std::move(commandLine), std::move(versionFile), *this, m_logic, timing) {}

// Destroying a thread that is still joinable would end the process.
CRenovo::~CRenovo() {
    if (m_worker.joinable()) {
        m_worker.join();
    }
}

bool CRenovo::onInitDialog() {
    SetRenovoIcon(*this);
    const struct {
        int id;
        int pixels;
    } fonts[] = {{kProgressText, kProgressTextPixels}, {kPercent, kPercentPixels}, {kCancelButton, kButtonPixels}};
    for (const auto& font : fonts) {
        if (QWidget* control = item(font.id)) {
            control->setFont(RenovoTextFont(font.pixels));
        }
    }
    if (auto* bar = itemAs<QProgressBar>(kProgressBar)) {
        bar->setRange(0, kBarRange);
    }
    platform::ui::setMainWindow(this);
    setTimer(kDotsTimer, kDotsIntervalMs);
    // Posted and not called, because Start works on this thread and would delay the window's
    // opening.
    post(WM_UPDATE_START);
    return true;
}

void CRenovo::onCommand(int id, int code) {
    if (id == kCancelButton && code == platform::ui::BN_CLICKED) {
        m_session.RequestCancel();
    }
}

long CRenovo::onMessage(int message, const std::any& payload) {
    if (message == WM_UPDATE_START) {
        OnUpdateStart();
    } else if (message == WM_UPDATE_PROGRESS) {
        if (const auto* progress = platform::ui::payloadAs<Progress>(payload)) {
            showPercent(progress->done, progress->total);
        }
    } else if (message == WM_UPDATE_DONE) {
        OnUpdateDone();
    }
    return 0;
}

void CRenovo::OnUpdateStart() {
    if (!m_session.Start()) {
        // A failed start takes the same way out as a finished run, only without a worker to join.
        post(WM_UPDATE_DONE);
        return;
    }
    m_worker = std::thread([this] {
        m_session.Work();
        platform::ui::postMessage(this, WM_UPDATE_DONE);
    });
}

void CRenovo::OnUpdateDone() {
    // The join comes before the session's ending, which uses the plan and other members the worker
    // writes without a lock.
    if (m_worker.joinable()) {
        m_worker.join();
    }
    stopTimer(kDotsTimer);
    m_session.OnUpdateDone();
    // Set before the dialog ends, or closeEvent would refuse the close and ask for a cancel.
    m_closing = true;
    endDialog(0);
}

void CRenovo::onTimer(int id) {
    if (id == kDotsTimer) {
        setItemText(kProgressText, DottedText(QString::fromUtf16(texts::kUpdating), g_progressDots));
    }
}

void CRenovo::closeEvent(QCloseEvent* event) {
    if (m_closing) {
        Dialog::closeEvent(event);
        return;
    }
    event->ignore();
    m_session.RequestCancel();
}

void CRenovo::showProgress(double done, double total) {
    // Widgets may be used only on their own thread, so a call from the worker travels as a message
    // with its own copy of the numbers.
    if (QThread::currentThread() == thread()) {
        showPercent(done, total);
    } else {
        platform::ui::postMessage(this, WM_UPDATE_PROGRESS, Progress{done, total});
    }
}

void CRenovo::showPercent(double done, double total) {
    if (auto* bar = itemAs<QProgressBar>(kProgressBar)) {
        // The bar is rounded and held at its full length, while the text is cut down: 995 of 1000
        // reads 99 %.
        bar->setValue(total > 0 ? static_cast<int>(std::lround(std::min(done, total) / total * kBarRange)) : 0);
    }
    setItemText(kPercent, QString::asprintf("%3d %%", ProgressPercent(done, total)));
}

}  // namespace renovo
