/*
 * Keeps a complete change in memory when asked, and otherwise lets the change's save decide by
 * `written`.
 */
#include "classdata/SaveWritten.h"

#include "store/DocumentChange.h"

namespace classdata {

bool SaveWritten(store::DocumentChange& change, bool written, SaveTo to) {
    if (to == SaveTo::LoadedDocument && written) {
        change.Keep();
        return true;
    }
    return change.Save(written);
}

}  // namespace classdata
