#include "store/StoreState.h"

#include "common/CConfig.h"

namespace store {

StoreState& storeState() {
    static StoreState state;
    return state;
}

void resetStoreState() {
    StoreState& s = storeState();
    s.table.clear();
    s.tempFolder.reset();
    s.tempFolderInUse.reset();
    s.started = false;
    s.saveInProgress = false;
    s.wholeClassDocuments.clear();
    s.extractFolders.clear();
    s.unsavedDocuments.clear();
}

// Each is kept apart: a later failure of the document (the logout's own state, another screen's rows) need not hold
// what an earlier one did, nor does a later save that completes.
void KeepUnsavedForRescue(const OpenDocumentEntry& entry) {
    if (entry.document) {
        storeState().unsavedDocuments.push_back(
            {entry.archivePath, entry.xmlName, entry.localCopy, entry.extractFolder, entry.document->toUtf16()});
    }
}

QString archivePassword() {
    return common::GetConfig().archivePassword();
}

bool localCopiesOn() {
    return common::GetConfig().localCopy();
}

}  // namespace store
