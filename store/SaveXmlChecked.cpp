/*
 * Runs a save through MyXmlRWApp::SaveXML and turns its result into what the rest of the program
 * notices: a busy signal around the save, a message and a count when it fails, and a callback when
 * the configuration document was saved. SaveScope surrounds all of it, so messages and the
 * callback come while the save still counts as in progress.
 */
#include "store/SaveXmlChecked.h"

#include "platform/notices/Notices.h"
#include "store/ConfigXml.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreMessages.h"
#include "store/StoreState.h"

namespace store {

namespace {

std::function<void(bool)>& busyHandler() {
    // A function-local static is built at first use, so a handler can be set even during static
    // initialisation.
    static std::function<void(bool)> handler;
    return handler;
}

std::function<void()>& configSavedHandler() {
    static std::function<void()> handler;
    return handler;
}

std::uint64_t g_toldFailures = 0;

// Tells that a save runs and sets the flag for the life of one save, whatever way it ends.
class SaveScope {
public:
    // Keeps its own copy, so the handler told true is also the one told false, even if another is
    // set during the save.
    SaveScope() : m_handler(busyHandler()) {
        if (m_handler) {
            m_handler(true);
        }
        storeState().saveInProgress = true;
    }
    ~SaveScope() {
        if (m_handler) {
            // Called before the flag drops, so SaveInProgress still answers true inside the
            // handler.
            m_handler(false);
        }
        storeState().saveInProgress = false;
    }
    SaveScope(const SaveScope&) = delete;
    SaveScope& operator=(const SaveScope&) = delete;

private:
    std::function<void(bool)> m_handler;
};

}  // namespace

bool SaveXmlChecked(const QString& archive, const QString& xml) {
    return SaveXmlCheckedResult(archive, xml) == 0;
}

int SaveXmlCheckedResult(const QString& archive, const QString& xml) {
    const SaveScope scope;
    const int result = MyXmlRWApp::SaveXML(archive, xml);
    if (result == -1) {
        // Counted before the message is shown; comparing ToldSaveFailures before and after an
        // operation shows whether a failure was already told.
        ++g_toldFailures;
        platform::notices::tell(QString::fromUtf16(kSaveFailedMessage));
    } else if (result == -2) {
        ++g_toldFailures;
        platform::notices::tell(QString::fromUtf16(kSaveConflictMessage));
    }
    if (result == 0 && xml == store::configxml::kDocument && configSavedHandler()) {
        configSavedHandler()();
    }
    return result;
}

std::uint64_t ToldSaveFailures() {
    return g_toldFailures;
}

bool SaveInProgress() {
    return storeState().saveInProgress;
}

void SetSaveBusyHandler(std::function<void(bool saving)> handler) {
    busyHandler() = std::move(handler);
}

void SetConfigXmlSavedHandler(std::function<void()> handler) {
    configSavedHandler() = std::move(handler);
}

}  // namespace store
