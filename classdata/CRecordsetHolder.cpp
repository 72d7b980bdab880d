#include "classdata/CRecordsetHolder.h"

namespace classdata {

void CRecordsetHolder::CloseAllConnections() {
    // Nothing opens a connection: every document goes through the XML store, which the deletion and the take-out
    // release themselves.
}

void CloseAllDbConnections() {
    CRecordsetHolder holder;
    holder.CloseAllConnections();
}

}  // namespace classdata
