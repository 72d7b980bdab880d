#include "classdata/DocumentAccess.h"

#include "app/CClassContext.h"
#include "app/CMainBase.h"
#include "app/CShellState.h"
#include "platform/notices/Notices.h"
#include "store/MyXmlRWApp.h"

namespace store {

bool OpenDocument(XmlTableCursor& cursor, const QString& archive, const QString& xml) {
    if (!MyXmlRWApp::LoadXML(archive, xml)) {
        return false;
    }
    return cursor.Open(archive, xml);
}

namespace {

app::CClassContext* g_openClass = nullptr;

}  // namespace

void InstallOpenClassContext(app::CClassContext* context) {
    g_openClass = context;
}

app::CClassContext* OpenClassContext() {
    return g_openClass;
}

QString OpenClassArchive() {
    const app::CClassContext* context = OpenClassContext();
    return context ? context->archivePath() : QString();
}

void LogoutOpenClass() {
    if (app::CShellState* shell = app::GetShellState(); shell && shell->mainMenu()) {
        shell->mainMenu()->Logout();
    }
}

void LogoutAfterMessage(const QString& message) {
    platform::notices::tell(message);
    LogoutOpenClass();
}

}  // namespace store
