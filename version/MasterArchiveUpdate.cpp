#include "version/MasterArchiveUpdate.h"

#include "classdata/ClassArchiveQueries.h"
#include "common/ConfigPaths.h"
#include "platform/fs/AtomicFile.h"
#include "store/MyXmlRWApp.h"
#include "store/StoreState.h"

#include <QStringList>

namespace version {

void ReleaseDocumentsOf(const QString& archive) {
    QStringList names;
    for (const store::OpenDocumentEntry& entry : store::storeState().table.entries()) {
        if (entry.archivePath == archive) {
            names << entry.xmlName;
        }
    }
    for (const QString& name : names) {
        store::MyXmlRWApp::ReleaseXML(archive, name);
    }
}

bool ReplaceMasterArchive(const QString& newArchive) {
    const QString installed = common::GetBaseArchivePath();
    if (!platform::fs::copyFileReplacing(newArchive, installed)) {
        return false;
    }
    ReleaseDocumentsOf(installed);
    classdata::StampDataVersion();
    return true;
}

}  // namespace version
