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
}

QString archivePassword() {
    return common::GetConfig().archivePassword();
}

bool localCopiesOn() {
    return common::GetConfig().localCopy();
}

}  // namespace store
