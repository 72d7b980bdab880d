#include "store/StoreState.h"

#include "common/CConfig.h"

#include <algorithm>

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
    s.droppedReadings.clear();
    s.keptReadings = 0;
}

// Each is kept apart: a later failure of the document (the logout's own state, another screen's rows) need not hold
// what an earlier one did, nor does a later save that completes. A try that holds the same again (a screen saving
// its edits over and over while saves fail) is kept once.
void KeepUnsavedForRescue(const OpenDocumentEntry& entry) {
    if (!entry.document) {
        return;
    }
    UnsavedDocument unsaved{entry.archivePath,         entry.xmlName,   entry.localCopy,     entry.extractFolder,
                            entry.document->toUtf16(), entry.entryTime, entry.unstampedWrite};
    std::vector<UnsavedDocument>& kept = storeState().unsavedDocuments;
    if (std::none_of(kept.begin(), kept.end(), [&](const UnsavedDocument& d) {
            return d.archivePath == unsaved.archivePath && d.xmlName == unsaved.xmlName && d.text == unsaved.text;
        })) {
        kept.push_back(std::move(unsaved));
    }
}

QString archivePassword() {
    return common::GetConfig().archivePassword();
}

bool localCopiesOn() {
    return common::GetConfig().localCopy();
}

}  // namespace store
