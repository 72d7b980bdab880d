/*
 * Opens a cursor on a document only after the store has loaded it, and holds the one process-wide
 * class context that OpenClassArchive() asks for its path.
 */
#include "classdata/DocumentAccess.h"

#include "classcontext/CClassContext.h"
#include "store/MyXmlRWApp.h"

namespace classdata {

bool OpenDocument(store::XmlTableCursor& cursor, const QString& archive, const QString& xml) {
    if (!store::MyXmlRWApp::LoadXML(archive, xml)) {
        return false;
    }
    return cursor.Open(archive, xml);
}

namespace {

// Nothing here deletes the context, so it has to be taken away before its owner destroys it.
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

}  // namespace classdata
