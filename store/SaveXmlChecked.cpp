#include "store/SaveXmlChecked.h"

#include "platform/ui/AppMessageBox.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreMessages.h"
#include "store/StoreNames.h"
#include "store/StoreState.h"

#include <QPointer>
#include <QWidget>

namespace store {

namespace {

QPointer<QWidget>& blockedWindow() {
    static QPointer<QWidget> window;
    return window;
}

std::function<void()>& configSavedHandler() {
    static std::function<void()> handler;
    return handler;
}

// Disables the window and sets the flag for the life of one save, whatever way it ends.
class SaveScope {
public:
    SaveScope() : m_window(blockedWindow()) {
        if (m_window) {
            m_window->setEnabled(false);
        }
        storeState().saveInProgress = true;
    }
    ~SaveScope() {
        if (m_window) {
            m_window->setEnabled(true);
        }
        storeState().saveInProgress = false;
    }
    SaveScope(const SaveScope&) = delete;
    SaveScope& operator=(const SaveScope&) = delete;

private:
    QPointer<QWidget> m_window;
};

}  // namespace

bool SaveXmlChecked(const QString& archive, const QString& xml) {
    const SaveScope scope;
    const int result = MyXmlRWApp::SaveXML(archive, xml);
    if (result == -1) {
        platform::ui::appMessageBox(QString::fromUtf16(kSaveFailedMessage));
    } else if (result == -2) {
        platform::ui::appMessageBox(QString::fromUtf16(kSaveConflictMessage));
    }
    const bool saved = result != -1 && result != -2;
    if (saved && xml == kConfigXml && configSavedHandler()) {
        configSavedHandler()();
    }
    return saved;
}

bool SaveInProgress() {
    return storeState().saveInProgress;
}

void SetSaveBlockedWindow(QWidget* window) {
    blockedWindow() = window;
}

void SetConfigXmlSavedHandler(std::function<void()> handler) {
    configSavedHandler() = std::move(handler);
}

}  // namespace store
