#include "classdata/DocumentAccess.h"

#include "app/CMainBase.h"
#include "app/CShellState.h"
#include "classcontext/CClassContext.h"
#include "platform/notices/Notices.h"
#include "store/MyXmlRWApp.h"

namespace classdata {

bool OpenDocument(store::XmlTableCursor& cursor, const QString& archive, const QString& xml) {
    if (!store::MyXmlRWApp::LoadXML(archive, xml)) {
        return false;
    }
    return cursor.Open(archive, xml);
}

namespace {

classcontext::CClassContext* g_openClass = nullptr;

}  // namespace

void InstallOpenClassContext(classcontext::CClassContext* context) {
    g_openClass = context;
}

classcontext::CClassContext* OpenClassContext() {
    return g_openClass;
}

QString OpenClassArchive() {
    const classcontext::CClassContext* context = OpenClassContext();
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

}  // namespace classdata
