#include "renovo/dialogs/CCheckUpdate.h"

#include "platform/ui/AppMessageBox.h"
#include "platform/ui/Prompts.h"
#include "renovo/RenovoTexts.h"
#include "renovo/UpdateErrors.h"
#include "renovo/dialogs/CRenovo.h"
#include "renovo/dialogs/RenovoDialogIds.h"
#include "renovo/dialogs/RenovoWindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

namespace renovo {

using namespace dialog;

namespace {

std::atomic<int> g_checkDots{0};

}  // namespace

CCheckUpdate::CCheckUpdate(Installation installation, RenovoCommandLine commandLine, UpdateErrors& errors,
                           Timing timing, QWidget* parent)
    : Dialog(kCheckTemplate, platform::ui::WindowKind::Dialog, parent),
      m_installation(installation),
      m_commandLine(commandLine),
      m_errors(errors),
      m_timing(timing),
      m_logic(errors, installation.ownFolder),
      m_session(installation, commandLine, m_logic, timing) {}

CCheckUpdate::~CCheckUpdate() {
    if (m_worker.joinable()) {
        m_worker.join();
    }
}

bool CCheckUpdate::onInitDialog() {
    SetRenovoIcon(*this);
    // The window closes when its work is done, never by its close box, and it stays in front. Set before it
    // shows: a window whose flags change is hidden, which would end its modal run.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint);
    if (QWidget* text = item(kCheckText)) {
        text->setFont(RenovoTextFont(kCheckTextPixels));
    }
    // No window of another program can be told where to stand: the window stands in the middle of the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    platform::ui::setMainWindow(this);
    post(WM_UPDATE_CHECK);
    return true;
}

long CCheckUpdate::onMessage(int message, const std::any&) {
    if (message == WM_UPDATE_CHECK) {
        OnUpdateCheck();
    } else if (message == WM_CHECK_CLOSE) {
        OnClose();
    }
    return 0;
}

void CCheckUpdate::OnUpdateCheck() {
    setTimer(kDotsTimer, kDotsIntervalMs);
    if (!m_session.Start()) {
        // Nothing to wait for: the window says why and closes.
        post(WM_CHECK_CLOSE);
        return;
    }
    m_worker = std::thread([this] {
        m_session.Work(*this);
        platform::ui::postMessage(this, WM_CHECK_CLOSE);
    });
}

void CCheckUpdate::onTimer(int id) {
    if (id == kDotsTimer) {
        setItemText(kCheckText, DottedText(QString::fromUtf16(texts::kChecking), g_checkDots));
    }
}

void CCheckUpdate::OnClose() {
    if (m_worker.joinable()) {
        m_worker.join();
    }
    stopTimer(kDotsTimer);
    m_session.Close();
    if (m_errors.any()) {
        platform::ui::messageBox(this, m_errors.report(), platform::ui::applicationTitle(),
                                 platform::ui::MessageIcon::Stop);
    }
    m_closing = true;
    endDialog(0);
}

void CCheckUpdate::closeEvent(QCloseEvent* event) {
    if (!m_closing) {
        event->ignore();
        return;
    }
    Dialog::closeEvent(event);
}

void CCheckUpdate::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() & Qt::AltModifier) {
        event->accept();
        return;
    }
    Dialog::keyPressEvent(event);
}

void CCheckUpdate::minimise() {
    QMetaObject::invokeMethod(this, [this] { showMinimized(); });
}

void CCheckUpdate::runUpdate(const QString& versionFile) {
    QMetaObject::invokeMethod(
        this,
        [&] {
            CRenovo progress(m_installation, m_commandLine, versionFile, m_errors, m_timing);
            progress.doModal();
            platform::ui::setMainWindow(this);
        },
        Qt::BlockingQueuedConnection);
}

}  // namespace renovo
