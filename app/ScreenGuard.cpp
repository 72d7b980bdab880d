#include "app/ScreenGuard.h"

#include "platform/notices/Notices.h"
#include "platform/ui/Dialog.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>

namespace app {

namespace {

struct SessionEnd {
    int depth = 0;         // guarded handlers and openings under way
    bool pending = false;  // a logout is wanted
    bool told = false;     // the user has been told why
    bool queued = false;   // the logout is on its way through the event loop
    bool running = false;  // the logout runs: whatever fails meanwhile is part of its end
    std::function<void()> logout;
};

SessionEnd& session() {
    static SessionEnd state;
    return state;
}

void runLogout() {
    SessionEnd& s = session();
    s.queued = false;
    // A handler that began before the queued call arrived (a nested event loop) sends it again as it ends.
    if (!s.pending || s.depth > 0) {
        return;
    }
    if (s.logout) {
        s.running = true;
        try {
            s.logout();
        } catch (const store::CExceptionAppDb&) {
            // What the logout could not read of the class is part of the end it makes.
        }
        s.running = false;
    }
    s.pending = false;
    s.told = false;
}

// Through the event loop: the handler that ended the session and whatever Qt event called it have returned.
void queueLogout() {
    SessionEnd& s = session();
    if (s.queued || !QCoreApplication::instance()) {
        return;
    }
    s.queued = true;
    QMetaObject::invokeMethod(QCoreApplication::instance(), &runLogout, Qt::QueuedConnection);
}

void guardHandler(platform::ui::Dialog& dialog, const std::function<void()>& handler) {
    const QPointer<platform::ui::Dialog> target(&dialog);
    // A modal dialog cannot go on either: it ends, and the handler that opened it finds the session ending.
    if (!RunGuarded(handler) && target && target->runsModally()) {
        target->endDialog(platform::notices::IDCANCEL);
    }
}

}  // namespace

bool RunGuarded(const std::function<void()>& step) {
    const GuardedScope scope;
    try {
        step();
        return true;
    } catch (const store::CExceptionAppDb& failure) {
        EndSession(failure);
        return false;
    }
}

void EndSession(bool told, const QString& message) {
    SessionEnd& s = session();
    if (s.running) {
        return;
    }
    if (!told && !s.told) {
        platform::notices::tell(message.isEmpty() ? QString::fromUtf16(store::kDatabaseOpenFailedLogoutMessage)
                                                  : message);
    }
    s.told = true;
    s.pending = true;
    if (s.depth == 0) {
        queueLogout();
    }
}

void EndSession(const store::CExceptionAppDb& failure) {
    EndSession(failure.logoutTold, failure.message ? QString::fromUtf16(failure.message) : QString());
}

bool SessionEnding() {
    return session().pending || session().running;
}

GuardedScope::GuardedScope() {
    ++session().depth;
}

GuardedScope::~GuardedScope() {
    SessionEnd& s = session();
    s.depth = std::max(0, s.depth - 1);
    if (s.depth == 0 && s.pending) {
        queueLogout();
    }
}

void InstallScreenGuard(std::function<void()> logout) {
    platform::ui::Dialog::setHandlerGuard(logout ? &guardHandler : nullptr);
    // A session that ended under another frame has nothing to do with this one.
    SessionEnd& s = session();
    s.pending = s.told = s.queued = s.running = false;
    s.logout = std::move(logout);
}

}  // namespace app
